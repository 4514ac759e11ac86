// The fixture tool of the view and export tests: tables and the Ruxa.ini record from a description.

#include <gtest/gtest.h>

#include "fixtures/result_tables_fixture.h"
#include "fixtures/temp_dir.h"
#include "platform/db/db.h"
#include "platform/ini_file.h"

namespace ruxa {
namespace {

// The fixture writer turns a text description into database tables and a Ruxa.ini record in a
// temporary folder. One test reads the results back through the table and ini classes; the other
// feeds it malformed descriptions and compares the whole error text.
TEST(ResultFixture, WritesTablesOfKnownAndGivenLayoutsAndTheIniRecord) {
    testing::TempDir dir;
    testing::writeResultFixture(dir.path(), R"(
[Vypoctene LHC]
A2_LHC_NAZ = "Lesní celek"
table TABULKA6
Nazev | Kod | Porostni
"  Horní " | 12 | 3,5
end
table TBX.DB key 1
fields Kod:I Nazev:A20 Jehl:L
Kod | Jehl
7 | true
end
)");
    EXPECT_EQ(IniFile(dir.file("Ruxa.ini")).readString("Vypoctene LHC", "A2_LHC_NAZ"), "Lesní celek");
    db::Table t6(dir.path(), "TABULKA6.DB");
    t6.open();
    // The description names three columns and gives no "fields" line, yet the table has eight
    // fields: the layout of TABULKA6 is built in.
    EXPECT_EQ(t6.fieldCount(), 8);
    // The quotes keep the blanks around the name.
    EXPECT_EQ(t6.field("Nazev").asString(), "  Horní ");
    EXPECT_EQ(t6.field("Kod").asInteger(), 12);
    EXPECT_EQ(t6.field("Porostni").asFloat(), 3.5);
    // A field the header row leaves out is stored as null.
    EXPECT_TRUE(t6.field("Bezlesi").isNull());
    db::Table x(dir.path(), "TBX.DB");
    x.open();
    EXPECT_EQ(x.keyFieldCount(), 1);
    EXPECT_TRUE(x.field("Jehl").asBoolean());
    EXPECT_TRUE(x.field("Nazev").isNull());
}

TEST(ResultFixture, RefusesAMalformedDescriptionNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"table TABULKA1\nKateg | Nic\nend\n", "line 2: no field Nic in TABULKA1"},
        {"table TABULKA1\nKateg | Plocha\n10 | x\nend\n", "line 3: no number: x"},
        {"table TABULKA1\nKateg | Plocha\n10\nend\n", "line 3: the row has another number of cells"},
        {"table NEZNAMA\nKod | Nazev\nend\n", "line 2: table NEZNAMA has no fields"},
        {"table TABULKA1\nKateg\n", "line 3: table TABULKA1 without \"end\""},
        {"A1_LHC_KOD = 1\n", "line 1: expected a section, a key or a table"},
    };
    for (const auto& [description, error] : cases) {
        testing::TempDir dir;
        try {
            testing::writeResultFixture(dir.path(), description);
            // ADD_FAILURE does not throw, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << description;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("result fixture, ") + error);
        }
    }
}

} // namespace
} // namespace ruxa
