// The loader of kind 1 (the 97 field-data structure) behind the forest unit's loader interface,
// the twin of the 98 loader: the data module made on first use over the unit's data folder, the
// header and code lists, the compartment numbers and the walk one compartment at a time. Unlike the
// 98 loader's, its module offers the data-folder dialog (unless qev.ini says MANAGER=NE). The 97
// structure has no header write-back.

#include "platform/files.h"
#include "platform/ini_file.h"
#include "sources/field_data97.h"
#include "sources/field_data_loading.h"
#include "sources/load97.h"

namespace ruxa {

namespace {

class FieldData97Reader : public field_data::FieldDataReader<TOvr> {
public:
    int kind() const override { return DataKindFieldData97; }

protected:
    // Unless qev.ini [DATABASE] MANAGER is "NE", the module lets the user confirm the data folder.
    std::unique_ptr<TOvr> makeModule(const std::string& folder, const std::string& programDir) override {
        if (IniFile(qevIniPathForRead()).readString("DATABASE", "MANAGER", "ANO") != "NE")
            return std::make_unique<TOvr>();
        return std::make_unique<TOvr>(folder, programDir);
    }
    void readHeader(TLesniCelek& unit, TOvr& m) override {
        ReadLHCHeaderOvr(*unit.GetLHC(), m);
        if (tciselnik* codeLists = unit.GetCiselnik()) SetCodeListTablesOvr(*codeLists, m);
    }
    void readCompartment(std::unique_ptr<TOddeleni>& compartment, TOvr& m, TLesniCelek&) override {
        NactiOddeleni_db(compartment, m);
        m.table("TB_ODD").next(); // the walk leaves the compartment row where it found it
    }
    int structure() const override { return 97; }
};

} // namespace

void registerFieldData97Loader() {
    if (sourceReaders().find(DataKindFieldData97)) return;
    sourceReaders().add(std::make_unique<FieldData97Reader>());
}

} // namespace ruxa
