// The exchange-standard source as the forest unit's loader is given it: the files port that opens
// a data file, makes its importer, loads the code lists and chooses the folder, and its
// registration.

#include <memory>
#include <string>

#include "framework/kadex_classes.h"
#include "framework/string_helpers.h"
#include "import/exchange_importer.h"
#include "import/exchange_reader.h"
#include "import/import_messages.h"
#include "model/code_list_elements.h"
#include "model/owner_register.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/load_messages.h"

namespace ruxa {

// ---- What the forest unit's loader is given ----

namespace {
class ImportExchangeFiles : public ExchangeStandardFiles {
public:
    std::unique_ptr<ExchangeDataFile> OpenDataFile(const std::string& path) override {
        auto reader = std::make_unique<TPrenasecZeStandarduData>(path);
        // The walk files without ODD would put every record into compartment 0. One that does not
        // open or read whole the loader tells, with its folder and the reason.
        const std::string name = extractFileName(toNativeSeparators(path));
        if (reader->HeaderRead() && reader->SlotIndex(SlotODD) < 0 &&
            (sameText(name, "PP.FST") || sameText(name, "BZL.FST") || sameText(name, "JP.FST")))
            loadMessages().addLead(import_messages::DataFileWithoutCompartments(name));
        return reader;
    }

    std::unique_ptr<ExchangeRecordImporter> CreateImporter(TLesniCelek& unit, ExchangeDataFile& reader,
                                                           const std::string& fileName,
                                                           const std::string& origin) override {
        auto* data = dynamic_cast<TPrenasecZeStandarduData*>(&reader);
        auto importer = std::make_unique<TImportStandardPP_FST>();
        importer->SetUnit(&unit);
        importer->SetInput(data);
        importer->SetOddelovac(data ? data->GetOddelovacMeziNasobnymiHodnotami() : "$");
        importer->JmenoTextFile = fileName;
        importer->PUVOD_DAT_PP = origin;
        return importer;
    }

    std::optional<UnopenedFile> LoadCodeLists(TLesniCelek& unit, const std::string& folder) override {
        TCiselKadex* root = unit.GetCiselKadex();
        struct List {
            const char* file;
            TLesniMnozina* set;
        };
        const List lists[] = {
            {"Cis_051.FST", root->GetCisHsMN()},    {"Cis_052.FST", root->GetOrgUr1MN()},
            {"Cis_053.FST", root->GetOrgUr2MN()},   {"Cis_054.FST", root->GetOLHMN()},
            {"Cis_055.FST", root->GetkatastryMN()},
        };
        std::optional<UnopenedFile> unopened;
        // A file that does not open or read whole leaves its list empty, so that the next opening
        // reads it again; the first such file is the loader's to tell.
        auto load = [&](const std::string& path, TLesniMnozina& set, auto loader) {
            try {
                if (std::string reason = loader(path, set); !reason.empty() && !unopened)
                    unopened = UnopenedFile{resolvePath(path).value_or(path), reason};
            } catch (const EConvertError& e) {
                set.Clear();
                if (!unopened) unopened = UnopenedFile{resolvePath(path).value_or(path), e.what(), true};
            }
        };
        for (const List& l : lists)
            if (l.set && l.set->GetCount() == 0) load(joinPath(folder, l.file), *l.set, LoadStandardCodeList);
        TLesniMnozina* owners = root->GetmajetkyMN();
        const std::string ownersPath = joinPath(folder, "Maj.FST");
        if (owners && fileExists(ownersPath) && owners->GetCount() == 0)
            load(ownersPath, *owners, LoadStandardOwners);
        return unopened;
    }

    std::string ChooseDirectory() override {
        std::string folder;
        ChooseStandardDirectory(folder);
        return folder;
    }
};
} // namespace

void registerExchangeStandardImport() {
    static bool done = false;
    if (done) return;
    done = true;
    registerSourcesClasses();
    RegisterKadexClass(TPrenasecZeStandarduData::StaticClass());
    RegisterKadexClass(TPrenasecZeStandarduCiselnik::StaticClass());
    RegisterKadexClass(TImportStandardPP_FST::StaticClass());
    registerExchangeStandardLoaders(std::make_shared<ImportExchangeFiles>());
}

} // namespace ruxa
