// The loader of kind 2 (the 98 field-data structure) behind the forest unit's loader interface
// (field_data_loading.h): the header with its write-back and the walk of the 98 structure.

#include <exception>

#include "platform/db/db.h"
#include "sources/field_data98.h"
#include "sources/field_data_loading.h"
#include "sources/load98.h"

namespace ruxa {

namespace {

class FieldData98Reader : public field_data::FieldDataReader<TOvr98> {
public:
    int kind() const override { return DataKindFieldData98; }

    bool saveHeader(TLesniCelek& unit, HeaderWrite what) override {
        error_.clear();
        TOvr98* m = module(unit);
        if (!m) return false;
        try {
            WriteLHCHeaderOvr98(*unit.GetLHC(), *m, columns_);
        } catch (const std::exception& e) {
            error_ = what == HeaderWrite::ComputedTotals
                         ? sources_messages::HeaderTotalsNotWritten(db::writeFailureCause(e))
                         : sources_messages::HeaderWriteFailed(db::writeFailureMessage(e));
            return false;
        }
        return true;
    }

protected:
    void readHeader(TLesniCelek& unit, TOvr98& m) override {
        TLHC& header = *unit.GetLHC();
        ReadLHCHeaderOvr98(header, m, columns_);
        if (tciselnik* codeLists = unit.GetCiselnik()) SetCodeListTablesOvr98(*codeLists, m);
        // The editions and the MZD method are the module's, read from phs.ini.
        header.VerzeProPark1 = m.Editions.VerzeProNarodniPark;
        header.VerzeProLorvik = m.Editions.VerzeProLorvik;
        header.VerzeProBresk = m.Editions.VerzeProBresk;
        header.VerzeProTormanov = m.Editions.VerzeProTormanov;
        header.ZpusobVyplneniPovinnehoMZD = m.Editions.ZpusobVyplneniPovinnehoMZD;
    }
    void readCompartment(std::unique_ptr<TOddeleni>& compartment, TOvr98& m, TLesniCelek& unit) override {
        NactiOddeleni_db98(compartment, m, unit.NenacitatBarvy);
    }
    void moduleMade() override { columns_ = {}; }
    // A unit that has the 98 data module reads as loaded from it.
    void moduleGiven(TLesniCelek& unit) override { unit.JakBylNacten = "Vun98-Paradox"; }
    int structure() const override { return 98; }

private:
    Lhc98Columns columns_;
};

} // namespace

TOvr98* Ovr98ForUnit(TLesniCelek& unit) {
    registerFieldData98Loader();
    auto* reader = dynamic_cast<FieldData98Reader*>(sourceReaders().find(DataKindFieldData98));
    return reader ? reader->module(unit) : nullptr;
}

void registerFieldData98Loader() {
    if (sourceReaders().find(DataKindFieldData98)) return;
    sourceReaders().add(std::make_unique<FieldData98Reader>());
}

} // namespace ruxa
