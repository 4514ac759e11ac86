#pragma once
// The shell's global state: folders, the identity of the current and of the last computed forest
// unit, option flags and the objects that live for the whole run. Every subsystem reads it.

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ruxa {

class ForestUnitServices;
class TFileVersion;

// The check boxes of the options form. The form mirrors them; the computation reads them here.
struct OptionsBoxes {
    bool CBOdkor = true;    // volumes and fellings debarked
    bool CBDoRTF = true;    // write the RTF list reports
    bool CBDoExceku = true; // write the spreadsheet workbooks
    bool CB32eInd = false;  // inductive etat for subcategory 32e
    bool CBSouse = true;    // separate dead wood
};

// One of the three databases of the hidden global form: a table-layer alias naming a folder.
struct DatabaseAliasSetting {
    std::string componentName; // DBCiselnik, DBPracovni, DBPHS
    std::string alias;         // RuxaCiselnik, RuxaPracovni, RuxaPHS
    std::string path;          // the PATH parameter
    bool connected = false;
};

struct ShellState {
    ShellState();
    ~ShellState();
    ShellState(ShellState&&) noexcept;
    ShellState& operator=(ShellState&&) noexcept;

    // Folders; ProgramDir and WorkDir end in a separator.
    std::string ProgramDir, DataDir, CodeListDir, PhsDir, WorkDir;

    // The forest unit being worked on.
    std::string CurrentLhcCode, CurrentLhcName, CurrentValidFrom, CurrentValidTo;
    // The unit whose result tables lie in WorkDir (read back from Ruxa.ini, "Vypoctene LHC").
    std::string ComputedLhcCode, ComputedLhcName, ComputedValidFrom, ComputedValidTo, ComputedDataOrigin;
    std::string ComputedForestOffice, ComputedForestOffice1, ComputedForestOffice2, ComputedRegion,
        ComputedRegion1;

    std::string VersionText;
    // Owned by the state: created once by the start-up and kept until the end of the run.
    std::unique_ptr<ForestUnitServices> ForestUnit;
    std::unique_ptr<TFileVersion> FileVersionReader;

    bool CancelRequested = false;
    bool OsnovaFlag = false;
    bool GermanCaptions = false;
    bool DeleteWorkFilesOnExit = false;
    int AreaTableMode = 1; // 1 acreages, 0 areas
    bool NationalParkEdition = false;
    bool OdvozTezZHs = false;
    bool WithBark = false;
    bool SaveXls = false, SaveRtf = false, SeparateDeadWood = false;
    std::vector<std::string> CompartmentFilter;
    std::unique_ptr<std::vector<std::string>> CategoryLabels;
    bool ComputationRunning = false;
    std::set<int> ExcludedSpecialStatuses{2, 6, 10, 11};
    bool SingleVariantSwitch = true;
    int Table3RowsPerPage = 38;
    double PageMargins[2] = {0.75, 0.75};
    double LineScale = 0;
    std::vector<std::string> ComputationLists[2];
    std::vector<std::string> Table7Headings;

    // Switches that no window shows; all off.
    bool ProbDet = false, NormPasDet = false, MytPorDet = false, CBSumZakmEtV = false;
    bool Meritko = false, CBPalce = false, CBZnaky = false;

    // The options form's boxes.
    OptionsBoxes Options;

    // The three databases of the hidden global form.
    DatabaseAliasSetting DBCiselnik{"DBCiselnik", "RuxaCiselnik", "", false};
    DatabaseAliasSetting DBPracovni{"DBPracovni", "RuxaPracovni", "", false};
    DatabaseAliasSetting DBPHS{"DBPHS", "RuxaPHS", "", false};
};

// The program's one state.
ShellState& glo();
// Back to the initial values (tests).
void resetShellState();

// The full name of Ruxa.ini in WorkDir; empty when there is no working folder.
std::string RuxaIniPath();
// The folder "prumzakm" in the per-user data folder (whether or not it exists): the computation's
// diagnostics are written there and the compartment filter of the start is read from there.
std::string DiagnosticsFolderPath();
// "Dosud nebyl proveden výpočet !!!": what every view and export says of a table not computed;
// while a computation runs, that it is running.
void ShowNotComputedMessage();
// The 17 forest-category labels in German or in Czech.
std::vector<std::string> CategoryLabelTexts(bool german);
// The labels into CategoryLabels, in the language of GermanCaptions.
void FillCategoryLabels();
// The forest-category code under which the tables count a stand, from the KATEGORIE texts of its
// forest-category entries in set order.
void StandCategoryCode(const std::vector<std::string>& categoryEntries, std::string& Code);

} // namespace ruxa
