#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace ruxa {

namespace {
// Far beyond the largest table, below 2^31 for file systems with 32-bit lock offsets.
constexpr off_t kContentOffset = 0x7FFFFF00;
constexpr off_t kChangesOffset = 0x7FFFFF01;

std::chrono::milliseconds& configuredWait() {
    static std::chrono::milliseconds wait{10000};
    return wait;
}

// The error of an existing file that cannot be opened for writing.
FileError notWritable(FileKind kind, const std::string& path, int err) {
    if (err == EACCES && ::access(path.c_str(), F_OK) == 0) return fileReadOnlyFailure(kind, path);
    return fileWriteFailure(kind, path, err);
}

// 0 when the descriptor is the file at the path, -1 when another file or none stands there, else
// the system's error number of a state that cannot be read.
int sameFile(int fd, const std::string& path) {
    struct stat a, b;
    if (::fstat(fd, &a) != 0) return errno;
    if (const int error = statPath(path, b)) return error == ENOENT || error == ENOTDIR ? -1 : error;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? 0 : -1;
}
} // namespace

std::chrono::milliseconds FileLock::waitLimit() {
    return configuredWait();
}

void FileLock::setWaitLimit(std::chrono::milliseconds wait) {
    configuredWait() = wait;
}

std::unique_ptr<FileLock> FileLock::acquire(const std::string& path, Range range, Mode mode,
                                            std::chrono::milliseconds wait, FileKind kind, bool create) {
    const bool exclusive = mode == Mode::Exclusive;
    if (exclusive && isReadOnlyFile(path)) throw fileReadOnlyFailure(kind, path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    // Open-file-description locks conflict only with exclusive ones, and an exclusive one needs a
    // descriptor open for writing.
    int flags = (exclusive ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int fd = ::open(path.c_str(), flags, 0644);
        if (fd < 0) {
            int err = errno;
            // A reader that cannot open the file is told so by its own read.
            if ((err == ENOENT && !create) || !exclusive) return std::unique_ptr<FileLock>(new FileLock(-1));
            throw notWritable(kind, path, err);
        }
        struct flock fl {};
        fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = range == Range::Content ? kContentOffset : kChangesOffset;
        fl.l_len = 1;
        while (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
            int err = errno;
            if (err == EINTR) continue;
            if (err != EAGAIN && err != EACCES) {
                // No locks on this file system: go on unlocked, as other programs do.
                ::close(fd);
                return std::unique_ptr<FileLock>(new FileLock(-1));
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                return nullptr;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
        // A writer may have renamed a new file over the path while we waited.
        const int same = sameFile(fd, path);
        if (same == 0) return std::unique_ptr<FileLock>(new FileLock(fd));
        ::close(fd);
        // A state the system cannot read is no other process's lock: a writer is told the system's
        // reason, a reader by its own read.
        if (same > 0) {
            if (exclusive) throw fileWriteFailure(kind, path, same);
            return std::unique_ptr<FileLock>(new FileLock(-1));
        }
        if (!create && ::access(path.c_str(), F_OK) != 0) return std::unique_ptr<FileLock>(new FileLock(-1));
    }
    return nullptr;
}

void FileLock::requireWritable(const std::string& path, FileKind kind) {
    if (isReadOnlyFile(path)) throw fileReadOnlyFailure(kind, path);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const int err = errno;
    if (fd >= 0)
        ::close(fd); // closing it releases none of the open-file-description locks
    else if (err != ENOENT)
        throw notWritable(kind, path, err);
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace ruxa
