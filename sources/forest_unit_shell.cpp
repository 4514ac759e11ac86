#include "sources/forest_unit_shell.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "model/code_list_elements.h"
#include "model/model_settings.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "sources/field_data98.h"
#include "sources/forest_unit.h"
#include "sources/forest_unit_services.h"
#include "sources/load98.h"
#include "sources/load_messages.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {

// The shell's view of the forest unit. The management-set model files are loaded into the code-list
// root of every kind. The code-list tables and the filling from the PHS tables are the 98 field-data
// module's for a 98 unit; a unit of the 97 structure gets its module's with its header; every other
// kind opens the code lists and the PHS tables of its PHS folder without any data tables.
class ForestUnitShell : public ForestUnitServices {
public:
    ForestUnitShell() : unit_(std::make_unique<TLesniCelek>()) {}

    void DetectDataSource(bool ShowNewDirButton, const std::string& DataDir, bool WriteManagerNe,
                          bool SkipCompatCheck) override {
        unit_->DetectDataSource(ShowNewDirButton, DataDir, WriteManagerNe, SkipCompatCheck);
    }
    int GetDataKind() const override { return unit_->StoredDataKind(); }
    LhcHeaderFields GetLHC() override {
        TLHC* h = unit_->GetLHC();
        LhcHeaderFields f{h->LHC_KOD, h->LHC_NAZ, h->LHP_OD, h->LHP_DO, h->GetLHO()};
        f.ETAT = h->ETAT;
        f.ETAT_TO = h->ETAT_TO;
        f.ETAT_TV = h->ETAT_TV;
        f.TEZ_PROC = h->TEZ_PROC;
        f.NOR_PAS = h->NOR_PAS;
        f.LHC_IND = h->LHC_IND;
        f.LHC_IND_TO = h->LHC_IND_TO;
        f.LHC_IND_TV = h->LHC_IND_TV;
        f.LHC_MAX = h->LHC_MAX;
        f.ETAT_TVYB = h->ETAT_TVYB;
        f.MVYCH_DO40 = h->MVYCH_DO40;
        return f;
    }
    void SetMaxFellings(int ETAT_TO, int ETAT_TV, int LHC_MAX, int ETAT) override {
        TLHC* h = unit_->GetLHC();
        h->ETAT_TO = ETAT_TO;
        h->ETAT_TV = ETAT_TV;
        h->LHC_MAX = LHC_MAX;
        h->ETAT = ETAT;
    }
    bool SaveLHCHeader() override { return unit_->SaveLHCHeader(); }
    void ReadLHCHeaderAsStored() override {
        unit_->ReadDataAfresh();
        unit_->LoadLHCHeader();
    }
    void SetLHO(const std::string& value) override { unit_->GetLHC()->SetLHO(value); }
    void SetCodeListTablesOvr98() override {
        const int kind = unit_->StoredDataKind();
        if (kind != DataKindFieldData98) {
            // The start asks every unit for the 98 data module, which marks the unit as read from it;
            // the data module itself is opened over 98 folders only. The header loaders of the plan
            // records and of the 97 structure set their own mark after this.
            unit_->JakBylNacten = "Vun98-Paradox";
            if (kind != DataKindFieldData97) openCodeListModule();
        }
        tciselnik* codeLists = unit_->GetCiselnik();
        if (TOvr98* module = codeListModule(); module && codeLists)
            ruxa::SetCodeListTablesOvr98(*codeLists, *module);
    }
    std::string GetPHSNazev() override { return unit_->GetPHSNazev(); }
    void LoadPhsFiles(const std::string& Folder) override {
        // A missing file is told with the other messages of the load, in one box.
        std::vector<std::string> missing;
        unit_->GetCiselKadex()->LoadPhsFiles(Folder, &missing);
        for (const std::string& text : missing) loadMessages().add(text);
    }
    void FillCiselKadexFromOvr98() override {
        TOvr98* module = codeListModule();
        if (!module) return;
        try {
            ruxa::FillCiselKadexFromOvr98(*unit_->GetCiselKadex(), *module);
        } catch (const std::exception& e) {
            dialogs().showMessage(sources_messages::CodeListsReadFailed(e.what()));
        }
    }
    void LoadLHCHeader() override { unit_->LoadLHCHeader(); }
    bool HeaderLoaded() override { return unit_->HeaderLoaded; }
    bool UnitChosen() override {
        const int kind = unit_->StoredDataKind();
        return (kind != DataKindAliasDatabase && kind != DataKindEnterpriseOracle) ||
               unit_->PickedDatabaseUnit.has_value();
    }
    void SetUnitPickedHandler(std::function<void()> handler) override {
        unit_->UnitPicked = std::move(handler);
    }
    void SetHeaderReadAgainHandler(std::function<void()> handler) override {
        unit_->HeaderReadAgain = std::move(handler);
    }
    void ShowLoadMessages() override { loadMessages().flush(); }
    TLesniCelek* LesniCelek() override { return unit_.get(); }

private:
    // The module whose tables the unit's code lists read: the 98 data module for a 98 unit, the
    // code-list module of the PHS folder for the kinds without a Paradox module of their own.
    TOvr98* codeListModule() {
        const int kind = unit_->StoredDataKind();
        if (kind == DataKindFieldData98) return Ovr98ForUnit(*unit_);
        return kind == DataKindFieldData97 ? nullptr : codeLists_.get();
    }

    // Opens the code lists and the PHS tables of the unit's PHS folder; a folder that is not
    // there leaves the built-in rules, a module that cannot be opened is told with the start's
    // messages.
    void openCodeListModule() {
        const std::string phs = unit_->GetPHSNazev();
        if (phs.empty() || !directoryExists(phs)) return;
        try {
            auto module =
                std::make_unique<TOvr98>(unit_->GetZdrojNazev(), programDir(), TOvr98::CodeListsOnly{});
            codeLists_ = std::move(module);
        } catch (const std::exception& e) {
            loadMessages().add(sources_messages::CodeListsReadFailed(e.what()));
        }
    }

    // Declared before the unit, whose code lists point at its tables: it goes after the unit.
    std::unique_ptr<TOvr98> codeLists_;
    std::unique_ptr<TLesniCelek> unit_;
};

} // namespace

void registerForestUnit() {
    setForestUnitFactory(
        [] { return std::unique_ptr<ForestUnitServices>(std::make_unique<ForestUnitShell>()); });
}

} // namespace ruxa
