// libFuzzer entry: any bytes as a .DB file (and the same bytes as its .MB file) must be read or
// refused with ParadoxError, never crash or hang.

#include "platform/paradox/paradox.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
void put(const std::string& path, const uint8_t* data, size_t size) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string base = "/tmp/ruxa_fuzz_paradox_" + std::to_string(::getpid());
    put(base + ".DB", data, size);
    put(base + ".MB", data, size);
    try {
        ruxa::readParadoxInfo(base + ".DB");
        ruxa::readParadoxTable(base + ".DB");
    } catch (const ruxa::ParadoxError&) {
    }
    return 0;
}
