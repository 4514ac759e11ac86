#pragma once
// The synthetic 98 units of the benchmarks: written once per process by the field-data generator
// (one seed, so every benchmark measures the same unit) below a scratch folder in memory-backed
// storage where there is one.

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "generators/field_data_generator.h"

namespace ruxa::bench {

inline std::filesystem::path scratchRoot(const std::string& name) {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : nullptr;
    auto dir = base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    return dir / ("ruxa_bench_" + name + "_" + std::to_string(::getpid()));
}

// The unit of that many compartments below root, written on first use.
inline const testing::FieldDataFolders& syntheticUnit(const std::filesystem::path& root, int compartments) {
    static std::map<int, testing::FieldDataFolders> units;
    auto it = units.find(compartments);
    if (it == units.end())
        it = units
                 .emplace(compartments, testing::writeFieldDataFolders(
                                            testing::syntheticUnitDescription(20271216, compartments),
                                            (root / std::to_string(compartments)).string()))
                 .first;
    return it->second;
}

} // namespace ruxa::bench
