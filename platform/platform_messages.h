#pragma once
// The Czech texts of the platform layer, one function each, used by the code and by the tests that
// assert them (the table layer's engine texts stay English, where they are raised).

#include <string>

namespace ruxa::platform_messages {

// A file that cannot be read.
std::string FileUnreadable(const std::string& path);
// An ini file that is not written: `what` says what it refused; the file locked by another process.
std::string IniWriteRefused(const std::string& path, const std::string& what);
std::string IniFileBusy(const std::string& path);
// A table opened through an alias without a folder.
std::string AliasWithoutFolder(const std::string& alias);

} // namespace ruxa::platform_messages
