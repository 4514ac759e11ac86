// The 160-character plan records: fields at their columns, the file names, the description file
// read in step with the sub-compartments, blank lines, a repeated sub-compartment, the loaded
// tree of a unit over two files against its golden dump, and the dBase variant of the same records.

#include <filesystem>
#include <tuple>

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

    // A compartment that comes again follows its first records, each with the description of its
    // place in the file: 7a, 8a, 7b read as 7a, 7b, 8a; a seek goes to a compartment's first.
    writeText(dir, "12345.02V",
              joinRecords({rec("  7", "a", A, A31, " 1"), rec("  8", "a", A, A31, " 1"),
                           rec("  7", "b", A, A31, " 1")}));
    writeText(dir, "1234502.tlh", descriptionFile({{"x", "r1"}, {"x", "r2"}, {"x", "r3"}}));
    TUnivStareLHP reader;
    reader.FileName = dir + "/12345.02V";
    reader.Open();
    auto here = [&] {
        return trim(reader.Field(7)) + reader.Field(8) + " " + (*reader.CurrentDescription())[1];
    };
    std::vector<std::string> seen;
    for (; !reader.Eof(); reader.Next()) seen.push_back(here());
    EXPECT_EQ(seen, (std::vector<std::string>{"7a r1", "7b r3", "8a r2"}));
    ASSERT_TRUE(reader.SeekCompartment(8));
    EXPECT_EQ(here(), "8a r2");
    EXPECT_EQ(reader.RecordsPassed(), 2);
    EXPECT_FALSE(reader.SeekCompartment(9));
    EXPECT_EQ(here(), "8a r2");
    EXPECT_TRUE(told().empty());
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
    // The walk opens the file to index it and again for the header: one message. The header comes
    // from the next file, which the program's missing unit list cannot complete.
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  sources_messages::LoadMessagesHead(sources_messages::DuringLoad(), 2, 2) + "\n" +
                  msg::CannotOpenRecordFile(dir + "/12345.01V") + "\n" + msg::UnitHeaderNotCompleted()});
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
    EXPECT_EQ(storey->MZD, -1);           // the records give no required share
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

// A line cut short before its compartment, or a line of NUL bytes, between two sub-compartments
// of compartment 5 gives a compartment 0 that takes no records of those before it: the walk loads
// every record, the rest of 5 with compartment 5, and tells nothing of a loss.
TEST_F(PlanRecords, ACompartmentNumberThatReadsAsZeroTakesNoRecordsOfThoseBeforeIt) {
    const std::string five = record(rec("  5", "b", A, A31, " 1", species("SM ", "100")));
    const struct {
        const char* name;
        std::string line;
    } cases[] = {{"a line cut before its compartment", five.substr(0, 12)},
                 {"a line of NUL bytes", std::string(160, '\0')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = folder(std::string("zero ") + c.name);
        writeText(dir, "12345.01V",
                  joinRecords({rec("  4", "a", A, A31, " 1", species("SM ", "100")),
                               rec("  5", "a", A, A31, " 1", species("SM ", "100"))}) +
                      c.line + "\r\n" + five + "\r\n" +
                      joinRecords({rec("  7", "a", A, A31, " 1", species("SM ", "100"))}));
        TLesniCelek unit;
        usePlanRecordFolder(unit, dir, 12345);
        ScriptedDialogs dialogs;
        EXPECT_EQ(walkedCompartments(unit, 10), (std::vector<int>{4, 5, 0, 7}));
        EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  0", "  4", "  5", "  7"}));
        for (const std::string& box : dialogs.texts()) {
            EXPECT_EQ(box.find("nebyly načteny"), std::string::npos) << box;
            EXPECT_EQ(box.find("jen zčásti"), std::string::npos) << box;
        }
    }
}

// Compartments numbered past 9 and 99, and up to 999, the largest that a record holds: the walk
// loads them all in the order of their numbers, as the same unit numbered 1 to 12.
TEST_F(PlanRecords, CompartmentsPastATenfoldLoadAsTheSameUnitNumberedFromOne) {
    auto walk = [&](int first) {
        const std::string dir = folder("from " + std::to_string(first));
        std::vector<Fields> records;
        for (int n = first; n < first + 12; ++n) {
            const std::string d7 = padLeft(std::to_string(n), 3);
            records.push_back(rec(d7, "a", A, A31, " 1", species("SM ", " 60")));
            records.push_back(rec(d7, "a", A, A31, " 1", species("BK ", " 40")));
            records.push_back(rec(d7, "b", B, B31, " 1", species("JD ", "100")));
        }
        // The unit over two files, the second starting inside a compartment.
        writeText(dir, "12345.01V", joinRecords({records.begin(), records.begin() + 16}));
        writeText(dir, "12345.02V", joinRecords({records.begin() + 16, records.end()}));
        TLesniCelek unit;
        usePlanRecordFolder(unit, dir, 12345);
        ScriptedDialogs dialogs;
        std::vector<int> numbers;
        std::string dump;
        unit.RestartLoading();
        for (int steps = 0; steps < 50; ++steps) {
            if (TOddeleni* odd = unit.GetLHC()->GetOddeleni()) {
                numbers.push_back(odd->GetODD());
                odd->SetODD(static_cast<int32_t>(numbers.size()));
                odd->SetName(std::to_string(numbers.size()));
                dump += dumpLoaded(*odd);
            }
            if (unit.IsEndOfData()) break;
            unit.LoadNextCompartment(false);
        }
        return std::make_tuple(numbers, dump, dialogs.texts());
    };
    const auto reference = walk(1);
    for (const int first : {5, 95, 988}) {
        SCOPED_TRACE(first);
        const auto w = walk(first);
        std::vector<int> numbers;
        for (int n = first; n < first + 12; ++n) numbers.push_back(n);
        EXPECT_EQ(std::get<0>(w), numbers); // compartment first + 5 in both files, loaded once
        EXPECT_TRUE(std::get<1>(w) == std::get<1>(reference));
        EXPECT_EQ(std::get<2>(w), std::get<2>(reference)); // the messages of the header's code lists
    }
}

// A record file changed under the walk (a record read again as another compartment) is told with
// the file and the compartment that the walk loaded only in part.
TEST_F(PlanRecords, ACompartmentLoadedOnlyInPartIsToldWithItsFile) {
    const std::string dir = folder("changed");
    writeText(dir, "12345.01V", joinRecords({rec("  5", "a", A, A31, " 1", species("SM ", "100"))}));
    const std::string second = joinRecords({rec("  7", "a", A, A31, " 1", species("SM ", "100")),
                                            rec("  7", "b", A, A31, " 1", species("SM ", "100"))});
    writeText(dir, "12345.02V", second);
    TLesniCelek unit;
    usePlanRecordFolder(unit, dir, 12345);
    ScriptedDialogs dialogs;
    unit.RestartLoading();
    std::string changed = second;
    changed.replace(changed.rfind("  7b"), 4, "  8b");
    writeText(dir, "12345.02V", changed);
    std::vector<int> walked;
    for (int steps = 0; steps < 10 && !unit.IsEndOfData(); ++steps) {
        unit.LoadNextCompartment(false);
        walked.push_back(unit.GetLHC()->GetOddeleni()->GetODD());
    }
    EXPECT_EQ(walked, (std::vector<int>{7, 8}));
    ASSERT_FALSE(dialogs.texts().empty());
    EXPECT_EQ(dialogs.texts().back(),
              sources_messages::CompartmentsLoadedInPart(joinPath(dir, "12345.02V"), {7}, 1));
}
