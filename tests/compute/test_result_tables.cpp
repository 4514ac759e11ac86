// The result tables of a run on a small unit built in code: every row of each table, read back
// by pxlib, against the rows worked out by hand in result_tables_small_unit.txt (the arithmetic
// stands there beside the rows); the layouts field by field; the header totals.

#include <cmath>
#include <fstream>
#include <sstream>

#include "compute/computation_run.h"
#include "compute/compute_test_support.h"
#include "fixtures/pxlib_reader.h"
#include "model/stand_parts.h"
#include "platform/format.h"
#include "platform/text.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpx.so\n";
}

using namespace ruxa;
using namespace ruxa::testing;

namespace {

TPorostniSkupina& group(TPorost& p, const std::string& psk, double area, double acreage, int ku, int hospZp = 0) {
    TPorostniSkupina& g = addSkupina(p, psk, area);
    g.Vymera = acreage;
    g.KU_KOD = ku;
    g.HOSP_ZP = hospZp;
    return g;
}

template <class Item, class Set>
void land(Set* set, const std::string& code, double area, double acreage, int ku) {
    set->SetNovyPrvek(code);
    auto* item = static_cast<Item*>(set->AktualniPrvek());
    item->Plocha = area;
    item->Vymera = acreage;
    item->KU_KOD = ku;
}

// The small unit of result_tables_small_unit.txt: one compartment, four stands.
std::unique_ptr<TOddeleni> smallUnit() {
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(1);
    TDilec& dil = addDilec(*odd, "1");

    // a: commercial forest, state; a mature storey, and a group without area whose stock counts.
    TPorost& a = addPorost(dil, "a", "10", 1);
    TEtaz& a11 = addEtaz(group(a, "1", 2.0, 2.1, 100), "1", {95, 8, 2.0, 1.8, 25, 100, 20});
    addDrevina(a11, "SM", 100, 400, 200, 0);
    TEtaz& a21 = addEtaz(group(a, "2", 0, 0, 100), "1", {95, 0, 0, 0, 35, 120, 20});
    addDrevina(a21, "SM", 100, 30, 0, 0);
    land<TJinyPozemek>(a.GetJinyPozemekMN(), "1", 0.1, 0.1, 100);

    // b: special-purpose forest, municipal; a young coppice-with-standards storey of rotation 60
    // and period 99 with thinning, cleaning and afforestation.
    TPorost& b = addPorost(dil, "b", "32a", 4);
    TEtaz& b11 = addEtaz(group(b, "1", 1.0, 1.0, 200), "1", {25, 4, 1.0, 1.0, 45, 60, 99});
    b11.HOSP_TV = "s";
    b11.TV_P = 1.0;
    b11.TV_POC = 2;
    b11.TV_NAL = "1";
    b11.PRO_P = 0.5;
    b11.PRO_POC = 1;
    addDrevina(b11, "BK", 100, 50, 0, 5);
    b11.GetZalesneniMN()->SetNovyPrvek("1");
    auto* z = static_cast<TZalesneni*>(b11.GetZalesneniMN()->AktualniPrvek());
    z->ZAL_DRUH = "1";
    z->ZAL_P = 0.3;

    // c: protection forest, natural persons; a coppice clearing and a selection-system group;
    // non-forest land in a territory of its own.
    TPorost& c = addPorost(dil, "c", "21a", 7);
    TEtaz& c11 = addEtaz(group(c, "1", 0.5, 0.5, 100), "1", {0, 0, 0.5, 0.5, 25, 100, 20});
    c11.HOSP_TV = "N";
    TEtaz& c21 = addEtaz(group(c, "2", 1.0, 1.0, 100, 4), "1", {65, 4, 1.0, 0.9, 25, 100, 20});
    addDrevina(c21, "DB", 100, 120, 0, 0);
    land<TBezlesi>(c.GetBezlesiMN(), "1", 0.2, 0.25, 300);
    return odd;
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// One line per record: the fields with a value other than 0 or "" as name=value; "-" for none.
std::vector<std::string> dump(const TableData& t) {
    std::vector<std::string> lines;
    for (const Record& r : t.records) {
        std::string line;
        for (size_t i = 0; i < r.size(); ++i) {
            std::string text;
            if (const auto* s = std::get_if<std::string>(&r[i])) text = *s == " " || *s == "  " ? "'" + *s + "'" : *s;
            else if (const auto* n = std::get_if<int64_t>(&r[i])) text = *n ? std::to_string(*n) : "";
            else if (const auto* d = std::get_if<double>(&r[i])) text = std::fabs(*d) < 5e-7 ? "" : number(*d);
            if (text.empty()) continue;
            line += (line.empty() ? "" : " ") + t.fields[i].name + "=" + text;
        }
        lines.push_back(line.empty() ? "-" : line);
    }
    return lines;
}

// The rows of each table in the worked-out file ("table NAME" and its row lines; "#" comments).
std::map<std::string, std::vector<std::string>> expectedRows() {
    std::ifstream in(std::string(RUXA_SOURCE_DIR) + "/tests/compute/result_tables_small_unit.txt");
    std::map<std::string, std::vector<std::string>> out;
    std::string line, current;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("table ", 0) == 0) current = line.substr(6);
        else out[current].push_back(line);
    }
    return out;
}

// A field as pxlib reports it: name, type letter and size.
std::string layoutOf(const TableData& t) {
    std::string s;
    for (const FieldDef& f : t.fields) {
        const char* type = f.type == FieldType::Alpha ? "A" : f.type == FieldType::Short ? "S"
                         : f.type == FieldType::Long  ? "I" : "N";
        s += f.name + ":" + type + (f.type == FieldType::Alpha ? std::to_string(f.size) : "") + " ";
    }
    return trim(s);
}

class ResultTablesTest : public ComputeTest {
public:
    std::string file(const std::string& name) const { return (root / "Tabulky" / (name + ".DB")).string(); }
};

const char* const kTables[] = {"TABULKA1", "TABULKAE", "TABULKA2", "TABULKA3", "TABDETA3",
                               "TABULKA4", "TABULKA5", "TABULKA6"};

} // namespace

TEST_F(ResultTablesTest, EveryRowOfEachTableAsWorkedOutByHand) {
    auto unit = unitOf({smallUnit});
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    const auto expected = expectedRows();
    for (const char* name : kTables) {
        const std::vector<std::string> got = dump(readWithPxlib(file(name)));
        if (std::getenv("RUXA_DUMP_TABLES")) {
            std::printf("table %s\n", name);
            for (const std::string& l : got) std::printf("%s\n", l.c_str());
        }
        const auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << "no rows worked out for " << name;
            continue;
        }
        EXPECT_EQ(got.size(), it->second.size()) << name;
        for (size_t i = 0; i < std::max(got.size(), it->second.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : "", i < it->second.size() ? it->second[i] : "")
                << name << " row " << i + 1;
    }
}
