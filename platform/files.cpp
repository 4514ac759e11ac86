#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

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
// Finds `name` in folder `dir` case-insensitively; an exact match wins.
std::optional<std::string> findEntry(const std::string& dir, const std::string& name) {
    std::string exact = dir.empty() ? name : joinPath(dir, name);
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return name;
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

std::optional<std::string> resolveComponents(std::string_view path, std::string_view base,
                                             std::string* lastName) {
    std::string p = toNativeSeparators(path);
    bool absolute = !p.empty() && p[0] == '/';
    std::string cur = absolute ? "/" : std::string(base);
    std::vector<std::string> parts = components(p);
    if (lastName) {
        if (parts.empty()) return std::nullopt;
        *lastName = parts.back();
        parts.pop_back();
    }
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (part == "..") {
            cur = cur.empty() ? ".." : joinPath(cur, "..");
            continue;
        }
        auto e = findEntry(cur, part);
        if (!e) return std::nullopt;
        cur = cur.empty() ? *e : joinPath(cur, *e);
    }
    if (cur.empty()) cur = ".";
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
    auto r = resolvePath(path);
    struct stat st;
    return r && ::stat(r->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(std::string_view path) {
    auto r = resolvePath(path);
    struct stat st;
    return r && ::stat(r->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
    if (!d) throw FileError("Soubor " + std::string(path) + " nelze přečíst.", std::string(path));
    return *d;
}

namespace {
std::string makeTempPath(const std::string& target) {
    std::string tmpl = target + ".tmp-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) throw FileError("Soubor " + target + " nelze zapsat: " + std::strerror(errno), target);
    ::close(fd);
    return std::string(buf.data());
}

void syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncDir(const std::string& file) {
    std::string dir = extractFileDir(file);
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Keeps the permissions of the file being replaced.
void copyMode(const std::string& from, const std::string& to) {
    struct stat st;
    if (::stat(from.c_str(), &st) == 0)
        ::chmod(to.c_str(), st.st_mode & 07777);
    else
        ::chmod(to.c_str(), 0644);
}
} // namespace

void rewriteAtomicGroup(const std::vector<std::string>& paths,
                        const std::function<void(const std::vector<std::string>&)>& produce) {
    std::vector<std::string> targets, temps;
    for (const std::string& p : paths) targets.push_back(resolvePathForWrite(p));
    auto cleanup = [&]() {
        for (const std::string& t : temps) ::unlink(t.c_str());
    };
    try {
        for (const std::string& t : targets) {
            std::string tmp = makeTempPath(t);
            temps.push_back(tmp);
        }
        // The producer writes the files it creates; an empty temporary it did not write is
        // recognised by size 0 and a missing one means "this file is no longer part of the set".
        for (const std::string& t : temps) ::unlink(t.c_str());
        produce(temps);
    } catch (...) {
        cleanup();
        throw;
    }
    // Commit: rename each produced temporary over its target; targets the producer left out go.
    for (size_t k = 0; k < targets.size(); ++k) {
        struct stat st;
        if (::stat(temps[k].c_str(), &st) == 0) {
            syncFile(temps[k]);
            copyMode(targets[k], temps[k]);
            if (::rename(temps[k].c_str(), targets[k].c_str()) != 0) {
                int err = errno;
                for (size_t r = k; r < temps.size(); ++r) ::unlink(temps[r].c_str());
                throw FileError("Soubor " + targets[k] + " nelze přepsat: " + std::strerror(err), targets[k]);
            }
        } else {
            ::unlink(targets[k].c_str());
        }
    }
    if (!targets.empty()) syncDir(targets[0]);
}

void rewriteAtomic(std::string_view path, const std::function<void(const std::string&)>& produce) {
    rewriteAtomicGroup({std::string(path)}, [&](const std::vector<std::string>& temps) {
        produce(temps[0]);
        struct stat st;
        if (::stat(temps[0].c_str(), &st) != 0)
            throw FileError("Soubor " + std::string(path) + " nebyl zapsán.", std::string(path));
    });
}

void writeFileAtomic(std::string_view path, std::string_view content) {
    rewriteAtomic(path, [&](const std::string& tmp) {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw FileError("Soubor " + std::string(path) + " nelze zapsat: " + std::strerror(errno),
                            std::string(path));
        size_t off = 0;
        while (off < content.size()) {
            ssize_t n = ::write(fd, content.data() + off, content.size() - off);
            if (n < 0) {
                if (errno == EINTR) continue;
                int err = errno;
                ::close(fd);
                throw FileError("Soubor " + std::string(path) + " nelze zapsat: " + std::strerror(err),
                                std::string(path));
            }
            off += static_cast<size_t>(n);
        }
        if (::close(fd) != 0)
            throw FileError("Soubor " + std::string(path) + " nelze zapsat: " + std::strerror(errno),
                            std::string(path));
    });
}

bool deleteFileIfExists(std::string_view path) {
    auto r = resolvePath(path);
    if (!r) return false;
    return ::unlink(r->c_str()) == 0;
}

} // namespace ruxa
