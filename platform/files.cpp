/*
 * Path handling and file access for a program whose paths may come with backslashes and in the
 * wrong letter case, on a case-sensitive file system. Functions that take loose paths go through
 * resolveComponents, which tries the spelling as given and lists folders from the first component
 * that does not exist that way. Others, such as statPath, openFileForRead and isReadOnlyFile, use
 * the path exactly as passed, so callers resolve it first. Write errors become FileError objects
 * built from an errno value. Two function-local statics hold shared state: the program folder
 * override and the armed read faults.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform_messages.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace ruxa {

namespace {
bool isSep(char c) {
    return c == '/' || c == '\\';
}

// Empty parts are dropped, so "a//b/" gives "a" and "b". A leading separator is lost too, which is
// why resolveComponents tests for an absolute path separately.
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (isSep(c)) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Empty means no override, and programDir() then asks the system. setProgramDir() stores a value
// that ends in a separator, so programDir() can return it unchanged.
std::string& programDirOverride() {
    static std::string dir;
    return dir;
}
} // namespace

std::string toNativeSeparators(std::string_view path) {
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// A second part that starts with a separator or a drive letter replaces the first: joining "data"
// and "/tmp/x" gives "/tmp/x". Backslashes inside the parts are kept; toNativeSeparators converts
// them.
std::string joinPath(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (isSep(b[0]) || (b.size() >= 2 && b[1] == ':')) return std::string(b);
    std::string out(a);
    if (!isSep(out.back())) out.push_back('/');
    out.append(b);
    return out;
}

// The separator is cut off except for the root: "/a" gives "/", "a/b" gives "a", and a bare name
// gives an empty string, not ".".
std::string extractFileDir(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    if (p == std::string_view::npos) return {};
    if (p == 0) return std::string(path.substr(0, 1));
    return std::string(path.substr(0, p));
}

std::string extractFileName(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// The result includes the dot and is empty without one. A name such as ".profile" is extension as
// a whole.
std::string extractFileExt(std::string_view path) {
    std::string name = extractFileName(path);
    size_t p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string changeFileExt(std::string_view path, std::string_view ext) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.rfind('.');
    std::string base(path);
    // A dot counts when it lies after the last separator. For "a.b/c" the dot belongs to the
    // folder, so ".x" is appended and gives "a.b/c.x". The extension is passed with its dot; an
    // empty one strips the old extension.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        base = std::string(path.substr(0, dot));
    return base + std::string(ext);
}

std::string includeTrailingSeparator(std::string_view path) {
    std::string s(path);
    if (s.empty() || !isSep(s.back())) s.push_back('/');
    return s;
}

std::string excludeTrailingSeparator(std::string_view path) {
    std::string s(path);
    while (s.size() > 1 && isSep(s.back())) s.pop_back();
    return s;
}

namespace {
// Finds `name` in folder `dir` case-insensitively; an exact match wins. `tryExact` false: the
// caller has just found that the exact name does not exist.
std::optional<std::string> findEntry(const std::string& dir, const std::string& name, bool tryExact = true) {
    std::string exact = dir.empty() ? name : joinPath(dir, name);
    struct stat st;
    // This exact test comes before the listing, so a file spelled as asked is taken even when
    // other spellings of it exist.
    if (tryExact && ::stat(exact.c_str(), &st) == 0) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        if (sameText(e->d_name, name)) {
            // readdir gives no fixed order, so among several case variants the bytewise smallest
            // is taken to keep the result repeatable. With "Data.db" and "DATA.db" present,
            // "data.db" finds "DATA.db".
            if (!found || std::strcmp(e->d_name, found->c_str()) < 0) found = e->d_name;
        }
    }
    ::closedir(d);
    return found;
}

// Resolves `path` (all components, or all but the last one when `lastName` is given, which then
// receives it) component by component from `base`. When `st` is given, it receives the state of
// the path returned and a path that cannot be stat'ed counts as missing.
std::optional<std::string> resolveComponents(std::string_view path, std::string_view base,
                                             std::string* lastName, struct stat* st = nullptr) {
    std::string p = toNativeSeparators(path);
    bool absolute = !p.empty() && p[0] == '/';
    std::vector<std::string> parts = components(p);
    if (lastName) {
        // A path without components, such as "/" or an empty one, has no last name to hand out.
        if (parts.empty()) return std::nullopt;
        *lastName = parts.back();
        parts.pop_back();
    }
    // The path joined as spelled (as the walk below joins it); the first k components end at
    // ends[k].
    std::string spelled = absolute ? "/" : std::string(base);
    std::vector<size_t> ends{spelled.size()};
    bool restarts = false; // a drive letter inside the path starts it anew; the walk decides then
    for (const std::string& part : parts) {
        // joinPath drops what came before a part like "C:", so the spelled string built here would
        // not match the walk. The probes below are then skipped and the walk starts from the first
        // component.
        restarts = restarts || (part.size() >= 2 && part[1] == ':');
        // A "." adds nothing to the string but still gets an entry in ends, so that ends[k] stays
        // aligned with the component count.
        if (part != ".") {
            if (!spelled.empty() && !isSep(spelled.back())) spelled.push_back('/');
            spelled += part;
        }
        ends.push_back(spelled.size());
    }
    // When the first k components exist as spelled, every step of the walk below would take the
    // exact name (it wins) for them, so the walk can start after them: an existing path costs one
    // stat, a missing file in an existing folder two and one listing. Existence as spelled holds
    // for every shorter prefix of an existing one, so the longest is found by halving.
    const size_t n = parts.size();
    struct stat found;
    auto existsAsSpelled = [&](size_t k) {
        if (k == n) return ::stat(spelled.c_str(), &found) == 0;
        const char kept = spelled[ends[k]];
        // The string is cut in place by a NUL and restored afterwards, which avoids a copy per
        // probe. If only "." parts follow, ends[k] equals the string's size, where writing a NUL
        // is allowed.
        spelled[ends[k]] = '\0';
        const bool exists = ::stat(spelled.c_str(), &found) == 0;
        spelled[ends[k]] = kept;
        return exists;
    };
    size_t known = 0;
    bool foundStat = false;
    if (!restarts && n > 0) {
        if (existsAsSpelled(n)) {
            known = n;
            // Every probe overwrites `found`, so its content describes the returned path just in
            // this case, where the full path was the last one probed.
            foundStat = true;
        } else if (n > 1 && existsAsSpelled(n - 1)) {
            known = n - 1;
        } else if (n > 2) {
            // For "a/b/c/d/e" where only "a/b" exists, lengths 5 and 4 have failed already, so hi
            // starts at 4. Length 2 exists, length 3 does not, and the walk resumes at "c" with
            // known = 2.
            size_t lo = 0, hi = n - 1; // the first lo components exist as spelled, the first hi do not
            while (hi - lo > 1) {
                const size_t mid = (lo + hi) / 2;
                if (existsAsSpelled(mid))
                    lo = mid;
                else
                    hi = mid;
            }
            known = lo;
        }
    }
    std::string cur = known == n ? std::move(spelled) : spelled.substr(0, ends[known]);
    for (size_t i = known; i < n; ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            // ".." is appended, not folded into the previous component, so the system resolves it.
            // Folding would give another folder where the previous component is a symbolic link.
            cur = cur.empty() ? ".." : joinPath(cur, "..");
            continue;
        }
        // The first component after the known ones was just found missing as spelled.
        auto e = findEntry(cur, part, restarts || i != known);
        // One component without a match in any letter case ends the search; a folder that cannot
        // be listed has the same effect.
        if (!e) return std::nullopt;
        cur = cur.empty() ? *e : joinPath(cur, *e);
        foundStat = false;
    }
    // A relative path that leaves nothing, such as ".", stands for the current folder; stat and
    // opendir reject an empty string.
    if (cur.empty()) cur = ".";
    if (st) {
        if (foundStat && known == n)
            *st = found;
        else if (::stat(cur.c_str(), st) != 0)
            return std::nullopt;
    }
    return cur;
}
} // namespace

std::optional<std::string> resolvePath(std::string_view path, std::string_view base) {
    if (path.empty()) return std::nullopt;
    return resolveComponents(path, base, nullptr);
}

// An existing file is returned with its real spelling, so a write replaces it instead of creating
// a second file that differs in case. If it is missing, its folder is resolved and the new name
// kept as given: with a folder "data", "DATA/New.txt" gives "data/New.txt", and a bare "New.txt"
// gives "./New.txt".
std::string resolvePathForWrite(std::string_view path, std::string_view base) {
    if (auto r = resolvePath(path, base)) return *r;
    std::string last;
    auto dir = resolveComponents(path, base, &last);
    if (dir) return joinPath(*dir, last);
    // The folder is missing as well, so the path is returned unresolved and opening it will report
    // the error.
    std::string p = toNativeSeparators(path);
    return base.empty() || (!p.empty() && p[0] == '/') ? p : joinPath(base, p);
}

bool fileExists(std::string_view path) {
    struct stat st;
    // The state comes from the resolution itself, which saves a second stat. Symbolic links are
    // followed, so a link to a regular file counts and a dangling one does not.
    return !path.empty() && resolveComponents(path, {}, nullptr, &st) && S_ISREG(st.st_mode);
}

bool directoryExists(std::string_view path) {
    struct stat st;
    return !path.empty() && resolveComponents(path, {}, nullptr, &st) && S_ISDIR(st.st_mode);
}

bool wildcardMatch(std::string_view name, std::string_view pattern) {
    // Both sides are upper-cased for a caseless match and widened to UTF-32, so that "?" stands
    // for one code point and not one byte.
    std::u32string n = toUtf32(upperCase(name)), p = toUtf32(upperCase(pattern));
    size_t i = 0, j = 0, star = std::u32string::npos, mark = 0;
    while (i < n.size()) {
        if (j < p.size() && (p[j] == U'?' || p[j] == n[i])) {
            ++i;
            ++j;
        } else if (j < p.size() && p[j] == U'*') {
            star = j++;
            mark = i;
        } else if (star != std::u32string::npos) {
            // On a mismatch the last "*" swallows one more character and matching restarts behind
            // it. For "AAB" against "*AB", the star first takes nothing and "B" fails against the
            // second "A"; then it takes one "A" and the rest fits. Earlier stars need no retry.
            j = star + 1;
            i = ++mark;
        } else {
            return false;
        }
    }
    while (j < p.size() && p[j] == U'*') ++j;
    // "*.*" matches names without a dot too, as on Windows.
    if (j + 2 == p.size() && p[j] == U'.' && p[j + 1] == U'*') return true;
    return j == p.size();
}

namespace file_faults {
namespace {
struct ReadFault {
    ReadOp op;
    std::string name; // upper-cased
    int error;
};
std::vector<ReadFault>& readFaults() {
    static std::vector<ReadFault> faults;
    return faults;
}
} // namespace

// The fault is armed by file name without folder, so it hits files of that name in every folder,
// and it stays armed until resetReads().
void failReadsOf(ReadOp op, std::string fileName, int error) {
    readFaults().push_back({op, upperCase(fileName), error});
}

void resetReads() {
    readFaults().clear();
}
} // namespace file_faults

namespace {
// The error an armed read fault gives this call on `path`, 0 when the call goes ahead.
int readFault(file_faults::ReadOp op, const std::string& path) {
    for (const auto& f : file_faults::readFaults())
        if (f.op == op && upperCase(extractFileName(path)) == f.name) return f.error;
    return 0;
}

// stat(2) through the read seam; the error number, 0 on success.
int statOf(const std::string& path, struct stat& st) {
    if (int e = readFault(file_faults::ReadOp::Stat, path)) return e;
    return ::stat(path.c_str(), &st) == 0 ? 0 : errno;
}
} // namespace

// A missing or unopenable folder gives an empty list, just like an empty one. With `folders`
// false, everything that is not a directory is listed, including devices and sockets. `unreadable`
// is appended to, not cleared, and then sorted as a whole.
std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern, bool folders,
                                    std::vector<UnreadableEntry>* unreadable) {
    std::vector<std::string> out;
    auto dir = resolvePath(folder);
    if (!dir) return out;
    DIR* d = ::opendir(dir->c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (int error = statOf(joinPath(*dir, name), st)) {
            // An entry that cannot be stat'ed has no known type, so it is reported whichever of
            // files or folders was asked for. One deleted since readdir returned it ends up here
            // too.
            if (unreadable && wildcardMatch(name, pattern)) unreadable->push_back({name, error});
            continue;
        }
        if (folders != S_ISDIR(st.st_mode)) continue;
        if (wildcardMatch(name, pattern)) out.push_back(name);
    }
    ::closedir(d);
    auto byName = [](const std::string& a, const std::string& b) { return compareText(a, b) < 0; };
    std::sort(out.begin(), out.end(), byName);
    if (unreadable)
        std::sort(unreadable->begin(), unreadable->end(),
                  [&](const UnreadableEntry& a, const UnreadableEntry& b) { return byName(a.name, b.name); });
    return out;
}

std::string programDir() {
    if (!programDirOverride().empty()) return programDirOverride();
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc the current folder stands in, with the trailing separator that the
    // other results carry as well.
    if (ec) return "./";
    return includeTrailingSeparator(exe.parent_path().string());
}

std::string userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = joinPath(home && *home ? std::string(home) : std::string("/"), ".local/share");
    }
    std::string dir = joinPath(base, "ruxa");
    std::error_code ec;
    // A failure to create the folder is ignored here, so the returned path may not exist; the
    // caller notices when it opens a file there.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string qevIniPathForRead() {
    std::string own = joinPath(userDataDir(), "qev.ini");
    if (fileExists(own)) return own;
    // Returned without a check, so the caller must cope with a missing file.
    return joinPath(programDir(), "qev.ini");
}

// The file now being read is written when that is possible, otherwise the copy in the user folder.
// Since qevIniPathForRead prefers that copy, later reads see what was written.
std::string qevIniPathForWrite() {
    std::string read = qevIniPathForRead();
    if (auto found = resolvePath(read)) {
        // isReadOnlyFile is asked as well because access() reports a file without write bits as
        // writable when the user is root.
        if (!isReadOnlyFile(*found) && ::access(found->c_str(), W_OK) == 0) return *found;
    } else if (::access(excludeTrailingSeparator(extractFileDir(read)).c_str(), W_OK) == 0) {
        return read;
    }
    return joinPath(userDataDir(), "qev.ini");
}

void setProgramDir(std::string dir) {
    programDirOverride() = dir.empty() ? dir : includeTrailingSeparator(dir);
}

// Reads until end of file and does not rely on the file size. An empty file gives an empty string,
// while nullopt means missing, unopenable or failed midway; partial data is discarded. A folder
// can be opened this way but fails at the first read.
std::optional<std::string> tryReadFile(std::string_view path) {
    auto r = resolvePath(path);
    if (!r) return std::nullopt;
    int fd = ::open(r->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data;
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before it delivered data, so it is simply repeated.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string readFile(std::string_view path) {
    auto d = tryReadFile(path);
    if (!d) throw FileError(platform_messages::FileUnreadable(std::string(path)), std::string(path));
    return *d;
}

// ---- messages -------------------------------------------------------------------------------

namespace {

// The reason of an errno value, in Czech where known.
std::string systemErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return platform_messages::DiskFull();
    case EDQUOT:
        return platform_messages::DiskQuotaExceeded();
    case EACCES:
    case EPERM:
        return platform_messages::AccessDenied();
    case EROFS:
        return platform_messages::DiskReadOnly();
    case EIO:
        return platform_messages::DiskIoError();
    case ENOENT:
    case ENOTDIR:
        // These codes name the folder because a write creates its file, so what is missing is a
        // folder on the way. A failed read of a missing file would get the same text.
        return platform_messages::FolderMissing();
    case ENAMETOOLONG:
        return platform_messages::FileNameTooLong();
    case EBUSY:
    case ETXTBSY:
        return platform_messages::FileInUse();
    case EFBIG:
        return platform_messages::FileTooLarge();
    default:
        return std::strerror(error);
    }
}
} // namespace

std::string systemErrorReason(int error) {
    return systemErrorText(error);
}

std::string fileWriteError(FileKind kind, const std::string& path, int error) {
    const std::string reason = systemErrorText(error);
    switch (kind) {
    case FileKind::Table:
        return platform_messages::TableNotWritten(path, reason);
    case FileKind::Workbook:
        return platform_messages::WorkbookNotWritten(path, reason);
    case FileKind::File:
        break;
    }
    return platform_messages::FileNotWritten(path, reason);
}

std::string fileReadOnlyError(FileKind kind, const std::string& path) {
    switch (kind) {
    case FileKind::Table:
        return platform_messages::TableReadOnly(path);
    case FileKind::Workbook:
        return platform_messages::WorkbookReadOnly(path);
    case FileKind::File:
        break;
    }
    return platform_messages::FileReadOnly(path);
}

// Returns the exception for the caller to throw. The errno value must be saved right after the
// failed call, since later calls may overwrite it.
FileError fileWriteFailure(FileKind kind, const std::string& path, int error) {
    return FileError(fileWriteError(kind, path, error), path, systemErrorText(error));
}

FileError fileReadOnlyFailure(FileKind kind, const std::string& path) {
    return FileError(fileReadOnlyError(kind, path), path, platform_messages::FileIsReadOnly());
}

int statPath(const std::string& path, struct stat& st) {
    return statOf(path, st);
}

// Builds "device:inode:size:mtime", plus ":ctime" on request, to be compared for equality.
// Nanoseconds are not zero-padded, so 5 s and 7 ns read "5.7" and stamps cannot be ordered. A file
// replaced by rename shows a different inode even when size and time agree. On failure the result
// is empty; `error` is left untouched on success, so the caller should preset it.
std::string fileStamp(const std::string& path, int* error, bool changeTime) {
    struct stat st;
    if (int e = statOf(path, st)) {
        if (error) *error = e;
        return {};
    }
    auto time = [](const timespec& t) { return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec); };
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) +
           ":" + time(st.st_mtim) + (changeTime ? ":" + time(st.st_ctim) : std::string());
}

// The caller owns the returned stream and closes it. `error` is set in both outcomes, to 0 on
// success.
std::FILE* openFileForRead(const std::string& path, int& error) {
    if ((error = readFault(file_faults::ReadOp::Open, path)) != 0) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    error = f ? 0 : errno;
    return f;
}

bool isReadOnlyFile(const std::string& path) {
    struct stat st;
    // A missing file or a folder counts as not read-only, so this is no test of whether a write
    // would succeed.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // No write permission for anyone is the read-only attribute (the owner may be root, who could
    // write it all the same); otherwise the system says whether this user may write.
    if ((st.st_mode & 0222) == 0) return true;
    // Just EACCES counts; on a read-only file system access() gives EROFS and the result is false.
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

// The name is resolved caselessly, so deleting "a.tmp" removes "A.TMP" when no exact match exists.
// False covers both a missing file and a failed removal.
bool deleteFileIfExists(std::string_view path) {
    auto r = resolvePath(path);
    if (!r) return false;
    return ::unlink(r->c_str()) == 0;
}

} // namespace ruxa
