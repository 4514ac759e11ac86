#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/file_lock.h"
#include "platform/platform_messages.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace ruxa {

namespace {
bool isSep(char c) {
    return c == '/' || c == '\\';
}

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

std::string joinPath(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (isSep(b[0]) || (b.size() >= 2 && b[1] == ':')) return std::string(b);
    std::string out(a);
    if (!isSep(out.back())) out.push_back('/');
    out.append(b);
    return out;
}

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

std::string extractFileExt(std::string_view path) {
    std::string name = extractFileName(path);
    size_t p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string changeFileExt(std::string_view path, std::string_view ext) {
    size_t slash = path.find_last_of("/\\");
    size_t dot = path.rfind('.');
    std::string base(path);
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
    if (tryExact && ::stat(exact.c_str(), &st) == 0) return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        if (sameText(e->d_name, name)) {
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
        restarts = restarts || (part.size() >= 2 && part[1] == ':');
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
            foundStat = true;
        } else if (n > 1 && existsAsSpelled(n - 1)) {
            known = n - 1;
        } else if (n > 2) {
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
            cur = cur.empty() ? ".." : joinPath(cur, "..");
            continue;
        }
        // The first component after the known ones was just found missing as spelled.
        auto e = findEntry(cur, part, restarts || i != known);
        if (!e) return std::nullopt;
        cur = cur.empty() ? *e : joinPath(cur, *e);
        foundStat = false;
    }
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

std::string resolvePathForWrite(std::string_view path, std::string_view base) {
    if (auto r = resolvePath(path, base)) return *r;
    std::string last;
    auto dir = resolveComponents(path, base, &last);
    if (dir) return joinPath(*dir, last);
    std::string p = toNativeSeparators(path);
    return base.empty() || (!p.empty() && p[0] == '/') ? p : joinPath(base, p);
}

bool fileExists(std::string_view path) {
    struct stat st;
    return !path.empty() && resolveComponents(path, {}, nullptr, &st) && S_ISREG(st.st_mode);
}

bool directoryExists(std::string_view path) {
    struct stat st;
    return !path.empty() && resolveComponents(path, {}, nullptr, &st) && S_ISDIR(st.st_mode);
}

bool wildcardMatch(std::string_view name, std::string_view pattern) {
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

std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern, bool folders) {
    std::vector<std::string> out;
    auto dir = resolvePath(folder);
    if (!dir) return out;
    DIR* d = ::opendir(dir->c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::stat(joinPath(*dir, name).c_str(), &st) != 0) continue;
        if (folders != S_ISDIR(st.st_mode)) continue;
        if (wildcardMatch(name, pattern)) out.push_back(name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return compareText(a, b) < 0; });
    return out;
}

std::string programDir() {
    if (!programDirOverride().empty()) return programDirOverride();
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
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
    } else if (::access(excludeTrailingSeparator(extractFileDir(read)).c_str(), W_OK) == 0) {
        return read;
    }
    return joinPath(userDataDir(), "qev.ini");
}

void setProgramDir(std::string dir) {
    programDirOverride() = dir.empty() ? dir : includeTrailingSeparator(dir);
}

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

// ---- the system calls of the rewrite, with the test seam ----------------------------------------

namespace file_faults {

namespace {
struct Fault {
    int countdown = 0; // calls until the one that fails; 0 when none is armed
    int error = 0;
    bool repeat = false, fired = false; // repeat: every call from then on fails
};
std::atomic<bool> anyArmed{false};
Fault faults[5];
} // namespace

void failNth(Op op, int nth, int error) {
    faults[static_cast<int>(op)] = Fault{nth, error};
    anyArmed.store(true, std::memory_order_relaxed);
}

void failFromNth(Op op, int nth, int error) {
    faults[static_cast<int>(op)] = Fault{nth, error, true, false};
    anyArmed.store(true, std::memory_order_relaxed);
}

void reset() {
    for (Fault& f : faults) f = Fault{};
    anyArmed.store(false, std::memory_order_relaxed);
}

bool pending() {
    for (const Fault& f : faults)
        if (f.countdown > 0 && !f.fired) return true;
    return false;
}
} // namespace file_faults

namespace {
using file_faults::Op;

// The error an armed fault gives this call, 0 when the call goes ahead. A fault without an error
// ends the process on the spot, as a kill would.
int injected(Op op) {
    if (!file_faults::anyArmed.load(std::memory_order_relaxed)) return 0;
    file_faults::Fault& f = file_faults::faults[static_cast<int>(op)];
    if (f.countdown <= 0 || --f.countdown > 0) return 0;
    f.fired = true;
    if (f.repeat) f.countdown = 1;
    if (f.error == 0) ::_exit(86);
    return f.error;
}

ssize_t sysWrite(int fd, const char* data, size_t size) {
    if (int e = injected(Op::Write)) {
        errno = e;
        return -1;
    }
    return ::write(fd, data, size);
}

int sysFsync(int fd) {
    if (int e = injected(Op::Sync)) {
        errno = e;
        return -1;
    }
    return ::fsync(fd);
}

int sysClose(int fd) {
    if (int e = injected(Op::Close)) {
        ::close(fd);
        errno = e;
        return -1;
    }
    return ::close(fd);
}

int sysLink(const std::string& from, const std::string& to) {
    if (int e = injected(Op::Link)) {
        errno = e;
        return -1;
    }
    return ::link(from.c_str(), to.c_str());
}

int sysRename(const std::string& from, const std::string& to) {
    if (int e = injected(Op::Rename)) {
        errno = e;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
    std::string dir = extractFileDir(path);
    return dir.empty() ? "." : dir;
}

// Syncs a folder, so that renames and removals in it last; the error number, 0 on success.
int syncDir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = sysFsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// Writes `content` through `fd`, syncs that descriptor and closes it (in every case); the error
// number, 0 on success.
int writeSyncClose(int fd, std::string_view content) {
    size_t off = 0;
    while (off < content.size()) {
        ssize_t n = sysWrite(fd, content.data() + off, content.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return err;
        }
        off += static_cast<size_t>(n);
    }
    if (sysFsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return err;
    }
    return sysClose(fd) == 0 ? 0 : errno;
}

// A new file beside `target` named "<target>.tmp-XXXXXX", with the permissions of `target` (0644
// for a new one), holding `content` on disk. Sets `tempPath`; the error number, 0 on success (no
// file is left then).
int writeTemporary(const std::string& target, std::string_view content, std::string& tempPath) {
    std::string name = target + ".tmp-XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    int err = writeSyncClose(fd, content);
    if (err)
        ::unlink(name.c_str());
    else
        tempPath = name;
    return err;
}

constexpr const char* kGroupJournal = ".ruxa-group"; // a group being replaced: finish it
constexpr const char* kUndoJournal = ".ruxa-undo";   // a group being rolled back: restore it
constexpr const char* kJournalHeader = "ruxa file group 1";

// One file of a group rewrite. `temp` holds the new content (empty: the file goes), `backup` is a
// hard link to the old file (empty when there was none or the folder allows no links).
struct GroupEntry {
    std::string target, temp, backup;
    bool existed = false;
    bool replace = false;
};

// The journal names files relative to their folder: "target TAB temp TAB backup TAB existed".
std::string journalText(const std::vector<GroupEntry>& group) {
    std::string text = std::string(kJournalHeader) + "\n";
    for (const GroupEntry& e : group)
        text += extractFileName(e.target) + "\t" + (e.temp.empty() ? "" : extractFileName(e.temp)) + "\t" +
                (e.backup.empty() ? "" : extractFileName(e.backup)) + "\t" + (e.existed ? "1" : "0") + "\n";
    return text + "end\n";
}

std::optional<std::vector<GroupEntry>> parseJournal(const std::string& text, const std::string& dir) {
    std::vector<std::string> lines = splitString(text, '\n');
    if (lines.size() < 3 || lines.front() != kJournalHeader) return std::nullopt;
    std::vector<GroupEntry> group;
    bool ended = false;
    for (size_t i = 1; i < lines.size() && !ended; ++i) {
        if (lines[i] == "end") {
            ended = true;
            break;
        }
        std::vector<std::string> f = splitString(lines[i], '\t');
        if (f.size() != 4 || f[0].empty() || f[0].find('/') != std::string::npos ||
            f[1].find('/') != std::string::npos || f[2].find('/') != std::string::npos)
            return std::nullopt;
        GroupEntry e;
        e.target = joinPath(dir, f[0]);
        e.temp = f[1].empty() ? "" : joinPath(dir, f[1]);
        e.backup = f[2].empty() ? "" : joinPath(dir, f[2]);
        e.replace = !e.temp.empty();
        e.existed = f[3] == "1";
        group.push_back(std::move(e));
    }
    if (!ended) return std::nullopt;
    return group;
}

// A hard link to `target` under a free temporary name; empty when the link cannot be made.
std::string linkBackup(const std::string& target) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = target + ".tmp-XXXXXX";
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return {};
        ::close(fd);
        ::unlink(name.c_str());
        if (sysLink(target, name) == 0) return name;
        if (errno != EEXIST) return {};
    }
    return {};
}

// Puts one entry's new state in place; the error number, 0 on success.
int applyEntry(const GroupEntry& e) {
    if (e.replace) return sysRename(e.temp, e.target) == 0 ? 0 : errno;
    if (e.existed && ::unlink(e.target.c_str()) != 0 && errno != ENOENT) return errno;
    return 0;
}

// The order in which a group's files are put in place: the first file last. Readers lock the first
// file, so while its old version stands, the exclusive lock on it keeps them out.
std::vector<size_t> applyOrder(size_t n) {
    std::vector<size_t> order;
    for (size_t i = 1; i < n; ++i) order.push_back(i);
    if (n > 0) order.push_back(0);
    return order;
}

// The new first file carries the exclusive `Content` lock from before it is renamed in place until
// the group is finished, so that no reader or writer of the new file comes in while the journal is
// still being removed.
std::unique_ptr<FileLock> lockNewFirst(const std::vector<GroupEntry>& group) {
    if (group.empty() || !group[0].replace || !exists(group[0].temp)) return nullptr;
    try {
        return FileLock::acquire(group[0].temp, FileLock::Range::Content, FileLock::Mode::Exclusive,
                                 std::chrono::milliseconds(0));
    } catch (const FileError&) {
        return nullptr;
    }
}

// Brings back the old state of every entry from its backup (entries without one did not exist
// before, so whatever stands there now goes); the error number, 0 on success.
int rollBack(const std::vector<GroupEntry>& group) {
    for (size_t i : applyOrder(group.size())) {
        const GroupEntry& e = group[i];
        if (!e.backup.empty()) {
            if (exists(e.backup) && sysRename(e.backup, e.target) != 0) return errno;
        } else if (!e.existed) {
            if (::unlink(e.target.c_str()) != 0 && errno != ENOENT) return errno;
        }
    }
    return 0;
}

// Finishes the entries of a complete journal: every temporary still there is renamed in place and
// files that go are removed; the error number, 0 on success.
int rollForward(const std::vector<GroupEntry>& group) {
    for (size_t i : applyOrder(group.size())) {
        const GroupEntry& e = group[i];
        if (e.replace ? exists(e.temp) : e.existed)
            if (int err = applyEntry(e)) return err;
    }
    return 0;
}

// Removes what a finished or abandoned group leaves: temporaries and backups (a backup renamed onto
// its own file stays as a second link).
void removeLeftovers(const std::vector<GroupEntry>& group) {
    for (const GroupEntry& e : group) {
        if (!e.temp.empty()) ::unlink(e.temp.c_str());
        if (!e.backup.empty()) ::unlink(e.backup.c_str());
    }
}
} // namespace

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

bool isReadOnlyFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // No write permission for anyone is the read-only attribute (the owner may be root, who could
    // write it all the same); otherwise the system says whether this user may write.
    if ((st.st_mode & 0222) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

void checkWritable(std::string_view path, FileKind kind) {
    const std::string target = resolvePathForWrite(path);
    if (exists(target) && isReadOnlyFile(target)) throw FileError(fileReadOnlyError(kind, target), target);
    // A rewrite puts a temporary beside the file and renames it.
    if (::access(folderOf(target).c_str(), W_OK | X_OK) != 0)
        throw FileError(fileWriteError(kind, target, errno), target);
}

// ---- replacing files -----------------------------------------------------------------------

void writeFileAtomic(std::string_view path, std::string_view content, FileKind kind) {
    replaceFileGroup({FileReplacement{std::string(path), content}}, kind);
}

void replaceFileGroup(const std::vector<FileReplacement>& files, FileKind kind) {
    if (files.empty()) return;
    std::vector<GroupEntry> group;
    for (const FileReplacement& f : files) {
        GroupEntry e;
        e.target = resolvePathForWrite(f.path);
        e.existed = exists(e.target);
        e.replace = f.content.has_value();
        group.push_back(std::move(e));
    }
    const std::string dir = folderOf(group.front().target);
    // A table is named by its first file, a lone file by itself.
    auto subject = [&](const GroupEntry& e) {
        return kind == FileKind::Table ? group.front().target : e.target;
    };
    auto fail = [&](const GroupEntry& e, int err) {
        throw FileError(fileWriteError(kind, subject(e), err), subject(e));
    };
    for (const GroupEntry& e : group) {
        if (folderOf(e.target) != dir) throw std::invalid_argument("files of a group share one folder");
        if (e.existed && isReadOnlyFile(e.target))
            throw FileError(fileReadOnlyError(kind, subject(e)), subject(e));
    }

    for (size_t i = 0; i < group.size(); ++i) {
        if (!group[i].replace) continue;
        if (int err = writeTemporary(group[i].target, *files[i].content, group[i].temp)) {
            removeLeftovers(group);
            fail(group[i], err);
        }
    }
    size_t steps =
        std::count_if(group.begin(), group.end(), [](const GroupEntry& e) { return e.replace || e.existed; });
    if (steps <= 1) {
        // One rename or one removal changes the group at once.
        for (const GroupEntry& e : group)
            if (int err = applyEntry(e)) {
                removeLeftovers(group);
                fail(e, err);
            }
        syncDir(dir);
        return;
    }

    // Several files: hard links keep the old files for a roll back, and a journal on disk before the
    // first rename lets the next open finish the group after a crash.
    for (GroupEntry& e : group)
        if (e.existed) e.backup = linkBackup(e.target);
    const std::string journal = group.front().target + kGroupJournal;
    std::string journalTemp;
    int err = writeTemporary(journal, journalText(group), journalTemp);
    if (!err && sysRename(journalTemp, journal) != 0) {
        err = errno;
        ::unlink(journalTemp.c_str());
    } else if (!err && (err = syncDir(dir)) != 0) {
        ::unlink(journal.c_str());
    }
    if (err) {
        removeLeftovers(group);
        fail(group.front(), err);
    }
    auto newFirst = lockNewFirst(group);
    for (size_t i : applyOrder(group.size())) {
        const GroupEntry& e = group[i];
        if (int applyErr = applyEntry(e)) {
            // Back to the old files when every one has its backup (an undo journal left by a
            // failed roll back has the next open finish it).
            bool restorable = std::all_of(group.begin(), group.end(), [](const GroupEntry& x) {
                return !x.existed || !x.backup.empty();
            });
            const std::string undo = group.front().target + kUndoJournal;
            if (restorable && sysRename(journal, undo) == 0) {
                if (rollBack(group) == 0) {
                    removeLeftovers(group);
                    ::unlink(undo.c_str());
                    syncDir(dir);
                }
                fail(e, applyErr);
            }
            // The old files cannot be put back: the group is finished at once where it can be;
            // else the journal stays and the next open finishes it.
            if (rollForward(group) == 0) break;
            fail(e, applyErr);
        }
    }
    syncDir(dir);
    removeLeftovers(group);
    ::unlink(journal.c_str());
    syncDir(dir);
}

bool fileGroupInterrupted(const std::string& path) {
    return exists(path + kGroupJournal) || exists(path + kUndoJournal);
}

std::string fileGroupPendingContent(const std::string& path) {
    if (exists(path + kUndoJournal)) return {};
    auto text = tryReadFile(path + kGroupJournal);
    if (!text) return {};
    auto group = parseJournal(*text, folderOf(path));
    if (!group || group->empty() || !(*group)[0].replace || !exists((*group)[0].temp)) return {};
    return (*group)[0].temp;
}

bool recoverFileGroup(const std::string& path, FileKind kind) {
    const std::string undo = path + kUndoJournal, journal = path + kGroupJournal;
    const bool undoing = exists(undo);
    const std::string& used = undoing ? undo : journal;
    auto text = tryReadFile(used);
    if (!text) return false;
    const std::string dir = folderOf(path);
    auto group = parseJournal(*text, dir);
    if (!group) {
        // Not a journal this program wrote completely: the files stay as they are.
        ::unlink(used.c_str());
        return true;
    }
    auto newFirst = undoing ? nullptr : lockNewFirst(*group);
    if (int err = undoing ? rollBack(*group) : rollForward(*group))
        throw FileError(fileWriteError(kind, path, err), path);
    syncDir(dir);
    removeLeftovers(*group);
    ::unlink(used.c_str());
    syncDir(dir);
    return true;
}

namespace {
// Names in the folder of `paths` that are temporaries of those files ("<name>.tmp-XXXXXX", also of
// the group journal).
std::vector<std::string> temporariesOf(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    if (paths.empty()) return out;
    // The writers found the folder regardless of case, as the shell spells it.
    const auto resolved = resolvePath(folderOf(paths.front()));
    if (!resolved) return out;
    const std::string& dir = *resolved;
    std::vector<std::string> prefixes;
    for (const std::string& p : paths) {
        prefixes.push_back(extractFileName(p) + ".tmp-");
        prefixes.push_back(extractFileName(p) + kGroupJournal + ".tmp-");
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        for (const std::string& prefix : prefixes)
            if (name.size() == prefix.size() + 6 && sameText(name.substr(0, prefix.size()), prefix)) {
                out.push_back(joinPath(dir, name));
                break;
            }
    }
    ::closedir(d);
    return out;
}
} // namespace

bool hasLeftoverTemporaries(const std::vector<std::string>& paths) {
    return !temporariesOf(paths).empty();
}

int removeLeftoverTemporaries(const std::vector<std::string>& paths) {
    int removed = 0;
    for (const std::string& t : temporariesOf(paths))
        if (::unlink(t.c_str()) == 0) ++removed;
    return removed;
}

// ---- files this program alone writes ------------------------------------------------------

StagedFile::StagedFile(std::string_view target, FileKind kind)
    : target_(resolvePathForWrite(target)), kind_(kind) {
    if (exists(target_) && isReadOnlyFile(target_))
        throw FileError(fileReadOnlyError(kind_, target_), target_);
    // A temporary whose lock can be taken has no writer any more.
    removeUnlockedTemporaries({target_});
    std::string name = target_ + ".tmp-XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw FileError(fileWriteError(kind_, target_, errno), target_);
    struct stat st;
    ::fchmod(fd, ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    ::close(fd);
    temporary_ = name;
    try {
        lock_ = FileLock::acquire(temporary_, FileLock::Range::Content, FileLock::Mode::Exclusive,
                                  std::chrono::milliseconds(0), kind_);
    } catch (...) {
        ::unlink(temporary_.c_str());
        throw;
    }
}

StagedFile::~StagedFile() {
    if (!committed_) ::unlink(temporary_.c_str());
}

void StagedFile::write(std::string_view content) {
    int fd = ::open(temporary_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    int err = fd < 0 ? errno : writeSyncClose(fd, content);
    if (err) throw FileError(fileWriteError(kind_, target_, err), target_);
    synced_ = true;
}

void StagedFile::commit() {
    int err = 0;
    if (!synced_) {
        // What a library wrote by name reaches the disk before it replaces the old file.
        int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            err = errno;
        else if (sysFsync(fd) != 0) {
            err = errno;
            ::close(fd);
        } else if (sysClose(fd) != 0) {
            err = errno;
        }
    }
    if (!err && sysRename(temporary_, target_) != 0) err = errno;
    if (err) throw FileError(fileWriteError(kind_, target_, err), target_);
    committed_ = true;
    lock_.reset();
    syncDir(folderOf(target_));
}

int removeUnlockedTemporaries(const std::vector<std::string>& paths) {
    int removed = 0;
    for (const std::string& t : temporariesOf(paths)) {
        try {
            if (FileLock::acquire(t, FileLock::Range::Content, FileLock::Mode::Exclusive,
                                  std::chrono::milliseconds(0)) &&
                ::unlink(t.c_str()) == 0)
                ++removed;
        } catch (const FileError&) {
            // Not ours to remove (a read-only temporary or folder): it stays.
        }
    }
    return removed;
}

bool deleteFileIfExists(std::string_view path) {
    auto r = resolvePath(path);
    if (!r) return false;
    return ::unlink(r->c_str()) == 0;
}

} // namespace ruxa
