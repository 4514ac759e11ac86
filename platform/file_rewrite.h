#pragma once
// Rewriting files so that a failure or a crash leaves either the old or the new content: one file,
// a group of files of one folder under a journal, or a file a library writes by name; and the test
// seam that makes their system calls fail.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace ruxa {

class FileLock;

// Throws the FileError that a rewrite of `path` would give for a read-only file or a folder that
// cannot be written; a missing file counts as writable when its folder is.
void checkWritable(std::string_view path, FileKind kind = FileKind::File);

// The atomic rewrite: the new content goes to a temporary file beside the target, that descriptor
// is synced and closed (each step checked), and only then the temporary is renamed over the target.
// A read-only target is refused. On any failure the old file stays and FileError is thrown, naming
// the target and the system's reason.
void writeFileAtomic(std::string_view path, std::string_view content, FileKind kind = FileKind::File);

// One file of a group: its new content, or nullopt when the file is to be removed.
struct FileReplacement {
    std::string path;
    std::optional<std::string_view> content;
};
// Several files of one folder replaced as one unit (a table and its index and blob files): all new
// files are written and synced first, the old ones are kept as hard links, a journal naming every
// step is put on disk, and then the files are renamed. A failure during the renames puts the old
// files back; in a folder without hard links the group is finished at once instead (no error then),
// and where that fails too the journal stays and the next open finishes the group. After a crash,
// recoverFileGroup() on the first path finishes the group. The first
// file is put in place last, and its new version carries FileLock's exclusive `Content` lock until
// the group is finished, so a reader that locks the first path sees the whole old or the whole new
// group. Messages of FileKind::Table name the first path. Callers serialise writers of one group
// (FileLock on the first path).
void replaceFileGroup(const std::vector<FileReplacement>& files, FileKind kind = FileKind::File);
// True when a group rewrite whose first file is `path` was interrupted.
bool fileGroupInterrupted(const std::string& path);
// The file that becomes `path` when its interrupted group rewrite is finished; empty when no group
// is to be finished forward or the first file goes.
std::string fileGroupPendingContent(const std::string& path);
// Finishes (or completes the roll back of) an interrupted group rewrite whose first file is
// `path`; false when there was none. Throws FileError when a step fails again. The caller holds
// the lock under which the group is replaced.
bool recoverFileGroup(const std::string& path, FileKind kind = FileKind::File);
// Temporary files that writers of `paths` (files of one folder) left behind, and their removal;
// call only while no writer of these files can be at work.
bool hasLeftoverTemporaries(const std::vector<std::string>& paths);
int removeLeftoverTemporaries(const std::vector<std::string>& paths);
// Removes the temporaries of `paths` that no writer holds locked (a StagedFile's for all its life,
// a group rewrite's first file while it is put in place): for files that have no lock of their own
// to serialise writers, as a file not yet written.
int removeUnlockedTemporaries(const std::vector<std::string>& paths);

// Test seam: the `nth` next call (1: the next one) of a system call that the rewrite functions make
// fails with `error`; with error 0 the process ends there, as if killed. Costs one flag test when
// nothing is armed.
namespace file_faults {
enum class Op { Write, Sync, Close, Rename, Link };
void failNth(Op op, int nth, int error);
void failFromNth(Op op, int nth, int error); // that call and every later one fail, until reset()
void reset();                                // the read faults of platform/files.h too
bool pending();                              // an armed fault has not fired yet
} // namespace file_faults

// A file that this program alone writes (a report, a workbook, a document), put in place as
// writeFileAtomic puts its content: the content goes to `temporary()`, a new file beside the target
// (a library may write it by name), and commit() syncs it and renames it over the target. The
// temporary carries an exclusive lock while its writer lives, so temporaries of the target that
// killed writers left are removed when the next writer starts, and only those. A read-only target
// is refused. Failures throw FileError naming the target and the system's reason; the old file then
// stays, and without a commit the temporary goes.
class StagedFile {
public:
    explicit StagedFile(std::string_view target, FileKind kind = FileKind::File);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }
    // Writes the whole content to the temporary and syncs it.
    void write(std::string_view content);
    // Syncs the temporary (unless write() did), renames it over the target and syncs the folder.
    void commit();

private:
    std::string target_, temporary_;
    FileKind kind_;
    bool synced_ = false, committed_ = false;
    std::unique_ptr<FileLock> lock_;
};

} // namespace ruxa
