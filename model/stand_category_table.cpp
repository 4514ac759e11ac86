// The stand's categories, special statuses and texts from the stand-category table, and the
// forest-type group of an areal element from the forest-type table.

#include <string>

#include "codelists/ciselnik.h"
#include "framework/class_info.h"
#include "model/model_messages.h"
#include "model/unit_levels.h"

namespace ruxa {

namespace {

using Reader = void (*)(const std::string&, const std::string&, const std::string&, db::Table*, std::string&);

// The reader's result for the stand's compartment, sub-compartment and stand; empty without code lists.
std::string fromStandTable(TPorost& stand, Reader reader) {
    tciselnik* lists = stand.GetCiselnik();
    if (!lists) return {};
    TDilec* sub = stand.OwnerDilec();
    // OwnerOfClass is asked for this very class, which is what makes the static_cast valid; a null
    // result stays null and is tested below.
    auto* compartment = static_cast<TOddeleni*>(stand.OwnerOfClass(TOddeleni::StaticClass()));
    std::string result;
    // The readers share one parameter order: compartment, sub-compartment, stand, table, result. A
    // missing owner is passed as empty text, so the reader is called even for a stand outside any
    // compartment.
    reader(compartment ? std::to_string(compartment->GetODD()) : std::string(),
           sub ? sub->GetDIL() : std::string(), stand.GetPOR(), lists->Table(CodeTable::Tb_PorKtg1), result);
    return result;
}

} // namespace

// The three getters differ only in the reader they pass, and each call reads the table again;
// nothing is cached in the stand.
std::string TPorost::GetKategorieVcetnePrekryvu_zTabulkyPorostu() {
    return fromStandTable(*this, StandCategoriesFromTable);
}
std::string TPorost::GetZvlStVcetnePrekryvu_zTabulkyPorostu() {
    return fromStandTable(*this, StandSpecialStatusesFromTable);
}
std::string TPorost::GetTexty_Z_KategPor() {
    return fromStandTable(*this, StandCategoryTextsFromTable);
}

void TPorost::DeclareStandTableValues(ClassBuilder& b) {
    using T = TPorost;
    b.String("KategorieVcetnePrekryvu_zTabulkyPorostu", &T::GetKategorieVcetnePrekryvu_zTabulkyPorostu)
        .NotStored();
    b.String("ZvlStVcetnePrekryvu_zTabulkyPorostu", &T::GetZvlStVcetnePrekryvu_zTabulkyPorostu).NotStored();
    b.String("Texty_Z_KategPor", &T::GetTexty_Z_KategPor).NotStored();
}

std::string TLesniPlosnyPrvek::GetPLTFromLT() {
    tciselnik* lists = GetCiselnik();
    // Here missing code lists give a message text, not an empty one as in fromStandTable, so a
    // non-empty result is not necessarily a code.
    if (!lists) return model_messages::NoCodeLists();
    TPorost* stand = OwnerPorost();
    std::string plt;
    // Without a stand both area codes are empty and the search still runs. `plt` starts empty and
    // is returned as the search leaves it.
    FindPltForForestType(LT, stand ? stand->GetLES_OBL() : std::string(),
                         stand ? stand->GetLES_PODOBL() : std::string(), lists->Table(CodeTable::tb_PLT_LT),
                         plt);
    return plt;
}

} // namespace ruxa
