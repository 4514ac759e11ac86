// The area table, its summary and its second layout on a small unit built in code; the numbers
// are worked out by hand in area_tables_worked.md beside this file.

#include "compute/area_table.h"
#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "compute_test_support.h"
#include "list_dump.h"
#include "platform/ini_file.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

// The new category entry is reached through AktualniPrvek, so SetNovyPrvek must come directly
// before it for each name. An empty list leaves the stand without any category, which the rows
// with no Kat field depend on.
TPorost& stand(TDilec& dil, const std::string& por, const std::string& owner,
               const std::vector<std::string>& cats) {
    TPorost& p = addPorost(dil, por, "", 1);
    p.MAJ_KOD = owner;
    for (const std::string& k : cats) {
        p.GetKategorie1MN()->SetNovyPrvek(k);
        static_cast<TKategorie1*>(p.GetKategorie1MN()->AktualniPrvek())->KATEGORIE = k;
    }
    return p;
}
// Area and acreage are separate arguments because the tables sum them in separate columns. Stand
// "a" is the one place where they differ (3.5 and 3.6), so an exchange of the two columns shows in
// its rows and in every total that includes it.
void group(TPorost& p, const std::string& psk, int ku, double area, double acreage) {
    TPorostniSkupina& g = addSkupina(p, psk, area);
    g.KU_KOD = ku;
    g.Vymera = acreage;
}
// T must be the element type of the set, as the static_cast checks nothing. The code serves as key
// and as item code; compartment 1 uses 1 to 5 once each, so a code in an expected row points to
// exactly one item.
template <class T, class Set> T& item(Set* set, int code, int ku, double area) {
    set->SetNovyPrvek(std::to_string(code));
    auto* i = static_cast<T*>(set->AktualniPrvek());
    i->SetKod(code);
    i->KU_KOD = ku;
    i->Plocha = area;
    i->Vymera = area;
    return *i;
}

// Compartment 1: stands a (two categories, 3.5 ha), b (nine categories, and a group "neu"),
// c (no groups: two non-forest items, one other-land and one other-area item), d (one stand in
// two cadastres); owners 123, 0123 and a 10-character code.
std::unique_ptr<TOddeleni> compartment1() {
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(1);
    TDilec& dil = addDilec(*odd, "1");
    TPorost& a = stand(dil, "a", "123", {"32a", "10"});
    group(a, "1", 600001, 3.5, 3.6);
    item<TBezlesi>(a.GetBezlesiMN(), 5, 600001, 0.2).BZL_VYUZ = "cesta";
    // Nine categories are more than the seven that the detail tables show for a compartment: 32e
    // and 32f must be missing there but present in TABPLOSU.
    TPorost& b = stand(dil, "b", "0123", {"10", "21a", "21b", "32a", "32b", "32c", "32d", "32e", "32f"});
    group(b, "1", 600001, 1.0, 1.0);
    // The 2 ha of this group must count nowhere: stand "b" is expected with PorPlo=1, not 3.
    group(b, "neu", 600001, 2.0, 2.0);
    TPorost& c = stand(dil, "c", "1234567890", {});
    item<TBezlesi>(c.GetBezlesiMN(), 1, 600001, 0.3).BZL_VYUZ = "louka";
    item<TBezlesi>(c.GetBezlesiMN(), 2, 600001, 0.4).BZL_VYUZ = "sklad";
    TJinyPozemek& j = item<TJinyPozemek>(c.GetJinyPozemekMN(), 3, 600001, 0.1);
    j.DRUH_POZ = "7";
    j.JP_VYUZ = "zahrada";
    TOstatni& o = item<TOstatni>(c.GetOstatniMN(), 4, 600001, 0.05);
    o.DRUH_POZ = "x";
    o.OP_VYUZ = "skladka";
    TPorost& d = stand(dil, "d", "123", {"10"});
    group(d, "1", 600001, 1.5, 1.5);
    group(d, "2", 600002, 0.5, 0.5);
    return odd;
}

// Compartment 2: a stand with a group but no category entry.
std::unique_ptr<TOddeleni> compartment2() {
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(2);
    TPorost& e = stand(addDilec(*odd, "1"), "a", "77", {});
    group(e, "1", 600003, 2.0, 2.0);
    return odd;
}

// The order of the names is the order of the text in each dumped row, so a change here means
// changing the expected strings too. Of the seven category slots the first, fourth and seventh are
// dumped, enough to catch a shifted heading.
const std::vector<std::string> kAreaFields = {
    "Podtrz",    "TOdd",    "Vlastnik", "Katastr", "Dil",   "Por",      "PorPlo",
    "PorVymera", "Kat1",    "Kat4",     "Kat7",    "Plo1",  "Plo2",     "Plo4",
    "Plo7",      "Vymera1", "Vymera4",  "KodBe",   "PloBe", "VymeraBe", "PozBe",
    "KodJOP",    "PloJOP",  "KultJOP",  "PozJOP",  "KodOP", "CelPlo",   "CelVymera"};
const std::vector<std::string> kSumFields = {
    "Katastr", "Vlastnik",  "Kateg",         "PorPlo",     "Bezlesi",       "Jine",        "Ostatni",
    "Celkem",  "PorVymera", "BezlesiVymera", "JineVymera", "OstatniVymera", "CelkemVymera"};

} // namespace

// Keys are compared as text, so numbers sort by value only when padded on the left: " 99" comes
// before "100" because a blank precedes a digit. Owners "123" and "0123" stay apart for the same
// reason, since their padded forms first differ where one has a blank and the other a zero.
// Letters compare without regard to case.
TEST(SortedListKeys, BlanksBeforeDigitsBeforeTheTotalMarker) {
    EXPECT_LT(CompareListKeys(" 99", "100"), 0);
    EXPECT_LT(CompareListKeys("100", "999"), 0);
    EXPECT_LT(CompareListKeys("999", "zzzzzzzzzz"), 0);
    EXPECT_LT(CompareListKeys("     123", "    0123"), 0);
    EXPECT_LT(CompareListKeys("12345678", "zzzzzzzz"), 0);
    EXPECT_EQ(CompareListKeys("32A", "32a"), 0);
    EXPECT_LT(CompareListKeys("10", "21a"), 0);
    EXPECT_LT(CompareListKeys("21a", "32h"), 0);
}

TEST(AreaTableAccumulators, KeysItemsAndRowCounts) {
    EXPECT_EQ(StandKey({12, "3", "b"}), " 123b");
    EXPECT_EQ(OwnerPart("123"), "     123");
    EXPECT_EQ(OwnerPart("0123"), "    0123");
    EXPECT_EQ(OwnerPart("1234567890"), "12345678");
    EXPECT_EQ(CadastrePart("1234567890"), "123456789");
    // The first nine characters are the cadastre and the last eight the owner, while the pair
    // comes back with the owner first. Both become numbers, so "0123" gives 123, and a cadastre
    // part made of markers gives 0.
    EXPECT_EQ(SplitSumKey("   600001    0123"), std::make_pair(123, 600001));
    EXPECT_EQ(SplitSumKey("zzzzzzzzz     123"), std::make_pair(123, 0));
    // Owner and territory travel with the entry, whatever the length of the stand key.
    TPloTabOddeleni odd;
    // The key joins stand, cadastre in nine characters and owner in eight. Compartment 1234 makes
    // the stand part eight characters long, against five for " 123b", so the later parts have no
    // fixed position in the whole key.
    const TPloTabPorost& wide = odd.Entry("0123", 600001, {1234, "12", "ab"});
    EXPECT_EQ(odd.Entries().KeyAt(0), "123412ab   600001    0123");
    EXPECT_EQ(wide.Owner, 123);
    EXPECT_EQ(wide.Territory, 600001);

    TPloTabPorost p;
    p.AddKategorie("10", 1, 1);
    // A repeated category is added to its entry, 1 + 2 = 3, and takes no further row.
    p.AddKategorie("10", 2, 2);
    EXPECT_EQ(p.CategoryCount(), 1);
    EXPECT_DOUBLE_EQ(p.Find("10")->Plocha, 3);
    // Two items under one code are both kept, so the rows add up to the sums.
    p.AddBezlesi("       1", {0.2, 0.2, 1, 0, "a"});
    p.AddBezlesi("       1", {0.3, 0.3, 1, 0, "b"});
    EXPECT_EQ(p.SeznamBezlesi.Count(), 2);
    EXPECT_EQ(p.SeznamBezlesi.At(1).Poznamka, "b");
    EXPECT_DOUBLE_EQ(p.BezlesiPlocha, 0.5);
    p.AddOstatni("       4", {});
    for (int i = 0; i < 3; ++i) p.AddJinyPozemek("       3", {});
    // Other areas and other land share one group of columns and stand below each other, 1 + 3 = 4
    // rows. The two non-forest items and the one category stand beside them, so the longest column
    // decides: 4, not 7.
    EXPECT_EQ(p.RowCount(), 4);

    TSumar s;
    s.Entry("123", "600001", "Novák", "Horní").AddKategorie(" ", 1, 1);
    // The second call finds the entry by its key and keeps the names given first. Below, the key
    // of nine plus eight markers must sort last, even after owner 999 under the total cadastre.
    EXPECT_EQ(s.Entry("123", "600001", "Jiný", "Jiné").VlastnikJmeno, "Novák");
    s.Entry(kTotalMarker, kTotalMarker, " ", " ");
    s.Entry("999", kTotalMarker, " ", " ");
    EXPECT_EQ(s.Entries().KeyAt(s.Entries().Count() - 1), "zzzzzzzzzzzzzzzzz");
}

TEST_F(ComputeTest, AreaTablesRowByRow) {
    auto unit = unitOf({compartment1, compartment2});
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    TFVypoc run(*unit);
    run.Run();
    // The check for an empty list matters: a run can stop without a dialog, and reading events[0]
    // would then be undefined.
    ASSERT_TRUE(run.Completed()) << (dialogs.events.empty() ? "" : dialogs.events[0].text);

    EXPECT_EQ(fieldNames("TABPLOCH.DB").size(), 72u);
    EXPECT_EQ(fieldNames("TABPLOCHA.DB").size(), 54u);
    EXPECT_EQ(fieldNames("TABPLOSU.DB"),
              (std::vector<std::string>{"Katastr:A9", "Vlastnik:A8", "Kateg:A6", "PorPlo:N", "Bezlesi:N",
                                        "Jine:N", "Ostatni:N", "Celkem:N", "PorVymera:N", "BezlesiVymera:N",
                                        "JineVymera:N", "OstatniVymera:N", "CelkemVymera:N",
                                        "Katastr_jmeno:A40", "Vlastnik_jmeno:A40"}));

    // Every detail row of compartment 1 repeats the headings of the whole compartment, not those
    // of its own stand. The categories of all its stands are sorted and fill the slots: 10, 21a,
    // 21b, 32a, 32b, 32c, 32d. Stand "a" with 10 and 32a therefore has its 3.5 ha in Plo1 and
    // Plo4.
    const std::string k = "Kat1=10 Kat4=32a Kat7=32d";
    // CelPlo is stand area plus non-forest land, without other land and other areas: 3.5 + 0.2 =
    // 3.7 for "a" and 0.3 + 0.4 = 0.7 for "c". It stands on the first row of "c" and not on the
    // second, so that adding the rows gives 3.7 + 1 + 0.7 + 1.5 + 0.5 = 7.4. Stand "d" gets one
    // row for each of its cadastres.
    EXPECT_EQ(
        dumpRows("TABPLOCH.DB", kAreaFields),
        (std::vector<std::string>{
            "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Dil=1 Por=a PorPlo=3.5 PorVymera=3.6 " + k +
                " Plo1=3.5 Plo4=3.5 Vymera1=3.6 Vymera4=3.6 KodBe=5 PloBe=0.2 VymeraBe=0.2 PozBe=cesta "
                "CelPlo=3.7 CelVymera=3.8",
            "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Dil=1 Por=b PorPlo=1 PorVymera=1 " + k +
                " Plo1=1 Plo2=1 Plo4=1 Plo7=1 Vymera1=1 Vymera4=1 CelPlo=1 CelVymera=1",
            "Podtrz=0 TOdd=1 Vlastnik=12345678 Katastr=600001 Dil=1 Por=c " + k +
                " KodBe=1 PloBe=0.3 VymeraBe=0.3 PozBe=louka KodJOP=4 PloJOP=0.05 KultJOP=0 PozJOP=skladka "
                "KodOP=Ost CelPlo=0.7 CelVymera=0.7",
            "Podtrz=0 TOdd=1 Vlastnik=12345678 Katastr=600001 Dil=1 Por=c " + k +
                " KodBe=2 PloBe=0.4 VymeraBe=0.4 PozBe=sklad KodJOP=3 PloJOP=0.1 KultJOP=7 PozJOP=zahrada",
            "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Dil=1 Por=d PorPlo=1.5 PorVymera=1.5 " + k +
                " Plo1=1.5 Vymera1=1.5 CelPlo=1.5 CelVymera=1.5",
            "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600002 Dil=1 Por=d PorPlo=0.5 PorVymera=0.5 " + k +
                " Plo1=0.5 Vymera1=0.5 CelPlo=0.5 CelVymera=0.5",
            "Podtrz=1 TOdd=1 Vlastnik=oddělení Katastr=Součet Plo1=6.5 Plo2=1 Plo4=4.5 Plo7=1 Vymera1=6.6 "
            "Vymera4=4.6 PloBe=0.9 "
            "VymeraBe=0.9 PloJOP=0.15 CelPlo=7.4 CelVymera=7.5",
            "Podtrz=1 TOdd=2 Vlastnik=77 Katastr=600003 Dil=1 Por=a PorPlo=2 PorVymera=2 CelPlo=2 "
            "CelVymera=2",
            "Podtrz=0 TOdd=2 Vlastnik=oddělení Katastr=Součet PloBe=0 VymeraBe=0 PloJOP=0 CelPlo=2 "
            "CelVymera=2",
        }));

    // Category 10 joins stands "a" and "d" within the cadastre, 3.5 + 1.5 = 5. A stand counts in
    // full under each of its categories but once in the Celkem row, so that row has 5 and not 5 +
    // 3.5 = 8.5.
    std::vector<std::string> sums = {
        "Katastr=   600001 Vlastnik=     123 Kateg=10 PorPlo=5 PorVymera=5.1",
        "Katastr=   600001 Vlastnik=     123 Kateg=32a PorPlo=3.5 PorVymera=3.6",
        "Katastr=   600001 Vlastnik=     123 Kateg=Celkem PorPlo=5 Bezlesi=0.2 Celkem=5.2 PorVymera=5.1 "
        "BezlesiVymera=0.2 CelkemVymera=5.3"};
    for (const char* cat : {"10", "21a", "21b", "32a", "32b", "32c", "32d", "32e", "32f"})
        sums.push_back(std::string("Katastr=   600001 Vlastnik=    0123 Kateg=") + cat +
                       " PorPlo=1 PorVymera=1");
    sums.push_back(
        "Katastr=   600001 Vlastnik=    0123 Kateg=Celkem PorPlo=1 Celkem=1 PorVymera=1 CelkemVymera=1");
    sums.push_back("Katastr=   600001 Vlastnik=12345678 Bezlesi=0.7 Jine=0.1 Ostatni=0.05 Celkem=0.7 "
                   "BezlesiVymera=0.7 JineVymera=0.1 OstatniVymera=0.05 CelkemVymera=0.7");
    // Appends the nine category rows of a total over several owners. Stand "b" gives 1 ha to each
    // category, and other stands add to 10 and 32a alone, so these two are passed in.
    auto allCategories = [&](const std::string& prefix, const char* ten, const char* tenV, const char* a32,
                             const char* a32V) {
        for (const char* cat : {"10", "21a", "21b", "32a", "32b", "32c", "32d", "32e", "32f"}) {
            const std::string c = cat;
            const std::string v = c == "10"    ? std::string(" PorPlo=") + ten + " PorVymera=" + tenV
                                  : c == "32a" ? std::string(" PorPlo=") + a32 + " PorVymera=" + a32V
                                               : std::string(" PorPlo=1 PorVymera=1");
            sums.push_back(prefix + " Kateg=" + c + v);
        }
    };
    // Over both owners with categories, 10 has 5 + 1 = 6 and 32a has 3.5 + 1 = 4.5. This cadastre
    // has three owners and so gets rows of its own total; the two with a single owner get none.
    allCategories("Katastr=   600001 Vlastnik=Celkem", "6", "6.1", "4.5", "4.6");
    sums.push_back(
        "Katastr=   600001 Vlastnik=Celkem Kateg=Celkem PorPlo=6 Bezlesi=0.9 Jine=0.1 Ostatni=0.05 "
        "Celkem=6.9 PorVymera=6.1 BezlesiVymera=0.9 JineVymera=0.1 OstatniVymera=0.05 CelkemVymera=7");
    // With a single category there is no separate Celkem row: the category row carries the totals
    // as well.
    sums.push_back(
        "Katastr=   600002 Vlastnik=     123 Kateg=10 PorPlo=0.5 Celkem=0.5 PorVymera=0.5 CelkemVymera=0.5");
    sums.push_back(
        "Katastr=   600003 Vlastnik=      77 Kateg=Celkem PorPlo=2 Celkem=2 PorVymera=2 CelkemVymera=2");
    // The 0.5 ha of stand "d" in the second cadastre raises category 10 from 6 to 6.5. The 2 ha
    // without a category appear in the Celkem row alone: 6 + 0.5 + 2 = 8.5, and with 0.9 of
    // non-forest land 9.4.
    allCategories("Katastr=Celkem Vlastnik=Celkem", "6.5", "6.6", "4.5", "4.6");
    sums.push_back(
        "Katastr=Celkem Vlastnik=Celkem Kateg=Celkem PorPlo=8.5 Bezlesi=0.9 Jine=0.1 Ostatni=0.05 "
        "Celkem=9.4 PorVymera=8.6 BezlesiVymera=0.9 JineVymera=0.1 OstatniVymera=0.05 CelkemVymera=9.5");
    EXPECT_EQ(dumpRows("TABPLOSU.DB", kSumFields), sums);

    const std::vector<std::string> aFields = {"Podtrz", "TOdd", "Vlastnik", "Katastr", "Por",
                                              "Kat",    "Plo",  "Vymera",   "CelPlo"};
    // This layout puts the categories below each other, one row each, and CelPlo on the first row
    // of a stand, so a stand with several categories does not count its total more than once.
    std::vector<std::string> second = {
        "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Por=a Kat=10 Plo=3.5 Vymera=3.6 CelPlo=3.7",
        "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Por=a Kat=32a Plo=3.5 Vymera=3.6",
        "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Por=b Kat=10 Plo=1 Vymera=1 CelPlo=1"};
    for (const char* cat : {"21a", "21b", "32a", "32b", "32c", "32d"})
        second.push_back(std::string("Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Por=b Kat=") + cat +
                         " Plo=1 Vymera=1");
    second.push_back("Podtrz=0 TOdd=1 Vlastnik=12345678 Katastr=600001 Por=c CelPlo=0.7");
    // Stand "c" has no category but still takes two rows, as in the first layout, for its two
    // non-forest items.
    second.push_back("Podtrz=0 TOdd=1 Vlastnik=12345678 Katastr=600001 Por=c");
    second.push_back(
        "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600001 Por=d Kat=10 Plo=1.5 Vymera=1.5 CelPlo=1.5");
    second.push_back(
        "Podtrz=0 TOdd=1 Vlastnik=123 Katastr=600002 Por=d Kat=10 Plo=0.5 Vymera=0.5 CelPlo=0.5");
    second.push_back("Podtrz=1 TOdd=1 Vlastnik=oddělení Katastr=Součet Kat=10 Plo=6.5 Vymera=6.6 CelPlo=7.4");
    for (const char* cat : {"21a", "21b", "32a", "32b", "32c", "32d"})
        second.push_back(std::string("Podtrz=1 TOdd=1 Kat=") + cat +
                         (std::string(cat) == "32a" ? " Plo=4.5 Vymera=4.6" : " Plo=1 Vymera=1"));
    second.push_back("Podtrz=1 TOdd=2 Vlastnik=77 Katastr=600003 Por=a CelPlo=2");
    second.push_back("Podtrz=0 TOdd=2 Vlastnik=oddělení Katastr=Součet CelPlo=2");
    EXPECT_EQ(dumpRows("TABPLOCHA.DB", aFields), second);
}

TEST_F(ComputeTest, DetailRowsAddUpToTheSumRows) {
    auto unit = unitOf({compartment1, compartment2});
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    db::Table t("RuxaPracovni", "TABPLOCH.DB");
    t.open();
    double plo1 = 0, be = 0, jop = 0, cel = 0;
    int sumRows = 0;
    for (t.first(); !t.eof(); t.next()) {
        // A sum row closes its compartment, so the totals gathered since the previous one must
        // match it. They are then set back to zero, and the row itself is skipped so that it is
        // not added to the next compartment.
        if (t.field("Katastr").asString() == "Součet") {
            EXPECT_NEAR(t.field("Plo1").asFloat(), plo1, 1e-9);
            EXPECT_NEAR(t.field("PloBe").asFloat(), be, 1e-9);
            EXPECT_NEAR(t.field("PloJOP").asFloat(), jop, 1e-9);
            EXPECT_NEAR(t.field("CelPlo").asFloat(), cel, 1e-9);
            plo1 = be = jop = cel = 0;
            ++sumRows;
            continue;
        }
        plo1 += t.field("Plo1").asFloat();
        be += t.field("PloBe").asFloat();
        jop += t.field("PloJOP").asFloat();
        cel += t.field("CelPlo").asFloat();
    }
    t.close();
    // Without this count the test would pass even if no sum row were found, because the
    // comparisons above would not run.
    EXPECT_EQ(sumRows, 2);
}

TEST_F(ComputeTest, AreaTableAIsComputedOnlyForTheRecordedUnit) {
    auto unit = unitOf({compartment2});
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    glo().CurrentLhcCode = "123";
    glo().CurrentLhcName = "Zkušební celek";
    EXPECT_FALSE(IsAreaTableAComputed());
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    IniFile ini(ruxaIni());
    EXPECT_EQ(ini.readString("Vypoctene LHC", "PlT_LHC_KOD"), "123");
    EXPECT_TRUE(IsAreaTableAComputed());
    // The run may have shown dialogs of its own, so the checks below compare with the count at
    // this point instead of zero.
    const size_t before = dialogs.events.size();
    ShowAreaTableA(0);
    EXPECT_EQ(dialogs.events.size(), before);
    // The record still names unit 123, so with another current code the table counts as not
    // computed and the view answers with the message.
    glo().CurrentLhcCode = "124";
    ShowAreaTableA(1);
    ASSERT_EQ(dialogs.events.size(), before + 1);
    EXPECT_EQ(dialogs.events.back().text, "Dosud nebyl proveden výpočet !!!");
}

// A territory code longer than the 9 characters of the tables' Katastr is told once a run with what
// the tables show of it; a code that fits is not.
TEST_F(ComputeTest, ATerritoryCodeLongerThanTheKatastrColumnIsToldOnce) {
    auto twoLongCodes = [] {
        auto odd = std::make_unique<TOddeleniMoje>();
        odd->SetODD(3);
        TDilec& dil = addDilec(*odd, "1");
        TPorost& a = stand(dil, "a", "12", {"10"});
        // Two groups share this ten-digit code to show that one message covers both. The nine
        // digits of 999999999 just fit, while the minus sign makes -123456789 ten characters long,
        // cut to "-12345678".
        group(a, "1", 2147483647, 1.0, 1.0);
        group(a, "2", 2147483647, 1.0, 1.0);
        group(a, "3", 999999999, 1.0, 1.0);
        group(stand(dil, "b", "12", {"10"}), "1", -123456789, 1.0, 1.0);
        return odd;
    };
    auto unit = unitOf({twoLongCodes});
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    std::string told;
    // The texts are joined before the search, so it does not matter whether the messages come in
    // one box or in several.
    for (const auto& e : dialogs.events) told += e.text + "\n";
    for (const auto& [code, shown] :
         {std::pair<int64_t, const char*>{2147483647, "214748364"}, {-123456789, "-12345678"}}) {
        const std::string line = compute_messages::CadastreCodeCut(code, shown);
        const size_t at = told.find(line);
        EXPECT_NE(at, std::string::npos) << told;
        // Searching on from the character after the first hit finds a second copy of the message,
        // wherever it stands.
        EXPECT_EQ(told.find(line, at + 1), std::string::npos) << told;
    }
    EXPECT_EQ(told.find("999999999"), std::string::npos) << told;
}
