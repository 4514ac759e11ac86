// Protection codes, categories, special statuses and notes filled from the auxiliary tables with
// their fallback levels, the protection question, and the stand's text lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "codelists/text_helpers.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "framework/property_access.h"
#include "model/forest_entries.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/record_view.h"
#include "model/stand_parts.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "stand_fixture.h"

namespace ruxa::testing {
namespace {

// An empty field. In a key column it marks a row of a broader level: no part, no stand or no
// sub-compartment.
const Value none{Null{}};
Value s(const char* t) {
    return Value(std::string(t));
}
Value n(int64_t v) {
    return Value(v);
}

// The key columns of a per-kind table, then its codes, NAZEV and TEXT.
std::vector<FieldDef> kindFields(std::vector<FieldDef> codes) {
    // These five columns are the key, so the tests pass 5 as the key count. The codes come
    // straight after them, which fixes the order of values in a row: with one code, five key
    // values, the code, NAZEV and TEXT.
    std::vector<FieldDef> f{{"ODDELENI", FieldType::Long, 0},
                            {"DILEC", FieldType::Alpha, 1},
                            {"POROST", FieldType::Alpha, 1},
                            {"PSKBzlJp", FieldType::Alpha, 12},
                            {"ID", FieldType::Long, 0}};
    f.insert(f.end(), codes.begin(), codes.end());
    f.push_back({"NAZEV", FieldType::Alpha, 30});
    f.push_back({"TEXT", FieldType::Alpha, 50});
    return f;
}

// Gives the stand the key 1/a/1 and its first group the part "1", the values the table rows below
// are written against. The base SetUp has to run first, because it finds the stand and the group.
class AuxiliaryFills : public StandFixture {
protected:
    void SetUp() override {
        StandFixture::SetUp();
        // The compartment is looked up through the stand's owners and cast unchecked, so the stand
        // must already hang below one.
        compartment = static_cast<TOddeleni*>(stand->OwnerOfClass(TOddeleni::StaticClass()));
        compartment->SetODD(1);
        stand->OwnerDilec()->SetDIL("a");
        stand->SetPOR("1");
        group->SetPSK("1");
    }
    // Adds a group to the stand and returns it through the set's current element, so the new group
    // is also the current one afterwards. The number is set separately because it is the part key
    // that the tables are searched by.
    TPorostniSkupina* newGroup(const char* psk) {
        stand->GetPorostniSkupinaMN()->SetNovyPrvek(psk);
        auto* g = static_cast<TPorostniSkupina*>(stand->GetPorostniSkupinaMN()->AktualniPrvek());
        g->SetPSK(psk);
        return g;
    }

    TOddeleni* compartment = nullptr;
};

TEST_F(AuxiliaryFills, KindTablesFallBackFromThePartToTheWholeUnit) {
    // One row per level, each with its own code, so the code in the result tells which level was
    // matched: 9 the whole unit (compartment 0), 8 the compartment, 7 the sub-compartment, 6 the
    // stand, 5 the part. The stand's row alone has a text.
    table(CodeTable::Tb_PorPO, "PorPO.DB", kindFields({{"PO_KOD", FieldType::Long, 0}}), 5,
          {{n(0), none, none, none, n(1), n(9), none, none},
           {n(1), none, none, none, n(1), n(8), none, none},
           {n(1), s("a"), none, none, n(1), n(7), none, none},
           {n(1), s("a"), s("1"), none, n(1), n(6), none, s("Hnízdiště")},
           {n(1), s("a"), s("1"), s("1"), n(1), n(5), none, none}});
    // Two rows with the same part key differ by ID, and their codes come out joined as 1234/5678.
    table(CodeTable::Tb_PorEVL, "PorEVL.DB", kindFields({{"EVL_KOD", FieldType::Long, 0}}), 5,
          {{n(1), s("a"), s("1"), s("1"), n(1), n(1234), none, none},
           {n(1), s("a"), s("1"), s("1"), n(2), n(5678), none, none}});
    // The one row here is stand-wide, so a part reaches it by falling back, and its two codes come
    // out as CHKO and CHKO-Z.
    table(CodeTable::Tb_PorCHKO, "PorCHKO.DB",
          kindFields({{"CHKO_KOD", FieldType::Long, 0}, {"CHKO_Z_KOD", FieldType::Long, 0}}), 5,
          {{n(1), s("a"), s("1"), none, n(1), n(3), n(2), none}});

    // Each table falls back on its own: PO finds the row of part 1 and stops at 5, while CHKO has
    // no such row and takes the stand's 3 and 2.
    group->ReadProtectionCodes(true);
    EXPECT_EQ(group->GetOCHR_PRIR(), "EVL:1234/5678; PO:5; CHKO:3; CHKO-Z:2; ");
    EXPECT_TRUE(group->GetBylEditovan());

    // Each level below the part, one at a time.
    TPorostniSkupina* other = newGroup("2");
    struct Case {
        const char* dil;
        const char* por;
        int32_t odd;
        const char* expected;
    };
    // Part "2" has no row of its own, so it starts at the stand's code 6. Stand "2" drops it to
    // the sub-compartment's 7, sub-compartment "b" to the compartment's 8, and compartment 4 to
    // the unit's 9. CHKO disappears after the first case because its row names stand "1".
    for (const Case& c : std::vector<Case>{{"a", "1", 1, "PO:6; CHKO:3; CHKO-Z:2; "},
                                           {"a", "2", 1, "PO:7; "},
                                           {"b", "2", 1, "PO:8; "},
                                           {"b", "2", 4, "PO:9; "}}) {
        // The same stand is renumbered for each case, so the lookup has to use the current numbers
        // of its owners. The edit mark is cleared before the read, so the check after the loop
        // sees the change from PO:8 to PO:9.
        stand->OwnerDilec()->SetDIL(c.dil);
        stand->SetPOR(c.por);
        compartment->SetODD(c.odd);
        other->SetBylEditovan(false);
        other->ReadProtectionCodes(true);
        EXPECT_EQ(other->GetOCHR_PRIR(), c.expected) << c.odd << c.dil << c.por;
    }
    EXPECT_TRUE(other->GetBylEditovan());
    other->SetBylEditovan(false);
    other->ReadProtectionCodes(true);
    EXPECT_FALSE(other->GetBylEditovan()); // the same codes again mark nothing

    // The texts: a stand-wide row goes to the stand text once.
    stand->OwnerDilec()->SetDIL("a");
    stand->SetPOR("1");
    compartment->SetODD(1);
    other->ReadProtectionTexts();
    other->ReadProtectionTexts();
    EXPECT_EQ(stand->POR_TEXT, std::vector<std::string>{"Hnízdiště "});
    EXPECT_EQ(stand->GetPOR_TEXT_Vse(), "Hnízdiště"); // lines are read trimmed

    // Texts of a list kind: the part's rows go to the group's text, each once.
    table(CodeTable::Tb_PorNPP, "PorNPP.DB", kindFields({{"NPP_KOD", FieldType::Long, 0}}), 5,
          {{n(1), s("a"), s("1"), s("1"), n(1), n(4), none, s("Skalka")},
           {n(1), s("a"), s("1"), s("1"), n(2), n(5), none, s("Skalka")},
           {n(1), s("a"), s("1"), s("1"), n(3), n(6), none, s("Tůň")}});
    group->SetBylEditovan(false);
    group->ReadProtectionTexts();
    EXPECT_EQ(group->PSK_TEXT, "Skalka Tůň ");
    EXPECT_TRUE(group->GetBylEditovan());
    EXPECT_EQ(stand->GetPOR_TEXT_Vse(), "Hnízdiště");
    // The codes of part "2" were replaced several times above without a question, unlike in the
    // tests below that read KATEGPOR.
    EXPECT_TRUE(dialogs.questions.empty());
}

// Switches the fills from the separate tables to the single stand-category table. Its key is ODD,
// DIL, POR and ID; the part column PskBzlJp lies outside the key, so rows of a stand have to be
// told apart by part after they are found.
class KategPor : public AuxiliaryFills {
protected:
    void SetUp() override {
        AuxiliaryFills::SetUp();
        modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek = false;
        const std::vector<FieldDef> f{
            {"ODD", FieldType::Alpha, 4},         {"DIL", FieldType::Alpha, 1},
            {"POR", FieldType::Alpha, 1},         {"ID", FieldType::Long, 0},
            {"PskBzlJp", FieldType::Alpha, 12},   {"SpecOchr", FieldType::Alpha, 10},
            {"ochrPrir", FieldType::Alpha, 4},    {"ZONA", FieldType::Alpha, 2},
            {"Org_Uroven2", FieldType::Alpha, 4}, {"Poznamka", FieldType::Alpha, 40}};
        // Row 1 belongs to part "2", rows 2 to 4 to the whole stand, and the last, with ODD "0",
        // to the whole unit. Of the stand's rows, "44" gives PO although its ochrPrir is empty,
        // "12" gives no protection code, and the zone "2a" is shown as 2.
        table(CodeTable::Tb_PorKtg1, "KATEGPOR.DB", f, 4,
              {{s("1"), s("a"), s("1"), n(1), s("2"), s("111"), s("EVL"), none, none, s("Mokřad")},
               {s("1"), s("a"), s("1"), n(2), none, s("44"), none, none, s("56"), s("Ochranné pásmo")},
               {s("1"), s("a"), s("1"), n(3), none, s("12"), none, none, s("9"), none},
               {s("1"), s("a"), s("1"), n(4), none, s("7"), s("CHKO"), s("2a"), none, none},
               {s("0"), none, none, n(1), none, s("3"), none, s("1"), s("2"), none}});
    }
};

TEST_F(KategPor, PassesApplyThePartsRowsElseTheStandWideOnes) {
    group->ReadProtectionCodes(true); // no row names part 1: the stand-wide rows
    EXPECT_EQ(group->GetOCHR_PRIR(), "PO:44; CHKO:7; CHKO-Z:2; ");
    // Part "2" has a row of its own, so the stand-wide rows are not added to it: EVL:111 alone,
    // without PO:44 or CHKO:7.
    TPorostniSkupina* second = newGroup("2");
    second->ReadProtectionCodes(true);
    EXPECT_EQ(second->GetOCHR_PRIR(), "EVL:111; ");
    compartment->SetODD(5); // no rows for the compartment: the unit's, a national park by its number
    // The old codes are cleared first, so there is no shown value for the new ones to differ from
    // and no question is asked.
    group->ClearProtectionCodes();
    group->ReadProtectionCodes(true);
    EXPECT_EQ(group->GetOCHR_PRIR(), "NP:3; NP-Z:1; ");
    EXPECT_TRUE(dialogs.questions.empty()); // nothing was shown before

    // The stand fills every part: groups, then non-forest land (whose part key is its number).
    compartment->SetODD(1);
    stand->GetBezlesiMN()->SetNovyPrvek("2");
    auto* land = static_cast<TBezlesi*>(stand->GetBezlesiMN()->AktualniPrvek());
    land->SetKod(2);
    // One answer is enough for three parts. Group "1" still shows NP:3 and differs from its new
    // codes, so it asks; group "2" already holds EVL:111, and the land has no codes yet.
    dialogs.questionAnswers = {{true, false}}; // the group showed the unit's codes: "Ano"
    stand->FillPartAttributes();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(land->GetOCHR_PRIR(), "EVL:111; ");
    EXPECT_EQ(group->GetOCHR_PRIR(), "PO:44; CHKO:7; CHKO-Z:2; ");
}

TEST_F(KategPor, TheQuestionKeepsOrRestoresTheShownValueAndAnoVsemSilencesIt) {
    // The pairs are taken in order, one for each question: the answer, then whether it holds for
    // all. The first is a plain "Ne", the second "Ano všem".
    dialogs.questionAnswers = {{false, false}, {true, true}};
    group->SetOCHR_PRIR("PP:1; ");
    group->ReadProtectionCodes(true); // "Ne"
    EXPECT_EQ(group->GetOCHR_PRIR(), "PP:1; ");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    const QuestionRequest& q = dialogs.questions[0];
    EXPECT_EQ(q.caption, "Dotaz na změnu .");
    EXPECT_EQ(q.lines[0],
              "Vypočtená hodnota ochrany přírody je jiná než hodnota na obrazovce. Má se změnit?");
    EXPECT_EQ(q.lines[1], "Původní hodnota  :PP:1; ");
    EXPECT_EQ(q.lines[2], "Vypočtená hodnota:PO:44; CHKO:7; CHKO-Z:2; ");
    // The question offers yes to all but not no to all, so a refusal holds for one part at a time.
    EXPECT_TRUE(q.showForAllButtons && q.showYesToAll && !q.showNoToAll);
    EXPECT_EQ(q.focusButton, 0);

    group->ReadProtectionCodes(true); // "Ano všem"
    EXPECT_EQ(group->GetOCHR_PRIR(), "PO:44; CHKO:7; CHKO-Z:2; ");
    TPorostniSkupina* second = newGroup("2");
    // This value differs from the computed EVL:111 and would normally raise a question. The
    // earlier "Ano všem" was given for another group, so the answer has to outlast the element it
    // was asked for.
    second->SetOCHR_PRIR("PR:9; ");
    second->ReadProtectionCodes(true);
    EXPECT_EQ(second->GetOCHR_PRIR(), "EVL:111; ");
    EXPECT_EQ(dialogs.questions.size(), 2u); // not asked again after "Ano všem"
}

TEST_F(KategPor, NotesGoToThePartOrTheStandOnce) {
    TPorostniSkupina* second = newGroup("2");
    second->ReadProtectionTexts();
    second->ReadProtectionTexts();
    // A note from this table gets two blanks in front, whereas a text from the separate tables
    // gets one blank behind it.
    EXPECT_EQ(second->PSK_TEXT, "  Mokřad");
    // Part "1" has no row, so the stand-wide rows apply and their note goes to the stand's text
    // instead of the group's. Of those three rows one has a note, hence the single line.
    group->ReadProtectionTexts();
    group->ReadProtectionTexts();
    EXPECT_EQ(stand->POR_TEXT, std::vector<std::string>{"  Ochranné pásmo"});
    EXPECT_TRUE(group->GetBylEditovan());

    // The stand-category texts merge as ";"-separated pieces, each once.
    stand->SetPOR_TEXT_Vse("x");
    stand->AddKategPorTextsToPorText();
    stand->AddKategPorTextsToPorText();
    EXPECT_EQ(stand->GetPOR_TEXT_Vse(), "x;Mokřad;Ochranné pásmo;");
}

TEST_F(AuxiliaryFills, CategoriesAndStatusesOfTheStandTablesReplaceTheSets) {
    // With no table handed over yet, the category is the default "10".
    EXPECT_EQ(stand->KTGFromPorKtgTable(), "10");
    const std::vector<FieldDef> ktg{{"ODDELENI", FieldType::Long, 0}, {"DILEC", FieldType::Alpha, 1},
                                    {"POROST", FieldType::Alpha, 1},  {"ID", FieldType::Long, 0},
                                    {"KTG", FieldType::Alpha, 4},     {"TEXT", FieldType::Alpha, 50}};
    // Both rows leave POROST empty, so stand "1" gets them from the sub-compartment level, joined
    // in ID order. The first one has a text, which is why a single line reaches the stand's text
    // below.
    table(CodeTable::Tb_PorKtg, "PorKtg.DB", ktg, 4,
          {{n(1), s("a"), none, n(1), s("32a"), s("Lázně")}, {n(1), s("a"), none, n(2), s("21c"), none}});
    std::vector<FieldDef> zvl = ktg;
    // The special statuses use the same layout as the categories; the fifth column alone changes,
    // from KTG to ZVL_KOD.
    zvl[4] = {"ZVL_KOD", FieldType::Alpha, 4};
    table(CodeTable::Tb_PorZvl, "PorZvl.DB", zvl, 4, {{n(0), none, none, n(1), s("6"), none}});

    EXPECT_EQ(stand->KTGFromPorKtgTable(), "32a/21c");
    stand->UpdateKategorie1MNFromPorKtg();
    EXPECT_EQ(stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "32a/21c");
    stand->UpdateZvlStMNFromPorZvl();
    EXPECT_EQ(stand->GetZvlStMN()->GetZvlStVcetnePrekryvu(), "6");
    stand->AddPorKtgTextsToPorText();
    stand->AddPorKtgTextsToPorText();
    EXPECT_EQ(stand->POR_TEXT, std::vector<std::string>{"Lázně "});
    // Compartment 2 has no rows in PorKtg, and there is no row for the whole unit either. The
    // default "10" then replaces the categories in the set as well, so the earlier 32a/21c does
    // not linger.
    compartment->SetODD(2);
    EXPECT_EQ(stand->KTGFromPorKtgTable(), "10");
    stand->UpdateKategorie1MNFromPorKtg();
    EXPECT_EQ(stand->GetKategorie1MN()->GetKategorieVcetnePrekryvu(), "10");
}

// The record view's completion actions over a stand in compartment 1, sub-compartment "a",
// stand "1", held by the unit as if loaded (removed entries wait in the deleted twins). The
// stand-category table has a row for each of the parts numbered 2, 3 and 4 and two rows of the
// whole stand; the separate tables give other categories and statuses.
class CompletionActions : public AuxiliaryFills {
protected:
    void SetUp() override {
        AuxiliaryFills::SetUp();
        view.reset(TLHCPrezCele::Create());
        view->Unit = &unit;
        // An original designation is what makes the stand count as loaded, so that removed entries
        // move to the deleted twins, whose counts the tests below compare.
        stand->Puvodni_oznaceni = "1";
        modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek = false;
        const std::vector<FieldDef> f{
            {"ODD", FieldType::Alpha, 4},         {"DIL", FieldType::Alpha, 1},
            {"POR", FieldType::Alpha, 1},         {"ID", FieldType::Long, 0},
            {"PskBzlJp", FieldType::Alpha, 12},   {"SpecOchr", FieldType::Alpha, 10},
            {"ochrPrir", FieldType::Alpha, 4},    {"ZONA", FieldType::Alpha, 2},
            {"Org_Uroven2", FieldType::Alpha, 4}, {"Poznamka", FieldType::Alpha, 40},
            {"Kategorie", FieldType::Alpha, 4}};
        // Rows 1 to 3 carry a code and a note for one part each, with no category. Rows 4 and 5
        // are stand-wide and carry the statuses and categories. The trailing blank in "2 " is
        // deliberate: it makes the comparison without blanks matter.
        table(CodeTable::Tb_PorKtg1, "KATEGPOR.DB", f, 4,
              {{s("1"), s("a"), s("1"), n(1), s("2"), s("111"), s("EVL"), none, none, s("Mokřad"), none},
               {s("1"), s("a"), s("1"), n(2), s("3"), s("7"), s("PR"), none, none, s("Skalka"), none},
               {s("1"), s("a"), s("1"), n(3), s("4"), s("9"), s("PP"), none, none, s("Tůň"), none},
               {s("1"), s("a"), s("1"), n(4), none, none, none, none, s("6"), none, s("32a")},
               {s("1"), s("a"), s("1"), n(5), none, none, none, none, s("2 "), none, s("21c")}});
        const std::vector<FieldDef> ktg{{"ODDELENI", FieldType::Long, 0}, {"DILEC", FieldType::Alpha, 1},
                                        {"POROST", FieldType::Alpha, 1},  {"ID", FieldType::Long, 0},
                                        {"KTG", FieldType::Alpha, 4},     {"TEXT", FieldType::Alpha, 50}};
        // The separate tables hold 31b and 9, values that KATEGPOR does not give, so a result
        // shows which source was read.
        table(CodeTable::Tb_PorKtg, "PorKtg.DB", ktg, 4, {{n(1), s("a"), none, n(1), s("31b"), none}});
        std::vector<FieldDef> zvl = ktg;
        zvl[4] = {"ZVL_KOD", FieldType::Alpha, 4};
        table(CodeTable::Tb_PorZvl, "PorZvl.DB", zvl, 4, {{n(1), s("a"), none, n(1), s("9"), none}});
    }
    // Writing "True" to the named property is what runs the action. A failed assertion here leaves
    // this helper and not the calling test, so the name is put in the message.
    void act(const std::string& name) { ASSERT_TRUE(SetPropertyTextByName(*view, name, "True")) << name; }

    // The view keeps a plain pointer to the unit. As a member of the derived fixture it is
    // destroyed before the unit, which belongs to the base.
    std::unique_ptr<TLHCPrezCele> view;
};

// Each source replaces a different list, entry by entry (the old ones wait for deletion); an
// equal list changes nothing.
TEST_F(CompletionActions, DoplnKategoriiTakesTheSourceOfTheMode) {
    struct Case {
        bool separateTables;
        const char* held;
        const char* expected;
        int removed;
    } cases[] = {
        {false, "10", "32a/21c", 1}, {false, "32a/21c", "32a/21c", 0}, {false, "10/32a/21c", "32a/21c", 3},
        {true, "10", "31b", 1},      {true, "31b", "31b", 0},
    };
    TKategorie1MN* set = stand->GetKategorie1MN();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.separateTables ? "separate " : "KATEGPOR ") + c.held);
        modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek = c.separateTables;
        set->SetNovaKategorieVcetnePrekryvu(c.held);
        // The deleted twin keeps its entries from case to case, so the difference is compared. The
        // count is taken after the held list is set, which keeps anything removed by that step out
        // of it.
        const int deletedBefore = stand->GetSmazanyKategorie1MN()->GetCount();
        act("DoplnKategorii");
        EXPECT_EQ(set->GetKategorieVcetnePrekryvu(), c.expected);
        EXPECT_EQ(stand->GetSmazanyKategorie1MN()->GetCount() - deletedBefore, c.removed);
    }
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

// As the categories; without the separate tables the lists are compared without blanks, and a
// current placeholder entry (a blank code) stays in the set and stays current.
TEST_F(CompletionActions, DoplnZvlStTakesTheSourceOfTheModeAndKeepsThePlaceholder) {
    struct Case {
        bool separateTables;
        const char* held;
        bool placeholder;
        const char* expected;
        int removed;
    } cases[] = {
        {false, "5", false, "6/2", 1}, {false, "6/2", false, "6/2", 0},
        {false, "5", true, "6/2", 1}, // the placeholder kept, the "5" removed
        {true, "5", false, "9", 1},    {true, "9", false, "9", 0},
    };
    TZvlStMN* set = stand->GetZvlStMN();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.separateTables ? "separate " : "KATEGPOR ") + c.held +
                     (c.placeholder ? " with a placeholder" : ""));
        modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek = c.separateTables;
        set->SetNovaZvlStVcetnePrekryvu(c.held);
        TZvlSt* placeholder = nullptr;
        if (c.placeholder) {
            // The blank entry is added after the held list and becomes the current one, the state
            // the action has to preserve while it replaces the "5" beside it.
            set->SetNovyPrvekVzdy("");
            placeholder = static_cast<TZvlSt*>(set->AktualniPrvek());
        }
        const int deletedBefore = stand->GetSmazanyZvlStMN()->GetCount();
        act("DoplnZvlSt");
        EXPECT_EQ(RemoveBlanks(set->GetZvlStVcetnePrekryvu()), c.expected);
        EXPECT_EQ(stand->GetSmazanyZvlStMN()->GetCount() - deletedBefore, c.removed);
        if (placeholder) {
            EXPECT_GE(set->IndexOf(placeholder), 0);
            EXPECT_EQ(set->AktualniPrvek(), placeholder);
            // The placeholder is freed here so that it does not stay in the set for the next case.
            set->FreeElement(placeholder);
        }
    }
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

// The protection and note actions of each kind of land work on the current item of the kind: its
// own row of the stand-category table gives its codes and its note; without an item nothing is
// made.
TEST_F(CompletionActions, ProtectionAndNoteActionsOfTheKindsOfLand) {
    struct Case {
        const char* suffix;
        // A plain function pointer, so the lambdas below capture nothing. They name the base
        // return type because one deduced as the derived pointer would not convert to this pointer
        // type.
        TLesniPlosnyNeporostniPrvekKod* (*add)(TPorost&);
        const char* codes;
        const char* note;
    } cases[] = {
        {"_BZL",
         [](TPorost& p) -> TLesniPlosnyNeporostniPrvekKod* {
             p.GetBezlesiMN()->SetNovyPrvek("2");
             auto* e = static_cast<TBezlesi*>(p.GetBezlesiMN()->AktualniPrvek());
             // The number is the part key for land: 2 leads to the row whose PskBzlJp is "2",
             // hence EVL:111 and the note "Mokřad".
             e->SetKod(2);
             return e;
         },
         "EVL:111; ", "  Mokřad"},
        {"_JP",
         [](TPorost& p) -> TLesniPlosnyNeporostniPrvekKod* {
             p.GetJinyPozemekMN()->SetNovyPrvek("3");
             auto* e = static_cast<TJinyPozemek*>(p.GetJinyPozemekMN()->AktualniPrvek());
             e->SetKod(3);
             return e;
         },
         "PR:7; ", "  Skalka"},
        {"_OST",
         [](TPorost& p) -> TLesniPlosnyNeporostniPrvekKod* {
             p.GetOstatniMN()->SetNovyPrvek("4");
             auto* e = static_cast<TOstatni*>(p.GetOstatniMN()->AktualniPrvek());
             e->SetKod(4);
             return e;
         },
         "PP:9; ", "  Tůň"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const std::string codes = std::string("DoplnOchrPrirDleKategPor") + c.suffix;
        const std::string notes = std::string("DoplnPoznamkuDleKategPor") + c.suffix;
        // Both actions run first with no item of this kind. The lookups after them return null
        // when there is no item instead of making one, so they would reveal an item that an action
        // had created.
        act(codes);
        act(notes);
        EXPECT_EQ(CurrentNonForestIfPresent(unit), nullptr);
        EXPECT_EQ(CurrentOtherLandIfPresent(unit), nullptr);
        EXPECT_EQ(CurrentOtherAreaIfPresent(unit), nullptr);

        TLesniPlosnyNeporostniPrvekKod* land = c.add(*stand);
        act(codes);
        EXPECT_EQ(land->GetOCHR_PRIR(), c.codes);
        EXPECT_TRUE(land->GetBylEditovan());
        act(notes);
        act(notes); // a note already there is not added again
        // For these kinds of land the note goes to VYUZITI, not to a text of the group or the
        // stand.
        EXPECT_EQ(land->VYUZITI, c.note);
        EXPECT_EQ(group->GetOCHR_PRIR(), ""); // the stand group is left alone
        EXPECT_EQ(group->PSK_TEXT, "");
        // All three kinds are checked for null at the start of each case, so the item has to go
        // before the next one begins.
        land->OwnerSet()->FreeElement(land);
    }
    // The stand's text stays empty because each note came from a part's row, and the two
    // stand-wide rows have none.
    EXPECT_TRUE(stand->POR_TEXT.empty());
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(AuxiliaryFills, StandTextLinesJoinWithTheirMarks) {
    stand->POR_TEXT = {" a", "b", "c", "d", "e", "f", "g", "h "};
    EXPECT_EQ(stand->GetPropertyAsString("POR_TEXT_Vse"), "a b c@$&d@$&e f@$&g h");
    EXPECT_EQ(stand->GetPropertyAsString("POR_TEXT_Xml"), "a b c@$&d@$&e f@$&g h");
    EXPECT_EQ(stand->GetPropertyAsString("POR_TEXT_Vse_BezZavin"), "a  b  c  d  e  f  g  h");
    EXPECT_EQ(stand->GetPropertyAsString("POR_TEXT_1Radek"), " a");
    stand->SetPropertyAsString("POR_TEXT_Xml", "x@$&y");
    EXPECT_EQ(stand->POR_TEXT, (std::vector<std::string>{"x", "y"}));
    stand->SetPropertyAsString("PRIDPOZN", "y");
    stand->SetPropertyAsString("PRIDPOZN", "z");
    EXPECT_EQ(stand->GetPOR_TEXT_Vse(), "x y z");

    // The NMD part has to stay at the end, so a new note is inserted in front of it. The blank
    // already there and the one added with the note make the two blanks in the result.
    group->PSK_TEXT = "Pozn NMD:1";
    group->SetPropertyAsString("PRIDPOZN", "nová");
    EXPECT_EQ(group->PSK_TEXT, "Pozn  nová NMD:1");
    // A note of 250 characters does not fit and is refused as a whole: the text stays as it was,
    // without a shortened piece, and one message names the group.
    group->SetPropertyAsString("PRIDPOZN", std::string(250, 'x'));
    EXPECT_EQ(group->PSK_TEXT, "Pozn  nová NMD:1");
    ASSERT_EQ(dialogs.events.size(), 1u);
    EXPECT_EQ(dialogs.events[0].text, "Do poznámky skupiny " + group->GetCeleOznaceni() + " nelze přidat.");
}

} // namespace
} // namespace ruxa::testing
