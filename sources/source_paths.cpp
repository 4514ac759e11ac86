/*
 * Turns the environment, a stored setting and a parameter text into paths.
 */
#include "sources/source_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

namespace ruxa {

namespace {
// An unset and an empty HOME both give "/".
std::string homeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string("/");
}
} // namespace

std::string knownSourcesFile() {
    return joinPath(userDataDir(), "ZdrojeAdr.Kdx");
}

std::string localStartFolder(const std::string& stored) {
    // Converted before the drive test, so that "C:\" is compared as "C:/".
    std::string s = toNativeSeparators(stored);
    // A Windows drive or its root ("C:", "C:/") stands for the home folder here.
    if (s.size() >= 2 && s[1] == ':' && (s.size() == 2 || (s.size() == 3 && s[2] == '/'))) return homeDir();
    if (s.empty() || !directoryExists(s)) return homeDir();
    return s;
}

std::string folderOfPathParameter(const std::string& parameter) {
    // "PATH=/a=b" gives "/a=b"; without "=" the result is empty.
    size_t eq = parameter.find('=');
    return eq == std::string::npos ? std::string() : parameter.substr(eq + 1);
}

} // namespace ruxa
