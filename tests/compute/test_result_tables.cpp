// The result tables of a run on a small unit built in code: every row of each table, read back
// by pxlib, against the rows worked out by hand in result_tables_small_unit.txt (the arithmetic
// stands there beside the rows); the layouts field by field; the header totals.

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "compute/compute_test_support.h"
#include "fixtures/pxlib_reader.h"
#include "generators/field_data_generator.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/load98.h"

// Runs the whole computation on stands built in memory or on generated field data, then checks the
// table files it leaves under root / "Tabulky". The fixture keeps that folder for the length of a
// test, so the unit and the run may be gone when the files are read. Some tests skip Run, fill the
// sums of a TFVypoc by hand and call a single writer, which isolates the arithmetic of that table.
// Others put a recorder or a failing object in place of the spreadsheet export to see the order of
// the hand-offs and what happens to the unit header. Options, compartment filter and export are
// global state, so tests set them just before the run that needs them.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this hook up by its C name and reads the returned lines as suppressions.
    // Leaks with libpx.so in their stack are ignored, while leaks from the program's own code
    // still fail the test run.
    return "leak:libpx.so\n";
}

using namespace ruxa;
using namespace ruxa::testing;

namespace {

// Area and acreage are separate inputs, 2.0 and 2.1 for the first group of stand a, so a table
// that took one for the other would show it. The returned reference lets a call to addEtaz wrap
// this one.
TPorostniSkupina& group(TPorost& p, const std::string& psk, double area, double acreage, int ku,
                        int hospZp = 0) {
    TPorostniSkupina& g = addSkupina(p, psk, area);
    g.Vymera = acreage;
    g.KU_KOD = ku;
    g.HOSP_ZP = hospZp;
    return g;
}

// Serves both kinds of land without forest, since their sets share the same calls. SetNovyPrvek
// makes the new item the current one, so AktualniPrvek has to follow it directly. The static_cast
// is unchecked: Item must be the type that the given set creates.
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
    // Each call builds a fresh tree and hands over its ownership. The tests pass the function
    // itself to unitOf, so no test sees stands that an earlier run has worked on.
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(1);
    TDilec& dil = addDilec(*odd, "1");

    // a: commercial forest, state; a mature storey, and a group without area whose stock counts.
    TPorost& a = addPorost(dil, "a", "10", 1);
    TEtaz& a11 = addEtaz(group(a, "1", 2.0, 2.1, 100), "1", {95, 8, 2.0, 1.8, 25, 100, 20});
    addDrevina(a11, "SM", 100, 400, 200, 0);
    // With an area of 0, no stock per hectare could yield the 30, so it has to reach the sums as a
    // total. Together with the 400 of the first storey it makes the 430 used in the NOR_PAS check.
    TEtaz& a21 = addEtaz(group(a, "2", 0, 0, 100), "1", {95, 0, 0, 0, 35, 120, 20});
    addDrevina(a21, "SM", 100, 30, 0, 0);
    land<TJinyPozemek>(a.GetJinyPozemekMN(), "1", 0.1, 0.1, 100);

    // b: special-purpose forest, municipal; a young coppice-with-standards storey of rotation 60
    // and period 99 with thinning, cleaning and afforestation.
    TPorost& b = addPorost(dil, "b", "32a", 4);
    // The only group in territory 200. Territories 100, 200 and 300 occur in the unit, which is
    // where the three cadastre rows of the hand-off test come from.
    TEtaz& b11 = addEtaz(group(b, "1", 1.0, 1.0, 200), "1", {25, 4, 1.0, 1.0, 45, 60, 99});
    b11.HOSP_TV = "s";
    b11.TV_P = 1.0;
    b11.TV_POC = 2;
    b11.TV_NAL = "1";
    b11.PRO_P = 0.5;
    b11.PRO_POC = 1;
    // The stock per hectare is left at 0 although the storey has an area, so the 50 counts only as
    // the total given.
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
    // The last argument of group sets HOSP_ZP to 4; the other groups keep the default 0. This
    // marks the selection system on the group and not on its storey.
    TEtaz& c21 = addEtaz(group(c, "2", 1.0, 1.0, 100, 4), "1", {65, 4, 1.0, 0.9, 25, 100, 20});
    addDrevina(c21, "DB", 100, 120, 0, 0);
    // Area 0.2 and acreage 0.25 differ on purpose of the check, and territory 300 holds no stand,
    // so its row exists through this piece of land alone.
    land<TBezlesi>(c.GetBezlesiMN(), "1", 0.2, 0.25, 300);
    return odd;
}

// Six decimals hide rounding noise in the last digits of a double. Zeros are stripped only up to
// the point, so 100 goes from "100.000000" to "100." and then "100" without losing its own zeros.
// A tiny negative value prints as "-0" after stripping and is turned into "0".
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
            if (const auto* s = std::get_if<std::string>(&r[i]))
                text = *s == " " || *s == "  " ? "'" + *s + "'" : *s;
            else if (const auto* n = std::get_if<int64_t>(&r[i]))
                text = *n ? std::to_string(*n) : "";
            else if (const auto* d = std::get_if<double>(&r[i]))
                text = std::fabs(*d) < 5e-7 ? "" : number(*d);
            if (text.empty()) continue;
            line += (line.empty() ? "" : " ") + t.fields[i].name + "=" + text;
        }
        // A record with nothing to show still needs a line, otherwise the row count and the
        // numbers of later rows would shift. The dash also survives expectedRows, which skips
        // empty lines.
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
        // Trimming allows indented rows and removes the carriage return of Windows line ends,
        // which would otherwise make equal rows differ.
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("table ", 0) == 0)
            current = line.substr(6);
        else
            out[current].push_back(line);
    }
    return out;
}

// A field as pxlib reports it: name, type letter and size.
std::string layoutOf(const TableData& t) {
    std::string s;
    for (const FieldDef& f : t.fields) {
        const char* type = f.type == FieldType::Alpha   ? "A"
                           : f.type == FieldType::Short ? "S"
                           : f.type == FieldType::Long  ? "I"
                                                        : "N";
        s += f.name + ":" + type + (f.type == FieldType::Alpha ? std::to_string(f.size) : "") + " ";
    }
    return trim(s);
}

class ResultTablesTest : public ComputeTest {
public:
    std::string file(const std::string& name) const { return (root / "Tabulky" / (name + ".DB")).string(); }
    // Leaves the table files of a complete run on disk. Unit and run end with this function, so
    // callers can check only what was written.
    void runSmallUnit() {
        auto unit = unitOf({smallUnit});
        ScriptedDialogs d;
        TFVypoc run(*unit);
        run.Run();
        ASSERT_TRUE(run.Completed());
    }
};

const char* const kTables[] = {"TABULKA1", "TABULKAE", "TABULKA2", "TABULKA3",
                               "TABDETA3", "TABULKA4", "TABULKA5", "TABULKA6"};

} // namespace

TEST_F(ResultTablesTest, EveryRowOfEachTableAsWorkedOutByHand) {
    runSmallUnit();
    const auto expected = expectedRows();
    for (const char* name : kTables) {
        const std::vector<std::string> got = dump(readWithPxlib(file(name)));
        const auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << "no rows worked out for " << name;
            // Goes on to the next table, so one missing block in the file does not hide
            // differences in the others.
            continue;
        }
        EXPECT_EQ(got.size(), it->second.size()) << name;
        // Runs to the longer of the two lists. A surplus or missing row is then shown against an
        // empty string with its number, not just as a different count.
        for (size_t i = 0; i < std::max(got.size(), it->second.size()); ++i)
            EXPECT_EQ(i < got.size() ? got[i] : "", i < it->second.size() ? it->second[i] : "")
                << name << " row " << i + 1;
    }
}

TEST_F(ResultTablesTest, EachTableHasItsFieldsInOrderWithTypesAndSizes) {
    runSmallUnit();
    std::string vs, vsSkut;
    // Builds "VS01:N " to "VS17:N " and the same names with "Skut", the 34 age degree fields in
    // the middle of the table 3 layout.
    for (int i = 1; i <= 17; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "VS%02d", i);
        vs += std::string(n) + ":N ";
        vsSkut += std::string(n) + "Skut:N ";
    }
    const std::string stock = "Por_Plo:N Skut_Plo:N Zas_Jehl:N Zas_List:N Zas_Cel:N";
    // TABULKA3 and TABDETA3 share this one string, so a field changed in one of the tables must be
    // changed in the other too.
    const std::string table3 = "CDr:S Drevina:A30 Holina:N HolinaSkut:N " + vs + "Celk:N " + vsSkut +
                               "CelkSkut:N Bonita:N Bonitr:N BonitaSkut:N BonitrSkut:N Zasoba:N PloProc:N "
                               "PloSkutProc:N ZasProc:N";
    const std::map<std::string, std::string> layouts = {
        {"TABULKA1",
         "Ktg:A1 Kateg:A3 LesniP:N Plocha:N Stat:N Obec:N Prav_os:N Fyz_os:N Zasoba:N Tez_Celk:N Tez_Mytni:N "
         "Tez_Predmyt:N Plo_Prob:N Plo_Prob_Ma:N Plo_Prob_N:N Plo_Prob_NMa:N Plo_Pro_40:N Plo_Pro_40_Ma:N "
         "Plo_Pro_40_N:N Plo_Pro_40_NMa:N Plo_Pror:N Plo_Pror_Ma:N Plo_Pror_N:N Plo_Pror_NMa:N "
         "Plo_Sku_Pro_40N:N Plo_Sku_Pror_N:N Zal_hol:N Zal_tez:N"},
        {"TABULKAE",
         "Kateg:A12 PLocha:N PrumObm:N PrumObnD:N PloMyt:N ZasMyt:N PloMytV:N ZasMytV:N TVzProc:N "
         "TVzProcEt:N "
         "TVzProcV:N TVzProcVEt:N PLochaSkut:N PrumObmSkut:N PrumObnDSkut:N PloSkutMytV:N ZasSkutMytV:N "
         "TVzProcVEtSkut:N TVzProcVEtVysl:N TVUmis:N TOzProc:N TOUmis:N NPasHa:N NPasHaV:N NPasHaVSkut:N "
         "VybPlocha:N VybZasoba:N VybTVyb:N VybTO:N VybTV:N"},
        {"TABULKA2", "Kateg:A1 Vek_st:A3 Zas_Jehl:N TO_Jehl:N TV_Jehl:N Plo_Por_Jehl:N Plo_Skut_Jehl:N "
                     "Zas_List:N TO_List:N "
                     "TV_List:N Plo_Por_List:N Plo_Skut_List:N Plo_Tez:N Zakm:N ZakmSkut:N"},
        {"TABULKA3", table3},
        {"TABDETA3", table3},
        {"TABULKA4", "Kategorie:A1 Obmyti:A3 " + stock},
        {"TABULKA5", "Kategorie:A1 Tvar_Zp:A3 " + stock},
        {"TABULKA6", "Nazev:A20 Kod:I Porostni:N Bezlesi:N Jine_poz:N Porostni_v:N Bezlesi_v:N Jine_poz_v:N"},
    };
    for (const auto& [name, layout] : layouts) {
        const TableData t = readWithPxlib(file(name));
        EXPECT_EQ(layoutOf(t), layout) << name;
        // Paradox keeps a primary key in a .PX file beside the .DB. These tables have no key, so
        // neither key fields in the header nor such a file may appear.
        EXPECT_EQ(t.keyFieldCount, 0) << name;
        EXPECT_FALSE(fs::exists(root / "Tabulky" / (name + ".PX"))) << name;
    }

    // Fields the writers leave empty stay without a value, unlike a computed 0.
    const TableData t2 = readWithPxlib(file("TABULKA2"));
    EXPECT_TRUE(isNull(t2.records[0][size_t(t2.fieldIndex("Zas_Jehl"))]));   // the clearing row
    // Compares with a stored double 0, which a null would not equal. That is the distinction dump
    // does not show.
    EXPECT_EQ(t2.records[1][size_t(t2.fieldIndex("Zas_Jehl"))], Value(0.0)); // degree 1
    const TableData te = readWithPxlib(file("TABULKAE"));
    EXPECT_TRUE(isNull(te.records[0][size_t(te.fieldIndex("TVzProcVEtVysl"))]));
    const TableData t3 = readWithPxlib(file("TABULKA3"));
    EXPECT_TRUE(isNull(t3.records[0][size_t(t3.fieldIndex("Drevina"))]));
    EXPECT_TRUE(isNull(t3.records[1][size_t(t3.fieldIndex("Bonita"))]));     // no site index given
    EXPECT_TRUE(isNull(t3.records.back()[size_t(t3.fieldIndex("Zasoba"))])); // the normal row
}

TEST_F(ResultTablesTest, HeaderTotalsAndSpreadsheetHandOffsAfterACompleteRunOnly) {
    // The doubles start at -1, a value the expected results never have, so a hand-off that did not
    // come cannot look like a computed 0. Table 5 is handed over twice and the second call
    // overwrites table5Total, so the check sees the last state.
    struct Recording : ComputationExport {
        std::vector<std::string> calls;
        double table5Total = -1, felling92 = -1;
        size_t cadastres = 0;
        void CloseXlsForm() override { calls.push_back("close"); }
        void BuildRtfReports(const std::string&, const std::string&, const std::string&) override {}
        void WriteXlsTable2(const AgeDegreeSumBlocks&) override { calls.push_back("2"); }
        void WriteXlsTable3(const Table3Sums&) override { calls.push_back("3"); }
        void WriteXlsTable4(const RotationRowList&) override { calls.push_back("4"); }
        void WriteXlsTable5(const Table5Sums& s) override {
            calls.push_back("5");
            table5Total = s.Form[4][4][5];
        }
        void WriteXlsTable6(const CadastreRowList& l) override {
            calls.push_back("6");
            cadastres = l.size();
        }
        void WriteXlsTable1(const CategoryRowList&) override { calls.push_back("1"); }
        void WriteXlsFellingIndicators(const EtatSumBlocks& b) override {
            calls.push_back("E");
            felling92 = b[EtatSHosp][92];
        }
    } out;
    // Switches on the hand-offs; the second run below turns it off again, so that run adds no
    // calls to the recorder.
    glo().Options.CBDoExceku = true;
    ScriptedDialogs d;
    {
        ScopedComputationExport port(&out);
        auto unit = unitOf({smallUnit});
        TFVypoc run(*unit);
        run.Run();
        ASSERT_TRUE(run.Completed());
        const TLHC& h = *unit->GetLHC();
        EXPECT_DOUBLE_EQ(h.MVYCH_DO40, 1.0); // sums 30 + 31 of row Cel
        EXPECT_EQ(h.TEZ_PROC, 268);
        EXPECT_EQ(h.LHC_IND, 0);
        EXPECT_EQ(h.LHC_IND_TV, 0);
        EXPECT_EQ(h.LHC_IND_TO, 0);
        EXPECT_EQ(h.ETAT_TVYB, 0);
        EXPECT_EQ(h.NOR_PAS, 74); // round(0.346154 x 430 / 2) = round(74.42)
    }
    // Table 1 comes after table 6, with the felling indicators right behind it, and the form is
    // closed last. The failing export further down relies on this: an error in closing happens
    // when the tables are already written.
    EXPECT_EQ(out.calls, (std::vector<std::string>{"2", "3", "4", "5", "5", "6", "1", "E", "close"}));
    EXPECT_DOUBLE_EQ(out.table5Total, 480);
    EXPECT_EQ(out.cadastres, 3u);
    EXPECT_NEAR(out.felling92, 0.346154, 1e-6); // the normal felling area as recomputed

    // A run on part of the unit leaves the header as it was.
    glo().Options.CBDoExceku = false;
    auto unit = unitOf({smallUnit});
    // Values that no full run on this unit gives (268 and 74 above), so an overwritten header
    // would show.
    unit->GetLHC()->TEZ_PROC = 7;
    unit->GetLHC()->NOR_PAS = 8;
    // Compartment 1 is the only one in the unit, so the filter leaves out no stand. That it is set
    // is enough to keep the header unchanged.
    glo().CompartmentFilter = {"1"};
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    EXPECT_EQ(unit->GetLHC()->TEZ_PROC, 7);
    EXPECT_EQ(unit->GetLHC()->NOR_PAS, 8);
    EXPECT_DOUBLE_EQ(unit->GetLHC()->MVYCH_DO40, 0);
}

namespace {
// Gives -1 for a null, so a case that expects 0 passes only if a 0 was really written. A field
// that is not a double makes std::get throw.
double valueOf(const TableData& t, size_t row, const char* field) {
    const Value& v = t.records.at(row).at(size_t(t.fieldIndex(field)));
    return isNull(v) ? -1 : std::get<double>(v);
}
} // namespace

TEST_F(ResultTablesTest, FellingIndicatorsFromGivenSums) {
    // No stands are needed: WriteTable1 works from the sums set below and writes both TABULKA1 and
    // TABULKAE.
    auto unit = unitOf({});
    TFVypoc run(*unit);
    run.PlanYears = 5;
    // Commercial forest: 1.5 ha of classes 0 and 1 with rotation 10 and period 99, so that
    // x = 10 - 49.5 < 0 and the mature sums take every class from 0.
    auto& h = run.EtatSums[EtatHospL];
    // Area is 0.5 + 1.0 = 1.5 and the stock 7 + 11 = 18. As x is negative, mature area and stock
    // are these whole sums, for the normal and the actual columns alike.
    h[0] = 0.5, h[1] = 1.0, h[21] = 0.5, h[22] = 1.0, h[42] = 7, h[43] = 11;
    // Sums weighted by area, which the writer divides by the 1.5 ha: 15 / 1.5 gives rotation 10
    // and 148.5 / 1.5 gives period 99.
    h[63] = h[64] = 15, h[66] = h[67] = 148.5;
    // Values 1 to 5 differ from one another, so a percentage that lands in the wrong column is
    // noticed.
    h[75] = 1, h[76] = 2, h[77] = 3, h[78] = 4, h[79] = 5, h[101] = 2.5;
    h[84] = 9; // not rolled up
    // Protection forest with a longer rotation than the commercial forest.
    auto& o = run.EtatSums[EtatOchL];
    // Rotation is 100 / 2 = 50. No actual area is given, so PrumObmSkut must come out as 0 and not
    // as the result of a division by zero.
    o[5] = 2, o[63] = 100;
    // Sums 15 and 17 stay out of the total row; a stand of no known category counts in "  ".
    run.CategoryRows.rows[1].s[15] = run.CategoryRows.rows[1].s[17] = 9;
    run.CategoryRows.rows[0].s[6] = 1;
    // The spreadsheet receives the sums as completed.
    struct Completed : ComputationExport {
        CategoryRowList categories;
        EtatSumBlocks etat{};
        void CloseXlsForm() override {}
        void BuildRtfReports(const std::string&, const std::string&, const std::string&) override {}
        void WriteXlsTable1(const CategoryRowList& c) override { categories = c; }
        void WriteXlsFellingIndicators(const EtatSumBlocks& e) override { etat = e; }
    } out;
    // The port is given the address of a local object, so it is set back to null after the call,
    // before that object ends.
    setComputationExport(&out);
    glo().Options.CBDoExceku = true;
    run.WriteTable1();
    setComputationExport(nullptr);

    EXPECT_EQ(out.categories.Cel().s[6], 1);
    EXPECT_EQ(out.categories.Cel().s[15], 0);
    EXPECT_EQ(out.categories.Cel().s[17], 0);
    EXPECT_EQ(out.etat[EtatSHosp][84], 0);
    EXPECT_EQ(out.etat[EtatSHosp][75], 1);
    EXPECT_EQ(run.CategoryRows.Cel().s[6], 0); // the run's own sums stay as the passes left them
    const TableData t1 = readWithPxlib(file("TABULKA1"));
    EXPECT_EQ(valueOf(t1, 16, "Plocha"), 1);
    EXPECT_EQ(valueOf(t1, 16, "LesniP"), 1);

    const TableData te = readWithPxlib(file("TABULKAE"));
    struct Case {
        size_t row;
        const char* field;
        double value;
    };
    // Rows 0 and 1 roll up into 2, rows 3 and 4 into 5, and row 6 is the total: area 1.5 + 2 =
    // 3.5. Averages are taken from the rolled-up sums, so row 2 keeps rotation 10 rather than
    // adding rotations.
    const Case cases[] = {
        {0, "PLocha", 1.5},  {0, "PrumObm", 10},   {0, "PrumObnD", 99},      {0, "PrumObmSkut", 10},
        {0, "PloMytV", 1.5}, {0, "ZasMytV", 18},   {0, "PloSkutMytV", 1.5},  {0, "ZasSkutMytV", 18},
        {0, "TVzProcV", 1},  {0, "TVzProcVEt", 2}, {0, "TVzProcVEtSkut", 3}, {0, "TVzProc", 4},
        {0, "TVzProcEt", 5}, {0, "VybTVyb", 2.5},  {0, "NPasHaV", 0.75},     {0, "NPasHaVSkut", 0.75},
        {2, "PrumObm", 10},  {3, "PrumObm", 50},   {3, "PrumObnD", 0},       {3, "PrumObmSkut", 0},
        {3, "NPasHaV", 1},   {3, "PloMytV", 2},    {6, "PLocha", 3.5},       {6, "VybTVyb", 2.5},
        {6, "ZasMytV", 18},  {5, "NPasHaV", 1},    {4, "PLocha", 0},         {4, "NPasHaV", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(valueOf(te, c.row, c.field), c.value) << c.row << " " << c.field;
}

// Rotation 100 with a period of 120 years and rotation 101 with one of 20 are two records, and so
// are the longest rotation and period the storey takes.
TEST_F(ResultTablesTest, RegenerationRecordsAreKeyedByRotationAndPeriod) {
    auto unit = unitOf({});
    TFVypoc run(*unit);
    // The two numbers have to stay apart in the key. Joined as rotation x 100 + period, 100 with
    // 120 and 101 with 20 would both be 10120 and their areas would run together.
    run.AddRotationRecord(100, 120, 1, 2);
    run.AddRotationRecord(101, 20, 3, 4);
    run.AddRotationRecord(kMostRotationYears, kMostRotationYears, 5, 6);
    // Meets the existing record and adds to it: s[0] becomes 1 + 1 = 2 and s[51] becomes 2 + 1 =
    // 3, with the count of records still at three.
    run.AddRotationRecord(100, 120, 1, 1);
    ASSERT_EQ(run.RegenerationRecords.size(), 3u);
    const RegenerationRecord& first = run.RegenerationRecords.at({100, 120});
    EXPECT_EQ(first.Period, 120);
    EXPECT_DOUBLE_EQ(first.s[0], 2);
    EXPECT_DOUBLE_EQ(first.s[51], 3);
    EXPECT_DOUBLE_EQ(run.RegenerationRecords.at({101, 20}).s[0], 3);
    EXPECT_EQ(run.RegenerationRecords.at({kMostRotationYears, kMostRotationYears}).Rotation,
              kMostRotationYears);
}

TEST_F(ResultTablesTest, TheNormalDistributionSharesOutTheWholeArea) {
    auto unit = unitOf({});
    TFVypoc run(*unit);
    // WriteTable3 is called without Run, so the test supplies the sums object itself; left empty,
    // it brings no species rows.
    run.Udaje = std::make_unique<Table3Sums>();
    // Rotation 600: the felling table gives nothing within 49 decades, so all 50 weights are
    // 100; degrees 1..16 get 2 % each and degree 17 the other 34 weights, the last one included.
    RegenerationRecord r;
    // The areas 1 and 2 are shared out separately. Degree 17 gets 34 x 2 % = 68 %, which is 0.68
    // and 1.36, and the rows add up to Celk 1 and CelkSkut 2.
    r.Rotation = 600, r.Period = 20, r.s[0] = 1, r.s[51] = 2;
    run.RegenerationRecords[{600, 20}] = r;
    RegenerationRecord noPeriod = r;
    noPeriod.Rotation = 100, noPeriod.Period = 0;
    // Carries the same areas as the other record, so if it were counted the totals would be 2 and
    // 4.
    run.RegenerationRecords[{100, 0}] = noPeriod; // skipped
    run.WriteTable3();
    // No groups or species: the clearing row, the two totals and the normal row.
    EXPECT_EQ(
        dump(readWithPxlib(file("TABULKA3"))),
        (std::vector<std::string>{"-", "CDr=27 Drevina=Celkem",
                                  "CDr=99 Drevina=Norm.pl. VS01=0.02 VS02=0.02 "
                                  "VS03=0.02 VS04=0.02 VS05=0.02 VS06=0.02 VS07=0.02 VS08=0.02 VS09=0.02 "
                                  "VS10=0.02 VS11=0.02 VS12=0.02 VS13=0.02 VS14=0.02 VS15=0.02 VS16=0.02 "
                                  "VS17=0.68 Celk=1 VS01Skut=0.04 VS02Skut=0.04 VS03Skut=0.04 VS04Skut=0.04 "
                                  "VS05Skut=0.04 VS06Skut=0.04 VS07Skut=0.04 VS08Skut=0.04 VS09Skut=0.04 "
                                  "VS10Skut=0.04 VS11Skut=0.04 VS12Skut=0.04 VS13Skut=0.04 VS14Skut=0.04 "
                                  "VS15Skut=0.04 VS16Skut=0.04 VS17Skut=1.36 CelkSkut=2"}));
}

// The rows of tables 2, 5 and E are a fixed frame that exists without any stand, whereas table 6
// gets a row only for a territory that occurs. Averages over an area of 0 have to end as 0 or null
// here, since dump shows nothing but the row names.
TEST_F(ResultTablesTest, AUnitWithoutStandsWritesTotalsOfZerosAndNoTerritory) {
    auto unit = unitOf({});
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    EXPECT_EQ(dump(readWithPxlib(file("TABULKA4"))), (std::vector<std::string>{"Kategorie=' ' Obmyti=Cel"}));
    EXPECT_EQ(readWithPxlib(file("TABULKA5")).records.size(), 20u);
    EXPECT_EQ(readWithPxlib(file("TABULKA6")).records.size(), 0u);
    EXPECT_EQ(readWithPxlib(file("TABULKA2")).records.size(), 76u);
    const std::vector<std::string> e = dump(readWithPxlib(file("TABULKAE")));
    EXPECT_EQ(e,
              (std::vector<std::string>{"Kateg=Hospodarsky", "Kateg=Zvl_urc.", "Kateg=Hosp+ZU",
                                        "Kateg=Ochranny", "Kateg=Zony", "Kateg=Ochr+zony", "Kateg=Celkem"}));
    EXPECT_EQ(unit->GetLHC()->NOR_PAS, 0);
}

TEST_F(ResultTablesTest, TheHeaderTotalsGoBackIntoLhcDbWithTheOtherColumnsKept) {
    // The header totals start at 1 to 5, each different, so a column left alone or swapped can be
    // recognised. LHP_NEZDAR, Puv_Dat and the name with Czech letters stand for the columns that
    // must survive the write-back.
    const FieldDataFolders f = writeFieldDataFolders(R"(
lhc LHC_KOD=0123 LHC_NAZ="Zkušební celek" LHP_OD=2011 LHP_DO=2020 ETAT=900 ETAT_TO=600 TEZ_PROC=1 NOR_PAS=2 LHC_IND=3 MVYCH_DO40=4 ETAT_TVYB=5 LHP_NEZDAR=7 Puv_Dat="VUN 98"
odd 1
  dil a
    por 1 KATEGORIE=10 MAJ_DRUH=1
      psk 1 PSK_P=2
        etaz 1 PODIL_ET=100 ETAZ_PP=2 ETAZ_PS=2 VEK=95 ZAKM=8 OBMYTI=100 OBN_DOBA=20 HS=25
          drevina SM ZAST=100 DR_ZAS_HA=200 DR_ZAS_CELK=400
      psk 2 PSK_P=1
        etaz 1 PODIL_ET=100 ETAZ_PP=1 ETAZ_PS=1 VEK=25 ZAKM=4 OBMYTI=100 OBN_DOBA=20 HS=25
          drevina SM ZAST=100
cis CIS_DREV CKOD=SM POPIS_CS=smrk NKOD=1
)",
                                                     (root / "unit").string());
    setProgramDir(f.programDir);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything reads the data path from it.
    std::ofstream(fs::path(f.programDir) / "qev.ini") << "[DATABASE]\r\nDATA=PATH=" << f.data << "\r\n";
    registerFieldData98Loader();
    const std::string lhcPath = f.data + "/LHC.DB";
    ScriptedDialogs d;
    // Brings integer and floating columns to one type, so they can be compared with the header
    // members; a null counts as 0.
    auto number = [](const Value& v) {
        if (const auto* i = std::get_if<int64_t>(&v)) return double(*i);
        return isNull(v) ? 0.0 : std::get<double>(v);
    };
    // The seven totals after a run, by their column names.
    auto runOn = [&](std::vector<std::string> filter) {
        TLesniCelek unit;
        unit.SetDataKind(DataKindFieldData98);
        unit.LoadLHCHeader();
        glo().CompartmentFilter = std::move(filter);
        TFVypoc run(unit);
        run.Run();
        EXPECT_TRUE(run.Completed());
        const TLHC& h = *unit.GetLHC();
        return std::map<std::string, double>{{"TEZ_PROC", h.TEZ_PROC},     {"NOR_PAS", h.NOR_PAS},
                                             {"LHC_IND", h.LHC_IND},       {"LHC_IND_TV", h.LHC_IND_TV},
                                             {"LHC_IND_TO", h.LHC_IND_TO}, {"ETAT_TVYB", h.ETAT_TVYB},
                                             {"MVYCH_DO40", h.MVYCH_DO40}};
    };
    auto column = [](const TableData& t, const std::string& name) {
        return t.records.at(0).at(size_t(t.fieldIndex(name)));
    };
    // A run on part of the unit writes nothing back (the first opening brings the tables up to
    // date, so the columns are compared after it).
    runOn({"1"});
    const TableData before = db::session().storageFor(lhcPath)->load(lhcPath);
    for (const auto& [name, value] : std::map<std::string, double>{
             {"TEZ_PROC", 1}, {"NOR_PAS", 2}, {"LHC_IND", 3}, {"MVYCH_DO40", 4}, {"ETAT_TVYB", 5}})
        EXPECT_DOUBLE_EQ(number(column(before, name)), value) << name;
    // Nor does a run whose spreadsheet hand-off fails after table 1 is written; the header in
    // memory keeps its totals as well.
    struct FailingExport : ComputationExport {
        void CloseXlsForm() override { throw std::runtime_error("Sešit nelze uložit."); }
        void BuildRtfReports(const std::string&, const std::string&, const std::string&) override {}
    } failing;
    setComputationExport(&failing);
    glo().Options.CBDoExceku = true;
    {
        TLesniCelek unit;
        unit.SetDataKind(DataKindFieldData98);
        unit.LoadLHCHeader();
        glo().CompartmentFilter = {};
        TFVypoc run(unit);
        run.Run();
        EXPECT_TRUE(run.Failed());
        EXPECT_TRUE(fs::exists(root / "Tabulky" / "TABULKA1.DB"));
        EXPECT_EQ(unit.GetLHC()->TEZ_PROC, 1);
        EXPECT_DOUBLE_EQ(unit.GetLHC()->MVYCH_DO40, 4);
    }
    // The next run must be able to complete, so both the failing export and the option are taken
    // back.
    setComputationExport(nullptr);
    glo().Options.CBDoExceku = false;
    // Compares the whole list, which also shows that the earlier run on part of the unit gave no
    // message.
    EXPECT_EQ(d.texts(),
              std::vector<std::string>{compute_messages::TablesCompleteNotRecorded("Sešit nelze uložit.")});
    // Empties the log so that the last check of the test sees the messages of the final run alone.
    d.events.clear();
    EXPECT_TRUE(db::session().storageFor(lhcPath)->load(lhcPath).records == before.records);
    const std::map<std::string, double> written = runOn({});
    // The file held 1 and 2, so larger values prove that the run computed new totals and did not
    // hand back the loaded ones.
    EXPECT_GT(written.at("TEZ_PROC"), 1);
    EXPECT_GT(written.at("NOR_PAS"), 2);
    const TableData after = db::session().storageFor(lhcPath)->load(lhcPath);
    ASSERT_EQ(after.records.size(), 1u);
    // Walks the columns by name, so their order may differ between the two readings. Those among
    // the seven totals must equal what the run left in the header; the others must equal their
    // value before.
    for (size_t c = 0; c < before.fields.size(); ++c) {
        const std::string& name = before.fields[c].name;
        ASSERT_GE(after.fieldIndex(name), 0) << name;
        const auto w = written.find(name);
        if (w != written.end())
            EXPECT_DOUBLE_EQ(number(column(after, name)), w->second) << name;
        else
            EXPECT_EQ(column(after, name), before.records[0][c]) << name;
    }
    // The text after << is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(d.texts().empty()) << d.texts().front();
}

TEST_F(ResultTablesTest, ATableThatCannotBeWrittenStopsTheRunWithOneMessage) {
    // A folder of that name cannot be opened as a file for writing, which forces the error in the
    // middle of the run.
    fs::create_directories(root / "Tabulky" / "TABULKA4.DB"); // a folder where the table goes
    auto unit = unitOf({smallUnit});
    ScriptedDialogs d;
    TFVypoc run(*unit);
    run.Run();
    EXPECT_TRUE(run.Failed());
    // One message in all: the run stops at the first failed table and does not report the later
    // ones as well. The tables written earlier stay on disk, and table 1, which follows table 4,
    // is never begun.
    ASSERT_EQ(d.texts().size(), 1u);
    EXPECT_NE(d.texts()[0].find("TABULKA4"), std::string::npos) << d.texts()[0];
    EXPECT_TRUE(fs::exists(root / "Tabulky" / "TABULKA3.DB")); // written before it
    EXPECT_FALSE(fs::exists(root / "Tabulky" / "TABULKA1.DB"));
}
