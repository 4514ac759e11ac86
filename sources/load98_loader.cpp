// The loader of kind 2 (the 98 field-data structure) behind the forest unit's loader interface:
// the data module made on first use over the unit's data folder, the header, the compartment
// numbers and the walk one compartment at a time.

#include <exception>

#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "sources/source_paths.h"
#include "sources/field_data98.h"
#include "sources/forest_unit.h"
#include "sources/load98.h"
#include "sources/source_reader.h"

namespace ruxa {

namespace {

// The plan data folder of a field-data unit: qev.ini [DATABASE] DATA ("PATH=<folder>"), else the
// unit's general data folder. The same folder the unit names once its header is loaded.
std::string dataFolderOf(const TLesniCelek& unit) {
    IniFile ini(qevIniPathForRead());
    const std::string folder = folderOfPathParameter(ini.readString("DATABASE", "DATA", "path=\\zyp\\data\\zdroj"));
    return folder.empty() ? unit.adresarObecnychDatLHP : folder;
}

class FieldData98Reader : public SourceReader {
public:
    int kind() const override { return DataKindFieldData98; }

    TOvr98* module(TLesniCelek& unit) {
        const std::string folder = dataFolderOf(unit);
        if (module_ && folder == folder_ && programDir() == programDir_) return module_.get();
        module_.reset();
        columns_ = {};
        folder_ = folder;
        programDir_ = programDir();
        try {
            module_ = std::make_unique<TOvr98>(folder_, programDir_);
        } catch (const std::exception& e) {
            error_ = e.what();
            return nullptr;
        }
        return module_.get();
    }

    bool loadHeader(TLesniCelek& unit) override {
        error_.clear();
        TOvr98* m = module(unit);
        if (!m) return false;
        try {
            ReadLHCHeaderOvr98(*unit.GetLHC(), *m, columns_);
            if (tciselnik* codeLists = unit.GetCiselnik()) SetCodeListTablesOvr98(*codeLists, *m);
        } catch (const std::exception& e) {
            error_ = std::string("Chyba při načítání hlavičky LHC : ") + e.what();
            return false;
        }
        return true;
    }

    bool saveHeader(TLesniCelek& unit) override {
        error_.clear();
        TOvr98* m = module(unit);
        if (!m) return false;
        try {
            WriteLHCHeaderOvr98(*unit.GetLHC(), *m, columns_);
        } catch (const std::exception& e) {
            error_ = std::string("Chyba při ukládání hlavičky LHC : ") + e.what();
            return false;
        }
        return true;
    }

    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        std::vector<std::string> numbers;
        TOvr98* m = module(unit);
        if (!m) return numbers;
        db::Table& t = m->table("TB_ODD");
        const db::Bookmark here = t.bookmark();
        const bool atEnd = t.eof();
        for (t.first(); !t.eof(); t.next()) numbers.push_back(t.field("ODD").asString());
        if (atEnd || here < 0)
            t.last(), t.next();
        else
            t.gotoBookmark(here);
        return numbers;
    }

    std::unique_ptr<TOddeleni> loadFirstCompartment(TLesniCelek& unit) override {
        load98Messages().flush(); // what an interrupted walk collected
        TOvr98* m = module(unit);
        if (!m) return nullptr;
        m->table("TB_ODD").first();
        auto compartment = load(*m, unit);
        load98Messages().flush();
        return compartment;
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        TOvr98* m = module(unit);
        if (!m) return nullptr;
        auto compartment = load(*m, unit);
        if (m->table("TB_ODD").eof()) load98Messages().flush();
        return compartment;
    }

    bool isEndOfData(TLesniCelek& unit) override {
        TOvr98* m = module(unit);
        return !m || m->table("TB_ODD").eof();
    }

    std::string lastError() const override { return error_; }

private:
    // The compartment of the current TB_ODD row; nil at the end or after an error, which is told
    // (the partly built compartment is dropped and TB_ODD moves on, so a walk cannot stall).
    std::unique_ptr<TOddeleni> load(TOvr98& m, TLesniCelek& unit) {
        db::Table& odd = m.table("TB_ODD");
        if (odd.eof() || odd.isEmpty()) return nullptr;
        std::unique_ptr<TOddeleni> compartment;
        try {
            NactiOddeleni_db98(compartment, m, unit.NenacitatBarvy);
        } catch (const Ovr98Error& e) {
            // Data the loader cannot read at all: said at once, and the walk ends.
            load98Messages().flush();
            dialogs().showMessage(e.what());
            odd.last();
            odd.next();
            return nullptr;
        } catch (const std::exception& e) {
            std::string which = compartment ? compartment->GetName() : std::string();
            load98Messages().add("Oddělení " + which + " se nenačetlo: " + e.what());
            if (!odd.eof()) odd.next();
            return nullptr;
        }
        compartment->SetDataKind(DataKindFieldData98);
        return compartment;
    }

    std::unique_ptr<TOvr98> module_;
    std::string folder_, programDir_, error_;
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
