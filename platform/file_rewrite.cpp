#include "platform/file_rewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/file_lock.h"
#include "platform/text.h"

namespace ruxa {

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
    resetReads();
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

void checkWritable(std::string_view path, FileKind kind) {
    const std::string target = resolvePathForWrite(path);
    if (exists(target) && isReadOnlyFile(target)) throw fileReadOnlyFailure(kind, target);
    // A rewrite puts a temporary beside the file and renames it.
    if (::access(folderOf(target).c_str(), W_OK | X_OK) != 0) throw fileWriteFailure(kind, target, errno);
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
    auto fail = [&](const GroupEntry& e, int err) { throw fileWriteFailure(kind, subject(e), err); };
    for (const GroupEntry& e : group) {
        if (folderOf(e.target) != dir) throw std::invalid_argument("files of a group share one folder");
        if (e.existed && isReadOnlyFile(e.target)) throw fileReadOnlyFailure(kind, subject(e));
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
    if (int err = undoing ? rollBack(*group) : rollForward(*group)) throw fileWriteFailure(kind, path, err);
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
    if (exists(target_) && isReadOnlyFile(target_)) throw fileReadOnlyFailure(kind_, target_);
    // A temporary whose lock can be taken has no writer any more.
    removeUnlockedTemporaries({target_});
    std::string name = target_ + ".tmp-XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw fileWriteFailure(kind_, target_, errno);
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
    if (err) throw fileWriteFailure(kind_, target_, err);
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
    if (err) throw fileWriteFailure(kind_, target_, err);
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

} // namespace ruxa
