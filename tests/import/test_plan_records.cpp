// The 160-character plan records: fields at their columns, the file names, the description file
// read in step with the sub-compartments, blank lines, a repeated sub-compartment, the loaded
// tree of a unit over two files against its golden dump, and the dBase variant of the same records.

#include <filesystem>

#include "codelists/common_helpers.h"
#include "import/import_messages.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "plan_records_test_support.h"
#include "sources/forest_unit.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"

using namespace ruxa;
using namespace ruxa::testing;
namespace msg = ruxa::import_messages;

namespace {

class PlanRecords : public SourcesTest {
protected:
    void SetUp() override {
        SourcesTest::SetUp();
        registerPlanRecordLoader();
    }
};

// A record of unit 0-12-34-5 ("HORNI") with the fields every loader reads as text filled in.
Fields rec(const std::string& d7, const std::string& d8, const std::string& d10, const std::string& d31,
           const std::string& d16, const Fields& more = {}) {
    Fields f = {{1, "HORNI"}, {2, "0"},  {3, "12"},  {4, "34"},  {5, "5"},  {6, " 1"}, {7, d7},
                {8, d8},      {9, "10"}, {10, d10},  {13, "A"},  {14, "P"}, {16, d16}, {21, "3K1"},
                {28, "22"},   {31, d31}, {38, " 2"}, {45, " 2"}, {46, "3"}, {61, "1"}, {64, " 2"}};
    for (const auto& [k, v] : more) f[k] = v;
    return f;
}
// A storey with age 45 and one species row.
Fields species(const std::string& code, const std::string& share, const Fields& more = {}) {
    Fields f = {{17, " 250"}, {18, " 45"},  {19, "23"},    {20, "12010"}, {22, "10"},   {23, code},
                {24, share},  {25, " 150"}, {26, "28"},    {27, "30"},    {30, " 350"}, {32, "  500"},
                {37, "1"},    {39, "  10"}, {40, "   20"}, {42, "  50"},  {43, "10"},   {44, "  40"},
                {59, "1"},    {60, "05"},   {62, "1"}};
    for (const auto& [k, v] : more) f[k] = v;
    return f;
}
Fields merged(Fields a, const Fields& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
}
// An afforestation record of a storey without age.
Fields afforestation(const Fields& more) {
    return merged({{17, " 120"}, {18, "  0"}, {19, "23"}, {20, "12010"}}, more);
}

// Owners: A is kind 2, key "1500"; B is kind 1, key "10".
const std::string A = "201", A31 = "5", B = "101", B31 = "0";

// File 01V: compartment 5 (owners A, B, A; a storey without age; a repeated group) and the
// first part of compartment 7; file 02V: the rest of 7 and compartment 9 with a repeated
// sub-compartment.
std::vector<Fields> file01() {
    return {
        rec("  5", "a", A, A31, " 1",
            species("SM ", " 60",
                    {{47, "  30"}, {33, " 4"}, {34, " 4"}, {48, "40"}, {49, "1"}, {50, "  50"}})),
        rec("  5", "a", A, A31, " 1", species("BK ", " 40", {{47, "  20"}, {35, " 2"}, {36, " 1"}})),
        rec("  5", "a", B, B31, " 2",
            afforestation({{48, " 1"}, {49, "2"}, {50, " 120"}, {51, "50"}, {52, "2"}, {53, "  80"}})),
        rec("  5", "a", B, B31, " 2", afforestation({{48, "40"}, {49, "2"}, {50, "  30"}})),
        rec("  5", "a", A, A31, " 3", species("SM ", "100")),
        rec("  5", "a", A, A31, " 1", species("JD ", "100")),
        rec("  5", "b", A, A31, " 1", species("SM ", "100", {{64, " 1"}})),
        rec("  7", "a", A, A31, " 1", species("SM ", "100")),
    };
}
std::vector<Fields> file02() {
    return {
        rec("  7", "a", A, A31, " 2", species("BO ", "100")),
        rec("  9", "a", A, A31, " 1", species("SM ", "100")),
        rec("  9", "b", A, A31, " 1", species("SM ", "100")),
        rec("  9", "a", A, A31, " 2", species("SM ", "100")),
        rec("  9", "a", A, A31, " 3", species("SM ", "100")),
        rec("  9", "c", A, A31, " 1", species("SM ", "100")),
    };
}
std::vector<std::string> descriptionLines(const std::string& which) {
    return {"1",        which + " porost", "pokračování",      "řádek 4", "zdravý",
            "probírka", "řádek 7",         "přirozená obnova", "řádek 9"};
}

} // namespace

TEST_F(PlanRecords, FieldsAreTheirColumnsOfTheLine) {
    // Field n holds the letter ('A' + n % 26) in each of its columns.
    std::string line;
    for (int n = 1; n <= TUnivStareLHP::kFieldCount; ++n)
        line +=
            std::string(static_cast<size_t>(TUnivStareLHP::FieldLength(n)), static_cast<char>('A' + n % 26));
    ASSERT_EQ(line.size(), 160u);
    const std::string dir = folder("fields");
    writeText(dir, "1.01V", line + "xyz\n" + line.substr(0, 20) + "\n");
    TUnivStareLHP reader;
    reader.FileName = dir + "/1.01V";
    reader.Open();
    for (int n = 1; n <= TUnivStareLHP::kFieldCount; ++n)
        EXPECT_EQ(reader.Field(n), std::string(static_cast<size_t>(TUnivStareLHP::FieldLength(n)),
                                               static_cast<char>('A' + n % 26)))
            << "D" << n;
    EXPECT_EQ(reader.GetPropertyAsString("D1"), line.substr(0, 5));
    EXPECT_EQ(reader.GetPropertyAsString("D65"), line.substr(159, 1)); // nothing beyond 160
    EXPECT_EQ(reader.GetPropertyAsString("D7"), line.substr(13, 3));
    reader.Next();
    EXPECT_EQ(reader.Field(8), line.substr(16, 1));
    EXPECT_EQ(reader.Field(9), line.substr(17, 2));
    EXPECT_EQ(reader.Field(10), line.substr(19, 1)); // the part present
    EXPECT_EQ(reader.Field(11), "");
    EXPECT_FALSE(reader.Eof());
    reader.Next(); // the last line stays the current record
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.Field(9), line.substr(17, 2));
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(PlanRecords, FileNamesAndTheirDescriptionFiles) {
    struct Case {
        const char* name;
        bool parses;
        int code, sequence;
    } cases[] = {{"12345.01V", true, 12345, 1},
                 {"12345.ABV", false, 0, 0},
                 {"LHC.01V", false, 0, 0},
                 {"0123.12V", true, 123, 12},
                 {"12345", false, 0, 0}};
    for (const Case& c : cases) {
        int code = 0, sequence = 0;
        EXPECT_EQ(ParseLHP160FileName(c.name, code, sequence), c.parses) << c.name;
        if (c.parses) {
            EXPECT_EQ(std::make_pair(code, sequence), std::make_pair(c.code, c.sequence)) << c.name;
        }
    }
    // From the file name alone: a dot in a folder name does not cut the path.
    EXPECT_EQ(TUnivStareLHP::DescriptionFileName("/data/plan.2024/12345.01V"), "/data/plan.2024/1234501.tlh");
    EXPECT_EQ(TUnivStareLHP::DescriptionFileName("C:\\lhp.x\\12345.02V"), "C:/lhp.x/1234502.tlh");
    EXPECT_EQ(TUnivStareLHP::DescriptionFileName("12345.01V"), "1234501.tlh");
}

TEST_F(PlanRecords, DescriptionsFollowTheSubCompartments) {
    const std::string dir = folder("plan.2024");
    writeText(dir, "12345.01V",
              joinRecords({rec("  7", "a", A, A31, " 1"), rec("  7", "a", A, A31, " 2"),
                           rec("  7", "b", A, A31, " 1"), rec("  8", "a", A, A31, " 1")}));
    struct Case {
        const char* name;
        int records;                   // description records written; -1: none, -2: unreadable
        std::vector<std::string> seen; // second line of the description of each record, "-" none
        std::vector<std::string> messages;
    };
    const std::string tlh = dir + "/1234501.tlh";
    const std::vector<Case> cases = {
        {"enough records", 3, {"r1", "r1", "r2", "r3"}, {}},
        {"too few records", 2, {"r1", "r1", "r2", "-"}, {msg::ShortDescriptionFile(tlh)}},
        {"no description file", -1, {"-", "-", "-", "-"}, {}},
        {"unreadable description file", -2, {"-", "-", "-", "-"}, {msg::CannotOpenDescriptionFile(tlh)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(tlh);
        if (c.records == -2) std::filesystem::create_directory(tlh); // found, but no file to read
        if (c.records > 0) {
            std::vector<std::vector<std::string>> descriptions;
            for (int i = 1; i <= c.records; ++i) descriptions.push_back({"x", "r" + std::to_string(i)});
            writeText(dir, "1234501.tlh", descriptionFile(descriptions));
        }
        told();
        TUnivStareLHP reader;
        reader.FileName = dir + "/12345.01V";
        // Twice, as the forest unit reads a file: for its index, then for loading.
        for (int pass = 0; pass < 2; ++pass) {
            reader.Open();
            reader.First();
            std::vector<std::string> seen;
            for (; !reader.Eof(); reader.Next())
                seen.push_back(reader.CurrentDescription() ? (*reader.CurrentDescription())[1] : "-");
            EXPECT_EQ(seen, c.seen);
        }
        EXPECT_EQ(told(), c.messages); // each fault told once
    }
}

TEST_F(PlanRecords, ALineTooShortForItsSubCompartmentIsToldAndStaysTheRecord) {
    const std::string dir = folder("short");
    writeText(dir, "12345.01V", "0123456789ABC  7\r\n");
    writeText(dir, "1234501.tlh", descriptionFile({{"x", "r1"}}));
    TUnivStareLHP reader;
    reader.FileName = dir + "/12345.01V";
    reader.Open();
    EXPECT_EQ(reader.Field(7), "  7");
    EXPECT_EQ(reader.CurrentDescription(), nullptr);
    EXPECT_EQ(told(), std::vector<std::string>{msg::ReaderStepFailed(10)});
}

TEST_F(PlanRecords, BlankLinesAreNoRecordsAndAnUnreadableFileHasNone) {
    const std::string dir = folder("blank");
    writeText(dir, "12345.01V",
              "\r\n" + record(rec("  7", "a", A, A31, " 1", species("SM ", "100"))) + "\r\n   \r\n" +
                  record(rec("  7", "a", A, A31, " 2", species("SM ", "100"))) + "\r\n\r\n\n");
    TUnivStareLHP reader;
    reader.FileName = dir + "/12345.01V";
    reader.Open();
    std::vector<int> compartments;
    while (!reader.Eof()) compartments.push_back(NactiOddeleni_LHP(reader)->GetODD());
    EXPECT_EQ(compartments, std::vector<int>{7}); // no compartment 0 from the line ends
    reader.FileName = dir + "/chybi.01V";
    reader.Open();
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(told(), std::vector<std::string>{msg::CannotOpenRecordFile(dir + "/chybi.01V")});
}

TEST_F(PlanRecords, AFileThatCannotBeReadIsToldOnceAndTheNextFileLoads) {
    const std::string dir = folder("unreadable");
    // Opens, but every read fails (the process's memory at address 0), root or not.
    std::filesystem::create_symlink("/proc/self/mem", dir + "/12345.01V");
    writeText(dir, "12345.02V", joinRecords({rec("  6", "a", A, A31, " 1", species("SM ", "100"))}));
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 12345);
    const std::vector<int> walked = walkedCompartments(unit, 10);
    EXPECT_EQ(walked, std::vector<int>{6});
    // The walk opens the file to index it and again for the header: one message.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{msg::CannotOpenRecordFile(dir + "/12345.01V")});
}

TEST_F(PlanRecords, HandWorkedValuesOfOneCompartment) {
    const std::string dir = folder("values");
    writeText(dir, "12345.01V", joinRecords(file01()));
    TUnivStareLHP reader;
    reader.FileName = dir + "/12345.01V";
    reader.Open();
    std::unique_ptr<TOddeleni> odd = NactiOddeleni_LHP(reader);
    ASSERT_EQ(odd->GetODD(), 5);
    TDilec* a = odd->DilecJmenem("a");
    ASSERT_NE(a, nullptr);
    // Owners A, B, A: two stands, the third record's group in stand "a".
    ASSERT_EQ(a->GetPorostMN()->GetCount(), 2);
    TPorost* first = a->PorostJmenem("a");
    TPorost* second = a->PorostJmenem("b");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->MAJ_KOD, "1500");
    EXPECT_EQ(first->MAJ_DRUH, 2);
    EXPECT_EQ(first->DRUH_UZIV_ST, 2);
    EXPECT_EQ(second->MAJ_KOD, "10");
    EXPECT_EQ(first->GetPorostniSkupinaMN()->GetCount(), 2); // groups 1 and 3
    TPorostniSkupina* group = static_cast<TPorostniSkupina*>(first->GetPorostniSkupinaMN()->GetElement(0));
    TEtaz* storey = static_cast<TEtaz*>(group->GetEtazMN()->GetElement(0));
    EXPECT_EQ(storey->HS, 1023);    // D19 23 and D59 1
    EXPECT_EQ(storey->OBMYTI, 120); // D20 12010
    EXPECT_EQ(storey->OBN_DOBA, 10);
    EXPECT_DOUBLE_EQ(storey->PRO_P, 0.5); // D47 30 and 20
    EXPECT_EQ(storey->PRO_NAL, "1");      // urgency 3 is 1 twice
    EXPECT_EQ(storey->PRO_POC, 2);
    auto* spruce = static_cast<TDrevina*>(storey->GetDrevinaMN()->GetElement(0));
    EXPECT_EQ(spruce->GetDR_ZAS_HA(), 200);  // 500 m3 on 2.50 ha
    EXPECT_EQ(spruce->GetN_ObjemHaTV(), 20); // 10 % of 200
    auto* damage = static_cast<TPoskozeni*>(spruce->GetPoskozeniMN()->GetElement(0));
    EXPECT_EQ(damage->POSKOZ_R, 40); // D34 4
    // A storey without age: two afforestation records give three rows, no species row.
    TEtaz* bare =
        static_cast<TEtaz*>(static_cast<TPorostniSkupina*>(second->GetPorostniSkupinaMN()->GetElement(0))
                                ->GetEtazMN()
                                ->GetElement(0));
    EXPECT_EQ(bare->GetDrevinaMN()->GetCount(), 0);
    EXPECT_EQ(bare->GetZalesneniMN()->JoinPropertyValues("ZAL_DR", ","), "SM,BK,DB");
    EXPECT_EQ(bare->GetZalesneniMN()->JoinPropertyValues("ZAL_DR_P", ","), "52,35,13"); // 1.20, 0.80, 0.30 ha
    // The repeated group 1 after group 3 is told and skipped; the equal second level loads.
    EXPECT_EQ(told(), std::vector<std::string>{msg::DuplicateStandGroup(first->GetCeleOznaceni(), " 1 ")});
    TPorost* bStand = odd->DilecJmenem("b")->PorostJmenem("a");
    EXPECT_EQ(bStand->GetOrg_UrovenMN()->GetCount(), 2);
    EXPECT_EQ(bStand->GetKategorie1MN()->GetCount(), 1);
}

TEST_F(PlanRecords, AUnitOverTwoFilesLoadsTheExpectedTree) {
    const std::string dir = folder("lhp.2024");
    writeText(dir, "12345.01V", joinRecords(file01()) + "\r\n");
    writeText(dir, "12345.02V", joinRecords(file02()) + "\r\n\r\n");
    // Descriptions for 5a and 5b only: compartment 7 of the first file gets no texts.
    writeText(dir, "1234501.tlh", descriptionFile({descriptionLines("první"), descriptionLines("druhý")}));
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 12345);
    unit.RestartLoading();
    std::string dump;
    for (bool more = true; more;) {
        TOddeleni* odd = unit.GetLHC()->GetOddeleni();
        if (odd) dump += dumpLoaded(*odd);
        more = !unit.IsEndOfData();
        if (more) unit.LoadNextCompartment(false);
    }
    expectGolden(dump, "plan_records_unit.txt");
    EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  5", "  7", "  9"}));
    EXPECT_EQ(unit.GetLHC()->LHC_KOD, 12345);
    EXPECT_EQ(unit.GetLHC()->PUVOD_DAT, "LHP 160");
    // Told once each, in the boxes of the first step and of the last: the short description file,
    // the repeated group, the repeated sub-compartment.
    auto times = [&](const std::string& message) {
        int n = 0;
        for (const std::string& box : dialogs.texts())
            for (size_t at = box.find(message); at != std::string::npos; at = box.find(message, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(dialogs.texts().size(), 2u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(times(msg::ShortDescriptionFile(dir + "/1234501.tlh")), 1);
    EXPECT_EQ(times(msg::RepeatedSubCompartment()), 1);
}

TEST_F(PlanRecords, TheDbaseVariantLoadsTheSameTree) {
    const std::string dir = folder("dbase");
    std::vector<Fields> records = file01();
    for (const Fields& f : file02()) records.push_back(f);
    writeText(dir, "12345.01V", joinRecords(records));
    const std::string table = writeRecordTable(dir + "/zaznamy.dbf", records);
    TUnivStareLHP text, dbase;
    text.FileName = dir + "/12345.01V";
    dbase.FileName = table;
    const std::string fromText = loadAll(text);
    EXPECT_NE(fromText.find("TPoskozeni"), std::string::npos);
    EXPECT_EQ(loadAll(dbase), fromText);
    EXPECT_TRUE(dbase.ReadsTable());
}

TEST_F(PlanRecords, RecordsOfAnotherUnitCodeStillWalkToTheEnd) {
    // The files are named 777, the records say 0-12-34-5: the walk keeps to the files it indexed.
    const std::string dir = folder("other");
    writeText(dir, "777.01V", joinRecords({rec("  5", "a", A, A31, " 1", species("SM ", "100"))}));
    writeText(dir, "777.02V", joinRecords({rec("  6", "a", A, A31, " 1", species("SM ", "100"))}));
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 777);
    for (int pass = 0; pass < 2; ++pass) { // a restart walks the same files
        EXPECT_EQ(walkedCompartments(unit, 10), (std::vector<int>{5, 6}));
        EXPECT_TRUE(unit.IsEndOfData());
        EXPECT_EQ(unit.GetLHC()->LHC_KOD, 12345);
    }
}

// A line cut short before its compartment, between two sub-compartments of compartment 5, gives
// a compartment 0 that the walk starts with, past the first records of 5: the end of the walk
// names 5, in the walk's box.
TEST_F(PlanRecords, ACompartmentThatTheWalkDidNotLoadIsToldAtItsEnd) {
    const std::string dir = folder("skipped");
    writeText(dir, "12345.01V",
              joinRecords({rec("  5", "a", A, A31, " 1", species("SM ", "100"))}) +
                  record(rec("  5", "b", A, A31, " 1", species("SM ", "100"))).substr(0, 12) + "\r\n" +
                  joinRecords({rec("  7", "a", A, A31, " 1", species("SM ", "100")),
                               rec("  9", "a", A, A31, " 1", species("SM ", "100"))}));
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 12345);
    ScriptedDialogs dialogs;
    const std::vector<int> walked = walkedCompartments(unit, 10);
    EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  0", "  5", "  7", "  9"}));
    EXPECT_EQ(walked, (std::vector<int>{0, 7, 9}));
    ASSERT_FALSE(dialogs.texts().empty());
    const std::string box = dialogs.texts().back();
    EXPECT_EQ(box.substr(box.rfind('\n') + 1), sources_messages::CompartmentsNotLoaded("5")) << box;
}
