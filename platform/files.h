#pragma once
// Files and folders. Paths stored by the Windows program use "\" and any letter case; on this side
// paths are joined with "/" and existing names are found case-insensitively.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

struct FileError : std::runtime_error {
    std::string path;
    FileError(const std::string& message, std::string p) : std::runtime_error(message), path(std::move(p)) {}
};

// "\" and "/" both separate; a drive letter ("C:") is kept as a component.
std::string toNativeSeparators(std::string_view path);
// Joins two paths with "/"; a second path that is absolute is returned as it is.
std::string joinPath(std::string_view a, std::string_view b);
template <typename... R> std::string joinPath(std::string_view a, std::string_view b, R... rest) {
    return joinPath(joinPath(a, b), rest...);
}
// Folder part (without the trailing separator) and file name of a path with "\" or "/".
std::string extractFileDir(std::string_view path);
std::string extractFileName(std::string_view path);
std::string extractFileExt(std::string_view path); // with the dot, "" when none
std::string changeFileExt(std::string_view path, std::string_view ext);
std::string includeTrailingSeparator(std::string_view path); // appends "/" unless it ends with "/" or "\"
std::string excludeTrailingSeparator(std::string_view path);

// Finds an existing file or folder case-insensitively, component by component. A relative path is
// taken from `base` (the current folder when empty). Returns the path as it stands on disk, or
// nullopt when some component does not exist. An exact match wins over a case-insensitive one.
std::optional<std::string> resolvePath(std::string_view path, std::string_view base = {});
// Like resolvePath, but when only the last component is missing returns the existing folder joined
// with the given last name (for files about to be created).
std::string resolvePathForWrite(std::string_view path, std::string_view base = {});
bool fileExists(std::string_view path);      // case-insensitive, regular file
bool directoryExists(std::string_view path); // case-insensitive, folder
// Names in a folder matching a wildcard ("*.DB", "?" and "*"), case-insensitive, sorted.
std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern = "*",
                                    bool folders = false);
bool wildcardMatch(std::string_view name, std::string_view pattern); // case-insensitive

// The folder of the running executable, with a trailing "/".
std::string programDir();
// Overrides programDir() (tests, and the program when started from a build tree).
void setProgramDir(std::string dir);

// Whole-file reading and the atomic rewrite: the new content goes to a temporary file beside the
// target, is flushed, and is renamed over the target; on any failure the old file stays and
// FileError is thrown.
std::string readFile(std::string_view path);
std::optional<std::string> tryReadFile(std::string_view path);
void writeFileAtomic(std::string_view path, std::string_view content);
// For writers that produce a file themselves: `produce` writes into the temporary path it is given;
// the temporary replaces `path` only when produce returns normally.
void rewriteAtomic(std::string_view path, const std::function<void(const std::string& tempPath)>& produce);
// Several files replaced together (a table and its index): each is produced to a temporary first,
// then all are renamed; a failure before the renames leaves every old file.
void rewriteAtomicGroup(const std::vector<std::string>& paths,
                        const std::function<void(const std::vector<std::string>& tempPaths)>& produce);
// Deletes a file if it exists (case-insensitively found); true when something was deleted.
bool deleteFileIfExists(std::string_view path);

} // namespace ruxa
