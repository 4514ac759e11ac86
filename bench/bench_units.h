#pragma once
// The synthetic units of the benchmarks, of a size the field-data tables can hold; the 98 units
// written once per process by the field-data generator (one seed, so every benchmark measures the
// same unit) below a scratch folder in memory-backed storage where there is one.

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "generators/field_data_generator.h"

namespace ruxa::bench {

// The full synthetic unit: 800 compartments (ODD holds at most 999) of five sub-compartments of
// five stands, one stand group each: 20,000 stand groups, about 30,000 storeys and 60,000 species
// rows. The 1/10 unit has 80 such compartments. Stand groups of field data average 2 ha (the full
// unit about 40,000 ha), those of the exchange-standard unit 10.5 ha (about 210,000 ha).
inline constexpr int kFullUnitCompartments = 800;
inline constexpr int kTenthUnitCompartments = 80;
inline constexpr int kSubCompartments = 5;

inline std::filesystem::path scratchRoot(const std::string& name) {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : nullptr;
    auto dir = base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    return dir / ("ruxa_bench_" + name + "_" + std::to_string(::getpid()));
}

// The field-data unit of that many compartments below root, written on first use.
inline const testing::FieldDataFolders& syntheticUnit(const std::filesystem::path& root, int compartments) {
    static std::map<int, testing::FieldDataFolders> units;
    auto it = units.find(compartments);
    if (it == units.end())
        it = units
                 .emplace(compartments,
                          testing::writeFieldDataFolders(
                              testing::syntheticUnitDescription(20271216, compartments, kSubCompartments),
                              (root / std::to_string(compartments)).string()))
                 .first;
    return it->second;
}

} // namespace ruxa::bench
