#pragma once
// The shell's set-up and end of the run: folders, ini settings and the three database aliases.

#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

// Where the set-up looks; the defaults are the installation's.
struct SetUpOptions {
    // The shared code-list folder of the workstation, tried before the one beside the program.
    std::string rootCodeListDir = "\\ZYP\\Ciselnik";
};

// Folders, ini files and aliases; false when no code-list folder was found.
bool SetUpPathsAndIni(const SetUpOptions& options = {});

// Sets CurrentValidFrom and CurrentValidTo from the unit's validity texts, repairing and
// reporting years that are no dates.
void TakeValidityYears(const std::string& LHP_OD, const std::string& LHP_DO);

// Writes OsnovaFlag into the unit: LHO "A" or "N".
void ApplyOsnovaFlag();

// The working files that the end of the run deletes on request, in WorkDir.
const std::vector<std::string>& WorkingFileNames();
// The hidden global form's start and end of the run.
void RuxaGloFormCreate();
void RuxaGloFormDestroy();

} // namespace ruxa
