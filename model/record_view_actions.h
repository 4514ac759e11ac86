#pragma once
// Two rules of the record view's action properties, declared here for their tests: the thinning
// percentage after the admixture reduction and the terrain group of a stand group.

#include <cstdint>
#include <string>

namespace ruxa {

// The thinning percentage of a species row after the reduction for admixtures: for a share below
// 25 the percentage is divided by 3 or by 2 (only when `divide`) or doubled, by the species'
// number in the species table, and capped at 100; a percentage of 0 or less stays.
int32_t AdmixtureReducedPercent(int32_t percent, int32_t share, const std::string& species, bool divide);

// The terrain group of a stand group from its terrain type (the digits of the text); `current`
// is kept where the national-park edition leaves the value unchanged. An empty type clears it.
std::string TerrainGroup(const std::string& terrainType, const std::string& current, bool lorvikEdition);

} // namespace ruxa
