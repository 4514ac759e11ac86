#pragma once
// Files and folders. Paths stored by the Windows program use "\" and any letter case; on this side
// paths are joined with "/" and existing names are found case-insensitively.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace ruxa {

struct FileError : std::runtime_error {
    std::string path;
    // Why the file could not be written, without its name ("na disku není dost místa", "soubor je
    // jen pro čtení"); empty for other failures.
    std::string reason;
    FileError(const std::string& message, std::string p, std::string why = {})
        : std::runtime_error(message), path(std::move(p)), reason(std::move(why)) {}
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
// A name of a folder whose state could not be read, and the system's error number.
struct UnreadableEntry {
    std::string name;
    int error = 0;
};
// Names in a folder matching a wildcard ("*.DB", "?" and "*"), case-insensitive, sorted. A name
// whose state cannot be read is left out; `unreadable`, when given, receives those that match.
std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern = "*",
                                    bool folders = false, std::vector<UnreadableEntry>* unreadable = nullptr);
bool wildcardMatch(std::string_view name, std::string_view pattern); // case-insensitive

// The folder of the running executable, with a trailing "/".
std::string programDir();
// The per-user data folder ($XDG_DATA_HOME/ruxa, default ~/.local/share/ruxa), created on first
// use; ends without a separator. Everything the program writes beside itself goes there.
std::string userDataDir();
// qev.ini as read: the per-user one when it exists, else the one beside the program.
std::string qevIniPathForRead();
// qev.ini as written: where it was read, unless that folder is not writable (then the per-user one).
std::string qevIniPathForWrite();
// Overrides programDir() (tests, and the program when started from a build tree).
void setProgramDir(std::string dir);

// Whole-file reading.
std::string readFile(std::string_view path);
std::optional<std::string> tryReadFile(std::string_view path);

// How messages name a file being written: "Soubor <path>", "Tabulka <path>" or "Sešit <path>".
enum class FileKind { File, Table, Workbook };
std::string fileWriteError(FileKind kind, const std::string& path, int error); // with the system's reason
std::string fileReadOnlyError(FileKind kind, const std::string& path);
// The reason of an error number as the messages give it (in Czech where known), without a full stop.
std::string systemErrorReason(int error);
// The FileError of a write that the system refused with `error`, and of a read-only file: the
// messages above, with their reasons.
FileError fileWriteFailure(FileKind kind, const std::string& path, int error);
FileError fileReadOnlyFailure(FileKind kind, const std::string& path);
// An existing file that must not be written: no write permission for anyone (the read-only
// attribute), or none for this user.
bool isReadOnlyFile(const std::string& path);
// What identifies the present state of a file (device, inode, size, modification time and, with
// `changeTime`, the change time, which an in-place change with the modification time set back
// moves too, and so do links and renames of the file), to tell later whether it was changed or
// replaced; empty when there is none or its state cannot be read, and then `error`, when given,
// receives the system's error number (ENOENT for a file that is not there).
std::string fileStamp(const std::string& path, int* error = nullptr, bool changeTime = true);
// stat(2) of a path through the read seam below: 0, or the system's error number.
int statPath(const std::string& path, struct stat& st);
// Opens an existing file for reading in binary; nil on failure, with the error number in `error`.
std::FILE* openFileForRead(const std::string& path, int& error);

// Test seam of reads: until file_faults::reset() (platform/file_rewrite.h), every state query
// (fileStamp, listFolder) or every open for reading (openFileForRead) of a file of that name, in
// any folder and letter case, fails with `error`.
namespace file_faults {
enum class ReadOp { Stat, Open };
void failReadsOf(ReadOp op, std::string fileName, int error);
void resetReads();
} // namespace file_faults

// Deletes a file if it exists (case-insensitively found); true when something was deleted.
bool deleteFileIfExists(std::string_view path);

} // namespace ruxa
