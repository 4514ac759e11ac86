#pragma once
// Where the forest unit keeps its own files on this machine: the per-user data folder
// ($XDG_DATA_HOME/ruxa, default ~/.local/share/ruxa) for everything the program writes, the
// program folder for read-only resources, and qev.ini in whichever of the two holds it.

#include <string>

namespace ruxa {

// The per-user data folder, created on first use; ends without a separator.
std::string userDataDir();
// qev.ini as read: the per-user one when it exists, else the one beside the program.
std::string qevIniPathForRead();
// qev.ini as written: where it was read, unless that folder is not writable (then the per-user one).
std::string qevIniPathForWrite();
// The list of the last sources chosen (ZdrojeAdr.Kdx) in the per-user data folder.
std::string knownSourcesFile();
// The start folder of a chooser whose stored default is a drive root ("C:", "C:\"): the home folder.
std::string localStartFolder(const std::string& stored);

} // namespace ruxa
