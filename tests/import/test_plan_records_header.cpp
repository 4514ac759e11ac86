// The unit header from the first record and the unit list, and the stand groups merged as the
// map block's table P0110.DBF groups them.

#include <filesystem>

#include "fixtures/map_block_table.h"
#include "import/import_messages.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "plan_records_test_support.h"
#include "platform/format.h"
#include "sources/forest_unit.h"
#include "sources/source_reader.h"

using namespace ruxa;
using namespace ruxa::testing;
namespace msg = ruxa::import_messages;

namespace {

// Checks reading plan records from a record file: the unit header, the compartments built from the
// records, and the merging of stand groups that a map block table lists. The fixture writes a
// one-line file and keeps a reader open on it, which the header test passes straight to the
// loader. The merge test opens its own readers and compares the object tree, flattened to text,
// before and after merging. The last two tests go through a whole unit instead, where loading a
// compartment also reads the header and applies the block tables.
class PlanRecordHeader : public SourcesTest {
protected:
    // A record file of one line and a reader on it.
    void openRecord(const Fields& fields) {
        // The file must be written before the reader opens it; the reader is a fixture member, so
        // it stays open on this record for the rest of the test.
        const std::string dir = folder("data");
        writeText(dir, "12345.01V", record(fields) + "\r\n");
        reader.FileName = dir + "/12345.01V";
        reader.Open();
    }
    TUnivStareLHP reader;
};

// The keys are field numbers. Fields 2 to 5 are the pieces of the unit number, while 7 and 8 place
// the record in compartment 5, sub-compartment a, so the same record can also be walked as data.
Fields headerFields() {
    return {{1, "HORNI"}, {2, "0"}, {3, "12"}, {4, "34"}, {5, "5"}, {7, "  5"}, {8, "a"}};
}

// A sub-compartment's stands with their groups and each group's storeys: "a[ 1 : 1 , 2 ] b[...]".
std::string groupsOf(TDilec& dil) {
    std::string out;
    for (TElement* s : dil.GetPorostMN()->Elements()) {
        auto* stand = static_cast<TPorost*>(s);
        // The space goes only between stands, so the text has no leading blank and can be compared
        // exactly.
        out += (out.empty() ? "" : " ") + stand->GetPOR() + "[";
        bool first = true;
        for (TElement* g : stand->GetPorostniSkupinaMN()->Elements()) {
            auto* group = static_cast<TPorostniSkupina*>(g);
            out += std::string(first ? "" : " ") + group->GetName() + ":";
            first = false;
            // Each storey is followed by a comma, the last one too. Group and storey names carry
            // their own padding, so group 1 with storey 1 reads "SKUP  1 : 1 ,".
            for (TElement* e : group->GetEtazMN()->Elements()) out += static_cast<TEtaz*>(e)->GetETAZ() + ",";
        }
        out += "]";
    }
    return out;
}

} // namespace

TEST_F(PlanRecordHeader, TheHeaderComesFromTheFirstRecordAndTheUnitList) {
    // The fallback name keeps the unit number as the text of fields 2 to 5, "0" + "12" + "34" +
    // "5", with its leading zero, and then field 1. The numeric code loses that zero and is 12345.
    const std::string fromRecord = "Ze staré věty :012345  HORNI";
    const std::string today = formatDate(ruxa::today());
    struct Case {
        const char* name;
        bool table;
        std::vector<std::vector<std::string>> rows; // LHC_KOD, A, LHC_NAZ, LHP_OD, LHP_DO
        std::string naz, od, doText;
        std::vector<std::string> messages;
    };
    // A missing list and a list without the unit give the same fallback header, but only the
    // missing list is told. In the last case two rows share the code 12345, and the one with an
    // empty A wins although it comes second.
    const std::vector<Case> cases = {
        {"no unit list", false, {}, fromRecord, today, "", {msg::UnitHeaderNotCompleted()}},
        {"no row of the unit",
         true,
         {{"12346", "", "Jiný", "1.1.2000", "31.12.2009"}},
         fromRecord,
         today,
         "",
         {}},
        {"the row with an empty A",
         true,
         {{"12345", "x", "Pobočka", "1.1.1990", "31.12.1999"},
          {"12345", "", "Horní les", "1.1.2001", "31.12.2010"}},
         "Horní les",
         "1.1.2001",
         "31.12.2010",
         {}},
    };
    // One reader serves all the cases, so each header read must give the same record data again.
    openRecord(headerFields());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ciselnik = (root / "prog" / "ciselnik").string();
        // Clears the table of the case before; the first case needs the list to be absent, and a
        // folder that does not exist is no error here.
        std::filesystem::remove_all(ciselnik);
        if (c.table) {
            std::filesystem::create_directories(ciselnik);
            db::Table::createTable(ciselnik, "SEZLHC00",
                                   {alpha("LHC_KOD", 6), alpha("A", 1), alpha("LHC_NAZ", 40),
                                    alpha("LHP_OD", 10), alpha("LHP_DO", 10)},
                                   0);
            db::Table t(ciselnik, "SEZLHC00");
            t.open();
            for (const auto& row : c.rows) {
                t.append();
                // Values are set by position, so each case row must follow the column order given
                // to createTable.
                for (size_t i = 0; i < row.size(); ++i) t.fieldAt(static_cast<int>(i)).setString(row[i]);
                t.post();
            }
            t.close();
        }
        // Drops what was told earlier, so the comparison at the end of the loop sees this case's
        // messages only.
        told();
        TLHC header;
        NactiLHC_LHP(header, reader);
        EXPECT_EQ(header.LHC_KOD, 12345); // 0, 12, 34 and 5 joined
        EXPECT_EQ(header.LHC_NAZ, c.naz);
        EXPECT_EQ(header.LHP_OD, c.od);
        EXPECT_EQ(header.LHP_DO, c.doText);
        EXPECT_EQ(header.PUVOD_DAT, "LHP 160");
        EXPECT_EQ(told(), c.messages);
    }
}

TEST_F(PlanRecordHeader, MapBlockTablesMergeTheStandGroupsTheyList) {
    // Compartment 5: sub-compartment a with owner A's groups 1, 2, 3 and owner B's groups 4, 5;
    // sub-compartment b with groups 1 and 2.
    auto row = [](const char* d8, const char* d10, const char* d16) {
        // Only sub-compartment, owner and group vary. The owner in field 10 is what splits
        // sub-compartment a into two stands.
        return Fields{{7, "  5"}, {8, d8}, {10, d10}, {16, d16}, {17, " 100"}, {18, " 40"}, {23, "SM "}};
    };
    const std::string dir = folder("data");
    writeText(dir, "12345.01V",
              joinRecords({row("a", "201", " 1"), row("a", "201", " 2"), row("a", "201", " 3"),
                           row("a", "101", " 4"), row("a", "101", " 5"), row("b", "201", " 1"),
                           row("b", "201", " 2")}));
    // Both letters here are stands of sub-compartment a: "a" holds the groups of owner 201, "b"
    // those of owner 101. The sub-compartment b is compared separately, through the case's own b.
    const std::string before = "a[SKUP  1 : 1 , SKUP  2 : 2 , SKUP  3 : 3 ,] b[SKUP  4 : 4 , SKUP  5 : 5 ,]";
    struct Case {
        const char* name;
        bool withDilec, withPorost;
        std::vector<BlockRow> rows;
        std::string a, b;
    };
    // In the first case POROST picks the sub-compartment and the DILEC value x matches nothing:
    // "1/3" joins groups 1 and 3 around the untouched 2, the row of compartment 6 has no effect,
    // and the single "2" merges nothing. In the second, POROST z matches nothing, so DILEC b
    // decides. A merged name puts the later group first, as in "3 / 1", while the storeys stay
    // ascending.
    const std::vector<Case> cases = {
        {"by POROST; a list whose first group is in the second stand",
         true,
         true,
         {{5, "x", "a", "4/5"}, {5, "x", "a", "1/3"}, {6, "x", "a", "1/2"}, {5, "x", "b", "2"}},
         "a[SKUP  3 / 1 : 1 , 3 , SKUP  2 : 2 ,] b[SKUP  5 / 4 : 4 , 5 ,]",
         "a[SKUP  1 : 1 , SKUP  2 : 2 ,]"},
        {"sub-compartment b only under DILEC",
         true,
         true,
         {{5, "b", "z", "1/2"}},
         before,
         "a[SKUP  2 / 1 : 1 , 2 ,]"},
        {"a table without POROST",
         true,
         false,
         {{5, "b", "", "1/2"}, {5, "a", "", "1/2/3"}},
         "a[SKUP  3 / 2 / 1 : 1 , 2 , 3 ,] b[SKUP  4 : 4 , SKUP  5 : 5 ,]",
         "a[SKUP  2 / 1 : 1 , 2 ,]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Merging changes the loaded tree in place, so every case reads the compartment afresh.
        TUnivStareLHP records;
        records.FileName = dir + "/12345.01V";
        records.Open();
        std::unique_ptr<TOddeleni> odd = NactiOddeleni_LHP(records);
        ASSERT_EQ(groupsOf(*odd->DilecJmenem("a")), before);
        // The position of the case in the vector gives each table its own file name; this needs c
        // to be a reference into cases, not a copy.
        const std::string table = writeMapBlockTable(
            (root / (std::string("P0110_") + std::to_string(&c - cases.data()) + ".dbf")).string(),
            c.withDilec, c.withPorost, c.rows);
        LoadMapBlockGroups(table, *odd);
        EXPECT_EQ(groupsOf(*odd->DilecJmenem("a")), c.a);
        EXPECT_EQ(groupsOf(*odd->DilecJmenem("b")), c.b);
        LoadMapBlockGroups(table, *odd); // the merged groups are gone: nothing more to merge
        EXPECT_EQ(groupsOf(*odd->DilecJmenem("a")), c.a);
    }
    // A table that is not there reaches the caller.
    TUnivStareLHP records;
    records.FileName = dir + "/12345.01V";
    records.Open();
    std::unique_ptr<TOddeleni> odd = NactiOddeleni_LHP(records);
    EXPECT_THROW(LoadMapBlockGroups((root / "chybi" / "P0110.DBF").string(), *odd), db::DbError);
}

TEST_F(PlanRecordHeader, AUnitLinkedToMapBlocksMergesEachCompartmentAsItsBlockLists) {
    registerPlanRecordLoader();
    auto row = [](const char* d7, const char* d16) {
        // Fields 2 to 5 are filled here, unlike in the merge test above, because the walk also
        // reads the unit header from these records.
        return Fields{{2, "0"},    {3, "12"}, {4, "34"},    {5, "5"},    {7, d7},    {8, "a"},
                      {10, "201"}, {16, d16}, {17, " 100"}, {18, " 40"}, {23, "SM "}};
    };
    const std::string dir = folder("data");
    writeText(dir, "12345.01V",
              joinRecords({row("  5", " 1"), row("  5", " 2"), row("  6", " 1"), row("  6", " 2")}));
    // Compartment 5 lies in block B1, whose table merges its groups 1 and 2; 6 is in no block.
    std::filesystem::create_directories(root / "maps" / "B1" / "DET.BLK");
    writeMapBlockTable((root / "maps" / "B1" / "DET.BLK" / "P0110.DBF").string(), true, true,
                       {{5, "a", "a", "1/2"}});
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 12345);
    // The map folder and the block link are set before the walk starts, since the first
    // compartment is already merged when RestartLoading returns.
    unit.AdresarMapy = (root / "maps").string();
    unit.LinkMapBlocks(MapBlockLink{folder("aux"), "HALVIK"});
    unit.RestartLoading();
    EXPECT_EQ(groupsOf(*unit.GetLHC()->GetOddeleni()->DilecJmenem("a")), "a[SKUP  2 / 1 : 1 , 2 ,]");
    // Compartment 6 has the same sub-compartment and group numbers as 5, so a block row applied
    // without regard to its compartment would show up here as a merge.
    unit.LoadNextCompartment(false);
    EXPECT_EQ(groupsOf(*unit.GetLHC()->GetOddeleni()->DilecJmenem("a")), "a[SKUP  1 : 1 , SKUP  2 : 2 ,]");
    // The end is reached as soon as the last compartment is loaded, without a further call.
    EXPECT_TRUE(unit.IsEndOfData());
    // The program folder has no unit list: the header says so, and nothing else is told.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{msg::UnitHeaderNotCompleted()});
}

// Without the program's unit list the unit's header is told incomplete once: not again at each
// later header read (each opening of table 1 or the title sheet) nor at each walk.
TEST_F(PlanRecordHeader, AMissingUnitListIsToldOncePerUnit) {
    registerPlanRecordLoader();
    const std::string dir = folder("once");
    writeText(dir, "12345.01V", record(headerFields()) + "\r\n");
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 12345);
    // Each round reads the header directly and then starts a walk, which gives six chances to
    // repeat the message.
    for (int request = 0; request < 3; ++request) {
        unit.LoadLHCHeader();
        // Hands over the messages collected so far, so that a repeat in any round would be among
        // the dialog texts counted below.
        loadMessages().flush();
        unit.RestartLoading();
    }
    size_t told = 0;
    // The message is searched for inside each text, as one box may hold more than this sentence; a
    // box counts once at most.
    for (const std::string& text : dialogs.texts())
        told += text.find(msg::UnitHeaderNotCompleted()) != std::string::npos;
    EXPECT_EQ(told, 1u) << ::testing::PrintToString(dialogs.texts());
}
