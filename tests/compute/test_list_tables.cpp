// The list tables of tending, soil-improving species, fellings needing permission, afforestation
// and phenotype classes on one compartment built in code; the rows are worked out by hand in
// list_tables_worked.md beside this file.

#include "compute/computation_run.h"
#include "compute/list_tables.h"
#include "compute_test_support.h"
#include "list_dump.h"

using namespace ruxa;
using namespace ruxa::testing;

namespace {

// Adds one afforestation entry to a storey. SetNovyPrvek has to come first, because the entry
// filled in here is whatever AktualniPrvek then returns, and the cast to TZalesneni is unchecked.
// The area is given as such, not derived from the share: 0.2 with share 60 comes back in the lists
// as PlochDrev=0.2 and Procento=60.
void afforest(TEtaz& e, const std::string& species, const std::string& kind, double area, int share) {
    e.GetZalesneniMN()->SetNovyPrvek(species);
    auto* z = static_cast<TZalesneni*>(e.GetZalesneniMN()->AktualniPrvek());
    z->SetZAL_DR(species);
    z->ZAL_DRUH = kind;
    z->ZAL_P = area;
    z->ZAL_DR_P = share;
}

// Stand 1/1/a (owner 5): group 1 of 2 ha with storeys 1 to 6, and a group "neu".
std::unique_ptr<TOddeleni> listCompartment() {
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetODD(1);
    TPorost& p = addPorost(addDilec(*odd, "1"), "a", "10", 1);
    p.MAJ_KOD = "5";
    p.SetLES_OBL("3");
    TPorostniSkupina& g = addSkupina(p, "1", 2.0);
    g.LLES_URAD = 4101;
    g.LT = "3K";
    g.StareOzn = "1a1";
    // One text carries two notes. The part after DTO: is expected in the felling rows, with the
    // space before NMD: still attached, and the part after NMD: in the soil-improving row. The
    // group "neu" gets no such text, so its felling row has no Poznamka.
    g.PSK_TEXT = "DTO:kůrovec NMD:chybí buk";

    // Age comes first in the braces and shows up as VEK=41; 25 and 100 come back as HS and OBMYTI.
    // TV_P and TV_POC are set below but TV_NAL is not, and no tending row is expected for this
    // storey.
    TEtaz& e1 = addEtaz(g, "1", {41, 8, 1.0, 1.0, 25, 100, 20});
    e1.TV_P = 0.5;
    e1.TV_POC = 2;
    e1.MZD = -1;
    e1.SetTO_DUVOD("5");
    e1.TO_P = 0.3;
    // The last argument is the felled volume: it returns as ObnTez=20 in the phenotype list and as
    // ETAZ_TO=20 in the felling lists. Storeys without it show 0 there, although their own braces
    // also end in 20.
    addDrevina(e1, "SM", 100, 200, 20).GEN_KLAS = "A";

    // The only storey expected in the tending list, and it gives two rows: thinning from the TV_
    // fields (Probir=0.8) and cleaning from the PRO_ fields (Prorez=0.4).
    TEtaz& e2 = addEtaz(g, "2", {30, 9, 0.5, 0.5, 25, 100, 20});
    e2.TV_P = 0.8;
    e2.TV_POC = 2;
    e2.TV_NAL = "0";
    e2.PRO_P = 0.4;
    e2.PRO_NAL = "1";
    e2.PRO_POC = 1;
    // MZD equal to the figure of GetMZDDleHS gives no soil-improving row, whereas storey 3 lies
    // five above it and does give one.
    e2.MZD = e2.GetMZDDleHS();
    afforest(e2, "BK", "1", 0.2, 60);
    afforest(e2, "SM", "1", 0.1, 40);
    addDrevina(e2, "BK", 50, 50).GEN_KLAS = "C";
    // Has VYB_STR but no GEN_KLAS, and is still expected in the phenotype list. The BK above, with
    // class C, is not.
    addDrevina(e2, "DB", 50, 40).VYB_STR = "V";

    TEtaz& e3 = addEtaz(g, "3", {80, 7, 0.2, 0.2, 25, 100, 20});
    e3.SetTO_DUVOD("5");
    e3.TO_P = 0.6;
    e3.MZD = e3.GetMZDDleHS() + 5;
    afforest(e3, "BK", "2", 0.1, 100);

    // Age 70 is past the OBMYTI of 60, which holds for no other storey here. No TO_DUVOD is set,
    // so its felling row has an empty DuvTO, and it is expected in TBDuvTO_N.DB but not in
    // TBDuvTO.DB.
    TEtaz& e4 = addEtaz(g, "4", {70, 7, 0.2, 0.2, 25, 60, 20});
    e4.MZD = -1;
    afforest(e4, "BK", "5", 0.3, 100);
    // An unknown species code with kind 7. In TBHolina.DB its area is added to the kind 5 total,
    // 0.3 + 0.05 = 0.35, while its own row keeps Zp_zal=7.
    afforest(e4, "XX", "7", 0.05, 100);
    addDrevina(e4, "SM", 100, 150).GEN_KLAS = "S";

    TEtaz& e5 = addEtaz(g, "5", {41, 6, 0.1, 0.1, 25, 100, 20});
    e5.MZD = -1;
    addDrevina(e5, "SM", 100, 30).GEN_KLAS = "B";

    // Has TV_P and TV_NAL "0" like storey 2, but TV_POC 1 instead of 2, and no tending row is
    // expected.
    TEtaz& e6 = addEtaz(g, "6", {20, 9, 0.1, 0.1, 25, 100, 20});
    e6.TV_P = 0.3;
    e6.TV_POC = 1;
    e6.TV_NAL = "0";
    e6.MZD = -1;

    TPorostniSkupina& neu = addSkupina(p, "neu", 1.0);
    neu.LLES_URAD = 4101;
    TEtaz& n1 = addEtaz(neu, "1", {50, 8, 1.0, 1.0, 25, 100, 20});
    n1.SetTO_DUVOD("5");
    n1.MZD = 40; // a group "neu" has no soil-improving row
    n1.TV_P = 0.5;
    n1.TV_NAL = "1";
    return odd;
}

} // namespace

// A note runs from its marker to the other marker if that one follows, otherwise to the end of the
// text. So "NMD:a DTO:b" gives "b" for DTO:, spaces are not trimmed, and a text without the marker
// gives an empty note.
TEST(ListTableNotes, TextBetweenTheMarkers) {
    struct Case {
        const char *text, *marker, *other, *note;
    } cases[] = {{"DTO:kůrovec NMD:chybí buk", "DTO:", "NMD:", "kůrovec "},
                 {"DTO:kůrovec NMD:chybí buk", "NMD:", "DTO:", "chybí buk"},
                 {"NMD:jen melioracni", "NMD:", "DTO:", "jen melioracni"},
                 {"NMD:a DTO:b", "DTO:", "NMD:", "b"},
                 {"bez poznamky", "DTO:", "NMD:", ""}};
    for (const Case& c : cases) EXPECT_EQ(NoteAfterMarker(c.text, c.marker, c.other), c.note) << c.text;
}

TEST_F(ComputeTest, ListTablesRowByRow) {
    // Must be set before the run: the afforestation lists are expected with BU and FI for BK and
    // SM. The phenotype list keeps SM and DB even so.
    glo().GermanCaptions = true;
    auto unit = unitOf({listCompartment});
    // Declared ahead of the run so that the messages raised during it are in dialogs.events when
    // the duplicate key is counted at the end.
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());

    // Fields without a value are left out of a dumped row. The second row of the same storey
    // therefore shows no Oddel, Dilec, Porost, PorSk or PloPor: the list leaves them blank on
    // repetition. Group and storey numbers are padded, as in " 1 ".
    EXPECT_EQ(dumpRows("TABVYCHO.DB", {"LHC", "Platnost", "POddel", "Oddel", "Dilec", "Porost", "PorSk",
                                       "Etaz", "PloPor", "Prorez", "Probir", "Naleh", "PocZas", "StareOzn"}),
              (std::vector<std::string>{
                  "LHC=123 Platnost=2011-2020 POddel=1 Oddel=1 Dilec=1 Porost=a PorSk= 1  Etaz= 2  PloPor=2 "
                  "Probir=0.8 "
                  "Naleh=0 PocZas=2 StareOzn=1a1",
                  "LHC=123 Platnost=2011-2020 POddel=1 Etaz= 2  Prorez=0.4 Naleh=1 PocZas=1 StareOzn=1a1"}));

    EXPECT_EQ(keyFields("TBMelDr1.DB"), 7);
    // Only storey 3 is listed, with MZD=30 against MZDDleHS=25. Ploch_HS is 30 percent of the 0.1
    // afforested there, which is 0.03.
    EXPECT_EQ(
        dumpRows("TBMelDr1.DB", {"OKRES",    "LHC_KOD", "Odd",       "Dil",      "Por",        "Skup",
                                 "Etaz",     "ETAZ_PS", "HS",        "LT",       "PrcZkRzh",   "MZD",
                                 "MZDDleHS", "Proc_HS", "Proc_Skut", "Ploch_HS", "Ploch_Skut", "Ploch_Zales",
                                 "Poznamka", "PSK_P",   "Platnost",  "StareOzn"}),
        (std::vector<std::string>{
            "OKRES=4101 LHC_KOD=123 Odd=1 Dil=1 Por=a Skup= 1  Etaz= 3  ETAZ_PS=0.2 HS=25 "
            "LT=3K PrcZkRzh=25 MZD=30 MZDDleHS=25 Proc_HS=30 Proc_Skut=0 Ploch_HS=0.03 "
            "Ploch_Skut=0 Ploch_Zales=0.1 Poznamka=chybí buk PSK_P=2 "
            "Platnost=2011-2020 StareOzn=1a1"}));

    // A subset of the columns, shared by both felling tables so that the same expected strings
    // serve for each.
    const std::vector<std::string> felling = {"Paragraf", "Okres",   "Odd",      "Skup", "Etaz",   "HS",
                                              "DuvTO",    "PlochTO", "Poznamka", "VEK",  "OBMYTI", "ETAZ_TO"};
    const std::string s31 = "Paragraf=§31 odstavec 2 Okres=4101 Odd=1 ",
                      s33 = "Paragraf=§33 odstavec 4 Okres=4101 Odd=1 ";
    const std::string e1 =
        "Skup= 1  Etaz= 1  HS=25 DuvTO=5 PlochTO=0.3 Poznamka=kůrovec  VEK=41 OBMYTI=100 ETAZ_TO=20";
    const std::string e3 =
        "Skup= 1  Etaz= 3  HS=25 DuvTO=5 PlochTO=0.6 Poznamka=kůrovec  VEK=80 OBMYTI=100 ETAZ_TO=0";
    const std::string n1 = "Skup=neu Etaz= 1  HS=25 DuvTO=5 PlochTO=0 VEK=50 OBMYTI=100 ETAZ_TO=0";
    const std::string e4 = "Skup= 1  Etaz= 4  HS=25 PlochTO=0 Poznamka=kůrovec  VEK=70 OBMYTI=60 ETAZ_TO=0";
    EXPECT_EQ(keyFields("TBDuvTO.DB"), 8);
    EXPECT_EQ(dumpRows("TBDuvTO.DB", felling),
              (std::vector<std::string>{s31 + e1, s31 + e3, s31 + n1, s33 + e1}));
    // The same rows as in TBDuvTO.DB plus storey 4 under §33. Rows are ordered by paragraph first,
    // so storey 1 appears once in each block.
    EXPECT_EQ(dumpRows("TBDuvTO_N.DB", felling),
              (std::vector<std::string>{s31 + e1, s31 + e3, s31 + n1, s33 + e1, s33 + e4}));

    // Each summary row carries the stand and the total area but no species; the species rows after
    // it leave the stand blank. Kind 1 sums 0.2 and 0.1 to 0.3.
    const std::string head = "LHC_KOD=123 Odd=1 Dil=1 Por=a Skup= 1  ";
    EXPECT_EQ(dumpRows("TBHolina.DB", {"LHC_KOD", "Odd", "Dil", "Por", "Skup", "Zp_zal", "PlochZal", "Drev",
                                       "Procento", "PlochDrev", "Platnost", "StareOzn"}),
              (std::vector<std::string>{head + "Zp_zal=1 PlochZal=0.3 Platnost=2011-2020 StareOzn=1a1",
                                        "Zp_zal=1 Drev=BU Procento=60 PlochDrev=0.2 Platnost=2011-2020",
                                        "Zp_zal=1 Drev=FI Procento=40 PlochDrev=0.1 Platnost=2011-2020",
                                        head + "Zp_zal=2 PlochZal=0.1 Platnost=2011-2020 StareOzn=1a1",
                                        "Zp_zal=2 Drev=BU Procento=100 PlochDrev=0.1 Platnost=2011-2020",
                                        head + "Zp_zal=5 PlochZal=0.35 Platnost=2011-2020 StareOzn=1a1",
                                        "Zp_zal=5 Drev=BU Procento=100 PlochDrev=0.3 Platnost=2011-2020",
                                        "Zp_zal=7 Drev=XX Procento=100 PlochDrev=0.05 Platnost=2011-2020"}));

    EXPECT_EQ(keyFields("TBZalDre.DB"), 1);
    // PlochHol, PlochVyl and PlochTez hold kinds 1, 2 and 5, while PlochCel also takes in kind 7.
    // Each percentage is the share of its column total: BU has 0.2 of 0.3, or 66.6667, in PlochHol
    // and 0.6 of 0.75, or 80, overall. The unknown XX gets Kod=99 and counts only in PlochCel.
    EXPECT_EQ(
        dumpRows("TBZalDre.DB", {"DREV", "LHC_KOD", "PlochHol", "PlochVyl", "PlochTez", "PlochCel", "Jehl",
                                 "Kod", "ProcPloHol", "ProcPloVyl", "ProcPloTez", "ProcPloCel"}),
        (std::vector<std::string>{
            "DREV=BU LHC_KOD=123 PlochHol=0.2 PlochVyl=0.1 PlochTez=0.3 PlochCel=0.6 Jehl=False Kod=41 "
            "ProcPloHol=66.6667 ProcPloVyl=100 ProcPloTez=100 ProcPloCel=80",
            "DREV=FI LHC_KOD=123 PlochHol=0.1 PlochVyl=0 PlochTez=0 PlochCel=0.1 Jehl=True Kod=1 "
            "ProcPloHol=33.3333 ProcPloVyl=0 ProcPloTez=0 ProcPloCel=13.3333",
            "DREV=XX LHC_KOD=123 PlochHol=0 PlochVyl=0 PlochTez=0 PlochCel=0.05 Jehl=True Kod=99 "
            "ProcPloHol=0 ProcPloVyl=0 ProcPloTez=0 ProcPloCel=6.66667"}));

    // Storeys 1 and 5 collide in the key (same species and age in one group): both rows stay, in
    // key order, and the duplicate is told once.
    EXPECT_EQ(keyFields("TBGenKL.DB"), 0);
    const std::string g = "Okres=4101 Majetek=5 LesObl= 3 ";
    // Plocha is the area of the whole group, not of the storey, and PlDrev is the species share of
    // it: 50 percent of 2 gives 1 for DB.
    EXPECT_EQ(
        dumpRows("TBGenKL.DB", {"Okres", "Majetek", "LesObl", "Drev", "Odd", "Skup", "Vek", "GenKl", "VybStr",
                                "Plocha", "PlDrev", "HospSoub", "ZasobaDrev", "ObnTez", "LT"}),
        (std::vector<std::string>{g + "Drev=DB Odd=1 Skup= 1  Vek=30 VybStr=V Plocha=2 PlDrev=1 HospSoub=25 "
                                      "ZasobaDrev=40 ObnTez=0 LT=3K",
                                  g + "Drev=SM Odd=1 Skup= 1  Vek=41 GenKl=A Plocha=2 PlDrev=2 HospSoub=25 "
                                      "ZasobaDrev=200 ObnTez=20 LT=3K",
                                  g + "Drev=SM Odd=1 Skup= 1  Vek=41 GenKl=B Plocha=2 PlDrev=2 HospSoub=25 "
                                      "ZasobaDrev=30 ObnTez=0 LT=3K",
                                  g + "Drev=SM Odd=1 Skup= 1  Vek=70 GenKl=S Plocha=2 PlDrev=2 HospSoub=25 "
                                      "ZasobaDrev=150 ObnTez=0 LT=3K"}));
    // Other messages may occur in the run, so only those containing the duplicate-key wording are
    // counted. The key is reported with its nine parts joined by slashes.
    int told = 0;
    for (const auto& e : dialogs.events)
        if (e.text.find("stejný klíč") != std::string::npos) {
            ++told;
            EXPECT_NE(e.text.find("TBGenKL.DB: 4101/5/3/SM/1/1/a/1/41"), std::string::npos) << e.text;
        }
    EXPECT_EQ(told, 1);
}

// Runs on a unit with no compartments, so the tables must be created with their full layout even
// when no row is added.
TEST_F(ComputeTest, ListTablesHaveTheFieldListsTheReportsRead) {
    auto unit = unitOf({});
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    TFVypoc run(*unit);
    run.Run();
    ASSERT_TRUE(run.Completed());
    // Each entry is the field name, a type letter and, for text fields, the width.
    EXPECT_EQ(fieldNames("TABVYCHO.DB"),
              (std::vector<std::string>{"LHC:A6", "LHC_NAZ:A80", "Platnost:A12", "POddel:A3", "Oddel:A3",
                                        "Dilec:A1", "Porost:A1", "PorSk:A15", "Etaz:A3", "PloPor:N",
                                        "Prorez:N", "Probir:N", "Naleh:S", "PocZas:S", "StareOzn:A30"}));
    EXPECT_EQ(fieldNames("TBDuvTO_N.DB"),
              (std::vector<std::string>{"Paragraf:A20", "Okres:I",       "LHC_KOD:I",  "Odd:I",
                                        "Dil:A1",       "Por:A1",        "Skup:A12",   "Etaz:A4",
                                        "HS:I",         "DuvTO:I",       "PlochTO:N",  "Poznamka:A100",
                                        "LHC_NAZ:A80",  "Okr_nazev:A80", "VEK:I",      "Platnost:A12",
                                        "StareOzn:A30", "OBMYTI:I",      "OBN_DOBA:I", "POC_OBNOVY:I",
                                        "ETAZ_TO:I",    "Proc_TO:I"}));
    EXPECT_EQ(fieldNames("TBMelDr1.DB").size(), 24u);
    EXPECT_EQ(fieldNames("TBHolina.DB").size(), 13u);
    EXPECT_EQ(fieldNames("TBZalDre.DB").size(), 14u);
    EXPECT_EQ(fieldNames("TBGenKL.DB").size(), 22u);
    // Empty lists keep their keys.
    EXPECT_EQ(keyFields("TBGenKL.DB"), 9);
    EXPECT_EQ(keyFields("TBDuvTO.DB"), 8);
    EXPECT_EQ(dumpRows("TBZalDre.DB", {"DREV"}).size(), 0u);
}

namespace {

// The first two members form the key. The payload differs from row to row, so a comparison shows
// which row ended up where, even among equal keys.
struct KeyRow {
    std::string text;
    int number;
    std::string payload;
};

std::vector<FieldDef> keyRowFields() {
    return {{"K", FieldType::Alpha, 3}, {"N", FieldType::Long, 0}, {"P", FieldType::Alpha, 10}};
}

// Creates the list and posts the rows in the given order, but does not finish it. Ordering and
// keying are left to the caller's Finish, which lets one test omit that call.
void fillList(ListTableFile& list, const std::vector<KeyRow>& rows) {
    list.Create();
    for (const KeyRow& r : rows) {
        list.append();
        list["K"].setString(r.text);
        list["N"].setInteger(r.number);
        list["P"].setString(r.payload);
        list.post();
    }
}

} // namespace

// A keyed list table comes out as the table layer makes it from the same rows: appended, written,
// then given its primary index. Texts order by the Czech collation ("ch" after "h").
TEST_F(ComputeTest, ListTableFileOrdersKeysAsTheTableLayer) {
    // Mixes what could sort differently in two implementations: upper and lower case, "č" beside
    // "c", "ch" as a letter of its own, empty texts, and equal texts that only the number
    // separates.
    const std::vector<KeyRow> rows = {{"ch", 1, "a"}, {"h", 1, "b"}, {"c", 1, "c"}, {"C", 1, "d"},
                                      {"č", 1, "e"},  {"", 2, "f"},  {"", 1, "g"},  {"i", 1, "h"},
                                      {"ch", 0, "i"}, {"Ch", 3, "j"}};
    // The 2 says how many leading fields make up the key, here K and N.
    ListTableFile list("LIST.DB", keyRowFields(), 2);
    fillList(list, rows);
    std::vector<std::string> duplicates;
    list.Finish(duplicates);
    EXPECT_TRUE(duplicates.empty());

    db::Table::createTable("RuxaPracovni", "REF.DB", keyRowFields());
    {
        // The inner scope ends the table object's life before the index is added to the file.
        db::Table t("RuxaPracovni", "REF.DB");
        t.open();
        for (const KeyRow& r : rows) {
            t.append();
            t.field("K").setString(r.text);
            t.field("N").setInteger(r.number);
            t.field("P").setString(r.payload);
            t.post();
        }
        t.close();
    }
    db::Table::addPrimaryIndex("RuxaPracovni", "REF.DB", "K;N");
    EXPECT_EQ(keyFields("LIST.DB"), 2);
    // The expected order is not written out: whatever the table layer produces from the same rows
    // is the reference.
    EXPECT_EQ(dumpRows("LIST.DB", {"K", "N", "P"}), dumpRows("REF.DB", {"K", "N", "P"}));
}

// Keys compare as the file gives them back: a character the code page lacks becomes "?", so
// "b→" and "b?" collide; every row stays, in key order (equal keys as added), without an index.
TEST_F(ComputeTest, ListTableFileKeepsRowsOfDuplicateKeys) {
    ListTableFile list("LIST.DB", keyRowFields(), 2);
    fillList(list, {{"b→", 1, "one"}, {"a", 1, "two"}, {"b?", 1, "three"}, {"a", 2, "four"}});
    std::vector<std::string> duplicates;
    list.Finish(duplicates);
    // The collision is reported once, with the key as stored ("b?") and not as entered.
    EXPECT_EQ(duplicates, (std::vector<std::string>{"LIST.DB: b?/1"}));
    EXPECT_EQ(keyFields("LIST.DB"), 0);
    EXPECT_EQ(
        dumpRows("LIST.DB", {"K", "N", "P"}),
        (std::vector<std::string>{"K=a N=1 P=two", "K=a N=2 P=four", "K=b? N=1 P=one", "K=b? N=1 P=three"}));
}

// A list left unfinished (a run that failed) keeps the rows added so far, unkeyed, in that order.
TEST_F(ComputeTest, ListTableFileLeftUnfinishedKeepsItsRows) {
    {
        ListTableFile list("LIST.DB", keyRowFields(), 2);
        fillList(list, {{"b", 1, "one"}, {"a", 1, "two"}});
        // Nothing can be read from the file while the list object is alive. The rows appear only
        // after the closing brace has destroyed it, which is why the checks stand outside the
        // block.
        EXPECT_EQ(dumpRows("LIST.DB", {"K"}), std::vector<std::string>{});
    }
    EXPECT_EQ(keyFields("LIST.DB"), 0);
    EXPECT_EQ(dumpRows("LIST.DB", {"K", "N", "P"}),
              (std::vector<std::string>{"K=b N=1 P=one", "K=a N=1 P=two"}));
}
