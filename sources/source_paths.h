#pragma once
// Where the forest unit keeps its own files on this machine: the per-user data folder
// ($XDG_DATA_HOME/ruxa, default ~/.local/share/ruxa) for everything the program writes, the
// program folder for read-only resources, and qev.ini in whichever of the two holds it.

#include <string>

#include "platform/files.h" // userDataDir, qevIniPathForRead/Write

namespace ruxa {

// The list of the last sources chosen (ZdrojeAdr.Kdx) in the per-user data folder.
std::string knownSourcesFile();
// The start folder of a chooser whose stored default is a drive root ("C:", "C:\"): the home folder.
std::string localStartFolder(const std::string& stored);

// The folder of a data-module parameter "PATH=<folder>": the text after the first "=".
std::string folderOfPathParameter(const std::string& parameter);

} // namespace ruxa
