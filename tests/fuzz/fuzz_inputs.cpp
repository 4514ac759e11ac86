/*
 * Feeds raw bytes to the parsers of outside input and builds the starting corpus for them. An
 * entry writes its bytes as files below workDir(), or passes them on as text, calls the parser and
 * swallows just the error types that mean a refusal, so another exception escapes to the caller.
 * Setup such as class registration, the sample table and the SQL storage sits in function statics,
 * done on first use and kept for later runs in the process. What an input can change is rewritten
 * before the next use. writeSeeds goes the other way: it produces sound or slightly odd inputs in
 * the layouts the entries expect, and the folder entries and their seeds share one order of file
 * names.
 */
#include "fuzz_inputs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <shapefil.h>

#include "codelists/phs_file.h"
#include "fixtures/phs_pom_fixture.h"
#include "fixtures/plan_record_files.h"
#include "framework/expr_parser.h"
#include "framework/framework_classes.h"
#include "framework/model_file_format.h"
#include "framework/model_file_reader.h"
#include "framework/model_file_writer.h"
#include "framework/string_lists.h"
#include "generators/exchange_file_generator.h"
#include "import/exchange_importer.h"
#include "import/plan_records.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dbase/dbase_reader.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/message_queue.h"
#include "platform/paradox/paradox.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/load97.h"
#include "sources/load98.h"

namespace ruxa::fuzz {

namespace {

// A folder of this process for the files the parsers read, removed at exit (the name lives on
// past the static destructors, which run before the exit handler registered here).
const std::string& workDir() {
    static const std::string& dir = *[] {
        auto* d = new std::string(
            (std::filesystem::temp_directory_path() / ("ruxa-fuzz-" + std::to_string(::getpid()))).string());
        // The folder has to exist before put() or the table writer opens a file in it, and each of
        // them gets its path through workDir().
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ec;
            // The overload with an error code is used because an exception leaving an exit handler
            // would end the process through std::terminate.
            std::filesystem::remove_all(workDir(), ec);
        });
        return d;
    }();
    return dir;
}

// Replaces the named file with the input and returns its path. The name may hold a subfolder,
// which must already exist, since fopen creates none. The path comes back even if the file could
// not be opened.
std::string put(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = workDir() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        // An empty input still leaves an empty file, because "wb" has already created or truncated
        // it.
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// The length is passed along, so NUL bytes inside the input stay in the string.
std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A keyed table with three key fields of different types and some memos and blobs too long for
// their leaders, written by our writer once per process: the index and memo entries replace its
// .PX and .MB.
const TableData& sampleTable() {
    static const TableData table = [] {
        TableData t;
        t.fields = {{"Kod", FieldType::Alpha, 6},
                    {"Cislo", FieldType::Long, 0},
                    {"Hodnota", FieldType::Number, 0},
                    {"Pozn", FieldType::Memo, 10},
                    {"Data", FieldType::Blob, 4}};
        // The key is Kod, Cislo and Hodnota, the first three fields; paradoxIndex cuts the same
        // three from the front of the field list.
        t.keyFieldCount = 3;
        // Every 60th record has a memo and a blob in the .MB file; the others fit their leaders.
        for (int i = 0; i < 300; ++i) {
            // True for i = 0, 60, 120, 180 and 240. Record 60 gets a memo of 100 characters and a
            // blob of 80 bytes, while record 61 gets 3 and 2, within the leaders of 10 and 4.
            const bool spilled = i % 60 == 0;
            // Kod repeats after 37 records, so records 0 and 37 both hold K0 and differ in the
            // second key field, Cislo.
            t.records.push_back({std::string("K") + std::to_string(i % 37), int64_t{i}, i * 0.5,
                                 std::string(spilled ? 40 + i : 3, static_cast<char>('a' + i % 26)),
                                 Bytes(spilled ? 20 + i : 2, static_cast<uint8_t>(i))});
        }
        writeParadoxTable(workDir() + "/VZOR.DB", t);
        return t;
    }();
    return table;
}

// The input's pieces between the file markers, written as the named files of a fresh folder; the
// files without a piece are absent.
template <size_t N>
std::string putFolder(const char* folder, const char* const (&names)[N], const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string dir = workDir() + "/" + folder;
    std::error_code ec;
    // Files of the previous input must go first, or a shorter input would be read together with
    // leftover pieces.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string bytes = text(data, size);
    const std::string marker = kFileMarker;
    size_t at = 0;
    for (const char* name : names) {
        // With the names PP.FST and BZL.FST first, "A\n=====\nB" gives end = 1, so PP.FST holds
        // "A"; the marker is 7 long, so the next piece starts at 8 and BZL.FST holds "B".
        const size_t end = bytes.find(marker, at);
        // Two markers in a row make an empty file, which is not the same to a loader as an absent
        // one. An empty input creates the first file, empty.
        std::ofstream(dir + "/" + name, std::ios::binary)
            << bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // No further marker means this was the last piece. If the names run out first, the bytes
        // after the next marker are dropped.
        if (end == std::string::npos) break;
        at = end + marker.size();
    }
    return dir;
}

// The reverse of putFolder. A file that cannot be opened adds an empty piece but keeps its marker,
// so later files stay in their places; putFolder then writes it as an empty file.
template <size_t N> std::string joinFiles(const std::string& dir, const char* const (&names)[N]) {
    std::string out;
    for (size_t i = 0; i < N; ++i) {
        std::ifstream in(dir + "/" + names[i], std::ios::binary);
        out += (i ? kFileMarker : "") +
               std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return out;
}

// The loaders and a program folder of this process (without the program's tables, which are
// told missing into the scripted dialogs).
void prepareUnits() {
    // The static's initializer makes the registrations run once, however many inputs the process
    // handles.
    static const bool ready = [] {
        registerSourcesClasses();
        registerFieldData97Loader();
        registerFieldData98Loader();
        registerExchangeStandardImport();
        registerPlanRecordLoader();
        // The program and user folders lie below workDir(), so a run does not pick up the data
        // folder of the user who starts it, and both vanish at exit.
        std::filesystem::create_directories(workDir() + "/prog");
        std::filesystem::create_directories(workDir() + "/user");
        setProgramDir(workDir() + "/prog");
        ::setenv("XDG_DATA_HOME", (workDir() + "/user").c_str(), 1);
        return true;
    }();
    (void)ready;
}

// The unit's walk from its loaded first compartment to the end of the data (bounded: a walk that
// does not end is a find of its own, which the fuzzer's time limit reports).
void walkToTheEnd(TLesniCelek& unit) {
    for (int steps = 0; steps < 100000 && !unit.IsEndOfData(); ++steps) unit.LoadNextCompartment(false);
}

} // namespace

void exchangeFolder(const uint8_t* data, size_t size) {
    prepareUnits();
    const std::string dir = putFolder("is", kExchangeFiles, data, size);
    // Declared before the unit, so it is destroyed after it and covers the unit's whole life.
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    const int kind = unit.StoredDataKind();
    // Input not recognized as one of the three exchange kinds ends here, which counts as a
    // refusal. Nothing is caught in this function, so an exception from detection or loading
    // reaches the caller.
    if (kind != DataKindExchange1 && kind != DataKindExchange2 && kind != DataKindExchange3) return;
    unit.LoadLHCHeader();
    walkToTheEnd(unit);
    // The second walk starts from whatever state the first one left in the unit, which a single
    // pass would not exercise.
    unit.RestartLoading();
    walkToTheEnd(unit);
}

void planRecords(const uint8_t* data, size_t size) {
    prepareUnits();
    const std::string dir = putFolder("lhp", kPlanRecordFiles, data, size);
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    // The unit number must agree with the file names in kPlanRecordFiles, which start with 12345.
    testing::usePlanRecordFolder(unit, dir, 12345);
    // Here the first walk begins with RestartLoading too, so both runs take the same path and the
    // second also meets the state of the first.
    for (int run = 0; run < 2; ++run) {
        unit.RestartLoading();
        walkToTheEnd(unit);
    }
}

void paradoxIndex(const uint8_t* data, size_t size) {
    const TableData& t = sampleTable();
    // The reader takes the key's field definitions from its caller, so they come from the sample
    // table and the input supplies the index file alone.
    std::vector<FieldDef> keys(t.fields.begin(), t.fields.begin() + t.keyFieldCount);
    std::string px = put("INDEX.PX", data, size);
    try {
        readParadoxIndex(px, keys, 1250);
    } catch (const ParadoxError&) {
    }
}

void paradoxMemo(const uint8_t* data, size_t size) {
    // The sample must be written before put(): a first call made afterwards would write the
    // table's own .MB over the input.
    sampleTable();
    put("VZOR.MB", data, size);
    try {
        readParadoxTable(workDir() + "/VZOR.DB");
    } catch (const ParadoxError&) {
    }
}

void paradoxTable(const uint8_t* data, size_t size) {
    const std::string db = put("TABULKA.DB", data, size);
    put("TABULKA.MB", data, size);
    try {
        // If the header is already refused here, the exception skips the full read below.
        readParadoxInfo(db);
        readParadoxTable(db);
    } catch (const ParadoxError&) {
    }
}

void modelFile(const uint8_t* data, size_t size) {
    // The comma expression registers the classes when the static is initialized, so this happens
    // once per process.
    static bool ready = (registerFrameworkClasses(), true);
    (void)ready;
    TLoad loader("fuzz.kdx");
    try {
        loader.LoadFromBytes(text(data, size));
    } catch (const EBadStream&) {
    } catch (const EReadError&) {
    }
    // Runs after a caught error as well, so a tree read in part is freed too; deleting a null
    // output does nothing.
    delete loader.GetOutput();
    // The queue outlives this call, so messages left in it would pile up from input to input.
    messageQueue().clear();
}

void dbaseTable(const uint8_t* data, size_t size) {
    std::string path = put("TABULKA.DBF", data, size);
    try {
        readDbaseTable(path);
    } catch (const DbaseError&) {
    }
}

// The text up to the first NUL compiles as an expression and as a condition, and both are
// evaluated on a record.
void expressionText(const uint8_t* data, size_t size) {
    static bool ready = (registerFrameworkClasses(), true);
    (void)ready;
    std::string command = text(data, size);
    // Without a NUL find gives npos and substr keeps the whole text; "1+2\0x" becomes "1+2".
    command = command.substr(0, command.find('\0'));
    TOwnerEntity record;
    record.SetName("rec");
    TExpressionCreator creator;
    creator.Command = command;
    try {
        creator.Execute();
        // The smart pointer frees the operator tree even when its evaluation throws.
        std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
        if (root) {
            root->SetVar(0, &record);
            root->Execute();
        }
    } catch (const SyntaxExcept&) {
    } catch (const EMathError&) {
    }
    // A separate try block, so a text refused as an expression is still tried as a condition.
    try {
        auto condition = CreateCondition(command);
        EvaluateCondition(&record, condition.get());
    } catch (const SyntaxExcept&) {
    } catch (const EMathError&) {
    }
}

void iniFile(const uint8_t* data, size_t size) {
    std::string path = put("soubor.ini", data, size);
    IniFile ini(path);
    for (const std::string& section : ini.sections()) {
        ini.sectionExists(section);
        ini.sectionValues(section);
        // Each key is read as all four types whatever its value looks like, so the number and
        // truth conversions also meet unfit text. Nothing is caught: unfit values have to be
        // handled inside IniFile.
        for (const std::string& key : ini.keys(section)) {
            ini.readString(section, key);
            ini.readInteger(section, key, 0);
            ini.readFloat(section, key, 0);
            ini.readBool(section, key, false);
        }
    }
}

void phsFile(const uint8_t* data, size_t size) {
    // One set of tables serves all runs, so a load writes into an object that earlier inputs have
    // already filled.
    static auto tables = std::make_unique<PhsTables>();
    ScriptedDialogs dialogs;
    // put() opens the file without creating its folder.
    std::filesystem::create_directories(workDir() + "/phs");
    put("phs/PHS.POM", data, size);
    try {
        LoadPhsTables(workDir() + "/phs", *tables);
    } catch (const PhsFormatError&) {
    } catch (const FileError&) {
    }
}

// One statement on two small tables in memory: SELECT opens a result, anything else executes.
void localSql(const uint8_t* data, size_t size) {
    using namespace db;
    // The storage and the database name are registered with the session once; later runs reuse
    // them and replace the tables.
    static const auto storage = [] {
        auto s = std::make_shared<MemoryStorage>();
        session().setStorage(".DB", s);
        session().addDatabase("Fuzz", "/mem");
        return s;
    }();
    TableData a;
    a.fields = {{"Kod", FieldType::Alpha, 4},
                {"Plocha", FieldType::Number, 0},
                {"Vek", FieldType::Long, 0},
                {"Datum", FieldType::Date, 0},
                {"Ano", FieldType::Logical, 0}};
    a.keyFieldCount = 1;
    // The second record has nulls in Plocha and Datum and a negative Vek, so sums, comparisons and
    // conversions meet them.
    a.records = {{std::string("A"), 1.5, int64_t{40}, int64_t{40000}, true},
                 {std::string("B"), Null{}, int64_t{-3}, Null{}, false}};
    // Saved anew for each input, because an UPDATE or ALTER TABLE from the previous one would
    // otherwise change what this statement sees.
    storage->save("/mem/TAB1.DB", a);
    TableData b;
    b.fields = {{"Kod", FieldType::Alpha, 4}, {"Text", FieldType::Memo, 5}};
    // Shares the Kod value A with TAB1, so a join on Kod finds a row.
    b.records = {{std::string("A"), std::string("poznámka")}};
    storage->save("/mem/TAB2.DB", b);
    std::string sql = text(data, size);
    try {
        // The first six characters decide, so a SELECT after a leading blank goes to execSql.
        if (sql.size() >= 6 && sameText(sql.substr(0, 6), "SELECT")) {
            auto result = openQuery("Fuzz", sql);
            // Turning each field of each row into text makes the result deliver its values, not
            // just open.
            for (result->first(); !result->eof(); result->next())
                for (int i = 0; i < result->fieldCount(); ++i) result->fieldAt(i).asString();
        } else {
            execSql("Fuzz", sql);
        }
    } catch (const DbError&) {
    }
}

void writeSeeds(const std::string& dir) {
    namespace fs = std::filesystem;
    // The folder names must match those in the replay test's parser list, which looks for seeds
    // and stored finds under them.
    auto seed = [&](const std::string& folder, const std::string& name, const std::string& bytes) {
        fs::create_directories(dir + "/" + folder);
        std::ofstream(dir + "/" + folder + "/" + name, std::ios::binary) << bytes;
    };
    // A file that cannot be opened yields an empty string, and the seed test then fails on the
    // empty seed.
    auto file = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    sampleTable();
    seed("paradox_index", "sample.px", file(workDir() + "/VZOR.PX"));
    seed("paradox_memo", "sample.mb", file(workDir() + "/VZOR.MB"));
    seed("paradox_table", "sample.db", file(workDir() + "/VZOR.DB"));

    // A model file of a few framework elements: an entity with a string list and its items.
    registerFrameworkClasses();
    {
        TOwnerEntity root;
        root.SetName("koren");
        auto* list = new TStringListElement;
        list->SetName("seznam");
        list->AddNameValue("ODD", "12");
        list->AddNameValue("DIL", "a");
        root.SetNextElement(list);
        TSave save(workDir() + "/seed.kdx");
        save.SetInput(&root);
        save.Execute();
        messageQueue().clear();
    }
    // Read back after the block above, when the writer has been destroyed.
    seed("model_file", "sample.kdx", file(workDir() + "/seed.kdx"));

    const std::string dbf = workDir() + "/seed.dbf";
    DBFHandle h = DBFCreateEx(dbf.c_str(), "LDID/200");
    DBFAddField(h, "KOD", FTString, 6, 0);
    DBFAddField(h, "VEK", FTInteger, 4, 0);
    DBFAddField(h, "PLOCHA", FTDouble, 10, 2);
    DBFAddNativeFieldType(h, "ANO", 'L', 1, 0);
    DBFAddNativeFieldType(h, "DATUM", 'D', 8, 0);
    for (int r = 0; r < 3; ++r) {
        // Row 0 gets two bytes outside ASCII, so the seed also covers text that needs its code
        // page.
        DBFWriteStringAttribute(h, r, 0, r ? "1a01" : "\x8a\x9e");
        DBFWriteIntegerAttribute(h, r, 1, 40 + r);
        DBFWriteDoubleAttribute(h, r, 2, 1.25 * r);
        DBFWriteLogicalAttribute(h, r, 3, r % 2 ? 'T' : 'F');
        // Rows 0 and 1 hold a valid leap day, row 2 a date with month 13.
        DBFWriteStringAttribute(h, r, 4, r == 2 ? "20241301" : "20240229");
    }
    // Must come before the file is read back: shapelib writes out its pending record and header on
    // closing.
    DBFClose(h);
    seed("dbase", "sample.dbf", file(dbf));

    int n = 0;
    for (const char* text :
         {"VEK > 40 AND PLOCHA >= 1.5 OR DR_ZKR = 'SM ' AND ZAKM < 8 OR BONITA <> 3",
          "NOT (Name CONTAINSTEXT 'r') AND CLASS(TOwnerEntity)", "ROUND(-2.5) * 3 MOD 4 DIV 2",
          "TOINTEGER('$1F') + TOBYTE(300) - TOFLOAT(1e3)", "(((1 + -2) / 0.5) <> ABS(-3))"})
        seed("expression", "seed" + std::to_string(++n), text);
    // Beside plain entries it has a decimal comma, a second [Volby] section repeating the key Ano
    // with bare line feeds, a line without a key, one without an equals sign, and a section header
    // left open at the end.
    seed("ini", "sample.ini",
         "; komentar\r\n[Adresare]\r\nData=\"C:\\Lesy\\Data\"\r\nPocet = "
         "12\r\n\r\n[Volby]\r\nAno=1\r\nFloat=1,5\r\n"
         "[Volby]\nAno=0\n=bez klice\nbez rovnitka\n[nedokonceny");
    seed("phs", "sample.pom", testing::PhsParts().bytes());
    n = 0;
    // The statements can name just TAB1, TAB2 and their columns, since localSql sets up no others.
    for (const char* text : {"select kod, sum(plocha) p from tab1 where vek > 0 group by kod having "
                             "sum(plocha) > 0 order by kod",
                             "UPDATE TAB1 SET Plocha = Plocha * 2 WHERE Kod = 'A'",
                             "ALTER TABLE TAB1 ADD Novy CHAR(10), DROP Ano",
                             "SELECT a.Kod, b.Text FROM TAB1 a JOIN TAB2 b ON a.Kod = b.Kod",
                             "UPDATE 'TAB2.DB' SET Text = (SELECT MAX(Kod) FROM TAB1)"})
        seed("local_sql", "seed" + std::to_string(++n), text);

    // Exchange folders: a generated IS 98 unit, and a small one with code lists and owners.
    using testing::exchangeCodeList;
    using testing::exchangeDataFile;
    const std::string unit = workDir() + "/seed_is";
    fs::create_directories(unit);
    testing::writeSyntheticExchangeUnit(unit, 1, 2);
    seed("exchange", "synthetic", joinFiles(unit, kExchangeFiles));
    const std::string marker = kFileMarker;
    // The pieces must follow the order of kExchangeFiles, as putFolder names them by position:
    // eleven pieces, ten markers. The data mix cases on purpose: cells with two values joined by
    // $, such as BK$SM with 60$40, empty cells, shares with a point and with a comma, and a BZL
    // row for compartment 5, which has no stand record.
    seed("exchange", "code_lists",
         exchangeDataFile(
             {"LHC_KOD", "ODD", "DIL", "POR", "PSK", "PSK_P", "ETAZ", "VEK", "ZAL_DR", "ZAL_DR_P", "DR_ZKR",
              "ZAST", "POSKOZ_D", "POSKOZ_R"},
             {{"123", "4", "a", "1", "1", "2.5", "1", "80", "BK$SM", "60$40", "BK", "60", "1$4", "3$5"},
              {"123", "7", "b", "2", "1", "3", "1", "40", "", "", "SM", "100", "", ""}}) +
             marker + exchangeDataFile({"ODD", "DIL", "POR", "BZL", "BZL_P"}, {{"5", "a", "1", "1", "0.3"}}) +
             marker + exchangeDataFile({"ODD", "DIL", "POR", "JP", "JP_P"}, {{"4", "", "", "2", "0,2"}}) +
             marker +
             exchangeDataFile({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"}, {{"123", "Lesy", "2020", "2029"}}) +
             marker + exchangeDataFile({"MAJ_KOD", "MAJ_NAZ", "MAJ_DRUH"}, {{"7", "Obec", "1"}}) + marker +
             "2000\r\n" + marker + exchangeCodeList("HS", {"CISLO_HS", "NAZEV_HS"}, {{"133", "Živné"}}) +
             marker + exchangeCodeList("OU1", {"KOD", "POPIS"}, {{"1", "Polesí"}}) + marker +
             exchangeCodeList("OU2", {"KOD", "POPIS"}, {{"2", "Úsek"}}) + marker +
             exchangeCodeList("OLH", {"KOD", "JMENO"}, {{"3", "Říha"}}) + marker +
             exchangeCodeList("KU", {"KOD", "POPIS"}, {{"600001", "Šluknov"}}));

    // Plan records: two files of unit 0-12-34-5 and the description of the first one's
    // sub-compartments.
    auto record = [](const std::string& d7, const std::string& d8, const std::string& d16,
                     const std::string& d23) {
        // The parameters fill fields 7, 8, 16 and 23; the rest is constant, and fields 3 to 5
        // spell the unit number 12345.
        return testing::planRecordLine(
                   {{1, "HORNI"}, {2, "0"},     {3, "12"},   {4, "34"},    {5, "5"},      {6, " 1"},
                    {7, d7},      {8, d8},      {9, "10"},   {10, "201"},  {13, "A"},     {14, "P"},
                    {16, d16},    {17, " 250"}, {18, " 45"}, {19, "23"},   {20, "12010"}, {21, "3K1"},
                    {23, d23},    {24, "100"},  {28, "22"},  {31, "5"},    {38, " 2"},    {45, " 2"},
                    {46, "3"},    {48, "40"},   {49, "1"},   {50, "  50"}, {61, "1"},     {64, " 2"}}) +
               "\r\n";
    };
    // Sub-compartment 7 a has its first record at the end of one file and its second at the start
    // of the next, so the walk crosses the file boundary inside it.
    seed("plan_records", "two_files",
         record("  5", "a", " 1", "SM ") + record("  5", "a", " 2", "BK ") + record("  5", "b", " 1", "SM ") +
             record("  7", "a", " 1", "JD ") + marker + record("  7", "a", " 2", "BO ") +
             record("  9", "a", " 1", "SM ") + marker +
             testing::planDescriptionFile({{"1", "smrková tyčovina", "probírka"}, {"2", "bučina"}}));
}

} // namespace ruxa::fuzz
