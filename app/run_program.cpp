#include "app/run_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace ruxa {

namespace {
bool isExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

ssize_t readAll(int fd, void* buf, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, static_cast<char*>(buf) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    return ssize_t(done);
}
} // namespace

std::string FindProgram(const std::string& Folder, const std::string& Name) {
    for (const std::string& candidate : {Name, Name + ".exe"}) {
        if (auto path = resolvePath(joinPath(Folder, candidate)); path && isExecutableFile(*path))
            return *path;
    }
    return {};
}

long RunProgram(const std::string& ExePath, const std::string& Argument) {
    std::string exe = toNativeSeparators(ExePath);
    if (auto resolved = resolvePath(exe)) exe = *resolved;
    if (!isExecutableFile(exe)) return 0;

    // Everything the children need is prepared before forking.
    char* argv[3] = {exe.data(), Argument.empty() ? nullptr : const_cast<char*>(Argument.c_str()), nullptr};

    // The intermediate child starts the program and leaves at once, so the program is not our child
    // and leaves no zombie. One pipe carries the program's process id; the other gets a byte when
    // exec failed and closes on a successful exec.
    int pidPipe[2], execPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) return 0;
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return 0;
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pidPipe[0]);
        ::close(execPipe[0]);
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::close(pidPipe[1]);
            ::execv(argv[0], argv);
            char failed = 1;
            (void)!::write(execPipe[1], &failed, 1);
            ::_exit(127);
        }
        (void)!::write(pidPipe[1], &grandchild, sizeof grandchild);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(pidPipe[1]);
    ::close(execPipe[1]);
    pid_t started = -1;
    char failed = 0;
    bool gotPid = child > 0 && readAll(pidPipe[0], &started, sizeof started) == ssize_t(sizeof started);
    bool execFailed = gotPid && started > 0 && readAll(execPipe[0], &failed, 1) == 1;
    ::close(pidPipe[0]);
    ::close(execPipe[0]);
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!gotPid || started <= 0 || execFailed) return 0;
    return long(started);
}

} // namespace ruxa
