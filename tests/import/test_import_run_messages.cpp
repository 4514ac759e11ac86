// The messages of the exchange-standard and plan-record loaders go to the loaders' one collection:
// a load shows them in one box with their count, and a computation run in one box with its own
// messages first, each fault counted once though the run walks the unit twice.

#include <functional>
#include <sstream>

#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "generators/exchange_file_generator.h"
#include "import/exchange_importer.h"
#include "import/import_messages.h"
#include "import/plan_records.h"
#include "model/model_messages.h"
#include "plan_records_test_support.h"
#include "sources/load98.h"
#include "sources/sources_messages.h"
#include "tests/compute/compute_test_support.h"

namespace ruxa::testing {
namespace {

class LoaderMessages : public ComputeTest {
protected:
    void SetUp() override {
        ComputeTest::SetUp();
        registerExchangeStandardImport();
        registerPlanRecordLoader();
    }
    static std::vector<std::string> linesOf(const std::string& box) {
        std::istringstream in(box);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Runs the computation on the unit: the one box it shows, split into lines.
    std::vector<std::string> runBox(TLesniCelek& unit) {
        glo().CurrentValidFrom = "2011";
        glo().CurrentValidTo = "2020";
        ScriptedDialogs d;
        TFVypoc run(unit);
        run.Run();
        EXPECT_TRUE(run.Completed());
        EXPECT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
        EXPECT_FALSE(load98Messages().held());
        return d.texts().empty() ? std::vector<std::string>{} : linesOf(d.texts().back());
    }
};

TEST_F(LoaderMessages, TenBadDamageDegreesOfAnExchangeFolderAreOneBoxOnALoadAndOneOnARun) {
    // Ten stands of compartment 1 with a damage degree that is no number, and one stand of a
    // species the code list lacks (told by the run).
    std::vector<ExchangeRow> rows;
    for (int por = 1; por <= 10; ++por)
        rows.push_back(
            {"1", "a", std::to_string(por), "1", "2", "1", "100", "25", "120", "SM", "100", "1$2", "3$x"});
    rows.push_back({"1", "a", "11", "1", "2", "1", "100", "25", "120", "QQ", "100", "", ""});
    const std::string dir = (root / "ishul").string();
    fs::create_directories(dir);
    writeBytes(dir, "PP.FST",
               exchangeDataFile({"ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "VEK", "HS", "OBMYTI", "DR_ZKR",
                                 "ZAST", "POSKOZ_D", "POSKOZ_R"},
                                rows));
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
    TLesniCelek unit;
    {
        ScriptedDialogs d;
        unit.DetectDataSource(false, dir, false, false);
        ASSERT_EQ(unit.StoredDataKind(), DataKindExchange1);
        unit.LoadLHCHeader();
        load98Messages().flush(); // as the start shows the messages of its load
        ASSERT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
        const std::vector<std::string> box = linesOf(d.texts()[0]);
        ASSERT_EQ(box.size(), 11u);
        EXPECT_EQ(box[0], "Při načítání dat se vyskytlo 10 hlášení:");
        EXPECT_EQ(box[10], import_messages::DamageDegreeFailed("3$x"));
    }
    // The run's own two (the list duplicates over two lines, the unknown species), then the
    // loader's ten, counted once though the run walked the folder twice.
    const std::vector<std::string> box = runBox(unit);
    ASSERT_EQ(box.size(), 12u);
    EXPECT_EQ(box[0], "Při výpočtu se vyskytlo 12 hlášení, prvních 10:");
    EXPECT_EQ(box[1].rfind("Některé řádky seznamů mají stejný klíč.", 0), 0u) << box[1];
    EXPECT_EQ(box[3], compute_messages::UnknownSpecies({"QQ"}));
    for (size_t i = 4; i < box.size(); ++i) EXPECT_EQ(box[i], import_messages::DamageDegreeFailed("3$x"));
}

// The box of the plan-record unit below: the unit header that the program's unit list cannot
// complete, then the first nine of the ten repeated groups.
void expectBox(const std::vector<std::string>& box, const std::string& head) {
    ASSERT_EQ(box.size(), 11u);
    EXPECT_EQ(box[0], head);
    EXPECT_EQ(box[1], import_messages::UnitHeaderNotCompleted());
    for (size_t i = 2; i < box.size(); ++i)
        EXPECT_EQ(box[i], import_messages::DuplicateStandGroup("Porost:   5aa", i % 2 ? " 2 " : " 1 "));
}

TEST_F(LoaderMessages, RepeatedStandGroupsOfAPlanRecordUnitAreOneBoxOnALoadAndOneOnARun) {
    // Groups 1, 2, 1, 2, ... of one stand: every return to a group is told, ten in all.
    std::vector<Fields> records;
    for (int i = 0; i < 12; ++i) {
        Fields f = {{1, "HORNI"},
                    {2, "0"},
                    {3, "12"},
                    {4, "34"},
                    {5, "5"},
                    {6, " 1"},
                    {7, "  5"},
                    {8, "a"},
                    {9, "10"},
                    {10, "201"},
                    {13, "A"},
                    {14, "P"},
                    {16, i % 2 ? " 2" : " 1"},
                    {17, " 250"},
                    {18, " 45"},
                    {19, "23"},
                    {20, "12010"},
                    {21, "3K1"},
                    {22, "10"},
                    {23, "SM "},
                    {24, "100"},
                    {28, "22"},
                    {31, "5"},
                    {38, " 2"},
                    {45, " 2"},
                    {46, "3"},
                    {59, "1"},
                    {61, "1"},
                    {64, " 2"}};
        records.push_back(f);
    }
    const std::string dir = (root / "lhp").string();
    fs::create_directories(dir);
    std::ofstream(dir + "/12345.01V", std::ios::binary) << joinRecords(records);
    TLesniCelek unit;
    unit.SetDataKind(DataKindPlanRecords);
    unit.adresarObecnychDatLHP = dir;
    unit.GetLHC()->LHC_KOD = 12345;
    {
        ScriptedDialogs d;
        unit.RestartLoading();
        ASSERT_EQ(d.texts().size(), 1u) << ::testing::PrintToString(d.texts());
        expectBox(linesOf(d.texts()[0]), "Při načítání dat se vyskytlo 11 hlášení, prvních 10:");
    }
    // The same eleven once, though the run walked the records twice; the run adds none.
    expectBox(runBox(unit), "Při výpočtu se vyskytlo 11 hlášení, prvních 10:");
}

// A stand group whose code another group of the stand already has keeps its own code, and the
// refusal comes in the load's one box with the load's other messages: two records of one stand
// with a blank group (plan records); a group code holding a NUL byte, then the same code without
// it (exchange standard).
TEST_F(LoaderMessages, AStandGroupCodeTakenByAnotherGroupIsToldInTheLoadsBox) {
    struct Case {
        const char* name;
        std::function<void(TLesniCelek&, const std::string&)> write; // the files, the unit's kind
        std::vector<std::string> told;                               // the one box's messages
    };
    const std::vector<Case> cases = {
        {"plan records, a blank group twice",
         [](TLesniCelek& unit, const std::string& dir) {
             std::vector<Fields> records;
             for (const char* d23 : {"SM ", "BK "})
                 records.push_back({{1, "HORNI"},  {2, "0"},    {3, "12"},    {4, "34"},   {5, "5"},
                                    {6, " 1"},     {7, "  5"},  {8, "a"},     {9, "10"},   {10, "201"},
                                    {13, "A"},     {14, "P"},   {17, " 250"}, {18, " 45"}, {19, "23"},
                                    {20, "12010"}, {21, "3K1"}, {22, "10"},   {23, d23},   {24, "100"},
                                    {28, "22"},    {31, "5"},   {38, " 2"},   {45, " 2"},  {46, "3"},
                                    {59, "1"},     {61, "1"},   {64, " 2"}});
             std::ofstream(dir + "/12345.01V", std::ios::binary) << joinRecords(records);
             unit.SetDataKind(DataKindPlanRecords);
             unit.adresarObecnychDatLHP = dir;
             unit.GetLHC()->LHC_KOD = 12345;
         },
         {import_messages::UnitHeaderNotCompleted(), model_messages::DuplicateStandGroup("   ")}},
        {"exchange standard, a group code with a NUL byte",
         [](TLesniCelek& unit, const std::string& dir) {
             writeBytes(
                 dir, "PP.FST",
                 exchangeDataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "POSKOZ_D", "POSKOZ_R"},
                                  {{"1", "a", "1", std::string("1\0", 2), "1", "SM", "1$2", "3$x"},
                                   {"1", "a", "1", "1", "1", "BK", "", ""}}));
             unit.DetectDataSource(false, dir, false, false);
             ASSERT_EQ(unit.StoredDataKind(), DataKindExchange1);
         },
         {import_messages::DamageDegreeFailed("3$x"), model_messages::DuplicateStandGroup(" 1 ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = (root / c.name).string();
        fs::create_directories(dir);
        TLesniCelek unit;
        ScriptedDialogs d;
        c.write(unit, dir);
        unit.RestartLoading();
        for (int guard = 0; guard < 10 && !unit.IsEndOfData(); ++guard) unit.LoadNextCompartment(false);
        std::string box = sources_messages::LoadMessagesHead(sources_messages::DuringLoad(), 2, 2);
        for (const std::string& t : c.told) box += "\n" + t;
        EXPECT_EQ(d.texts(), std::vector<std::string>{box});
    }
}

} // namespace
} // namespace ruxa::testing
