#include "sources/source_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files.h"

namespace ruxa {

namespace {
std::string homeDir() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string("/");
}

bool folderWritable(const std::string& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}
} // namespace

std::string userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base = xdg && *xdg ? std::string(xdg) : joinPath(homeDir(), ".local/share");
    std::string dir = joinPath(base, "ruxa");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string qevIniPathForRead() {
    std::string own = joinPath(userDataDir(), "qev.ini");
    if (fileExists(own)) return own;
    return joinPath(programDir(), "qev.ini");
}

std::string qevIniPathForWrite() {
    std::string read = qevIniPathForRead();
    if (auto found = resolvePath(read)) {
        if (!isReadOnlyFile(*found) && ::access(found->c_str(), W_OK) == 0) return *found;
    } else if (folderWritable(excludeTrailingSeparator(extractFileDir(read)))) {
        return read;
    }
    return joinPath(userDataDir(), "qev.ini");
}

std::string knownSourcesFile() {
    return joinPath(userDataDir(), "ZdrojeAdr.Kdx");
}

std::string localStartFolder(const std::string& stored) {
    std::string s = toNativeSeparators(stored);
    // A Windows drive or its root ("C:", "C:/") stands for the home folder here.
    if (s.size() >= 2 && s[1] == ':' && (s.size() == 2 || (s.size() == 3 && s[2] == '/'))) return homeDir();
    if (s.empty() || !directoryExists(s)) return homeDir();
    return s;
}

} // namespace ruxa
