#pragma once
// The searches of the per-kind auxiliary tables: the range is set on the rows of the finest key
// that has any (part, stand, sub-compartment, compartment, unit) and stays there until the caller
// cancels it; false when no level has rows.

#include <cstdint>
#include <string>

namespace ruxa {

namespace db {
class Table;
}

bool FindRowsByPartKey(int32_t odd, const std::string& dil, const std::string& por,
                       const std::string& partKey, db::Table& table);
bool FindRowsByStandKey(int32_t odd, const std::string& dil, const std::string& por, db::Table& table);

} // namespace ruxa
