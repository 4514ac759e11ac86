#pragma once
// The start-up that the main window runs when it is first shown, and the main menu's commands
// that are not plain calls of another subsystem.

#include <functional>
#include <string>

#include "app/settings.h"

namespace ruxa {

// The sample unit that the build writes beside the program: its folder below the program folder
// and the data folder of the unit in it.
inline constexpr const char* kSampleUnitFolder = "ukazka";
std::string SampleUnitDataFolder();
// The data folder of the user's copy of the sample unit, in the per-user data folder. The program
// folder may be read-only: the sample is opened and computed in the copy.
std::string UserSampleUnitDataFolder();
// The folder the detection of the unit is given at the first show: when qev.ini names no data
// folder and the sample is beside the program, the data folder of the user's copy, which is made
// from the program's sample when it is not there yet (a copy that fails is told, and the user
// chooses); else empty, and the user chooses. Whether qev.ini names a data folder is taken as the
// program found it at its start when that was noted: a start running at the same moment writes it.
std::string InitialDataFolder();
// Notes, as the program begins, whether qev.ini names a data folder, for `InitialDataFolder`.
void NoteDataFolderAtProgramStart();

// Opens the forest unit: detects its data source and loads its code lists and header. False when
// no usable source was chosen: the program then ends. From here on a database unit whose login
// or pick was cancelled at the start becomes the current unit when a later request picks it.
bool OpenForestUnit();
// Shows the current unit in the main window; set by the main window.
std::function<void()>& currentUnitViewer();

struct StartUpResult {
    bool proceed = false;     // false: the program ends
    bool wordPresent = false; // a usable word processor was found
};
// The whole start-up of the first show: version, forest unit, folders and ini files, the word
// processor, the options' flags and the compartment filter.
StartUpResult RunStartUp(const SetUpOptions& options = {});

// Runs one command of the main window: an error that escapes it is told in a box, and the
// program goes on.
void RunMenuCommand(const std::function<void()>& command);
// Recomputation: closes the open result windows and runs the computation.
void RecomputeAll();
// After the options dialog: takes the four boxes when accepted, then sets them back from the
// flags, so that leaving with "&Návrat" undoes their changes.
void ApplyOptionsDialogResult(bool accepted);
// The outline check box was clicked.
void OsnovaChanged(bool checked);
// Bulk printing of tables 1 to 5 and the felling indicators.
void PrintAllTables(bool Detailed);
// The sibling programs.
void RunFellingPercentProgram();
void RunInformationPanel();

// Help: the program's help text file beside the program.
std::string HelpTextFile();
// Shows the help text through the viewer the forms set, or says that there is none.
void ShowHelpContents();
std::function<void(const std::string& title, const std::string& text)>& helpViewer();

} // namespace ruxa
