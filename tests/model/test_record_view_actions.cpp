// The record view's action properties: rows added and removed, area, stock, share and tending
// recomputations by field colour, designation edits, the management proposals with the thinning
// table and the special management-set conditions, and the choice of the management set from the
// rule tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codelists/species_tables.h"
#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/management_set_choice.h"
#include "model/model_classes.h"
#include "model/model_settings.h"
#include "model/record_view.h"
#include "model/record_view_actions.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "record_view_fixture.h"

namespace ruxa::testing {
namespace {

// The helpers here drive the view as its callers do, through properties addressed by name. A test
// sets fields and field colours directly, triggers an action with act(), then reads back rows,
// colours and recorded dialogs. Colour matters as much as the value, because several actions take
// their direction from the field that carries the hand-typed colour.
class RecordViewActions : public RecordViewFixture {
protected:
    // The ASSERT leaves only this helper when the property cannot be written. The calling test
    // records the failure and runs on, so its later expectations may fail as a consequence.
    void act(const std::string& name) { ASSERT_TRUE(SetPropertyTextByName(*view, name, "True")) << name; }

    // Calling this brings a storey into being when the unit has none. A test about the absence of
    // a storey must therefore act before its first call to storey() or to a helper that uses it.
    TEtaz& storey() { return *view->Storey(); }
    // SetNovyPrvek leaves the new row current, which is how the pointer is obtained. Share and
    // area are plain field writes, so either can be left at 0 to give an action something to
    // compute.
    TZalesneni* addAfforestation(const std::string& code, int32_t share, double area) {
        TZalesneniMN* rows = storey().GetZalesneniMN();
        rows->SetNovyPrvek(code);
        auto* row = static_cast<TZalesneni*>(rows->AktualniPrvek());
        row->SetZAL_DR(code);
        row->ZAL_DR_P = share;
        row->ZAL_P = area;
        return row;
    }
    // EnsureVlastnosti comes first so that the element has its properties before a colour is set
    // on one of them. clAqua is the colour the actions read as typed by hand.
    static void setManual(TObecnyLesniPrvek& e, const char* field) {
        e.EnsureVlastnosti();
        e.SetFieldColor(field, clAqua);
    }
    // Turns the colour back into its numeric status, so that a test can check how an action marked
    // a field as well as what it wrote there.
    static int32_t status(TObecnyLesniPrvek& e, const char* field) {
        return ColorToStatusCode(e.GetFieldColor(field));
    }

    // The key is the row count plus one, which stays unique as long as no row is removed between
    // calls. The cast is unchecked, so Row must be the element type that the given set really
    // creates.
    template <class Row> Row* addListRow(TLesniMnozina* set) {
        set->SetNovyPrvek(std::to_string(set->GetPocetPrvku() + 1));
        return static_cast<Row*>(set->AktualniPrvek());
    }
};

// A species code whose position in the species table is `index`.
std::string speciesOfIndex(int index) {
    // The table is searched backwards by trying the numbers 0 to 999. A number without a species
    // yields three blanks and is skipped, since blanks are no usable code.
    for (int number = 0; number < 1000; ++number) {
        const std::string code = SpeciesAbbrevOfNumber(number);
        if (code != "   " && SpeciesIndexOf(code) == index) return code;
    }
    // An empty string means that no species has this index; callers assert against it before using
    // the code.
    return {};
}

// "False" is written on purpose: the first two actions run all the same, so the write itself is
// the trigger. The last property does read its text, as the name of the mode to store.
TEST_F(RecordViewActions, ValueWrittenIsIgnoredExceptForTheMZDMode) {
    ASSERT_TRUE(SetPropertyTextByName(*view, "OzviSeZakmVetsi", "False"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Zakmenění příliš vysoké."});
    ASSERT_TRUE(SetPropertyTextByName(*view, "NastavZobrazovatPoskozeni", "False"));
    EXPECT_EQ(TLHCPrezCele::ZobrazovatPoskozeni, 1);
    ASSERT_TRUE(SetPropertyTextByName(*view, "ZpusobVyplneniPovinnehoMZD", "dleDorvany"));
    EXPECT_EQ(unit.ZpusobVyplneniPovinnehoMZD, dleDorvany);
}

TEST_F(RecordViewActions, AfforestationRowsGetTheMissingShareOrArea) {
    act("PridejZalesneni");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Napřed přidej etáž"}); // no storey yet, none made
    EXPECT_EQ(CurrentStoreyIfPresent(unit), nullptr);

    // The shares 60 and 30 leave 10 of 100, which is what the added row must receive. No area is
    // given, so the share is the only thing that can be completed.
    addAfforestation("BK", 60, 0);
    addAfforestation("DB", 30, 0);
    act("PridejZalesneni");
    auto* added = static_cast<TZalesneni*>(storey().GetZalesneniMN()->AktualniPrvek());
    EXPECT_EQ(added->ZAL_DR_P, 10);
    EXPECT_EQ(status(*added, "ZAL_DR_P"), 5);
    EXPECT_EQ(added->Vazba, storey().RId);
    // The first row is made current so that the next check means something: only the action can
    // move the selection back to the row that still lacks a species.
    storey().GetZalesneniMN()->SetAktualniPrvek(storey().GetZalesneniMN()->GetElement(0));
    act("PridejZalesneni");
    EXPECT_EQ(dialogs.lastText(),
              "Prázdný řádek dřeviny zalesnění existuje. Zobrazuji existujicí dřevinný řádek.");
    EXPECT_EQ(storey().GetZalesneniMN()->AktualniPrvek(), added);
    EXPECT_EQ(storey().GetZalesneniMN()->GetCount(), 3);
}

// The two rows hold 1.0 + 0.5 = 1.5 ha of the storey's 2.5 ha, so the new row gets the remaining
// 1.0 ha. Their shares already add up to 100, which does not stop the area variant.
TEST_F(RecordViewActions, AfforestationByAreaTakesTheRestOfTheStoreysArea) {
    addAfforestation("BK", 50, 1.0);
    addAfforestation("DB", 50, 0.5);
    storey().ZAL_P_TAX = 2.5;
    act("PridejZalesneniPL");
    auto* added = static_cast<TZalesneni*>(storey().GetZalesneniMN()->AktualniPrvek());
    EXPECT_DOUBLE_EQ(added->ZAL_P, 1.0);
}

TEST_F(RecordViewActions, AreaAndShareRecomputations) {
    TPorostniSkupina* group = view->Group();
    // SpoctiZAL_P: 25 % of 1.5 ha is 37.5 hundredths, which rounds to the even 38.
    TZalesneni* row = addAfforestation("BK", 25, 0.2);
    storey().ZAL_P_TAX = 1.5;
    act("SpoctiZAL_P");
    EXPECT_DOUBLE_EQ(row->ZAL_P, 0.38);
    EXPECT_TRUE(row->GetBylEditovan());

    // DopoctiZAL_DR_P: 0.38 of 1.5 ha is 25.3 %, 25 stays; without an area the share stays too.
    row->SetBylEditovan(false);
    // The edited flag was cleared just before. It must stay clear, because a recomputation that
    // arrives at the stored value may not mark the row as changed.
    act("DopoctiZAL_DR_P");
    EXPECT_EQ(row->ZAL_DR_P, 25);
    EXPECT_FALSE(row->GetBylEditovan());
    // Both areas are zeroed, so there is neither a part nor a whole to compute a share from. The
    // 40 differs from the earlier 25 to show that the present value is kept.
    row->ZAL_P = 0;
    storey().ZAL_P_TAX = 0;
    row->ZAL_DR_P = 40;
    act("DopoctiZAL_DR_P");
    EXPECT_EQ(row->ZAL_DR_P, 40);

    // The storey's share of a group of 3 ha: 50 % typed by hand gives 1.5 ha.
    group->Plocha = 3.0;
    storey().PODIL_ET = 50;
    setManual(storey(), "PODIL_ET");
    act("DoplnEtaz_PSDlePODIL_ET");
    EXPECT_DOUBLE_EQ(storey().ETAZ_PS, 1.5);
    // 0.75 ha typed by hand is 25 % of 3 ha; with a group area of 0 the share stays.
    storey().ETAZ_PS = 0.75;
    setManual(storey(), "ETAZ_PS");
    act("DoplnPODIL_ETdleETAZ_PS");
    EXPECT_EQ(storey().PODIL_ET, 25);
    EXPECT_EQ(status(storey(), "PODIL_ET"), 2);
    // A group area of 0 would be the divisor here. The share of 25 from the step before has to
    // survive, although the storey's area has changed to 1.2.
    group->Plocha = 0;
    storey().ETAZ_PS = 1.2;
    act("DoplnPODIL_ETdleETAZ_PS");
    EXPECT_EQ(storey().PODIL_ET, 25);
    // In the other direction the group area is a factor, not a divisor: 25 % of 0 ha is 0, and
    // this does replace the 1.2.
    act("DoplnEtaz_PS");
    EXPECT_DOUBLE_EQ(storey().ETAZ_PS, 0);
}

// Each row is handled by its own colours. The first has a hand-typed volume per hectare and gets
// its total and percentage derived from it; the second has no coloured field, so its 7 and 3 stay
// even though they fit nothing.
TEST_F(RecordViewActions, TendingVolumesFollowTheFieldTypedByHand) {
    TDrevina* byHa = addSpecies("SM", 60);
    TDrevina* plain = addSpecies("BK", 40);
    storey().TV_P = 1.25;
    byHa->DR_ZAS_HA = 250;
    byHa->N_ObjemHaTV = 20;
    setManual(*byHa, "N_ObjemHaTV");
    plain->DR_TV = 7;
    plain->N_ProcentoTV = 3;
    act("DopoctiDRTV_Proc");
    EXPECT_EQ(byHa->DR_TV, 25);       // 20 m3/ha on 1.25 ha
    EXPECT_EQ(byHa->N_ProcentoTV, 8); // 20 / 250
    EXPECT_EQ(status(*byHa, "DR_TV"), 0);
    EXPECT_EQ(plain->DR_TV, 7);
    EXPECT_EQ(plain->N_ProcentoTV, 3);

    // From the total volume typed by hand: no tending area gives 0 per hectare.
    plain->DR_TV = 30;
    plain->DR_ZAS_CEL = 600;
    setManual(*plain, "DR_TV");
    // With the tending area at 0 the volume per hectare cannot be formed by division and becomes
    // 0. The percentage needs no area: 30 of 600 is 5.
    storey().TV_P = 0;
    act("DopoctiTVHa_Proc");
    EXPECT_EQ(plain->N_ObjemHaTV, 0);
    EXPECT_EQ(plain->N_ProcentoTV, 5);
}

TEST_F(RecordViewActions, SharesFromTheStockTypedByHand) {
    TDrevina* typed = addSpecies("SM", 10);
    TDrevina* other = addSpecies("BK", 90);
    typed->DR_ZAS_CEL = 100;
    setManual(*typed, "DR_ZAS_CEL");
    setManual(*typed, "POCET_KMENU");
    // The expected share is taken before the action runs, because the action overwrites the share
    // and the colours of this row.
    const int32_t expected = typed->GetZastoupenizRedukPl();
    act("DopoctiPoDR_ZAS_CEL");
    EXPECT_EQ(typed->ZAST, expected);
    EXPECT_EQ(status(*typed, "ZAST"), 0);
    EXPECT_EQ(status(*typed, "POCET_KMENU"), 0);
    EXPECT_EQ(status(*typed, "DR_ZAS_CEL"), 5);
    // The row without a hand-typed stock keeps its 90; the action does not rebalance the shares to
    // a total of 100.
    EXPECT_EQ(other->ZAST, 90);
}

TEST_F(RecordViewActions, ThinningPercentReducedForAdmixtures) {
    const std::string n5 = speciesOfIndex(5), n30 = speciesOfIndex(30), n50 = speciesOfIndex(50);
    ASSERT_FALSE(n5.empty());
    ASSERT_FALSE(n30.empty());
    ASSERT_FALSE(n50.empty());
    // With a share of 20 and division on, 30 % becomes 10 for index 5 (a third) and 15 for index
    // 30 (half). At a share of 25 the 30 stays. Index 50 is doubled whether division is on or off,
    // and the result is capped: 60 would give 120 but yields 100.
    struct Case {
        std::string species;
        int32_t share;
        bool divide;
        int32_t percent, expected;
    } cases[] = {
        {n5, 20, true, 30, 10},  {n30, 20, true, 30, 15},  {n50, 20, true, 30, 60},  {n5, 25, true, 30, 30},
        {n5, 20, false, 30, 30}, {n50, 20, false, 30, 60}, {n50, 20, true, 60, 100}, {n5, 20, true, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdmixtureReducedPercent(c.percent, c.share, c.species, c.divide), c.expected)
            << c.species << " " << c.share << " " << c.percent;
}

TEST_F(RecordViewActions, ThinningByTheTableTheLastApplyingRowDecides) {
    TDrevina* row = addSpecies("SM", 100);
    row->DR_ZAS_CEL = 200;
    row->DR_ZAS_HA = 100;
    storey().VEK = 50;
    storey().ETAZ_PS = 2;
    TProbirkaPhsMN* table = kadex().GetProbirkaPhsMN();
    // All entries of ProcTV get the same percentage, so the outcome depends on which row applies
    // and not on which column is picked within it.
    auto addRow = [&](const char* species, const char* condition, int32_t percent) {
        auto* t = addListRow<TProbirkaPhs>(table);
        t->Drevina = species;
        t->Podminka = condition;
        t->ProcTV.fill(percent);
    };
    // At age 50 the first two rows both apply to SM: a species list matches by any of its members
    // and an empty condition holds. The later row overrides the earlier, so 40 wins over 30. Then
    // 40 % of 200 is 80, and 80 on 2 ha is 40 per hectare.
    addRow("BK,SM", "", 30);
    addRow("SM", "VEK > 40", 40);
    addRow("SM", "VEK > 60", 50); // does not hold
    addRow("BK", "vzdy", 70);     // another species
    act("NavrhniTVPuv");
    EXPECT_EQ(row->N_ProcentoTV, 40);
    EXPECT_EQ(row->DR_TV, 80);
    EXPECT_EQ(row->N_ObjemHaTV, 40);
    EXPECT_DOUBLE_EQ(storey().TV_P, 2);
    EXPECT_EQ(storey().TV_NAL, "0");

    // Percentages typed by hand stay in NavrhniKubikyTVTabulVynechModre; the volumes follow them.
    row->N_ProcentoTV = 10;
    setManual(*row, "N_ProcentoTV");
    act("NavrhniKubikyTVTabulVynechModre");
    EXPECT_EQ(row->N_ProcentoTV, 10);
    EXPECT_EQ(row->DR_TV, 20);
}

// The ages 40 and 41 sit on either side of the limit: up to 40 the storey gets "1", above it "0".
// The tending area is the storey's whole 1.5 ha in both cases.
TEST_F(RecordViewActions, TendingOfTheWholeStoreyByAge) {
    storey().ETAZ_PS = 1.5;
    for (auto [age, expected] : {std::pair{40, "1"}, std::pair{41, "0"}}) {
        storey().VEK = age;
        act("NavrhniTVJenPlochu");
        EXPECT_EQ(storey().TV_NAL, expected) << age;
        EXPECT_DOUBLE_EQ(storey().TV_P, 1.5);
        EXPECT_EQ(storey().TV_POC, 1);
    }
}

TEST_F(RecordViewActions, RenewalFellingWithoutAFellingShareTakesTheWholeStorey) {
    TPorostniSkupina* group = view->Group();
    group->Plocha = 4;
    TDrevina* row = addSpecies("SM", 100);
    row->DR_ZAS_CEL = 400;
    storey().ETAZ_PS = 2;
    // A precondition of the test: with a felling share other than 0 the area would not have to be
    // the whole storey, and the numbers below would prove nothing.
    ASSERT_EQ(storey().GetPROC_HS(), 0);
    act("NavrhniTO");
    EXPECT_DOUBLE_EQ(storey().TO_P, 2);
    EXPECT_EQ(storey().GetTO_NAL(), "0");
    EXPECT_EQ(storey().GetTO_ZPUSOB(), "2");
    EXPECT_EQ(row->DR_TO, 200); // 400 m3 x 2 ha / 4 ha
    // Without a group area the rows keep their volumes.
    group->Plocha = 0;
    row->DR_TO = 33;
    act("NavrhniTO");
    EXPECT_EQ(row->DR_TO, 33);
}

// At age 0 the area comes from the group, 1.75 ha, and not from the 0.5 ha of renewal felling that
// is also entered. One afforestation row is created along with it and left current.
TEST_F(RecordViewActions, AfforestationProposalOfABareStoreyTakesTheGroupArea) {
    view->Group()->Plocha = 1.75;
    storey().VEK = 0;
    storey().TO_P = 0.5;
    act("NavrhniZalesneni");
    EXPECT_EQ(storey().GetZAL_DRUH(), "1");
    EXPECT_DOUBLE_EQ(storey().GetZAL_P_TAX(), 1.75);
    ASSERT_EQ(storey().GetZalesneniMN()->GetCount(), 1);
    EXPECT_EQ(storey().GetZalesneniMN()->AktualniPrvek(), storey().GetZalesneniMN()->GetElement(0));
    // An area entered already: nothing more is proposed.
    act("NavrhniZalesneni");
    EXPECT_EQ(storey().GetZalesneniMN()->GetCount(), 1);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(RecordViewActions, DroppingInterventionsAsksOnlyWhenThereIsOne) {
    // Called only to create the storey, so that the first action finds a storey without
    // interventions instead of no storey at all.
    storey();
    act("ZeptejZrusZasahy");
    EXPECT_TRUE(dialogs.questions.empty());
    storey().SetTO_NAL("1");
    act("ZeptejZrusZasahy"); // "Ne" leaves everything
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].lines[0], "V etáži už je hospodářský zásah.");
    EXPECT_EQ(storey().GetTO_NAL(), "1");
}

TEST_F(RecordViewActions, ManagementSetFromTheSpecialConditions) {
    unit.VerzeProLorvik = false;
    TDrevina* a = addSpecies("SM", 60);
    addSpecies("BK", 40);
    storey().ChybaHSDlePhs = "ZAPIS CHYBU"; // the rule tables are empty: the error is recorded
    TSpecPodHSPhsMN* special = kadex().GetSpecPodHSPhsMN();
    auto* rowA = addListRow<TSpecPodHSPhs>(special);
    rowA->PodminHS = "ZAST > 50";
    rowA->UrciHS = "41";
    auto* rowB = addListRow<TSpecPodHSPhs>(special);
    rowB->PodminHS = "ZAST < 50";
    rowB->UrciHS = "43";
    // The shares of the matching species are 60 for the first row and 40 for the second. With
    // minimums of 50 only the first is reached. With 70 neither is, and the row with the larger
    // share still supplies 41. With 10 and 30 both are reached and the later row's 43 is the
    // result.
    struct Case {
        const char* minA;
        const char* minB;
        int32_t expected;
    } cases[] = {{"50", "50", 41}, {"70", "70", 41}, {"10", "30", 43}};
    for (const Case& c : cases) {
        rowA->MinZastoupHS = c.minA;
        rowB->MinZastoupHS = c.minB;
        // Clearing the set keeps the cases independent; a set left over from the previous case
        // could otherwise pass for a result or lead to a question.
        storey().HS = 0;
        act("VypoctiHospSoub");
        EXPECT_EQ(storey().HS, c.expected) << c.minA << " " << c.minB;
        EXPECT_EQ(rowA->ZastoupHS, 60);
        EXPECT_EQ(rowB->ZastoupHS, 40);
    }
    EXPECT_NE(storey().GetDrevinaMN()->AktualniPrvek(), a); // the last row stays current

    // The same set again: nothing changes, nothing is asked.
    storey().SetBylEditovan(false);
    // The last case left 43 in the storey and the minimums at 10 and 30, so the computation
    // arrives at 43 again.
    act("VypoctiHospSoub");
    EXPECT_FALSE(storey().GetBylEditovan());
    EXPECT_TRUE(dialogs.questions.empty());

    // A set typed by hand is replaced only on "Ano".
    rowA->MinZastoupHS = "50";
    rowB->MinZastoupHS = "50";
    // The rules now give 41 while the storey holds 43 in the hand-typed colour. Both are needed
    // for the question: a difference and a manual value.
    setManual(storey(), "HS");
    dialogs.questionAnswers.push_back({false, false});
    act("VypoctiHospSoub");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, "Dotaz na změnu hospodářského souboru.");
    EXPECT_EQ(dialogs.questions[0].lines[0],
              "Hospodářský soubor 43 byl zadán ručně, ale dle Tavrox zde má být soubor 41.");
    EXPECT_EQ(dialogs.questions[0].lines[1], "Ma se soubor 43 přepsat na 41?");
    EXPECT_EQ(dialogs.questions[0].focusButton, 0);
    EXPECT_EQ(storey().HS, 43);
    // After agreement the set is overwritten and its colour changes too, so status 2 shows that
    // the value no longer counts as typed by hand.
    dialogs.questionAnswers.push_back({true, false});
    act("VypoctiHospSoub");
    EXPECT_EQ(storey().HS, 41);
    EXPECT_EQ(status(storey(), "HS"), 2);
}

TEST_F(RecordViewActions, DamageRowsAddedAndTheEmptyOnesRemoved) {
    act("PridejPoskozeni");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Napřed přidej dřevinu"});
    TDrevina* row = addSpecies("SM", 100);
    // The species row needs a recognisable id before the action, because the new damage row copies
    // it into Vazba as its link to the species.
    row->RId = 17;
    act("PridejPoskozeni");
    act("PridejPoskozeni"); // the blank row is selected again, not made twice
    TPoskozeniMN* damages = row->GetPoskozeniMN();
    ASSERT_EQ(damages->GetCount(), 1);
    EXPECT_EQ(static_cast<TPoskozeni*>(damages->AktualniPrvek())->Vazba, 17);
    // Together with the blank row from above the set now holds four rows. Both the blank one and
    // the one given kind 0 must go, and the other two must keep their order.
    for (int32_t kind : {5, 0, 7}) {
        damages->SetNovyPrvek(std::to_string(damages->GetCount() + 1));
        static_cast<TPoskozeni*>(damages->AktualniPrvek())->SetPOSKOZ_D(kind);
    }
    act("SmazPoskozeni0");
    std::vector<int32_t> left;
    for (TPoskozeni* d : RowsOf<TPoskozeni>(damages)) left.push_back(d->GetPOSKOZ_D());
    EXPECT_EQ(left, (std::vector<int32_t>{5, 7}));
}

TEST_F(RecordViewActions, SpeciesMovesAndManagementSetDataNeedTheirRows) {
    // Runs before anything has called storey(), so it shows that moving between species does not
    // create a storey as a side effect.
    act("NastavNaDalsiDrevinu");
    EXPECT_EQ(CurrentStoreyIfPresent(unit), nullptr); // nothing made
    TDrevina* first = addSpecies("SM", 50);
    TDrevina* second = addSpecies("BK", 50);
    act("NastavNaPrvniDrevinu");
    EXPECT_EQ(storey().GetDrevinaMN()->AktualniPrvek(), first);
    act("NastavNaDalsiDrevinu");
    act("NastavNaDalsiDrevinu"); // the last row stays
    EXPECT_EQ(storey().GetDrevinaMN()->AktualniPrvek(), second);

    auto* set = addListRow<TCisHs>(kadex().GetCisHsMN());
    set->CISLO_HS = 41;
    set->HOSP_ZP = 3;
    set->OBMYTI = 110;
    storey().HS = 41;
    act("VypoctiHOSP_ZP");
    EXPECT_EQ(view->Group()->HOSP_ZP, 3);
    act("VypoctiObmytiObnDobu");
    EXPECT_EQ(storey().OBMYTI, 110);
    // A set number found in no row resets the values instead of leaving the old ones: the group's
    // HOSP_ZP falls from 3 to 1 and the storey's OBMYTI from 110 to 0.
    storey().HS = 99; // in no row
    act("VypoctiHOSP_ZP");
    EXPECT_EQ(view->Group()->HOSP_ZP, 1);
    act("VypoctiObmytiObnDobu");
    EXPECT_EQ(storey().OBMYTI, 0);
}

TEST_F(RecordViewActions, DesignationEditsAndDuplicateSubCompartments) {
    TPorost* stand = view->Stand();
    stand->SetPOR("A b");
    act("UpravPOR");
    EXPECT_EQ(stand->GetPOR(), "a");
    EXPECT_TRUE(stand->GetBylEditovan());
    stand->SetBylEditovan(false);
    // The designation is already in its final form, so the second run must leave the edited flag
    // clear.
    act("UpravPOR");
    EXPECT_FALSE(stand->GetBylEditovan());

    TDrevina* row = addSpecies("SM", 100);
    row->SetDR_ZKR("sm");
    row->SetBylEditovan(false);
    act("UpravDR_ZKR");
    // The code is stored in upper case and padded with a blank to three characters, which is why
    // the stored form is compared.
    EXPECT_EQ(row->StoredDR_ZKR(), "SM ");
    EXPECT_TRUE(row->GetBylEditovan());

    TDilecMN* parts = view->Compartment()->GetDilecMN();
    TDilec* current = view->SubCompartment();
    auto addPart = [&](const char* name) {
        parts->SetNovyPrvekVzdy(name);
        static_cast<TDilec*>(parts->AktualniPrvek())->SetDIL(name);
    };
    addPart("B");
    parts->SetAktualniPrvek(current);
    current->SetDIL("A");
    addPart("A");
    auto* second = static_cast<TDilec*>(parts->AktualniPrvek());
    // Guards the setup: the duplicate must be a separate element, or the rename below would be
    // checked on the original.
    ASSERT_NE(second, current);
    // The current element is the second "A", so it is the one renamed. "B" is taken, which makes
    // "C" the first free letter.
    act("DuplicitaDIL");
    EXPECT_EQ(second->GetDIL(), "C");
    EXPECT_EQ(dialogs.lastText(), "Dilec \"A\" existuje. Přejmenuji stávající dílec na \"C\"");
}

// Every candidate taken: the search ends after one round, also when the first character lies
// outside the letters that the candidate wraps within, and the element is renamed "-".
TEST_F(RecordViewActions, DuplicateDesignationsWithEveryCandidateTakenBecomeADash) {
    // Every character from `from` to `to`, each one designation.
    auto range = [](char from, char to) {
        std::vector<std::string> r;
        // The range runs over character codes, so '2' to 'Z' also includes the punctuation between
        // the digits and the letters. That leaves no gap for a search that starts at a digit.
        for (char c = from; c <= to; ++c) r.emplace_back(1, c);
        return r;
    };
    struct Case {
        const char* action;
        std::vector<std::string> others; // besides the two holding the element's designation
        std::string designation, expected, message;
    };
    // The search starts after the designation itself. From "1" with '2' to 'Y' taken it first
    // finds "Z"; from "B" it wraps round within the letters and finds nothing. In the last case
    // only letters are taken, so "2" is free at the first step.
    const std::vector<Case> cases = {
        {"DuplicitaDIL", range('2', 'Z'), "1", "-",
         "Oddělení už obsahuje celou abecedu dílců. Přejmenovávám dílec na \"-\"."},
        {"DuplicitaDIL", range('A', 'Z'), "B", "-",
         "Oddělení už obsahuje celou abecedu dílců. Přejmenovávám dílec na \"-\"."},
        {"DuplicitaDIL", range('2', 'Y'), "1", "Z",
         "Dilec \"1\" existuje. Přejmenuji stávající dílec na \"Z\""},
        {"DuplicitaPOR", range('2', 'z'), "1", "-",
         "Oddělení už obsahuje celou abecedu porostů. Přejmenovávám porost na \"-\"."},
        {"DuplicitaPOR", range('a', 'y'), "1", "2",
         "Porost \"1\" existuje. Přejmenuji stávající porost na \"2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.designation + " with " +
                     std::to_string(c.others.size()));
        // One fixture serves all the cases, and the texts are compared as a whole list below, so
        // messages from the previous case have to be dropped.
        dialogs.events.clear();
        const bool parts = std::string(c.action) == "DuplicitaDIL";
        TLesniMnozina* set = parts ? static_cast<TLesniMnozina*>(view->Compartment()->GetDilecMN())
                                   : static_cast<TLesniMnozina*>(view->SubCompartment()->GetPorostMN());
        // The set of this case only: the view's element is the second holder of the designation.
        TElement* keep = parts ? static_cast<TElement*>(view->SubCompartment()) : view->Stand();
        // Iterates over a copy of the element list, because FreeElement changes the set while the
        // loop runs.
        for (TElement* e : std::vector<TElement*>(set->Elements().begin(), set->Elements().end()))
            if (e != keep) set->FreeElement(e);
        auto name = [&](TElement* e, const std::string& d) {
            if (parts)
                static_cast<TDilec*>(e)->SetDIL(d);
            else
                static_cast<TPorost*>(e)->SetPOR(d);
        };
        auto add = [&](const std::string& d) {
            set->SetNovyPrvekVzdy(d);
            name(set->AktualniPrvek(), d);
        };
        add(c.designation);
        for (const std::string& d : c.others) add(d);
        name(keep, c.designation);
        // Adding elements moved the selection to the last one. The action works on the current
        // element, so the view's own element has to be selected again.
        set->SetAktualniPrvek(keep);
        act(c.action);
        EXPECT_EQ(parts ? static_cast<TDilec*>(keep)->GetDIL() : static_cast<TPorost*>(keep)->GetPOR(),
                  c.expected);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(RecordViewActions, TerrainGroupByEdition) {
    // The flag decides what happens when the type gives no group: with it the old value stays
    // ("77" gives "old"), without it the result is empty. An empty type is empty in either case.
    // "29" has a group only with the flag, "14" only without it. Blanks within the type are
    // ignored, so " 1 1" is read as 11.
    struct Case {
        const char* type;
        bool lorvik;
        const char* expected;
    } cases[] = {{"14", false, "B"}, {"14", true, "old"}, {"29", false, ""}, {"29", true, "E"},
                 {"", true, ""},     {"77", true, "old"}, {"77", false, ""}, {" 1 1", false, "A"}};
    for (const Case& c : cases)
        EXPECT_EQ(TerrainGroup(c.type, "old", c.lorvik), c.expected) << c.type << c.lorvik;
    view->Group()->TER_TYP = "15";
    act("DoplnTerenniSkupinu");
    EXPECT_EQ(view->Group()->Terenni_skupina, "C");
}

// The lookup joins three tables. The rule matching category and species gives a row number (3),
// the forest type gives a column (0), and the management-set row with that number holds the answer
// in that column. Numbers and column indexes must agree across the tables or nothing is found.
TEST_F(RecordViewActions, ManagementSetByTheOldMethodTriesTheCategoryCombinations) {
    TPorostniSkupina* group = view->Group();
    group->LT = "5B1";
    view->Stand()->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10");
    view->Stand()->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("5");
    addSpecies("SM", 100);
    TDrKtgPhsMN* rules = kadex().GetDrKtgPhsMN();
    auto* rule = addListRow<TDrKtgPhs>(rules); // "10:5" and "10:5" find nothing, then "10" does
    rule->CisRadku = 3;
    rule->Ktg_ZvlSt = "10";
    rule->ZkrDrev = "SM";
    auto* types = addListRow<TLesTypPhs>(kadex().GetLesTypPhsMN());
    types->SlLesTyp[0] = "5B1";
    auto* sets = addListRow<THospSoubPhs>(kadex().GetHospSoubPhsMN());
    sets->CisRad1 = 3;
    sets->SlHospSoub[0] = "25";
    EXPECT_EQ(HSdleTavroxNas(storey()), 25);
    rule->Ktg_ZvlSt = "10:5";
    EXPECT_EQ(HSdleTavroxNas(storey()), 25);
    EXPECT_TRUE(dialogs.texts().empty());
    // No combination of the stand's "10" and "5" matches "20" now, so every attempt fails and the
    // result is 0. The recorded text names "10:5", the combination tried first.
    rule->Ktg_ZvlSt = "20";
    storey().ChybaHSDlePhs = "ZAPIS CHYBU"; // only the first attempt's error is kept
    EXPECT_EQ(HSdleTavroxNas(storey()), 0);
    EXPECT_EQ(storey().ChybaHSDlePhs,
              "Pro drevinu \"SM\" a kategorii \"10:5\" jsem v Tavrox nenašel odpovídající řádek. ");
}

TEST(ManagementSetShares, TheLargestShareWins) {
    struct Row {
        int32_t share, main, supporting; // -1: the lookup failed
    };
    // A main sum of at least 50 decides before totals are compared. In the third case set 4 totals
    // 30 + 50 = 80, yet set 6 is chosen for its main sum of 60.
    struct Case {
        std::vector<Row> rows;
        int32_t expected;
    } cases[] = {
        {{{40, 5, 0}, {30, 7, 0}, {30, 7, 0}}, 7},             // 60 for set 7
        {{{45, 5, 5}, {30, 7, -1}, {25, 8, 5}}, 5},            // no main sum reaches 50; 45 + 70 for set 5
        {{{30, 4, 0}, {20, 6, 0}, {40, 6, 4}, {10, 9, 4}}, 6}, // mains 30 and 60
        {{{60, -1, -1}, {40, 5, 5}}, -1},                      // the failed lookup holds most of the storey
    };
    for (const Case& c : cases) {
        ShareSlots slots;
        for (const Row& r : c.rows) {
            // A failed main lookup is counted under -1 like any other set, which lets -1 win when
            // it covers most of the storey. A failed supporting lookup is left out of the sums.
            slots.Put(r.main).main += r.share;
            if (r.supporting != -1) slots.Put(r.supporting).supporting += r.share;
        }
        EXPECT_EQ(slots.Chosen(), c.expected);
    }
    // Equal totals of 50: the larger main sum wins.
    ShareSlots equal;
    equal.Put(3).main = 30;
    equal.Put(3).supporting = 20;
    equal.Put(4).main = 40;
    equal.Put(4).supporting = 10;
    EXPECT_EQ(equal.Chosen(), 4);
    // More distinct sets than the 21 slots: the table grows.
    ShareSlots many;
    // Set 25 arrives after 24 others, past the initial slots. Its 60 would be lost if the table
    // did not grow.
    for (int32_t set = 1; set <= 30; ++set) many.Put(set).main += set == 25 ? 60 : 1;
    EXPECT_EQ(many.Chosen(), 25);
}

TEST_F(RecordViewActions, ManagementSetFromTheRuleTablesByTheCurrentMethod) {
    modelSettings().PocitatHSdleTavroxPostaru = false;
    TPorostniSkupina* group = view->Group();
    group->LT = "5B1";
    view->Stand()->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10");
    addSpecies("SM", 70);
    addSpecies("BK", 30);
    TDrKtgPhsMN* rules = kadex().GetDrKtgPhsMN();
    // Category and special status are matched as separate fields in this mode, so the rules below
    // fill KtgPhs and ZvlStPHS instead of the joined Ktg_ZvlSt.
    rules->SetKTGaZvlStDohromady(false);
    auto* rule = addListRow<TDrKtgPhs>(rules);
    rule->CisRadku = 7;
    rule->KtgPhs = "10";
    rule->ZkrDrev = "SM,BK";
    auto* other = addListRow<TDrKtgPhs>(rules); // needs a special status the stand lacks
    other->CisRadku = 8;
    other->KtgPhs = "10";
    other->ZvlStPHS = "5";
    other->ZkrDrev = "SM";
    auto* types = addListRow<TLesTypPhs>(kadex().GetLesTypPhsMN());
    // The forest type stands in column 3, and the answer is read from the same column of the
    // management-set row numbered 7.
    types->SlLesTyp[3] = "5B1";
    auto* sets = addListRow<THospSoubPhs>(kadex().GetHospSoubPhsMN());
    sets->CisRad1 = 7;
    sets->SlHospSoub[3] = "45";
    EXPECT_EQ(HSdleTavroxNas(storey()), 45);
    EXPECT_TRUE(dialogs.texts().empty());

    group->LT = "9Z9";
    EXPECT_EQ(HSdleTavroxNas(storey()), 0);
    EXPECT_EQ(dialogs.lastText(),
              storey().GetCeleOznaceni() +
                  " : Lesni typ \"9Z9\" neni v Tavrox. Lesni typ \"9Z9\" neni v Tavrox. ");
    // This value switches the reporting: the error goes into the field, without the storey's
    // designation in front, where the run above showed it in a dialog with the designation.
    storey().ChybaHSDlePhs = "ZAPIS CHYBU";
    EXPECT_EQ(HSdleTavroxNas(storey()), 0);
    EXPECT_EQ(storey().ChybaHSDlePhs, "Lesni typ \"9Z9\" neni v Tavrox. Lesni typ \"9Z9\" neni v Tavrox. ");
}

} // namespace
} // namespace ruxa::testing
