// The code lists held as elements: the root's sets, the management-set files of a folder, the
// decision types of a Paradox table, the intervention code, the thinning table, the pair
// expansion and the checked columns of the rules.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/element_files.h"
#include "model/owner_register.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// Builds code lists in memory, or loads them from files and a table written to a temporary folder,
// and checks the rows, lookups and messages that result. Tests with a TCiselKadex root reach a set
// through its getter, add a row with SetNovyPrvek and fetch it with AktualniPrvek to fill its
// fields; the others work on free-standing sets and rows. childNames and rowNames flatten a set's
// children into one string, so that a single comparison covers names, count and order. Messages
// collect in the fixture's ScriptedDialogs, so a later check in the same test still sees the
// earlier ones.
std::string childNames(const TEntity& e) {
    std::string out;
    for (const TElement* c : e.Elements()) out += c->ClassName() + ":" + c->GetName() + " ";
    return out;
}

// The brackets keep names apart that contain blanks themselves, as in "[LesTypPhs stary][LesTypPhs
// novy]".
std::string rowNames(const TEntity& set) {
    std::string out;
    for (const TElement* c : set.Elements()) out += "[" + c->GetName() + "]";
    return out;
}

// The classes are registered before a test body creates elements. gtest builds a new fixture
// object per test, so neither messages nor files carry over from one test to the next.
class CodeListElements : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }
    ScriptedDialogs dialogs;
    TempDir dir;
};

// Three of the sets share the class TOrgUrMN, so the name after the colon is what tells them
// apart.
TEST_F(CodeListElements, TheRootMakesItsFifteenSetsInOrder) {
    TCiselKadex root;
    EXPECT_EQ(childNames(root),
              "THospSoubPhsMN:THospSoubPhsMN TLesTypPhsMN:TLesTypPhsMN TDrKtgPhsMN:TDrKtgPhsMN "
              "TSpecPodHSPhsMN:TSpecPodHSPhsMN TProbirkaPhsMN:TProbirkaPhsMN TCisHsMN:TCisHsMN "
              "TMZDHospSoubMN:TMZDHospSoubMN TOrgUrMN:OrgUr1MN TOrgUrMN:OrgUr2MN TOrgUrMN:OrgUr3MN "
              "TCisSCHUMN:CisSCHUMN TOLHMN:TOLHMN TKodPopisMN:katastryMN TmajetkyMN:TmajetkyMN "
              "TTypRozhodnutiMN:TTypRozhodnutiMN ");
    // Positions count from 0: OrgUr2MN is the ninth name in the string above and katastryMN the
    // thirteenth.
    EXPECT_EQ(root.GetOrgUr2MN(), root.GetElement(8));
    EXPECT_EQ(root.GetkatastryMN(), root.GetElement(12));
    EXPECT_EQ(GetObjectProperty(root, "OLHMN"), root.GetOLHMN());
    // SetNovyPrvek takes the bare key and the row's name gets a prefix, so "7" becomes "CiOLH 7".
    root.GetOLHMN()->SetNovyPrvek("7");
    EXPECT_EQ(root.GetOLHMN()->AktualniPrvek()->GetName(), "CiOLH 7");
}

// Five files written by our writer: a plain file, a file with its "nn" sibling, a file wrapped in
// "BaUKL", a missing file and a file whose root is another set.
TEST_F(CodeListElements, TheManagementSetFilesOfAFolderReplaceTheFiveSets) {
    // An ASSERT inside a lambda leaves the lambda, not the test, so a failed save is reported and
    // the steps after it still run.
    auto saveSet = [&](TLesniMnozina& set, const std::string& name) {
        ASSERT_TRUE(SaveSetWithBackups(set, dir.file(name), 0));
    };
    THospSoubPhsMN grid;
    grid.SetNovyPrvek("1");
    static_cast<THospSoubPhs*>(grid.AktualniPrvek())->SlHospSoub[4] = "4a";
    saveSet(grid, "HsPhs.Kdx");
    TLesTypPhsMN columns;
    columns.SetNovyPrvek("stary");
    saveSet(columns, "LTPhs.Kdx");
    // The set is saved again under the sibling name, now with two rows, while the plain file has
    // one. Two rows after loading therefore show that the sibling was read.
    columns.SetNovyPrvek("novy");
    saveSet(columns, "LTPhsnn.Kdx");
    TLesniMnozina wrapper;
    wrapper.SetName("BaUKL");
    auto* rules = new TDrKtgPhsMN;
    // A new TDrKtgPhsMN starts with 3, so the false answer of GetKTGaZvlStDohromady after loading
    // has to come from this 2 in the file.
    rules->iKTGaZvlStDohromady = 2;
    wrapper.SetNextElement(rules);
    rules->SetNovyPrvek("r");
    saveSet(wrapper, "DrKtgPhs.Kdx");
    // The name given to saveSet below is the one the loader looks for, but the set inside is a
    // TOLHMN. That mismatch is what brings the "neobsahuje" message.
    TOLHMN otherSet;
    otherSet.SetNovyPrvek("x");
    saveSet(otherSet, "CisHsPhs.Kdx");

    TCiselKadex root;
    // This row exists before loading, to show that CisHsMN ends up empty even though its file
    // holds another set.
    root.GetCisHsMN()->SetNovyPrvek("z tabulek");
    std::vector<std::string> missing;
    root.LoadPhsFiles(dir.path(), &missing);
    // A missing file is left to the caller; a file of another set is told at once.
    EXPECT_EQ(missing, std::vector<std::string>{"Soubor \"" + dir.file("SpecPPhs.Kdx") + "\" neexistuje."});
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Soubor \"" + dir.file("CisHsPhs.Kdx") + "\" neobsahuje TCisHsMN."});
    // Loaded sets take the place of the old ones and are not added to them, so the count stays at
    // 15.
    EXPECT_EQ(root.GetCount(), 15);
    EXPECT_EQ(rowNames(*root.GetHospSoubPhsMN()), "[HospSoubPhs 1]");
    EXPECT_EQ(root.GetHospSoubPhsMN()->GetElement(0)->GetPropertyAsString("SlHospSoub4"), "4a");
    EXPECT_EQ(rowNames(*root.GetLesTypPhsMN()), "[LesTypPhs stary][LesTypPhs novy]"); // the "nn" sibling
    EXPECT_EQ(rowNames(*root.GetDrKtgPhsMN()), "[DrKtgPhs r]");                       // unwrapped
    EXPECT_FALSE(root.GetDrKtgPhsMN()->GetKTGaZvlStDohromady());
    EXPECT_EQ(root.GetSpecPodHSPhsMN()->GetCount(), 0);
    EXPECT_EQ(root.GetCisHsMN()->GetCount(), 0); // the tables' rows are replaced too
    // CisHsMN had position 5 in a new root and is now the last, at 14. After loading, a set must
    // be reached by its getter, not by the position it had in a new root.
    EXPECT_EQ(root.GetElement(14), root.GetCisHsMN());

    // A second recorder starts empty, so the message kept in dialogs does not disturb this check.
    // With nullptr for the list, files that do not exist go unreported and the root keeps its 15
    // sets.
    ScriptedDialogs quiet;
    TCiselKadex again;
    again.LoadPhsFiles(dir.file("chybi"), nullptr);
    EXPECT_TRUE(quiet.texts().empty());
    EXPECT_EQ(again.GetCount(), 15);
}

TEST_F(CodeListElements, DecisionTypesComeFromTheTableAndADuplicateIsSkipped) {
    const std::string folder = dir.mkdir("ciselnik");
    // The 0 after the fields is the number of key fields. Without a key the table can hold S and
    // 12 twice, and its rows stay in the order written, so S comes before R.
    writeTable(
        folder, "CisDokum.DB",
        {{"Typ_Dokum", FieldType::Alpha, 2}, {"Kod", FieldType::Alpha, 4}, {"Popis", FieldType::Alpha, 40}},
        0,
        {{std::string("S"), std::string("12"), std::string("Souhlas")},
         {std::string("R"), std::string("1"), std::string("Rozhodnutí")},
         {std::string("S"), std::string("12"), std::string("Druhý souhlas")}});
    TCiselKadex root;
    root.LoadDecisionTypes(folder + "/CisDokum.DB");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    TTypRozhodnutiMN* types = root.GetTypRozhodnutiMN();
    // Three rows give two types, because the third repeats S and 12; the text of the first,
    // "Souhlas", stays.
    ASSERT_EQ(types->GetCount(), 2);
    EXPECT_EQ(types->GetElement(0)->GetName(), "TypRozh S-12");
    EXPECT_EQ(types->GetElement(0)->GetPropertyAsString("Popis"), "Souhlas");
    EXPECT_EQ(types->GetElement(0)->GetPropertyAsString("JedinecnyTyp"), "S12");
    EXPECT_EQ(types->GetElement(1)->GetPropertyAsString("JedinecnyTyp"), "R1");

    // A failed load shows its message and leaves the two types read earlier in place.
    root.LoadDecisionTypes(folder + "/Chybi.DB");
    EXPECT_EQ(dialogs.lastText(),
              "Problémy v tabulce \"" + folder + "/Chybi.DB\". Volejte horkou linku. Pkod= Krok=0");
    EXPECT_EQ(types->GetCount(), 2);
}

TEST_F(CodeListElements, InterventionCodeByManagementSetAndAge) {
    TCiselKadex root;
    TCisHsMN* sets = root.GetCisHsMN();
    struct Set {
        int hs, obmyti, obnDoba, mytklid, prob, pror;
    };
    // Sets 3 and 4 test rounding of a half to the even neighbour: 25 / 10 gives 2 and 35 / 10
    // gives 4. Sets 1 and 2 differ only in mytklid, so "v10" in one and "o" in the other at age 60
    // is the effect of that field.
    for (const Set& s : {Set{1, 100, 20, 0, 30, 10}, Set{2, 100, 20, 50, 30, 10}, Set{3, 100, 25, 0, 0, 0},
                         Set{4, 100, 35, 0, 0, 0}, Set{5, 100, 70, 0, 0, 40}}) {
        sets->SetNovyPrvek(std::to_string(s.hs));
        auto* row = static_cast<TCisHs*>(sets->AktualniPrvek());
        row->CISLO_HS = s.hs;
        row->OBMYTI = s.obmyti;
        row->OBN_DOBA = s.obnDoba;
        row->POC_MYTKLID = s.mytklid;
        row->POC_PROB = s.prob;
        row->POC_PROR = s.pror;
    }
    // Worked through for c: set 1 at age 130 gives (130 - 100 + 49) div 10 = 7; at age 20 it gives
    // -31 div 10 = -3, raised to 0. Set 5 at age 150 gives 9, lowered to 7. Set 9 has no row, so
    // no calculation is possible and the text "neni soubor" comes back.
    struct Case {
        int hs, age;
        const char* code;
    };
    // Row c = (age - rotation + 49) div 10 clamped to 0..7, column d = renewal period / 10 rounded.
    for (const Case& c : {Case{1, 100, "t67"},  // c 4, d 2
                          Case{1, 130, "t100"}, // c 7
                          Case{1, 60, "v10"},   // c 0: thinning from age 30
                          Case{1, 20, "p1"},    // c clamped to 0; tending from age 10
                          Case{1, 5, "o"},      // before tending
                          Case{2, 60, "o"},     // clearing from age 50
                          Case{3, 90, "t25"},   // 2.5 rounds to column 2
                          Case{4, 90, "t29"},   // 3.5 rounds to column 4
                          Case{5, 150, "p1"},   // a renewal period of 7 decades gives no percentage
                          Case{5, 30, "o"},     // no tending start: before it
                          Case{9, 80, "neni soubor"}}) {
        SCOPED_TRACE(std::to_string(c.hs) + " / " + std::to_string(c.age));
        EXPECT_EQ(root.InterventionByPhs(c.hs, c.age), c.code);
    }
    // Without a tending start the answer is "o" too.
    static_cast<TCisHs*>(sets->GetElement(2))->POC_PROR = 0;
    // Here (40 - 100 + 49) div 10 is -1, so c becomes 0, and with POC_PROB and POC_PROR both 0
    // neither thinning nor tending has an age to start from.
    EXPECT_EQ(root.InterventionByPhs(3, 40), "o");
}

TEST_F(CodeListElements, ThinningPercentInterpolatesBetweenFiveYearPoints) {
    // ProcTV[i] holds the percentage for age 10 + 5 x i: index 1 is age 15, index 17 age 95 and
    // index 18 age 100. An age outside 10 to 100 takes the value of the nearer end.
    TProbirkaPhs norm;
    norm.ProcTV[0] = 20;
    norm.ProcTV[1] = 30;
    norm.ProcTV[17] = 80;
    norm.ProcTV[18] = 90;
    // The property names count from 1 and the array from 0, so ProcTV2 reads ProcTV[1].
    // SlHospSoub4, in contrast, reads index 4.
    EXPECT_EQ(norm.GetPropertyAsInteger("ProcTV2"), 30);
    for (auto [age, percent] : std::vector<std::pair<int, int>>{{12, 24},  // (20 x 3 + 2 x 30) / 5
                                                                {13, 26},  // (20 x 2 + 3 x 30) / 5
                                                                {10, 20},  // the first point
                                                                {3, 20},   // below it
                                                                {96, 82},  // (80 x 4 + 1 x 90) / 5
                                                                {100, 90}, // the last point
                                                                {140, 90}}) {
        SCOPED_TRACE(age);
        EXPECT_EQ(norm.ThinningPercentAtAge(age), percent);
    }
    // The list is split at commas and blanks are dropped. Whole codes are compared, with their
    // case, so "B" does not match "BO".
    norm.Drevina = "SM, BO";
    EXPECT_TRUE(norm.AppliesToSpecies("BO"));
    EXPECT_FALSE(norm.AppliesToSpecies("B"));
    EXPECT_FALSE(norm.AppliesToSpecies("sm"));
}

// Row A has two species and two types and gives 2 x 2 = 4 rows; row B has one species and an empty
// type list and still gives one. The five rows replace the two they came from.
TEST_F(CodeListElements, PairsExpandSpeciesBeforeForestTypesFromTheLastRow) {
    TMZDHospSoubMN set;
    for (auto [name, species, types] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"A", "SM$BK", "3K$5B"}, {"B", "JD", ""}}) {
        set.SetNovyPrvek(name);
        auto* row = static_cast<TMZDHospSoub*>(set.AktualniPrvek());
        row->CISLO_HS = 12;
        row->MZD = 3;
        row->DR_ZKR = species;
        row->LT_SLT = types;
    }
    set.ExpandPairs();
    EXPECT_EQ(rowNames(set), "[MzdHS B_JD_][MzdHS A_SM_3K][MzdHS A_SM_5B][MzdHS A_BK_3K][MzdHS A_BK_5B]");
    // Fields outside the pair are copied to the new rows, as MZD 3 shows.
    auto* last = static_cast<TMZDHospSoub*>(set.GetElement(4));
    EXPECT_EQ(last->DR_ZKR + "/" + last->LT_SLT + "/" + std::to_string(last->MZD), "BK/5B/3");
    // The number 12 is padded with zeros to 00012, and "5B" gets a blank behind it to fill three
    // characters.
    EXPECT_EQ(last->GetCISLOHS_LTSLT(), "000125B ");
    // This is a lower bound, so calling the message loop more often does not fail the test.
    EXPECT_GE(dialogs.processMessagesCalls, 7);
}

TEST_F(CodeListElements, GridColumnsAndRuleLists) {
    // An empty slot falls back to a filled one below it: slot 5 is empty and gives the text of
    // slot 4. Slot 3 has nothing filled below it and gives empty text, although slot 4 above it is
    // filled.
    THospSoubPhs row;
    row.SlHospSoub[4] = "4a";
    EXPECT_EQ(row.SlotOrBelow(5), "4a");
    EXPECT_EQ(row.SlotOrBelow(4), "4a");
    EXPECT_EQ(row.SlotOrBelow(3), "");
    EXPECT_EQ(row.SlotOrBelow(0), "");

    TLesTypPhsMN columns;
    columns.SetNovyPrvek("1");
    auto* types = static_cast<TLesTypPhs*>(columns.AktualniPrvek());
    types->SlLesTyp[2] = "3K";
    types->SlLesTyp[7] = "5B";
    // Blanks are removed and case is ignored before the search, so "3 k" is looked up as "3K".
    EXPECT_EQ(columns.SlotOfForestType("3 k"), 2);
    EXPECT_EQ(columns.SlotOfForestType("3KX"), 2); // by its first two characters
    EXPECT_EQ(columns.SlotOfForestType("9Z"), -1);
    columns.SetNovyPrvek("2");
    static_cast<TLesTypPhs*>(columns.AktualniPrvek())->SlLesTyp[9] = "3K";
    EXPECT_EQ(columns.SlotOfForestType("3K"), 9); // the last match wins

    THospSoubPhsMN grid;
    for (const char* name : {"a", "b", "c"}) {
        grid.SetNovyPrvek(name);
        static_cast<THospSoubPhs*>(grid.AktualniPrvek())->CisRad1 = name[0] == 'b' ? 5 : 7;
    }
    // Rows a and c both hold 7, and the index of the later one is returned.
    EXPECT_EQ(grid.IndexOfCisRad(7), 2);
    EXPECT_EQ(grid.IndexOfCisRad(6), -1);

    TDrKtgPhs rule;
    rule.ZkrDrev = "SM,BK";
    rule.DrevPodpur = "JD";
    rule.Ktg_ZvlSt = "21a, 32c";
    // The second argument chooses the list: false searches ZkrDrev, true searches DrevPodpur.
    EXPECT_TRUE(rule.HasSpecies("BK", false));
    EXPECT_FALSE(rule.HasSpecies("BK", true));
    EXPECT_TRUE(rule.HasSpecies("JD", true));
    EXPECT_TRUE(rule.HasKtgZvlSt("32c"));
    EXPECT_FALSE(rule.HasKtgZvlSt("32"));
}

TEST_F(CodeListElements, ProtectionColumnsOfTheRulesAreChecked) {
    // One rule serves all the cases, so their order counts: POphs already holds "12" when "1/2" is
    // refused, and "12" is what the refused write is expected to leave.
    TDrKtgPhs rule;
    struct Case {
        const char* property;
        const char* written;
        const char* stored;
        const char* message; // empty when accepted
    };
    // Outer backslashes and blanks are cut off, a lone slash becomes empty text, and "v" is raised
    // to "V", none of them with a message. Numbers joined by a slash pass in EVLphs but not in
    // POphs.
    for (const Case& c :
         {Case{"EVLphs", "\\12/34\\", "12/34", ""}, Case{"EVLphs", "/", "", ""},
          Case{"NPRphs", " v ", "V", ""}, Case{"POphs", "12", "12", ""},
          Case{"POphs", "1/2", "12", "PO může být jen číslo nebo písmeno \"V\"."},
          Case{"CHKO_Zphs", "x", "", "CHKO_Z může být jen číslo nebo písmeno \"V\"."},
          Case{"NPPphs", "1a", "", "NPP může být jen číslo, čísla oddělená lomítkem nebo písmeno \"V\"."}}) {
        SCOPED_TRACE(std::string(c.property) + " " + c.written);
        // The messages add up from case to case, so the number before the write is kept and the
        // check asks for exactly one more, or none.
        const size_t before = dialogs.texts().size();
        rule.SetPropertyAsString(c.property, c.written);
        EXPECT_EQ(rule.GetPropertyAsString(c.property), c.stored);
        EXPECT_EQ(dialogs.texts().size(), before + (*c.message ? 1 : 0));
        if (*c.message) {
            EXPECT_EQ(dialogs.lastText(), c.message);
        }
    }
}

TEST_F(CodeListElements, ManagementSetsAndTheirComputedValues) {
    TCisHsMN sets;
    for (auto [hs, report] :
         std::vector<std::pair<int, const char*>>{{1, "ne"}, {2, ""}, {3, " n"}, {4, "ano"}}) {
        sets.SetNovyPrvek(std::to_string(hs));
        auto* row = static_cast<TCisHs*>(sets.AktualniPrvek());
        row->CISLO_HS = hs;
        row->SetPropertyAsString("JdeDoSestavDTO", report);
    }
    // "ne" and " n" are stored as N, while an empty text becomes A, so a set goes into the reports
    // unless it is refused.
    EXPECT_EQ(sets.GetElement(0)->GetPropertyAsString("JdeDoSestavDTO"), "N");
    EXPECT_EQ(sets.GetElement(1)->GetPropertyAsString("JdeDoSestavDTO"), "A");
    // The numbers of the rows holding N are joined by commas, here sets 1 and 3.
    EXPECT_EQ(sets.GetPropertyAsString("HScoNejdouDoSestavDTO"), "1,3");
    TCisHs set;
    set.OBMYTI = 110;
    set.OBN_DOBA = 30;
    EXPECT_EQ(set.GetPropertyAsInteger("POC_OBNOVY"), 91);
    EXPECT_EQ(set.PovolenaTezbaPod80DleObmyti, "A");
    EXPECT_EQ(set.GetPropertyAsInteger("LHC_KOD"), -1);

    TDrKtgPhsMN rules;
    EXPECT_EQ(rules.iKTGaZvlStDohromady, 3);
    rules.SetPropertyAsBoolean("KTGaZvlStDohromady", false);
    EXPECT_EQ(rules.iKTGaZvlStDohromady, 2);
    // A false write stores 2, while 0 reads as true. The integer must therefore not be used as a
    // truth value itself.
    rules.iKTGaZvlStDohromady = 0;
    EXPECT_TRUE(rules.GetPropertyAsBoolean("KTGaZvlStDohromady"));
}

} // namespace
} // namespace ruxa::testing
