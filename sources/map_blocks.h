#pragma once
// The map-block index of a forest unit: the map folder holds one folder per map block, each with
// DET.BLK/P0110.DBF listing the stand groups drawn in it. Two indexes are built from these tables:
// the block of each compartment (a sorted list "compartment=block folder") and the block of each
// stand group (a set of TOddDilPorSkABlokMapy, one entry "***" for a compartment wholly in one
// block). Both keep cache files in the auxiliary folder of the unit-list item linked to the unit;
// without a link both are empty. The forest unit owns what it builds; failures are messages.

#include <cstdint>
#include <string>
#include <vector>

#include "model/forest_set.h"

namespace ruxa {

// One stand group and its map block.
class TOddDilPorSkABlokMapy : public TObecnyLesniPrvek {
    RUXA_CLASS(TOddDilPorSkABlokMapy)
    // The compartment padded with "0" to 4 digits, then SDil, SPor and SPsk.
    std::string PartsName() const;

    int32_t SOdd = 0;
    std::string SDil, SPor, SPsk, SDirHalviku, SDirKdxu;
};

class TOddDilPorSkABlokMapyMN : public TLesniMnozina {
    RUXA_CLASS(TOddDilPorSkABlokMapyMN)
    TOddDilPorSkABlokMapyMN();
};

// What the map-block index reads of the unit-list item linked to the forest unit.
struct MapBlockLink {
    std::string auxiliaryFolder; // the folder of the cache files
    std::string mapType;         // TypMapyLHP_St_SC: "KADEX" or "HALVIK" choose the stand cache
};

// The block tables under a map folder, depth first in name order (names compared without case);
// links are followed, and a link back into the branch ends it.
std::vector<std::string> FindBlockTables(const std::string& mapFolder);
// The folder that holds DET.BLK: the table's path without its last two components.
std::string BlockFolderOfTable(const std::string& tablePath);

// Registers the two classes (from the sources' registration).
void registerMapBlockClasses();

} // namespace ruxa
