// The map-block index over block tables written with shapelib: the compartment list with its
// message for a compartment in two blocks, the stand index with "***" for a compartment in one
// block, a table without DILEC, the caches, and a unit without a linked item.

#include "fixtures/map_block_table.h"
#include "framework/string_lists.h"
#include "sources/forest_unit.h"
#include "sources/map_blocks.h"
#include "sources/sources_messages.h"
#include "sources_test_support.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

class MapBlocks : public SourcesTest {
protected:
    // maps/<block>/DET.BLK/P0110.DBF, with DILEC when asked.
    std::string writeBlock(const std::string& block, bool withDilec, const std::vector<BlockRow>& rows) {
        const std::string dir = folder("maps/" + block + "/DET.BLK");
        writeMapBlockTable(dir + "/P0110.DBF", withDilec, true, rows);
        return (root / "maps" / block).string();
    }
    // Two blocks: compartment 12 wholly in B1, compartment 13 in B1 and in B2 (a table without DILEC).
    void writeTwoBlocks() {
        b1 = writeBlock("B1", true,
                        {{12, "a", "1", " 1"},
                         {12, "a", "1", " 2"},
                         {12, "a", "1", " 2"},
                         {12, "b", "1", "1"},
                         {13, "a", "1", "1"}});
        b2 = writeBlock("B2", false, {{13, "", "c", " 2"}});
    }
    // "name SOdd SDil SPor SPsk block" per entry.
    static std::string describe(TOddDilPorSkABlokMapyMN& set, const std::string& mapRoot) {
        std::string out;
        for (TElement* e : set.Elements()) {
            auto* entry = static_cast<TOddDilPorSkABlokMapy*>(e);
            std::string block = entry->SDirHalviku.substr(mapRoot.size());
            out += entry->GetName() + " " + std::to_string(entry->SOdd) + " " + entry->SDil + " " +
                   entry->SPor + " " + entry->SPsk + " " + block + "\n";
        }
        return out;
    }
    std::string b1, b2;
};

} // namespace

TEST_F(MapBlocks, TwoBlocksGiveBothIndexes) {
    writeTwoBlocks();
    const std::string aux = folder("aux");
    TLesniCelek unit;
    unit.AdresarMapy = (root / "maps").string();
    unit.LinkMapBlocks(MapBlockLink{aux, "Halvik"});

    EXPECT_EQ(unit.GetOddeleniABlokMapy(), (std::vector<std::string>{"12=" + b1, "13=" + b1}));
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{sources_messages::CompartmentInTwoBlocks("13", b2, b1)});
    EXPECT_EQ(unit.BlockFolderOfCompartment(12), b1);
    EXPECT_EQ(unit.BlockFolderOfCompartment(14), "");
    EXPECT_NE(unit.ElementByName("OddeleniABlokMapy_elem"), nullptr);

    TOddDilPorSkABlokMapyMN* index = unit.GetOddDilPorSkABlokMapy();
    ASSERT_NE(index, nullptr);
    const std::string mapRoot = (root / "maps").string();
    EXPECT_EQ(describe(*index, mapRoot), "OddSkBlMap 0012*** 12 * * * /B1\n"
                                         "OddSkBlMap 0013a11 13 a 1 1 /B1\n"
                                         "OddSkBlMap 0013c-2 13 c - 2 /B2\n");
    EXPECT_EQ(index->GetName(), "OddDilPorSkABlokMapy");
    // Both are published by name.
    EXPECT_NE(unit.GetPropertyAsInteger("OddDilPorSkABlokMapy"), 0);
    EXPECT_NE(unit.GetPropertyAsInteger("OddeleniABlokMapy"), 0);

    // A second unit of the same item reads both from the caches, even with the maps gone.
    std::filesystem::remove_all(root / "maps");
    dialogs.events.clear();
    TLesniCelek again;
    again.AdresarMapy = mapRoot;
    again.LinkMapBlocks(MapBlockLink{aux, " halvik "});
    EXPECT_EQ(again.GetOddeleniABlokMapy(), unit.GetOddeleniABlokMapy());
    ASSERT_NE(again.GetOddDilPorSkABlokMapy(), nullptr);
    EXPECT_EQ(describe(*again.GetOddDilPorSkABlokMapy(), mapRoot), describe(*index, mapRoot));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(MapBlocks, WithoutALinkOrAMapFolderBothAreEmpty) {
    writeTwoBlocks();
    TLesniCelek unlinked;
    unlinked.AdresarMapy = (root / "maps").string();
    EXPECT_TRUE(unlinked.GetOddeleniABlokMapy().empty());
    EXPECT_EQ(unlinked.GetOddDilPorSkABlokMapy(), nullptr);
    EXPECT_EQ(unlinked.BlockFolderOfCompartment(12), "");

    TLesniCelek noMaps;
    noMaps.LinkMapBlocks(MapBlockLink{folder("aux"), "HALVIK"});
    EXPECT_TRUE(noMaps.GetOddeleniABlokMapy().empty());
    ASSERT_NE(noMaps.GetOddDilPorSkABlokMapy(), nullptr);
    EXPECT_EQ(noMaps.GetOddDilPorSkABlokMapy()->GetCount(), 0);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_FALSE(std::filesystem::exists(root / "aux" / "OddBlMap.KDX"));
}

TEST_F(MapBlocks, AnUnreadableBlockTableIsToldAndPassedOver) {
    writeTwoBlocks();
    writeText(folder("maps/B0/DET.BLK"), "P0110.DBF", "to neni tabulka");
    TLesniCelek unit;
    unit.AdresarMapy = (root / "maps").string();
    unit.LinkMapBlocks(MapBlockLink{folder("aux"), "HALVIK"});
    ASSERT_NE(unit.GetOddDilPorSkABlokMapy(), nullptr);
    EXPECT_EQ(unit.GetOddDilPorSkABlokMapy()->GetCount(), 3);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{sources_messages::BlockTableUnreadable()});
    EXPECT_EQ(FindBlockTables((root / "maps").string()).size(), 3u);
    EXPECT_EQ(BlockFolderOfTable("/m/B1/DET.BLK/P0110.DBF"), "/m/B1");
}

TEST_F(MapBlocks, BlockTablesAreFoundThroughLinksInAnyLetterCase) {
    writeTwoBlocks();
    const std::string maps = (root / "maps").string();
    // A block kept elsewhere and linked in, tables in any letter case (shapelib writes ".dbf"), and
    // a link back up the tree, which ends its branch.
    const std::string elsewhere = folder("elsewhere/B3/DET.BLK");
    writeText(elsewhere, "p0110.dbf", "");
    std::filesystem::create_symlink(root / "elsewhere" / "B3", root / "maps" / "B3");
    std::filesystem::create_symlink(root / "maps", root / "maps" / "B1" / "up");
    EXPECT_EQ(FindBlockTables(maps),
              (std::vector<std::string>{maps + "/B1/DET.BLK/P0110.dbf", maps + "/B2/DET.BLK/P0110.dbf",
                                        maps + "/B3/DET.BLK/p0110.dbf"}));
}
