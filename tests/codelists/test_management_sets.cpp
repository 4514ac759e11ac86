/*
 * Checks the species rules by forest type, the reader of PHS.POM and the numbering of table rows.
 * The rules in force are one shared set: loading replaces them, and every later lookup must follow
 * the change. The reader fills PhsTables only when it accepts the file. Identifiers come from a
 * counter table with a row for each table name, and fakes that log their calls show the order in
 * which counter and target are written. The last tests repeat rules and numbering on real tables.
 */
#include <gtest/gtest.h>

#include "codelists/management_sets.h"
#include "codelists/phs_file.h"
#include "codelists/species_tables.h"
#include "codelists/table_ids.h"
#include "fixtures/phs_pom_fixture.h"
#include "fixtures/temp_dir.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa {
namespace {

// Every test leaves the built-in rules in force.
class MzdRules : public ::testing::Test {
protected:
    // The rules in force outlive a test, so one that loads its own would change the results of the
    // next. Called without an argument, SetMzdMarker brings the built-in rules back.
    void TearDown() override { SetMzdMarker(); }
};

TEST_F(MzdRules, BuiltInRows) {
    strlt_MZD row;
    ASSERT_TRUE(GetMzdRow(1, row));
    EXPECT_EQ(row.oHS, 13);
    EXPECT_EQ(row.LT, "0M,0K,0C,0Q,0P,0O,");
    EXPECT_EQ(row.hDR, "");
    EXPECT_EQ(row.p, 5);
    // The list has a comma before the first and after the last code, so a code can be sought
    // together with both commas and DB is not taken for part of DBZ.
    EXPECT_EQ(row.DR, ",BK,DB,DBZ,JR,JD,DBC,BR,");
    ASSERT_TRUE(GetMzdRow(85, row));
    EXPECT_EQ(row.LT, "0R5,0R6");
    EXPECT_EQ(row.DR, ",BRP,KOS,");
    ASSERT_TRUE(GetMzdRow(89, row));
    EXPECT_EQ(row.oHS, 3);
    EXPECT_EQ(row.LT, "9K,9Z,9Y,");
    EXPECT_EQ(row.p, 0);
    EXPECT_EQ(row.DR, ",JR,");
    // Rows are numbered 1 to 89. Outside that range the call answers false and also empties the
    // row, so no earlier values remain in it.
    EXPECT_FALSE(GetMzdRow(0, row));
    EXPECT_FALSE(GetMzdRow(90, row));
    EXPECT_EQ(row.LT, "");
}

TEST_F(MzdRules, RuleForForestTypeAndMainSpecies) {
    struct Case {
        const char* forestType;
        const char* mainSpecies;
        int percent;
        const char* species;
    };
    // Blanks are removed first. The full type is sought before the group, which is its first two
    // characters. A rule for the given main species comes before one with an empty main species:
    // 3K1 takes row 34 with BO, but row 33 with SM, which has no rule of its own. Without a match
    // the percentage is -1 and the list empty.
    const Case cases[] = {
        {"3K1", "BO", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,"},       // group 3K, row 34
        {"3K1", "SM", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,DG,"},    // group 3K, empty main species: row 33
        {"3K1", "BK", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,"},       // row 35
        {"3 K 1", "", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,DG,"},    // blanks removed; no main species
        {"1S0", "SM", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,BR,DG,"}, // the full type, row 11
        {"1S0", "DB", 25, ",BK,LP,LPV,HB,JD,DB,DBZ,"},       // row 12
        {"3K5", "BO", 25, ",BK,DB,DBZ,LP,LPV,HB,JD,BR,DG,"}, // the full type wins over the group
        {"3N", "SM", 30, ",BK,JD,LP,LPV,DB,DBZ,DG,"},        // the later of rows 7 and 28
        {"0R5", "SM", 1, ",BRP,KOS,"},                       // row 85 without its final comma
        {"8Y1", "SM", 5, ",BR,JR,"},
        {"9X9", "SM", -1, ""},
        {"", "SM", -1, ""},
    };
    for (const Case& c : cases) {
        // Start values that no rule gives, so a result left unwritten would show.
        std::string species = "?";
        int percent = -99;
        MzdRuleForForestType(c.forestType, c.mainSpecies, species, percent);
        EXPECT_EQ(percent, c.percent) << c.forestType << " " << c.mainSpecies;
        EXPECT_EQ(species, c.species) << c.forestType << " " << c.mainSpecies;
    }
    EXPECT_TRUE(IsMzdSpecies("bk", "3K1", "SM"));
    EXPECT_TRUE(IsMzdSpecies("D BZ", "3K1", "SM"));
    EXPECT_FALSE(IsMzdSpecies("SM", "3K1", "SM"));
    EXPECT_FALSE(IsMzdSpecies("DG", "3K1", "BO"));
    EXPECT_FALSE(IsMzdSpecies("", "3K1", "SM"));
    EXPECT_FALSE(IsMzdSpecies("BK", "9X9", "SM"));
}

TEST_F(MzdRules, LoadedRulesReplaceTheBuiltInOnes) {
    ScriptedDialogs dialogs;
    // Loading brings the lists into one form: capitals, no blanks, a final comma for LT and commas
    // at both ends for DR. Empty lists stay empty and do not turn into a lone comma.
    LoadMzdRules("PHS/MelDRVyhl.DB", {strlt_MZD{5, "3K, 4b", "", 40, "bk ,jd"}, strlt_MZD{6, "", "", 0, ""}});
    strlt_MZD row;
    GetMzdRow(1, row);
    EXPECT_EQ(row.oHS, 5);
    EXPECT_EQ(row.LT, "3K,4B,");
    EXPECT_EQ(row.DR, ",BK,JD,");
    GetMzdRow(2, row);
    EXPECT_EQ(row.LT, "");
    EXPECT_EQ(row.DR, "");
    GetMzdRow(3, row);
    EXPECT_EQ(row.oHS, 0); // rules the table does not fill stay empty
    std::string species;
    int percent = 0;
    MzdRuleForForestType("3K1", "SM", species, percent);
    EXPECT_EQ(percent, 40);
    EXPECT_EQ(species, ",BK,JD,");
    EXPECT_TRUE(dialogs.texts().empty());

    // A first row that holds the marker text itself gets its comma and is used.
    LoadMzdRules("PHS/MelDRVyhl.DB", {strlt_MZD{7, "PRAZDNY", "", 10, "BK"}});
    GetMzdRow(1, row);
    EXPECT_EQ(row.LT, "PRAZDNY,");
    EXPECT_EQ(row.oHS, 7);

    // A table without rows leaves the rules as they are; no table at all brings the built-in ones back.
    LoadMzdRules("PHS/MelDRVyhl.DB", {});
    GetMzdRow(1, row);
    EXPECT_EQ(row.oHS, 7);
    std::string asked;
    // The reader is passed in and receives the full path. nullopt means that there is no table,
    // which is not the same as an empty vector, a table without rows.
    LoadMelDrvRules("PHS", [&](const std::string& path) -> std::optional<std::vector<strlt_MZD>> {
        asked = path;
        return std::nullopt;
    });
    EXPECT_EQ(asked, "PHS/MelDRVyhl.DB");
    GetMzdRow(1, row);
    EXPECT_EQ(row.oHS, 13);
}

// The answers are remembered per forest type and main species; every change of the rules in force
// must be seen by the next question.
TEST_F(MzdRules, AnswersFollowEveryChangeOfTheRules) {
    auto ask = [](const char* forestType, const char* mainSpecies) {
        std::string species;
        int percent = 0;
        MzdRuleForForestType(forestType, mainSpecies, species, percent);
        return std::to_string(percent) + species;
    };
    EXPECT_EQ(ask("3K1", "SM"), "25,BK,DB,DBZ,LP,LPV,HB,JD,DG,");
    EXPECT_EQ(ask("3K1", "SM"), "25,BK,DB,DBZ,LP,LPV,HB,JD,DG,");
    EXPECT_EQ(ask("3 K1", "SM"), "25,BK,DB,DBZ,LP,LPV,HB,JD,DG,");
    // The same question was answered just before this load, so an answer kept too long would still
    // say 25.
    LoadMzdRules("MelDRVyhl.DB", {strlt_MZD{5, "3K", "", 40, "BK"}});
    EXPECT_EQ(ask("3K1", "SM"), "40,BK,");
    LoadMzdRules("MelDRVyhl.DB", {strlt_MZD{5, "3K", "SM", 45, "JD"}});
    EXPECT_EQ(ask("3K1", "SM"), "45,JD,");
    // The only loaded rule is for SM and the built-in ones are out of force, so BO finds nothing.
    EXPECT_EQ(ask("3K1", "BO"), "-1");
    LoadMelDrvRules("PHS", [](const std::string&) { return std::optional<std::vector<strlt_MZD>>(); });
    EXPECT_EQ(ask("3K1", "SM"), "25,BK,DB,DBZ,LP,LPV,HB,JD,DG,");
    LoadMzdRules("MelDRVyhl.DB", {strlt_MZD{5, "3K", "", 40, "BK"}});
    EXPECT_EQ(ask("3K1", "BO"), "40,BK,");
    SetMzdMarker();
    EXPECT_EQ(ask("3K1", "BO"), "25,BK,DB,DBZ,LP,LPV,HB,JD,");
}

TEST_F(MzdRules, RowsPastTheTableAreReportedAndIgnored) {
    ScriptedDialogs dialogs;
    std::vector<strlt_MZD> rows;
    // oHS holds the row number, so reading 89 from row 89 shows that the table is filled to its
    // end before the other six rows are dropped.
    for (int i = 1; i <= 95; ++i) rows.push_back(strlt_MZD{i, "1A", "", i, "BK"});
    LoadMelDrvRules("PHS", [&](const std::string&) { return std::optional(rows); });
    strlt_MZD row;
    GetMzdRow(89, row);
    EXPECT_EQ(row.oHS, 89);
    EXPECT_EQ(row.DR, ",BK,");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.lastText().find("PHS/MelDRVyhl.DB"), std::string::npos);
    EXPECT_NE(dialogs.lastText().find("95"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// PHS.POM, written in code page 852 from the parts in fixtures/phs_pom_fixture.h.

using testing::kS1;
using testing::kS2;
using testing::kS3;
using testing::PhsParts;
using testing::times;

TEST(PhsPom, SeparatorLinesHaveTheirLengths) {
    // Lengths are taken after conversion, since a box character is one byte in cp852 but three in
    // UTF-8.
    EXPECT_EQ(utf8ToCp852(kS1).size(), 225u + 2);
    EXPECT_EQ(utf8ToCp852(kS2).size(), 118u + 2);
    EXPECT_EQ(utf8ToCp852(kS3).size(), 169u + 2);
    EXPECT_EQ(utf8ToCp852("│└├┬─┼┤┐┌"), "\xB3\xC0\xC3\xC2\xC4\xC5\xB4\xBF\xDA");
}

TEST(PhsPom, ReadsTheFourTables) {
    testing::TempDir dir;
    dir.write("PHS/phs.pom", PhsParts().bytes()); // the name is found whatever its case
    // Must exist before the load, which reports the unknown set 99 through it.
    ScriptedDialogs dialogs;
    PhsTables t;
    LoadPhsTables(dir.file("PHS"), t);

    EXPECT_EQ(t.setCount, 3);
    // Sets are stored from position 1 on; the places after the last one hold 999.
    EXPECT_EQ(t.sets.entries[0], 0);
    EXPECT_EQ(t.sets.entries[1], 13);
    EXPECT_EQ(t.sets.entries[2], 21);
    EXPECT_EQ(t.sets.entries[3], 13);
    EXPECT_EQ(t.sets.entries[4], 999);
    EXPECT_EQ(t.sets.entries[200], 999);
    EXPECT_EQ(t.vt.values[1], 5);
    EXPECT_EQ(t.vt.values[2], 0);
    EXPECT_EQ(t.vt.values[3], 2);
    auto pair = [&](int set, int k) {
        return std::string(1, t.vv.rows[set][k].letter) + std::to_string(t.vv.rows[set][k].value);
    };
    EXPECT_EQ(pair(1, 1), "a12");
    EXPECT_EQ(pair(1, 2), "b3");
    EXPECT_EQ(pair(1, 3), "b3"); // an empty cell repeats the pair before it
    EXPECT_EQ(pair(1, 4), "c7");
    // After the last pair of a set the letter is 0.
    EXPECT_EQ(t.vv.rows[1][5].letter, 0);
    EXPECT_EQ(pair(2, 1), "d1");

    // Four-character codes first, then three, then two, each in reading order.
    std::vector<std::string> codes;
    std::vector<int> columns;
    // The list ends at the first empty code, or at the limit when it is full.
    for (int i = 1; i <= PhsMaxColumnCodes && !t.columns.entries[i].code.empty(); ++i) {
        codes.push_back(t.columns.entries[i].code);
        columns.push_back(t.columns.entries[i].column);
    }
    // Sorting moves the codes but each keeps the number of the column it stood in. Several codes
    // can share a column, as 1A1A and 4D4D share 3.
    EXPECT_EQ(codes, (std::vector<std::string>{"1A1A", "4D4D", "1A1", "3CC", "1A", "2B"}));
    EXPECT_EQ(columns, (std::vector<int>{3, 3, 2, 1, 1, 4}));

    // Set positions; 99 is not a set, 13 is found at its first position.
    EXPECT_EQ(t.matrix.rows[1][0], 1);
    EXPECT_EQ(t.matrix.rows[1][1], 2);
    EXPECT_EQ(t.matrix.rows[1][2], 2);
    EXPECT_EQ(t.matrix.rows[1][3], 0);
    EXPECT_EQ(t.matrix.rows[1][4], 0);
    EXPECT_EQ(t.matrix.rows[2][0], 2);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"V seznamu neni soubor 99"}));

    ASSERT_EQ(t.speciesCount, 3);
    EXPECT_EQ(t.speciesList[1].code, "SM");
    EXPECT_EQ(t.speciesList[1].qualifier, " ");
    EXPECT_EQ(t.speciesList[2].code, "SM");
    EXPECT_EQ(t.speciesList[2].qualifier, "a");
    EXPECT_EQ(t.speciesList[3].code, "BO");
    // The place after the last entry holds XXX.
    EXPECT_EQ(t.speciesList[4].code, "XXX");
    for (int entry = 1; entry <= 3; ++entry)
        for (const char* code : {"SM", "BK", "DB", "JD"})
            EXPECT_EQ(t.speciesRows.rows[entry][SpeciesIndexOf(code)], 1) << entry << code;
    EXPECT_EQ(t.speciesRows.rows[2][SpeciesIndexOf("KR")], 2);
    EXPECT_EQ(t.speciesRows.rows[1][SpeciesIndexOf("KR")], 0);
    EXPECT_EQ(t.speciesRows.rows[1][SpeciesIndexOf("BO")], 0);
}

TEST(PhsPom, FilesBeyondTheLimitsAreRefused) {
    struct Variant {
        const char* what;
        std::function<void(PhsParts&)> change;
        const char* inMessage;
    };
    // Lambdas in the table below capture these texts by reference, so they must live as long as
    // the variants. Each text goes one past its limit: 201 sets, 151 codes and 21 entries.
    std::string manySets, manyCodes, manyEntries;
    for (int i = 1; i <= 201; ++i) manySets += "│ " + std::to_string(i) + " │ 0 │\r\n";
    manyCodes = "│ řádek     │" + times("AB  │", 151) + "\r\n";
    for (int i = 1; i <= 21; ++i) manyEntries += "K" + std::to_string(i) + " ";
    // Each variant starts from fresh parts and changes only what breaks one rule, so the message
    // can be tied to it. For a file that ends inside table 1, all the later parts have to be
    // emptied too.
    const Variant variants[] = {
        {"43 pairs", [](PhsParts& p) { p.sets = "│  13 │   5   │" + times("A1  │", 43) + "\r\n"; },
         "42 dvojic"},
        {"201 sets", [&](PhsParts& p) { p.sets = manySets; }, "200 hospodářských"},
        {"151 column codes", [&](PhsParts& p) { p.columns = manyCodes; }, "150 kódů"},
        {"matrix row 31", [](PhsParts& p) { p.matrix.replace(p.matrix.find("│ 2 │"), 9, "│31 │"); },
         "řádek 31"},
        {"31 matrix columns",
         [](PhsParts& p) { p.matrix.replace(p.matrix.find("│ 2 │21 │"), 15, "│ 2 │" + times("21 │", 31)); },
         "30 sloupců"},
        {"21 species entries",
         [&](PhsParts& p) { p.species = "│ 1│" + manyEntries + "│SM│\r\n└──┴──┴──┘\r\n"; }, "20 položek"},
        {"a pair value past a byte", [](PhsParts& p) { p.sets = "│  13 │   5   │A300│\r\n"; }, "číslo 300"},
        {"no fourth table", [](PhsParts& p) { p.s3 = "┌──┬──┐\r\n"; }, "úvodní řádek tabulky 4"},
        {"no end of the fourth table", [](PhsParts& p) { p.species = "│ 1│SM        │SM      │\r\n"; },
         "uprostřed tabulky 4"},
        {"no end of the first table",
         [](PhsParts& p) { p.end1 = p.s2 = p.columns = p.matrix = p.between = p.s3 = p.species = ""; },
         "uprostřed tabulky 1"},
    };
    for (const Variant& v : variants) {
        testing::TempDir dir;
        PhsParts parts;
        v.change(parts);
        dir.write("PHS.POM", parts.bytes());
        ScriptedDialogs dialogs;
        PhsTables t;
        // A marker that must survive the error: a refused file may not leave the caller with
        // partly filled tables.
        t.setCount = -7;
        try {
            LoadPhsTables(dir.path(), t);
            ADD_FAILURE() << v.what << ": no error";
        } catch (const PhsFormatError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(dir.file("PHS.POM")), std::string::npos) << v.what << ": " << message;
            // The search starts at the file name, so the name of the temporary folder cannot
            // supply the expected text.
            EXPECT_NE(message.find(v.inMessage, message.find("PHS.POM")), std::string::npos)
                << v.what << ": " << message;
        }
        EXPECT_EQ(t.setCount, -7) << v.what; // nothing filled
    }
}

TEST(PhsPom, MissingFile) {
    testing::TempDir dir;
    PhsTables t;
    // A missing file is a file error and not a format error, so callers can tell the two apart.
    EXPECT_THROW(LoadPhsTables(dir.path(), t), FileError);
}

// ---------------------------------------------------------------------------------------------
// The next identifier of a table.

class FakeTable : public IdTable {
public:
    // A table in memory that writes down the calls that change it. Two fakes can share one log,
    // which then shows the order of steps across both tables. The log is not owned and must
    // outlive the fake.
    explicit FakeTable(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    struct Row {
        std::string name;
        int id = 0;
    };
    std::vector<Row> rows;
    State st = State::Inactive;
    // Index of the current row, or -1 for none. Fields are reached through at(), so using one
    // without a current row throws.
    int current = -1;
    std::string range;
    bool ranged = false;

    State state() const override { return st; }
    std::string componentName() const override { return name_; }
    void open() override {
        st = State::Browse;
        current = rows.empty() ? -1 : 0;
        note("open");
    }
    // Hides no rows: it only moves to the row whose name equals the value, the last one if there
    // are several, and ignores the field name. Without a match there is no current row and isEmpty
    // answers true.
    void setRange(const std::string&, const std::string& value) override {
        range = value;
        ranged = true;
        current = -1;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == value) current = static_cast<int>(i);
    }
    bool isEmpty() const override { return current < 0; }
    // The new row is current at once, with an empty name and ID 0 until setField is called.
    void insert() override {
        rows.push_back({});
        current = static_cast<int>(rows.size()) - 1;
        st = State::Insert;
        note("insert");
    }
    void edit() override {
        st = State::Edit;
        note("edit");
    }
    void post() override {
        st = State::Browse;
        note("post");
    }
    void flush() override { note("flush"); }
    int fieldAsInteger(const std::string&) const override { return rows.at(current).id; }
    void setField(const std::string& field, int value) override {
        rows.at(current).id = value;
        note(field + "=" + std::to_string(value));
    }
    void setField(const std::string& field, const std::string& value) override {
        rows.at(current).name = value;
        note(field + "=" + value);
    }

private:
    void note(const std::string& what) { log_->push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>* log_;
};

TEST(NextTableId, CounterRowsAndTheTargetRow) {
    ScriptedDialogs dialogs;
    std::vector<std::string> log;
    FakeTable counter("TbCitac", &log), target("TbPorost", &log);
    counter.rows = {{"ODD", 7}, {"POR", 41}};
    target.rows = {{"", 0}};
    target.current = 0;
    target.st = IdTable::State::Insert;

    AssignNextTableId(counter, target, "POR");
    EXPECT_EQ(counter.rows[1].id, 42);
    EXPECT_EQ(target.rows[0].id, 42);
    EXPECT_EQ(target.state(), IdTable::State::Edit); // left in edit state
    // The counter is posted and flushed before the target gets its ID, so the number is already
    // used up if a later step on the target fails.
    EXPECT_EQ(log, (std::vector<std::string>{"TbCitac open", "TbCitac edit", "TbCitac ID=42", "TbCitac post",
                                             "TbCitac flush", "TbPorost ID=42", "TbPorost post",
                                             "TbPorost flush", "TbPorost edit"}));

    // A table without a counter row gets one; the target is posted before the counter starts at 0.
    log.clear();
    // The counter is still open from the first call, so the log now begins with insert and not
    // with open. The ID is set to 0 and then raised to 1.
    AssignNextTableId(counter, target, "DIL");
    ASSERT_EQ(counter.rows.size(), 3u);
    EXPECT_EQ(counter.rows[2].name, "DIL");
    EXPECT_EQ(counter.rows[2].id, 1);
    EXPECT_EQ(target.rows[0].id, 1);
    EXPECT_EQ(log[0], "TbCitac insert");
    EXPECT_EQ(log[1], "TbCitac TABULKA=DIL");
    EXPECT_EQ(log[2], "TbPorost post");
    EXPECT_EQ(log[3], "TbCitac ID=0");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST(NextTableId, EmptyTargetIsReported) {
    ScriptedDialogs dialogs;
    std::vector<std::string> log;
    FakeTable counter("TbCitac", &log);
    counter.rows = {{"POR", 5}};
    // A target whose row disappears on posting (a filtered-out row).
    struct Vanishing : FakeTable {
        using FakeTable::FakeTable;
        // Losing the current row here makes isEmpty true after the post, which is the condition to
        // be reported.
        void post() override {
            FakeTable::post();
            current = -1;
        }
        // Without a row the base method would throw from at(), so the value is dropped.
        void setField(const std::string& field, int value) override {
            if (current >= 0) FakeTable::setField(field, value);
        }
    } target("TbPorost", &log);
    target.rows = {{"", 0}};
    target.current = 0;
    target.st = IdTable::State::Browse;
    AssignNextTableId(counter, target, "POR");
    EXPECT_EQ(counter.rows[0].id, 6); // the counter stays incremented
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Po přidání ID nejsou v tabulce \"TbPorost\" žádné řádky."}));
}

} // namespace
} // namespace ruxa

namespace ruxa {
namespace {

FieldDef alphaField(const char* name, int size) {
    return FieldDef{name, FieldType::Alpha, size};
}
FieldDef longField(const char* name) {
    return FieldDef{name, FieldType::Long, 0};
}

TEST_F(MzdRules, MelDrvTableThroughTheTableLayer) {
    testing::TempDir dir;
    // The folder is still empty, so ReadMzdTable itself has to answer that there is no table.
    LoadMelDrvRules(dir.path(), ReadMzdTable); // no table: the built-in rules
    strlt_MZD row;
    GetMzdRow(1, row);
    EXPECT_EQ(row.oHS, 13);

    db::Table::createTable(dir.path(), "MelDRVyhl",
                           {longField("oHS"), alphaField("LT", 80), alphaField("hDR", 5), longField("p"),
                            alphaField("DR", 120)});
    {
        db::Table t(dir.path(), "MelDRVyhl");
        t.open();
        t.append();
        t.field("oHS").setInteger(43);
        t.field("LT").setString("3k, 4b");
        t.field("hDR").setString("");
        t.field("p").setInteger(35);
        t.field("DR").setString("bk ,jd");
        t.post();
        t.close();
    }
    LoadMelDrvRules(dir.path(), ReadMzdTable);
    GetMzdRow(1, row);
    EXPECT_EQ(row.oHS, 43);
    EXPECT_EQ(row.LT, "3K,4B,");
    EXPECT_EQ(row.p, 35);
    EXPECT_EQ(row.DR, ",BK,JD,");
    // 4B2 has no rule of its own and is found through its group 4B.
    EXPECT_TRUE(IsMzdSpecies("JD", "4B2", "SM"));
}

TEST(NextTableId, ThroughTheTableLayer) {
    testing::TempDir dir;
    ScriptedDialogs dialogs;
    db::Table::createTable(dir.path(), "CITAC", {alphaField("TABULKA", 20), longField("ID")}, 1);
    db::Table::createTable(dir.path(), "POROST", {longField("ID"), alphaField("POR", 3)});
    db::Table counter(dir.path(), "CITAC"), target(dir.path(), "POROST");
    target.open();
    DbIdTable counterCursor(counter, "TbCitac"), targetCursor(target, "TbPorost");
    // The first round creates the counter row; the second has to find that row and raise it.
    for (int expected = 1; expected <= 2; ++expected) {
        target.append();
        target.field("POR").setString(expected == 1 ? "1a" : "2b");
        AssignNextTableId(counterCursor, targetCursor, "POROST");
        EXPECT_EQ(target.field("ID").asInteger(), expected);
        // AssignNextTableId leaves the record in edit state, so it is posted here before the next
        // append.
        target.post();
    }
    // The range set for the last lookup would hide other rows, so it is lifted before counting;
    // exactly one counter row may exist.
    counter.cancelRange();
    counter.first();
    EXPECT_EQ(counter.recordCount(), 1);
    EXPECT_EQ(counter.field("TABULKA").asString(), "POROST");
    EXPECT_EQ(counter.field("ID").asInteger(), 2);
    EXPECT_TRUE(dialogs.texts().empty());
}

} // namespace
} // namespace ruxa
