#pragma once
// The Czech texts of the shell, one function each, used by the code and by the tests that assert
// them.

#include <string>

namespace ruxa::app_messages {

// The settings.
std::string CodeListFolderMissing();
// The unit's validity from-to as stored, and as the program repaired it.
std::string ValidityRepaired(const std::string& storedFrom, const std::string& storedTo,
                             const std::string& repairedFrom, const std::string& repairedTo);
// The start-up.
std::string SampleNotCopied(const std::string& folder);
std::string NoDatabaseChosen();
// The commands of the main menu.
std::string CannotRunProgram(const std::string& path);
std::string HelpFileMissing(const std::string& path);
std::string PrintReportsReplaced();
// The main window closed while a computation runs: refused.
std::string NotClosedDuringComputation();
// A command of the main menu ended on an error; one whose error says nothing.
std::string CommandFailed(const std::string& error);
std::string CommandFailedUnknown();

} // namespace ruxa::app_messages
