/*
 * Adapts one TLesniCelek to the ForestUnitServices interface and installs the adapter's factory
 * together with the directory chooser. Calls that need data go to the unit, and the header values
 * are read from its TLHC record. The code-list and PHS file steps do nothing here. Registration
 * has to run before the factory is first asked for a unit.
 */
#include "sources/forms/forest_unit_shell.h"

#include <memory>

#include "app/services.h"
#include "model/unit_levels.h"
#include "sources/forest_unit.h"
#include "sources/forms/directory_chooser_form.h"

namespace ruxa {

namespace {

// The shell's view of the forest unit. The code-list steps belong to the 98 field-data loader;
// until it is registered they have nothing to fill.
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
        // The braces fill the result by position, so this order must match LhcHeaderFields.
        return {h->LHC_KOD, h->LHC_NAZ, h->LHP_OD, h->LHP_DO, h->GetLHO()};
    }
    void SetLHO(const std::string& value) override { unit_->GetLHC()->SetLHO(value); }
    void SetCodeListTablesOvr98() override {}
    std::string GetPHSNazev() override { return unit_->GetPHSNazev(); }
    void LoadPhsFiles(const std::string&) override {}
    void FillCiselKadexFromOvr98() override {}
    void LoadLHCHeader() override { unit_->LoadLHCHeader(); }

private:
    std::unique_ptr<TLesniCelek> unit_;
};

} // namespace

void registerForestUnitWithShell() {
    setDirectoryChooser(RunDirectoryChooser);
    // Each call builds a shell with its own TLesniCelek, which the returned object owns.
    setForestUnitFactory([] { return std::unique_ptr<ForestUnitServices>(std::make_unique<ForestUnitShell>()); });
}

} // namespace ruxa
