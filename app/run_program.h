#pragma once
// Starting another program by its full path, without a shell.

#include <string>

namespace ruxa {

// Starts ExePath with Argument as its single argument (none when Argument is empty). Returns the
// process id of the new process, or 0 when it could not be started. The new process is not a
// child that has to be waited for.
long RunProgram(const std::string& ExePath, const std::string& Argument);

// The executable file of a program in Folder: Name, or Name with ".exe", found without regard to
// case; empty when there is none.
std::string FindProgram(const std::string& Folder, const std::string& Name);

} // namespace ruxa
