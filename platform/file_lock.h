#pragma once
// Advisory locks between this program's processes on one file: open-file-description locks on two
// byte ranges far beyond any content, so they never block reading or writing the file itself.
// `Content` is taken shared while a file (or a table's group of files) is read and exclusively
// while it is replaced; `Changes` is held exclusively by the one process that checks and writes it
// (a table only while it is written). The file is replaced by rename, so a lock that turns out to
// sit on a file no longer at its path is taken again on the new file. Other programs neither see
// these locks nor are seen by them.

#include <chrono>
#include <memory>
#include <string>

#include "platform/files.h"

namespace ruxa {

class FileLock {
public:
    enum class Range { Content, Changes };
    enum class Mode { Shared, Exclusive };

    // Waits up to `wait` for the lock; nullptr when another process holds it all that time.
    // Throws FileError when the file cannot be opened for an exclusive lock, or its state cannot
    // be read (with the system's reason); one on a read-only file gives fileReadOnlyError. A missing file is
    // created when `create` is set; otherwise the lock holds nothing, as does a shared lock on a file that
    // cannot be opened and any lock on a file system without locks.
    static std::unique_ptr<FileLock> acquire(const std::string& path, Range range, Mode mode,
                                             std::chrono::milliseconds wait, FileKind kind = FileKind::File,
                                             bool create = false);
    // Throws the FileError that an exclusive lock on the file would give when the file cannot be
    // written (read-only, or not to be opened for writing); a missing file passes.
    static void requireWritable(const std::string& path, FileKind kind);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

    // How long the table layer and ini files wait for a lock (10 s unless set; tests shorten it).
    static std::chrono::milliseconds waitLimit();
    static void setWaitLimit(std::chrono::milliseconds wait);

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace ruxa
