#pragma once
// Memory counters for the benchmarks: the heap in use (mallinfo2) and the peak resident set size
// (VmHWM, reset through /proc/self/clear_refs) as deltas from the moment a probe starts.

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace ruxa::bench {

inline size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
inline size_t statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
            return size_t(std::stoull(line.substr(n + 1)));
    return 0;
}

class MemoryProbe {
public:
    MemoryProbe() {
        malloc_trim(0);
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) { // resets VmHWM to VmRSS
            std::fputs("5", f);
            std::fclose(f);
        }
        rss_ = statusKb("VmRSS") * 1024;
        heap_ = heapInUse();
    }
    // Heap bytes allocated since the start and still held.
    double heldBytes() const { return double(heapInUse()) - double(heap_); }
    // Peak resident bytes above the start.
    double peakBytes() const { return double(statusKb("VmHWM")) * 1024 - double(rss_); }

private:
    size_t rss_ = 0, heap_ = 0;
};

} // namespace ruxa::bench
