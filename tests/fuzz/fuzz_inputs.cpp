#include "fuzz_inputs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <shapefil.h>

#include "codelists/management_sets.h"
#include "fixtures/phs_pom_fixture.h"
#include "framework/expr_parser.h"
#include "framework/framework_classes.h"
#include "platform/db/db.h"
#include "platform/dbase/dbase_reader.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"

namespace ruxa::fuzz {

namespace {

// A folder of this process for the files the parsers read, removed at exit (the name lives on
// past the static destructors, which run before the exit handler registered here).
const std::string& workDir() {
    static const std::string& dir = *[] {
        auto* d = new std::string(
            (std::filesystem::temp_directory_path() / ("ruxa-fuzz-" + std::to_string(::getpid()))).string());
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(workDir(), ec);
        });
        return d;
    }();
    return dir;
}

std::string put(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = workDir() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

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
        t.keyFieldCount = 3;
        // Every 60th record has a memo and a blob in the .MB file; the others fit their leaders.
        for (int i = 0; i < 300; ++i) {
            const bool spilled = i % 60 == 0;
            t.records.push_back({std::string("K") + std::to_string(i % 37), int64_t{i}, i * 0.5,
                                 std::string(spilled ? 40 + i : 3, static_cast<char>('a' + i % 26)),
                                 Bytes(spilled ? 20 + i : 2, static_cast<uint8_t>(i))});
        }
        writeParadoxTable(workDir() + "/VZOR.DB", t);
        return t;
    }();
    return table;
}

} // namespace

void paradoxIndex(const uint8_t* data, size_t size) {
    const TableData& t = sampleTable();
    std::vector<FieldDef> keys(t.fields.begin(), t.fields.begin() + t.keyFieldCount);
    std::string px = put("INDEX.PX", data, size);
    try {
        readParadoxIndex(px, keys, 1250);
    } catch (const ParadoxError&) {
    }
}

void paradoxMemo(const uint8_t* data, size_t size) {
    sampleTable();
    put("VZOR.MB", data, size);
    try {
        readParadoxTable(workDir() + "/VZOR.DB");
    } catch (const ParadoxError&) {
    }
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
    command = command.substr(0, command.find('\0'));
    TOwnerEntity record;
    record.SetName("rec");
    TExpressionCreator creator;
    creator.Command = command;
    try {
        creator.Execute();
        std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
        if (root) {
            root->SetVar(0, &record);
            root->Execute();
        }
    } catch (const SyntaxExcept&) {
    } catch (const EMathError&) {
    }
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
        for (const std::string& key : ini.keys(section)) {
            ini.readString(section, key);
            ini.readInteger(section, key, 0);
            ini.readFloat(section, key, 0);
            ini.readBool(section, key, false);
        }
    }
}

void phsFile(const uint8_t* data, size_t size) {
    static auto tables = std::make_unique<PhsTables>();
    ScriptedDialogs dialogs;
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
    a.records = {{std::string("A"), 1.5, int64_t{40}, int64_t{40000}, true},
                 {std::string("B"), Null{}, int64_t{-3}, Null{}, false}};
    storage->save("/mem/TAB1.DB", a);
    TableData b;
    b.fields = {{"Kod", FieldType::Alpha, 4}, {"Text", FieldType::Memo, 5}};
    b.records = {{std::string("A"), std::string("poznámka")}};
    storage->save("/mem/TAB2.DB", b);
    std::string sql = text(data, size);
    try {
        if (sql.size() >= 6 && sameText(sql.substr(0, 6), "SELECT")) {
            auto result = openQuery("Fuzz", sql);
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
    auto seed = [&](const std::string& folder, const std::string& name, const std::string& bytes) {
        fs::create_directories(dir + "/" + folder);
        std::ofstream(dir + "/" + folder + "/" + name, std::ios::binary) << bytes;
    };
    auto file = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    sampleTable();
    seed("paradox_index", "sample.px", file(workDir() + "/VZOR.PX"));
    seed("paradox_memo", "sample.mb", file(workDir() + "/VZOR.MB"));

    const std::string dbf = workDir() + "/seed.dbf";
    DBFHandle h = DBFCreateEx(dbf.c_str(), "LDID/200");
    DBFAddField(h, "KOD", FTString, 6, 0);
    DBFAddField(h, "VEK", FTInteger, 4, 0);
    DBFAddField(h, "PLOCHA", FTDouble, 10, 2);
    DBFAddNativeFieldType(h, "ANO", 'L', 1, 0);
    DBFAddNativeFieldType(h, "DATUM", 'D', 8, 0);
    for (int r = 0; r < 3; ++r) {
        DBFWriteStringAttribute(h, r, 0, r ? "1a01" : "\x8a\x9e");
        DBFWriteIntegerAttribute(h, r, 1, 40 + r);
        DBFWriteDoubleAttribute(h, r, 2, 1.25 * r);
        DBFWriteLogicalAttribute(h, r, 3, r % 2 ? 'T' : 'F');
        DBFWriteStringAttribute(h, r, 4, r == 2 ? "20241301" : "20240229");
    }
    DBFClose(h);
    seed("dbase", "sample.dbf", file(dbf));

    int n = 0;
    for (const char* text :
         {"VEK > 40 AND PLOCHA >= 1.5 OR DR_ZKR = 'SM ' AND ZAKM < 8 OR BONITA <> 3",
          "NOT (Name CONTAINSTEXT 'r') AND CLASS(TOwnerEntity)", "ROUND(-2.5) * 3 MOD 4 DIV 2",
          "TOINTEGER('$1F') + TOBYTE(300) - TOFLOAT(1e3)", "(((1 + -2) / 0.5) <> ABS(-3))"})
        seed("expression", "seed" + std::to_string(++n), text);
    seed("ini", "sample.ini",
         "; komentar\r\n[Adresare]\r\nData=\"C:\\Lesy\\Data\"\r\nPocet = "
         "12\r\n\r\n[Volby]\r\nAno=1\r\nFloat=1,5\r\n"
         "[Volby]\nAno=0\n=bez klice\nbez rovnitka\n[nedokonceny");
    seed("phs", "sample.pom", testing::PhsParts().bytes());
    n = 0;
    for (const char* text : {"select kod, sum(plocha) p from tab1 where vek > 0 group by kod having "
                             "sum(plocha) > 0 order by kod",
                             "UPDATE TAB1 SET Plocha = Plocha * 2 WHERE Kod = 'A'",
                             "ALTER TABLE TAB1 ADD Novy CHAR(10), DROP Ano",
                             "SELECT a.Kod, b.Text FROM TAB1 a JOIN TAB2 b ON a.Kod = b.Kod",
                             "UPDATE 'TAB2.DB' SET Text = (SELECT MAX(Kod) FROM TAB1)"})
        seed("local_sql", "seed" + std::to_string(++n), text);
}

} // namespace ruxa::fuzz
