// Accessor properties of the stand model read and written by name: area and afforestation texts,
// the derived felling kind, the felling areas of a stand group from the felling map, the exchange
// forms under a Czech workstation, the unit code through its translation tables, summaries and
// descriptions, merged stand groups, and the values that model files store only when set.

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/element_files.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/stand_accessors.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"

namespace ruxa::testing {
namespace {

namespace msg = model_messages;

// A floating property read by name.
double floatOf(const TElement& e, const char* name) {
    // A name that isn't registered gives -1 instead of a crash. The values expected through this
    // helper are all zero or more, so a missing property fails the comparison; this is also what
    // makes an expected 0 prove that the property exists.
    const PropInfo* p = e.ClassType()->FindProperty(name);
    return p ? p->access->getFloat(e) : -1;
}

// Each test starts with a unit that has a current stand holding one group, code "1", area 2.0. The
// helpers hang storeys, species rows and afforestation rows below it through the same sets that
// the accessors walk. The pointers they return point into that tree: the tests don't delete them,
// and they last as long as the set keeps the element.
class StandAccessors : public ::testing::Test {
protected:
    // The model classes are registered before the first element is made. The stand is then taken
    // from the unit, and the group is added to that stand, so the three steps can't change places.
    void SetUp() override {
        registerModelTestClasses();
        stand = CurrentStandOfUnit(unit);
        group = addGroup(*stand, "1", 2.0);
    }

    static TPorostniSkupina* addGroup(TPorost& s, const std::string& code, double area) {
        // SetNovyPrvek returns no pointer that is used here; the element it adds becomes the set's
        // current one and is fetched back from there. The cast relies on this set creating stand
        // groups, and the other helpers follow the same pattern with their own sets.
        s.GetPorostniSkupinaMN()->SetNovyPrvek(code);
        auto* g = static_cast<TPorostniSkupina*>(s.GetPorostniSkupinaMN()->AktualniPrvek());
        g->SetPSK(code);
        g->SetPlocha(area);
        return g;
    }
    static TEtaz* addStorey(TPorostniSkupina& g, const std::string& code) {
        g.GetEtazMN()->SetNovyPrvek(code);
        auto* e = static_cast<TEtaz*>(g.GetEtazMN()->AktualniPrvek());
        e->SetETAZ(code);
        return e;
    }
    static TDrevina* addSpecies(TEtaz& e, const std::string& code, int32_t share) {
        e.GetDrevinaMN()->SetNovyPrvek(code);
        auto* r = static_cast<TDrevina*>(e.GetDrevinaMN()->AktualniPrvek());
        r->SetDR_ZKR(code);
        // The share goes straight into the field, so no setter can adjust it or the other rows. A
        // test can thus build shares that don't add up to 100.
        r->ZAST = share;
        return r;
    }
    // The share and area are plain field writes that bypass the accessors. With the default area
    // of 0, a later non-zero ZAL_P must come from the accessor being tested.
    static TZalesneni* addAfforestation(TEtaz& e, const std::string& code, int32_t share, double area = 0) {
        e.GetZalesneniMN()->SetNovyPrvek(code);
        auto* r = static_cast<TZalesneni*>(e.GetZalesneniMN()->AktualniPrvek());
        r->SetZAL_DR(code);
        r->ZAL_DR_P = share;
        r->ZAL_P = area;
        return r;
    }
    TBezlesi* addNonForest(int32_t number) {
        // The number serves twice, as the text key of the set and as the numeric code of the
        // element.
        stand->GetBezlesiMN()->SetNovyPrvek(std::to_string(number));
        auto* b = static_cast<TBezlesi*>(stand->GetBezlesiMN()->AktualniPrvek());
        b->SetKod(number);
        return b;
    }

    // Records the messages that the accessors show, so a test can compare their texts or check
    // that there were none. It is declared before the unit and therefore outlives it, so it is
    // still there while the unit's tree is torn down.
    ScriptedDialogs dialogs;
    TLHCMoje unit;
    TPorost* stand = nullptr;
    TPorostniSkupina* group = nullptr;
};

// ---- area and afforestation texts ----

// The column texts carry the system's separator; the written texts are read with either one.
TEST_F(StandAccessors, AreaTextsReadBackWithEitherSeparator) {
    TBezlesi* land = addNonForest(1);
    land->Plocha = 1.5;
    land->Vymera = 0.25;
    // The text is padded on the left to six characters with two decimals: 1.5 becomes two blanks
    // and "1,50". The comparison includes the blanks.
    EXPECT_EQ(land->GetPropertyAsString("BZL_P_st"), "  1,50");
    EXPECT_EQ(land->GetPropertyAsString("BZL_V_st"), "  0,25");
    // The pointer to member lets one table check different fields of the group. Rows run in order
    // on the same group: "1.25" leaves 1.25 in Plocha before "nic" is written, so the 0 expected
    // there shows that unreadable text overwrites the old value, although the write itself reports
    // success. In "1 234,5" the blank between the digits is skipped.
    struct Case {
        const char* property;
        const char* text;
        double TLesniPlosnyPrvek::*field;
        double stored;
    } cases[] = {
        {"PSK_P_XML", "1 234,5", &TLesniPlosnyPrvek::Plocha, 1234.5},
        {"PSK_P_XML", "1.25", &TLesniPlosnyPrvek::Plocha, 1.25},
        {"PSK_P0_XML", "0,75", &TLesniPlosnyPrvek::Plocha0, 0.75},
        {"PSK_V_XML", " 2.5 ", &TLesniPlosnyPrvek::Vymera, 2.5},
        {"PSK_P_XML", "nic", &TLesniPlosnyPrvek::Plocha, 0},
    };
    // The whole table runs under both settings, so each text with a comma is also read while the
    // point is the system's separator, and the other way round.
    for (char separator : {',', '.'}) {
        formatSettings().decimalSeparator = separator;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.property) + " " + c.text + " separator " + separator);
            ASSERT_TRUE(group->SetPropertyAsString(c.property, c.text));
            EXPECT_DOUBLE_EQ(group->*c.field, c.stored);
        }
    }
    // The loop leaves the point as separator. The comma has to be back before the next column text
    // is compared, since "  0,40" is written with the setting.
    formatSettings().decimalSeparator = ',';
    ASSERT_TRUE(land->SetPropertyAsString("BZL_P_st", " 3,10"));
    EXPECT_DOUBLE_EQ(land->Plocha, 3.1);
    TZalesneni* row = addAfforestation(*addStorey(*group, "1"), "SM", 100, 0.4);
    EXPECT_EQ(row->GetPropertyAsString("ZAL_P_st"), "  0,40");
    row->SetPropertyAsString("ZAL_P_st", "0.55");
    EXPECT_DOUBLE_EQ(row->ZAL_P, 0.55);
}

// ZAL_P_TAX below 100 %: each row its share of the area; at 100 %: the set spreads it; above:
// only the entered area is kept.
TEST_F(StandAccessors, EnteredAfforestationAreaSpreadsByTheSumOfShares) {
    // The rows start at 0.1 so that an untouched row can be told from a computed one. For 70 + 40
    // the sum is 110, the rows keep 0.1 each and ZAL_P_ETAZ is 0.2, while GetZAL_P_TAX still gives
    // the entered 2.0. For 30 + 20 the rows add up to 1.0, again not the entered 2.0.
    struct Case {
        int32_t first, second;
        double firstArea, secondArea, reads;
    } cases[] = {
        {30, 20, 0.6, 0.4, 2.0}, // 2.0 x 30 / 100 and 2.0 x 20 / 100
        {60, 40, 1.2, 0.8, 2.0}, // the whole 2.0 by the set
        {70, 40, 0.1, 0.1, 2.0}, // rows untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.second));
        // Each case gets a storey of its own, named by its first share, so the rows of an earlier
        // case don't enter the sum of shares.
        TEtaz* e = addStorey(*group, std::to_string(c.first));
        TZalesneni* a = addAfforestation(*e, "SM", c.first, 0.1);
        TZalesneni* b = addAfforestation(*e, "BK", c.second, 0.1);
        e->SetPropertyAsString("ZAL_P_TAX", "2");
        EXPECT_DOUBLE_EQ(a->ZAL_P, c.firstArea);
        EXPECT_DOUBLE_EQ(b->ZAL_P, c.secondArea);
        EXPECT_DOUBLE_EQ(e->GetZAL_P_TAX(), c.reads);
        EXPECT_DOUBLE_EQ(floatOf(*e, "ZAL_P_ETAZ"), c.firstArea + c.secondArea);
    }
}

// The storey's own kind counts when its digits form a positive number.
TEST_F(StandAccessors, AfforestationKindFallsBackToTheFirstRow) {
    TEtaz* e = addStorey(*group, "1");
    EXPECT_EQ(e->GetPropertyAsString("ZAL_DRUH"), "-"); // no rows: the own kind
    addAfforestation(*e, "SM", 100)->ZAL_DRUH = "3";
    // Pairs of the storey's own kind and the text that is read. "0" and "x" give no positive
    // number, so the row's "3" is read. "2x" counts by its digit 2 and comes back whole, as " 1"
    // does with its blank. The minus sign isn't a digit, so "-5" counts as 5 and is not taken for
    // a negative number.
    const std::pair<const char*, const char*> cases[] = {
        {"", "3"}, {"-", "3"}, {"0", "3"}, {"x", "3"}, {"2", "2"}, {"2x", "2x"}, {" 1", " 1"}, {"-5", "-5"}};
    for (auto [own, reads] : cases) {
        e->ZAL_DRUH = own;
        EXPECT_EQ(e->GetPropertyAsString("ZAL_DRUH"), reads) << own;
        EXPECT_EQ(e->GetPropertyAsString("ZAL_DRUH_ETAZ"), reads) << own;
    }
    // Writing the kind on the storey also passes it to the first row, which held "3" until now.
    e->SetPropertyAsString("ZAL_DRUH", "1");
    EXPECT_EQ(static_cast<TZalesneni*>(e->GetZalesneniMN()->GetElement(0))->ZAL_DRUH, "1");
}

// ---- felling kind, percentages and increments ----

TEST_F(StandAccessors, FellingKindIsDerivedFromCategoriesStatusesAndProtection) {
    TEtaz* e = addStorey(*group, "1");
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "D");
    stand->GetKategorie1MN()->SetNovyPrvek("21c");
    // The category is matched even with a blank inside: "2 1c" gives "I".
    static_cast<TKategorie1*>(stand->GetKategorie1MN()->AktualniPrvek())->KATEGORIE = "2 1c";
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "I");
    // Each cause is removed before the next one is set. If the category stayed, the "I" expected
    // below could come from it and the status would not be tested.
    stand->GetKategorie1MN()->Clear();

    stand->GetZvlStMN()->SetNovyPrvek("2");
    static_cast<TZvlSt*>(stand->GetZvlStMN()->AktualniPrvek())->ZVL_STATUT = "2";
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "I");
    // With this flag the status "2" no longer leads to "I". The flag stays on for the rest of the
    // test, so the zone and the code list below are shown to work independently of it.
    unit.VerzeProTormanov = true;
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "D");
    stand->GetZvlStMN()->Clear();

    group->CHKO_Z_KOD = 1;
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "I");
    // Zone 2 has no effect of its own, so the next "I" comes from the code list. In "0$105" the
    // second entry decides; a list holding just "0" counts as empty, and the result returns to
    // "D".
    group->CHKO_Z_KOD = 2;
    group->GetNPR_KODmn()->SetDollarList("0$105");
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "I");
    group->GetNPR_KODmn()->SetDollarList("0");
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "D");

    // With the switch on, the management set's code; "D" without code lists. The stored field
    // is never read.
    e->SetPropertyAsString("ODVOZ_TEZ", "I");
    EXPECT_EQ(e->ODVOZ_TEZ, "I");
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "D");
    modelSettings().ODVOZ_TEZzHS = true;
    EXPECT_EQ(e->GetPropertyAsString("ODVOZ_TEZ"), "D");
}

TEST_F(StandAccessors, RenewalPercentageAndIncrementFallBackWhenNotSet) {
    TEtaz* e = addStorey(*group, "1");
    e->VEK = 100;
    e->OBMYTI = 100;
    e->OBN_DOBA = 20;
    // Until a value is set, the property gives what GetPROC_HS computes; the 15 written next takes
    // precedence over it.
    EXPECT_EQ(e->GetPropertyAsInteger("M_TEZ_PROC"), e->GetPROC_HS());
    e->SetPropertyAsInteger("M_TEZ_PROC", 15);
    EXPECT_EQ(e->GetPropertyAsInteger("M_TEZ_PROC"), 15);

    e->ZAKM = 8;
    e->ETAZ_PP = 2.0;
    TDrevina* r = addSpecies(*e, "SM", 50);
    EXPECT_DOUBLE_EQ(floatOf(*r, "RedukovanaPlocha"), 0.8); // 8 / 10 x 2.0 x 50 / 100
    EXPECT_EQ(r->GetPropertyAsInteger("DR_CBP"), 0);        // no growth table
    // A stored value above 999 is cut to 999 on reading, and the message appears during that read.
    // One read gives one message, and the earlier read of 0 gave none.
    r->DR_CBP = 1500;
    EXPECT_EQ(r->GetPropertyAsInteger("DR_CBP"), 999);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{msg::CbpTooLarge(r->GetCeleOznaceni())});
}

// The increments of a species row from a growth table handed to the unit's code lists.
TEST_F(StandAccessors, IncrementsComeFromTheGrowthTable) {
    TempDir dir;
    // The two rows divide the work. The current increment 12 is in the first row, where OBMYTI is
    // 55, and the figures 700 and 1001 are in the second, where it is 100. The storey below has
    // VEK 57 and OBMYTI 102, which match neither row exactly, so the lookup has to bring them to
    // the steps of the table.
    writeTable(dir.path(), "RustTab.DB",
               {{"DREVINA", FieldType::Alpha, 3},
                {"BONITA", FieldType::Long, 0},
                {"VEK", FieldType::Long, 0},
                {"OBMYTI", FieldType::Long, 0},
                {"BEZNPRIR", FieldType::Long, 0},
                {"Z_HR_H", FieldType::Long, 0},
                {"CELKPROD", FieldType::Long, 0}},
               4,
               {{Value(std::string("SM")), int64_t(30), int64_t(50), int64_t(55), int64_t(12), int64_t(0),
                 int64_t(0)},
                {Value(std::string("SM")), int64_t(30), int64_t(50), int64_t(100), int64_t(0), int64_t(700),
                 int64_t(1001)}});
    auto* lists = new tciselnik;
    // The code lists are found through the unit's tree, so they are attached to the unit, which
    // the test then leaves to hold them. The table is opened first and its ownership moves into
    // the lists.
    unit.SetNextElement(lists);
    auto table = std::make_unique<db::Table>(dir.path(), "RustTab.DB");
    table->open();
    lists->SetTable(CodeTable::Tb_RustTab, std::move(table));

    TEtaz* e = addStorey(*group, "1");
    e->VEK = 57;
    e->OBMYTI = 102;
    e->ZAKM = 8;
    e->ETAZ_PP = 2.0;
    TDrevina* r = addSpecies(*e, "SM", 50);
    r->BON_A = 30;
    r->DR_ZAS_CEL = 100;
    // The Tab values come from the table per hectare; the Skut values multiply them by the row's
    // reduced area, 8 / 10 x 2.0 x 50 / 100 = 0.8, and round to whole numbers, so 9.6 gives 10 and
    // 5.6 gives 6. DR_CBP has no stored value on this row and therefore reads the same 10 as
    // BeznyPrirSkut.
    struct Case {
        const char* property;
        int32_t value;
    } cases[] = {
        {"BeznyPrirTab", 12},  {"PMPTab", 7}, // 700 / 100
        {"CPPTab", 10},                       // 1001 / 100
        {"BeznyPrirSkut", 10},                // 12 x 0.8 = 9.6
        {"PMPSkut", 6},        {"DR_PMP", 6}, // 7 x 0.8 = 5.6
        {"CPPSkut", 8},        {"DR_CPP", 8}, // 10 x 0.8
        {"DR_CBP", 10},
    };
    for (const Case& c : cases) EXPECT_EQ(r->GetPropertyAsInteger(c.property), c.value) << c.property;
    // A DR_ZAS_CEL of zero makes the increment 0 although the table still has its 12, so it has to
    // be put back before the next steps.
    r->DR_ZAS_CEL = 0;
    EXPECT_EQ(r->GetPropertyAsInteger("BeznyPrirSkut"), 0);
    r->DR_ZAS_CEL = 100;
    // The reduced area grows to 8 / 10 x 200 x 50 / 100 = 80. The result 960 is still under the
    // limit of 999 and must pass without a message; the next step, at 1200, crosses it. The limit
    // thus applies to computed values as well as to stored ones.
    e->ETAZ_PP = 200; // 12 x 80 = 960
    EXPECT_EQ(r->GetPropertyAsInteger("DR_CBP"), 960);
    EXPECT_TRUE(dialogs.texts().empty());
    e->ETAZ_PP = 250; // 12 x 100 = 1200
    EXPECT_EQ(r->GetPropertyAsInteger("DR_CBP"), 999);
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

TEST(PrintOptions, TextsAndCodes) {
    // Case doesn't matter in the texts, and an unknown text counts as 2, the same as "podle dat".
    // In the other direction an unknown code changes nothing, which is why the text starts with a
    // value that must survive code 7.
    EXPECT_EQ(PrintOptionFromText("Tisknout"), 0);
    EXPECT_EQ(PrintOptionFromText("NETISKNOUT"), 1);
    EXPECT_EQ(PrintOptionFromText("podle dat"), 2);
    EXPECT_EQ(PrintOptionFromText("jinak"), 2);
    std::string text = "beze změny";
    PrintOptionToText(7, text);
    EXPECT_EQ(text, "beze změny");
    PrintOptionToText(1, text);
    EXPECT_EQ(text, "netisknout");
}

// ---- felling areas of a stand group ----

// Each write of the felling map against storeys with the given TO_P, TV_P and PRO_P; the
// storeys' areas afterwards and the messages shown.
TEST_F(StandAccessors, GroupFellingAreasGoToTheStoreyThatHoldsThem) {
    struct Storey {
        int32_t age;
        double to, tv, pro;
    };
    // The messages are kept as functions, not as texts, because they contain the group's full
    // designation, which exists only once the group has been built in the loop.
    struct Case {
        const char* name;
        std::vector<Storey> storeys;
        const char* property;
        double value;
        std::vector<Storey> after;
        std::vector<std::string (*)(const std::string&)> messages;
    };
    // The three areas differ when several storeys hold one. Renewal writes the value to both
    // storeys and warns; tending and cleaning warn and leave both as they were. When no storey
    // holds an area, renewal goes to the oldest, here the second storey with age 90 and not the
    // first with 40, while tending and cleaning store nothing and report the missing field data.
    // The combined area and the reconstruction just give a message.
    const std::vector<Case> cases = {
        {"renewal on two storeys",
         {{80, 0.8, 0, 0}, {40, 0.4, 0, 0}},
         "Skup_TO_P",
         1.0,
         {{80, 1.0, 0, 0}, {40, 1.0, 0, 0}},
         {msg::RenewalFellingInSeveralStoreys}},
        {"renewal without field data",
         {{40, 0, 0, 0}, {90, 0, 0, 0}},
         "Skup_TO_P",
         0.7,
         {{40, 0, 0, 0}, {90, 0.7, 0, 0}},
         {}},
        {"tending on one storey",
         {{30, 0, 0.5, 0}, {60, 0, 0, 0}},
         "Skup_TV_P",
         0.9,
         {{30, 0, 0.9, 0}, {60, 0, 0, 0}},
         {}},
        {"tending on two storeys",
         {{30, 0, 0.5, 0}, {60, 0, 0.2, 0}},
         "Skup_TV_P",
         0.9,
         {{30, 0, 0.5, 0}, {60, 0, 0.2, 0}},
         {msg::TendingInSeveralStoreys}},
        {"tending missing", {{30, 0, 0, 0}}, "Skup_TV_P", 0.9, {{30, 0, 0, 0}}, {msg::NoTendingInFieldData}},
        {"cleaning on one storey", {{10, 0, 0, 0.3}}, "Skup_PRO_P", 0.4, {{10, 0, 0, 0.4}}, {}},
        {"cleaning on two storeys",
         {{10, 0, 0, 0.3}, {15, 0, 0, 0.3}},
         "Skup_PRO_P",
         0.4,
         {{10, 0, 0, 0.3}, {15, 0, 0, 0.3}},
         {msg::CleaningInSeveralStoreys}},
        {"cleaning missing",
         {{10, 0, 0, 0}},
         "Skup_PRO_P",
         0.4,
         {{10, 0, 0, 0}},
         {msg::NoCleaningInFieldData}},
        {"combined",
         {{10, 0, 0.2, 0.3}},
         "Skup_TV_PRO_P",
         0.4,
         {{10, 0, 0.2, 0.3}},
         {msg::CombinedCleaningAndThinning}},
        {"reconstruction",
         {{10, 0, 0, 0}},
         "Skup_PomRek_DomVyst",
         0.4,
         {{10, 0, 0, 0}},
         {msg::LocalReconstruction}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The code "5" is used again in each case, so the group is freed at the end of the loop
        // body. The messages are compared before that, because building the expected texts needs
        // the group.
        TPorostniSkupina* g = addGroup(*stand, "5", 2.0);
        for (size_t i = 0; i < c.storeys.size(); ++i) {
            TEtaz* e = addStorey(*g, std::to_string(i + 1));
            e->VEK = c.storeys[i].age;
            e->TO_P = c.storeys[i].to;
            e->TV_P = c.storeys[i].tv;
            e->PRO_P = c.storeys[i].pro;
        }
        dialogs.events.clear();
        // The write reports success in every case, including those where nothing is stored. A
        // caller learns of a refusal from the message, not from the result.
        ASSERT_TRUE(g->SetPropertyAsString(c.property, FloatToStr(c.value)));
        for (size_t i = 0; i < c.after.size(); ++i) {
            auto* e = static_cast<TEtaz*>(g->GetEtazMN()->GetElement(static_cast<int>(i)));
            EXPECT_DOUBLE_EQ(e->TO_P, c.after[i].to) << i;
            EXPECT_DOUBLE_EQ(e->TV_P, c.after[i].tv) << i;
            EXPECT_DOUBLE_EQ(e->PRO_P, c.after[i].pro) << i;
        }
        std::vector<std::string> expected;
        for (auto* m : c.messages) expected.push_back(m(g->GetCeleOznaceni()));
        EXPECT_EQ(dialogs.texts(), expected);
        stand->GetPorostniSkupinaMN()->FreeElement(g);
    }
    // This property can be read but gives 0, in line with the write above, which stored nothing.
    EXPECT_DOUBLE_EQ(floatOf(*group, "Skup_PomRek_DomVyst"), 0);
}

TEST_F(StandAccessors, FellingMapSlotsFollowTheHatchingCode) {
    // SRAFA picks the slot behind Pl_Zasahu_P0135. Under 31004 the written 1.5 goes to a slot of
    // its own and TO_P_P0135 keeps 0.2; under 31002 the property reads TO_P_P0135 itself. With 0
    // there is no slot: the 3 is dropped, the reading is 0, and the 1.5 is still there once 31004
    // is set again. The code must therefore be set before the area.
    group->TO_P_P0135 = 0.2;
    group->SRAFA = 31004;
    group->SetPropertyAsString("Pl_Zasahu_P0135", "1,5");
    EXPECT_DOUBLE_EQ(floatOf(*group, "Pl_Zasahu_P0135"), 1.5);
    EXPECT_DOUBLE_EQ(floatOf(*group, "TO_P_P0135"), 0.2);
    group->SRAFA = 31002;
    EXPECT_DOUBLE_EQ(floatOf(*group, "Pl_Zasahu_P0135"), 0.2);
    group->SRAFA = 0;
    group->SetPropertyAsString("Pl_Zasahu_P0135", "3");
    EXPECT_DOUBLE_EQ(floatOf(*group, "Pl_Zasahu_P0135"), 0);
    group->SRAFA = 31004;
    EXPECT_DOUBLE_EQ(floatOf(*group, "Pl_Zasahu_P0135"), 1.5);
}

TEST_F(StandAccessors, FellingMapOffersUrgencyAndMethod) {
    TEtaz* e = addStorey(*group, "1");
    e->SetTO_NAL("3");
    // The map's value is an offer, not a plain write. Urgency "2" replaces "3", but "4" doesn't
    // replace "2", so the lower number stays. An empty urgency takes what is offered, with the
    // leading blank removed.
    e->SetPropertyAsString("TO_NAL_P0135", "2");
    EXPECT_EQ(e->GetTO_NAL(), "2");
    e->SetPropertyAsString("TO_NAL_P0135", "4");
    EXPECT_EQ(e->GetTO_NAL(), "2");
    e->SetTO_NAL("");
    e->SetPropertyAsString("TO_NAL_P0135", " 4");
    EXPECT_EQ(e->GetTO_NAL(), "4");
    e->SetTO_ZPUSOB("3");
    // The method follows another rule: a higher "4" does replace "3", and "0" is ignored instead
    // of clearing the value.
    e->SetPropertyAsString("TO_ZPUSOB_P0135", "4");
    EXPECT_EQ(e->GetTO_ZPUSOB(), "4");
    e->SetPropertyAsString("TO_ZPUSOB_P0135", "0");
    EXPECT_EQ(e->GetTO_ZPUSOB(), "4");
}

TEST_F(StandAccessors, RenewalFellingAreaTakesAnEqualAfforestationArea) {
    TEtaz* e = addStorey(*group, "1");
    // Both areas start equal at 0.5, and this equality before the write is what makes the row
    // follow to 0.8. Once the row is set to 0.3 it differs from the storey, so it is taken as
    // entered separately and the next write leaves it alone.
    e->TO_P = 0.5;
    TZalesneni* row = addAfforestation(*e, "SM", 100, 0.5);
    e->SetPropertyAsString("TO_P_ZAL", "0,8");
    EXPECT_DOUBLE_EQ(e->TO_P, 0.8);
    EXPECT_DOUBLE_EQ(row->ZAL_P, 0.8);
    row->ZAL_P = 0.3;
    e->SetPropertyAsString("TO_P_ZAL", "1");
    EXPECT_DOUBLE_EQ(row->ZAL_P, 0.3);
}

TEST_F(StandAccessors, TwoMarkedSpeciesAreReported) {
    TEtaz* e = addStorey(*group, "1");
    // Reading the property is what checks the rows. One marked species gives true silently; with
    // two the answer is still true, but the read shows a message. The mark for TV_P is separate,
    // so its false answer adds no message.
    EXPECT_FALSE(e->GetPropertyAsBoolean("ExistujeJedinaProTO_P"));
    addSpecies(*e, "SM", 50)->JedinaProTO_P = true;
    EXPECT_TRUE(e->GetPropertyAsBoolean("ExistujeJedinaProTO_P"));
    EXPECT_TRUE(dialogs.texts().empty());
    addSpecies(*e, "BK", 50)->JedinaProTO_P = true;
    EXPECT_TRUE(e->GetPropertyAsBoolean("ExistujeJedinaProTO_P"));
    EXPECT_FALSE(e->GetPropertyAsBoolean("ExistujeJedinaProTV_P"));
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{msg::FellingAreaOnTwoSpecies(e->GetCeleOznaceni(), "TO_P")});
}

TEST_F(StandAccessors, FieldDataAreaIsIgnoredAtZeroAndFollowedOtherwise) {
    TEtaz* e = addStorey(*group, "1");
    e->ETAZ_PS = 2.0;
    // An area as small as 0,001 is treated as zero and the group keeps its 2.0.
    group->SetPropertyAsString("PSK_P_TAX", "0,001");
    EXPECT_DOUBLE_EQ(group->GetPlocha(), 2.0);
    // A real value replaces the area, keeps the previous 2.0 in StaraPlocha, and takes the
    // storey's ETAZ_PS along from 2.0 to 3.0.
    group->SetPropertyAsString("PSK_P_TAX", "3");
    EXPECT_DOUBLE_EQ(group->GetPlocha(), 3.0);
    EXPECT_DOUBLE_EQ(group->StaraPlocha, 2.0);
    EXPECT_DOUBLE_EQ(e->ETAZ_PS, 3.0);
}

// ---- exchange forms ----

// The process as on a Czech workstation: the program's decimal comma, and the C library's
// numeric locale Czech where the system has it.
class CzechNumbers {
public:
    // With a null locale, setlocale just reports the current name. The name is copied into a
    // string because a later setlocale call may overwrite the returned buffer. If the Czech locale
    // isn't installed, the call below changes nothing, and the test still runs with the program's
    // decimal comma.
    CzechNumbers() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        formatSettings().decimalSeparator = ',';
        std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    }
    ~CzechNumbers() { std::setlocale(LC_NUMERIC, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(StandAccessors, ExchangeNumbersKeepADecimalPointUnderACzechLocale) {
    CzechNumbers czech;
    TEtaz* e = addStorey(*group, "1");
    TDrevina* r = addSpecies(*e, "SM", 100);
    // 0.125 is 1/8 and exact in binary, so it is a true half between 0.12 and 0.13. That is how
    // the same number in TO_P and ETAZ_PP shows the two ways of rounding.
    e->TO_P = 0.125;
    e->ETAZ_PP = 0.125;
    e->TV_P = 1.5;
    e->TVYB_P = 2;
    r->PLOCHA_DREVINY = 0.335;
    unit.MVYCH_DO40 = 12.5;
    EXPECT_EQ(e->GetPropertyAsString("TO_P_XML"), "0.12");    // rounded to hundredths, halves to even
    EXPECT_EQ(e->GetPropertyAsString("ETAZ_PP_XML"), "0.13"); // the formatting rounds halves up
    EXPECT_EQ(e->GetPropertyAsString("TV_P_XML"), "1.50");
    EXPECT_EQ(e->GetPropertyAsString("TVYB_P_XML"), "2.00");
    EXPECT_EQ(r->GetPropertyAsString("PLOCHA_DREVINY_XML"), "0.34");
    EXPECT_EQ(unit.GetPropertyAsString("MVYCH_DO40_XML"), "12.50");
    // Reading accepts both separators and skips a leading blank, although writing produces the
    // point alone.
    for (const char* text : {"1,25", "1.25"}) {
        SCOPED_TRACE(text);
        e->SetPropertyAsString("PRO_P_XML", text);
        EXPECT_DOUBLE_EQ(e->PRO_P, 1.25);
        e->SetPropertyAsString("ETAZ_PS_XML", std::string(" ") + text);
        EXPECT_DOUBLE_EQ(e->ETAZ_PS, 1.25);
        unit.SetPropertyAsString("VYCH_DO40_XML", text);
        EXPECT_DOUBLE_EQ(unit.VYCH_DO40, 1.25);
    }
    // An empty text stores 0 over the earlier 2 instead of leaving the field as it was.
    e->SetPropertyAsString("TVYB_P_XML", "");
    EXPECT_DOUBLE_EQ(e->TVYB_P, 0);
}

TEST_F(StandAccessors, CodeTextsOfTheExchange) {
    TEtaz* e = addStorey(*group, "1");
    TDrevina* r = addSpecies(*e, "SM", 100);
    r->GetPoskozeniMN()->SetNovyPrvek("1");
    auto* damage = static_cast<TPoskozeni*>(r->GetPoskozeniMN()->AktualniPrvek());
    // A new damage row reads as an empty text, not "0". The exchange digit counts in tens, so "3"
    // is stored as 30 and reads back as "3". POSKOZ_D instead takes the digits found in the text,
    // so "x12" gives 12.
    EXPECT_EQ(damage->GetPropertyAsString("POSKOZ_R_xml"), "");
    damage->SetPropertyAsString("POSKOZ_R_xml", "3");
    EXPECT_EQ(damage->POSKOZ_R, 30);
    EXPECT_EQ(damage->GetPropertyAsString("POSKOZ_R_xml"), "3");
    damage->SetPropertyAsString("POSKOZ_D_xml", "x12");
    EXPECT_EQ(damage->GetPOSKOZ_D(), 12);

    // Unset codes don't look alike in the exchange: this one is written as "0", the cadastre as an
    // empty text. KATUZE_KOD is a second name through which the cadastre field is written.
    EXPECT_EQ(group->GetPropertyAsString("SCHU_KOD_XML"), "0");
    EXPECT_EQ(group->GetPropertyAsString("KU_KOD_xml"), "");
    group->SetPropertyAsString("KATUZE_KOD", "612345");
    EXPECT_EQ(group->KU_KOD, 612345);

    // Three asterisks become "0", whereas blanks and an empty text both become empty; other codes
    // pass through unchanged.
    for (const auto& [plt, text] : std::vector<std::pair<std::string, std::string>>{
             {"***", "0"}, {"   ", ""}, {"", ""}, {"12", "12"}}) {
        group->PLT = plt;
        EXPECT_EQ(group->GetPropertyAsString("PLT_XML"), text) << plt;
    }
    group->SetPropertyAsString("LT", "3k1");
    EXPECT_EQ(group->LT, "3K1");

    EXPECT_EQ(e->GetPropertyAsInteger("ZAKM_XML"), 0); // a storey with a species row
    TEtaz* empty = addStorey(*group, "2");
    // Neither storey had ZAKM set. Without species rows the exchange value is 10, while the storey
    // with a row above gives the stored 0.
    EXPECT_EQ(empty->GetPropertyAsInteger("ZAKM_XML"), 10);
    empty->SetPropertyAsString("ETAZ_XML", "2a");
    EXPECT_EQ(empty->GetPropertyAsString("ETAZ_XML"), "2a");

    // The text is trimmed and put in upper case before it is checked, so " a " is accepted as "A".
    // The unsupported "x" turns into "N" and does not keep the previous "A".
    unit.SetPropertyAsString("LHO", " a ");
    EXPECT_EQ(unit.GetLHO(), "A");
    unit.SetPropertyAsString("LHO", "x");
    EXPECT_EQ(unit.GetLHO(), "N");
    unit.SetPropertyAsInteger("ETAT_TO_XML", 1200);
    EXPECT_EQ(unit.ETAT_TO, 1200);
}

// The setters of the exchange that register new codes in the code lists held as elements; the
// afforestation area of the exchange is the entered one.
TEST_F(StandAccessors, ExchangeSettersRegisterCodesAndTheAfforestationArea) {
    auto* kadex = new TCiselKadex;
    kadex->SetName("CiselKadex");
    unit.SetNextElement(kadex);
    stand->SetPropertyAsString("OLH_XML", "123");
    EXPECT_EQ(stand->OLH_98n, "123");
    EXPECT_EQ(stand->GetPropertyAsString("OLH_XML"), "123");
    ASSERT_EQ(kadex->GetOLHMN()->GetCount(), 1);
    EXPECT_EQ(static_cast<TOLH*>(kadex->GetOLHMN()->GetElement(0))->KOD, "123");
    // Writing the same code again must not add a second entry; the cadastre codes below follow the
    // same rule.
    stand->SetPropertyAsString("OLH_XML", "123");
    EXPECT_EQ(kadex->GetOLHMN()->GetCount(), 1);

    group->SetPropertyAsString("KU_KOD_xml", "612345");
    group->SetPropertyAsString("KU_KOD_xml", "612345");
    EXPECT_EQ(group->KU_KOD, 612345);
    ASSERT_EQ(kadex->GetkatastryMN()->GetCount(), 1);
    EXPECT_EQ(static_cast<TKodPopis*>(kadex->GetkatastryMN()->GetElement(0))->Kod, "612345");

    TEtaz* e = addStorey(*group, "1");
    TZalesneni* a = addAfforestation(*e, "SM", 30);
    e->SetPropertyAsString("ZAL_P_xml", "2,0");
    EXPECT_DOUBLE_EQ(e->ZAL_P_TAX, 2.0);
    // The write stores the entered 2.0 on the storey and gives the row 2.0 x 30 / 100 = 0.6.
    // Reading the same property returns the area of the rows, "0.60", so writing and reading back
    // do not give the same number when the shares are below 100.
    EXPECT_DOUBLE_EQ(a->ZAL_P, 0.6);
    EXPECT_EQ(e->GetPropertyAsString("ZAL_P_xml"), "0.60");
}

TEST_F(StandAccessors, OfficeCodesKeepTheirOrpMarkerByTheSetting) {
    // The marker is 200000 added to the office code. KU6MIST adds it and KU9MIST doesn't, and
    // DLEDAT looks at the stored value: 201000 has it, so 5678 becomes 205678, while over 1000 it
    // stays 5678. A code that arrives with the marker, such as 200001, is kept whole. Case and
    // blanks in the rule don't matter, and an unknown rule leaves the stored code alone.
    struct Case {
        const char* rule;
        int32_t stored, written, after;
    } cases[] = {
        {"KU6MIST", 0, 1234, 201234}, {"ku9 mist", 201000, 1234, 1234}, {"dleDat", 201000, 5678, 205678},
        {"dleDat", 1000, 5678, 5678}, {"jinak", 1000, 5678, 1000},      {"KU9MIST", 1000, 200001, 200001},
        {"", 201000, 5678, 205678}, // never read from phs.ini: the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.written));
        modelSettings().Katastr6mist9Mist = c.rule;
        group->LLES_URAD = c.stored;
        group->SetPropertyAsInteger("LES_URAD", c.written);
        EXPECT_EQ(group->LLES_URAD, c.after);
    }
    // The last case left the setting empty; using it has filled in the default.
    EXPECT_EQ(modelSettings().Katastr6mist9Mist, "DLEDAT");
    group->SetPropertyAsInteger("ORP", 1234);
    EXPECT_EQ(group->LLES_URAD, 201234);
    // Both properties read the code without the marker; the marked form is seen in the field
    // alone.
    EXPECT_EQ(group->GetPropertyAsInteger("LES_URAD"), 1234);
    EXPECT_EQ(group->GetPropertyAsInteger("ORP"), 1234);
    // 250000 carries the marker already, so nothing is added a second time.
    group->SetPropertyAsInteger("ORP", 250000);
    EXPECT_EQ(group->LLES_URAD, 250000);
    modelSettings().Katastr6mist9Mist = "KU9MIST";
    group->SetPropertyAsInteger("LES_URAD_Z_KU_KOD", 712345678);
    // The office code is the leading four digits of the nine-digit cadastre, 7123 from 712345678,
    // and under KU9MIST it gets no marker.
    EXPECT_EQ(group->LLES_URAD, 7123);
    group->SetPropertyAsInteger("NactiORPzKU", 600001); // without code lists
    // Without code lists this property stores 0, unlike NactiORPzKU6 in the next test, which keeps
    // the old code.
    EXPECT_EQ(group->LLES_URAD, 0);
    TBezlesi* land = addNonForest(1);
    land->SetPropertyAsInteger("LES_URAD_BZL", 42);
    EXPECT_EQ(land->GetPropertyAsInteger("LES_URAD"), 42);
}

// Only a found office code is stored; an unknown cadastre, missing tables or missing code lists
// keep what the element has, whatever the rule of the setting.
TEST_F(StandAccessors, SixDigitCadastreStoresOnlyAFoundOfficeCode) {
    TempDir dir;
    // The lookup takes two steps: cadastre 600001 leads to municipality 500001 in the first table,
    // and this to office 1234 in the second. The stored code is then 201234, with the marker.
    writeTable(dir.path(), "KU.DB", {{"KODKU6", FieldType::Long, 0}, {"KODOB", FieldType::Long, 0}}, 1,
               {{int64_t(600001), int64_t(500001)}});
    writeTable(dir.path(), "Obce.db", {{"KODOB", FieldType::Long, 0}, {"CISORP", FieldType::Long, 0}}, 1,
               {{int64_t(500001), int64_t(1234)}});
    auto run = [&](const char* stage, int32_t knownAfter) {
        struct Case {
            int32_t cadastre, after;
        };
        for (const char* rule : {"DLEDAT", "KU6MIST", "KU9MIST"})
            for (const Case& c : {Case{600001, knownAfter}, Case{600003, 1005}, Case{0, 1005}}) {
                SCOPED_TRACE(std::string(stage) + " " + rule + " " + std::to_string(c.cadastre));
                modelSettings().Katastr6mist9Mist = rule;
                // Set again before each write, so a code stored by an earlier case can't pass for
                // one that was kept. 1005 has no marker, so DLEDAT and KU9MIST alone would not add
                // one; the 201234 expected with tables shows that this property ignores the rule.
                group->LLES_URAD = 1005;
                group->SetPropertyAsInteger("NactiORPzKU6", c.cadastre);
                EXPECT_EQ(group->LLES_URAD, c.after);
            }
    };
    run("no code lists", 1005);
    auto* lists = new tciselnik;
    unit.SetNextElement(lists);
    run("no tables", 1005);
    for (auto [id, name] : {std::pair{CodeTable::tb_KU6b, "KU.DB"}, {CodeTable::tbObce6, "Obce.db"}}) {
        auto table = std::make_unique<db::Table>(dir.path(), name);
        table->open();
        lists->SetTable(id, std::move(table));
    }
    run("tables", 201234);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

TEST_F(StandAccessors, OwnerIsOneSixCharacterText) {
    // The first character is the kind and the other five are the code. When the text is put
    // together, a short code is filled with zeros on the left: kind 2 and "45" give "200045".
    stand->SetPropertyAsString("VLASTNIK", "123456");
    EXPECT_EQ(stand->MAJ_DRUH, 1);
    EXPECT_EQ(stand->MAJ_KOD, "23456");
    EXPECT_EQ(stand->GetPropertyAsString("VLASTNIK"), "123456");
    stand->MAJ_DRUH = 2;
    stand->MAJ_KOD = "45";
    EXPECT_EQ(stand->GetPropertyAsString("VLASTNIK"), "200045");
    // Five characters can't be split this way, so the text is refused with a message and the
    // earlier code stays.
    stand->SetPropertyAsString("VLASTNIK", "12345");
    EXPECT_EQ(stand->MAJ_KOD, "45");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{msg::OwnerNotSixCharacters(stand->GetCeleOznaceni(), "12345")});
}

// The unit code of the exchange through the two tables of the program's code-list folder.
TEST_F(StandAccessors, ExchangeUnitCodeIsTranslatedByTheTables) {
    TempDir dir;
    const std::string folder = joinPath(dir.path(), "ciselnik");
    std::filesystem::create_directories(folder);
    // The tables are looked up in the "ciselnik" folder below the program directory, so that
    // directory is pointed at the temporary one before the first read.
    setProgramDir(dir.path() + "/");
    struct Case {
        bool toEnterprise;
        int32_t code, result;
        bool message;
    } cases[] = {
        {true, 5000, 5000, false},      {true, 123456, 777, false},  {true, 123457, 123457, true},
        {false, 123456, 123456, false}, {false, 777, 123456, false}, {false, 778, 778, true},
    };
    auto run = [&](const char* stage) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stage) + " " + std::to_string(c.code));
            unit.ExportProQst = c.toEnterprise;
            unit.LHC_KOD = c.code;
            dialogs.events.clear();
            const bool tables = std::string(stage) == "tables";
            EXPECT_EQ(unit.GetPropertyAsInteger("LHC_KOD_XML"), tables ? c.result : c.code);
            // The size of the code decides whether a table is needed. On export for the
            // enterprise, codes from 100000 up are translated; in the other direction, codes below
            // 100000. 5000 and 123456 are already in the wanted form and pass silently even
            // without tables. A code that needs a translation and has none is returned unchanged
            // with a message.
            const bool asked = c.toEnterprise ? c.code >= 100000 : c.code < 100000;
            const bool expectMessage = tables ? c.message : asked;
            EXPECT_EQ(dialogs.texts(), expectMessage
                                           ? std::vector<std::string>{msg::ExchangeUnitCodeMissing()}
                                           : std::vector<std::string>{});
        }
    };
    // This stage has to run before the tables are written. The second run then also shows that an
    // earlier failed lookup doesn't stop the tables from being used later.
    run("missing");
    const std::vector<FieldDef> fields{{"LHC_KOD", FieldType::Long, 0}, {"LHC_KOD_Qst", FieldType::Long, 0}};
    writeTable(folder, "LHC_Qst.DB", fields, 1, {{int64_t(123456), int64_t(777)}});
    writeTable(folder, "LHC_SSL_Qst.DB", fields, 1, {{int64_t(123456), int64_t(777)}});
    run("tables");
    unit.SetPropertyAsInteger("LHC_KOD_XML", 42);
    // Writing stores the number as it is, without any translation.
    EXPECT_EQ(unit.LHC_KOD, 42);
}

// ---- summaries and descriptions ----

TEST_F(StandAccessors, ForestTypeClassFromTheElementOrThePredominantGroups) {
    // A class made of blanks counts as missing, and the forest type takes its place. STAN_RADA is
    // the second character of the class, so "3" gives an empty text and "3K" gives "K".
    group->SLT = "  ";
    group->LT = "3K";
    EXPECT_EQ(group->GetPropertyAsString("SLT"), "3K");
    group->LT = "3";
    EXPECT_EQ(group->GetPropertyAsString("SLT"), "3");
    EXPECT_EQ(group->GetPropertyAsString("STAN_RADA"), "");
    group->SLT = "3K";
    EXPECT_EQ(group->GetPropertyAsString("STAN_RADA"), "K");

    // Areas are added up by class, not compared group by group: group 1 with 2.0 and group 3 with
    // 0.6 share "3K". The zone 3 is the class's leading digit.
    group->SetPlocha(2.0);
    addGroup(*stand, "2", 1.5)->SLT = "4B";
    addGroup(*stand, "3", 0.6)->SLT = "3K";
    EXPECT_EQ(PredominantSLT(*stand), "3K"); // 2.6 ha against 1.5 ha
    EXPECT_EQ(PredominantLVS(*stand), 3);
    // Non-forest land has no class yet, so it borrows the predominant one of its stand until its
    // own is set.
    TBezlesi* land = addNonForest(1);
    EXPECT_EQ(land->GetPropertyAsString("SLT_XML"), "3K");
    EXPECT_EQ(land->GetPropertyAsString("SLT_BZL"), "3K");
    land->SLT = "7A";
    EXPECT_EQ(land->GetPropertyAsString("SLT_XML"), "7A");

    TPorost other;
    addGroup(other, "1", 1.0)->SLT = "3K";
    addGroup(other, "2", 1.0)->SLT = "4B";
    EXPECT_EQ(PredominantSLT(other), "3K"); // the first on equal areas
}

TEST_F(StandAccessors, VegetationZoneFromThePredominantGroups) {
    group->SLT = "5A";
    group->SetPlocha(1.0);
    addGroup(*stand, "2", 3.0)->SLT = "4B";
    // The largest group has no class and must not win: the answer is zone 4 from the group of 3.0.
    // A stand without any groups gives 0 and an empty text.
    addGroup(*stand, "3", 5.0)->SLT = "";
    TBezlesi* land = addNonForest(1);
    EXPECT_EQ(land->GetPropertyAsInteger("LVS_XML"), 4);
    land->LVS = 6;
    EXPECT_EQ(land->GetPropertyAsInteger("LVS_XML"), 6);
    TPorost empty;
    EXPECT_EQ(PredominantLVS(empty), 0);
    EXPECT_EQ(PredominantSLT(empty), "");
}

// More distinct forest-type classes than the first version's 100 places: the tally grows.
TEST_F(StandAccessors, PredominanceCountsBeyondAHundredKeys) {
    // The codes start at 2 because the fixture already has group "1". The winner is the 141st
    // class, so it is found only if keys past the hundredth are still counted; its 5.0 also
    // exceeds the fixture group's 2.0.
    for (int i = 0; i < 150; ++i)
        addGroup(*stand, std::to_string(i + 2), i == 140 ? 5.0 : 0.5)->SLT = "K" + std::to_string(i);
    EXPECT_EQ(PredominantSLT(*stand), "K140");
}

TEST_F(StandAccessors, CountsAndDescriptions) {
    TEtaz* none = addStorey(*group, "1");
    TEtaz* one = addStorey(*group, "2");
    TEtaz* three = addStorey(*group, "3");
    addSpecies(*one, "SM", 100);
    three->VEK = 45;
    three->ZAKM = 9;
    TDrevina* sm = addSpecies(*three, "SM", 60);
    sm->TLOUSTKA = 24;
    sm->VYSKA = 21;
    sm->BON_A = 28;
    addSpecies(*three, "BK", 40);
    addSpecies(*three, "JD", 0);
    for (int i = 0; i < 3; ++i) sm->GetPoskozeniMN()->SetNovyPrvek(std::to_string(i + 1));
    // A storey takes one line more than it has species rows, and at least two: none gives 2, one
    // gives 2, three gives 4. Damage rows don't enter this count.
    EXPECT_EQ(group->GetPropertyAsInteger("PocetRadkuProPlanPece"), 8); // 2 + 2 + 4
    EXPECT_EQ(three->GetPropertyAsInteger("PocetPoskozeniVEtazi"), 3);
    // The first damage row shares the line of its species, so three damage rows add two lines.
    EXPECT_EQ(three->GetPropertyAsInteger("PocetRadkuDrevVcetnePoskozeni"), 5); // 3 rows + 2 damage rows
    // The position counts from zero within the storey's set; a storey that belongs to no set gives
    // -1, as the check further down shows.
    EXPECT_EQ(three->GetPropertyAsInteger("IEtaze"), 2);
    EXPECT_EQ(none->GetPropertyAsInteger("IEtaze"), 0);
    EXPECT_EQ(three->GetPropertyAsString("PopisZast"), "SM60, BK40, JD0");
    // The description takes BON_A from the current species row, so "SM" with its 28 has to be made
    // current first; adding the rows had left another one current.
    three->GetDrevinaMN()->SetAktualniPrvek(sm);
    EXPECT_EQ(three->GetPropertyAsString("PopisBonVekZakmZast"), "28 45 9 SM60, BK40, JD0");
    EXPECT_EQ(one->GetPropertyAsString("ETAZzkrPopis"), "V0Z0  SM 100%D0H0");
    EXPECT_EQ(TEtaz().GetPropertyAsInteger("IEtaze"), -1);

    // Czech uses "části" for three and four but "částí" from five on. A single part needs no text.
    for (const auto& [parts, text] : std::vector<std::pair<int, std::string>>{
             {1, ""}, {3, "3 části."}, {4, "4 části."}, {5, "5 částí."}}) {
        group->PocetCasti = parts;
        EXPECT_EQ(group->GetPropertyAsString("PocetCastiSlovne"), text);
    }
    addNonForest(1);
    addNonForest(2);
    stand->GetOstatniMN()->SetNovyPrvek("1");
    // The total is one group, two non-forest areas and one entry of the other set. The next
    // property compares the separate counts of the sets and gives the highest, the two non-forest
    // areas.
    EXPECT_EQ(stand->GetPropertyAsInteger("PocetSkupinBezlaJPaOst"), 4);
    EXPECT_EQ(stand->GetPropertyAsInteger("NejvyssiPocetzBzlJPOst"), 2);
    stand->MAJ_KOD = "00045";
    stand->MAJ_DRUH = 2;
    TBezlesi* land = static_cast<TBezlesi*>(stand->GetBezlesiMN()->GetElement(0));
    // The land has no owner of its own here; both values come from the stand above it.
    EXPECT_EQ(land->GetPropertyAsString("MAJ_KOD_BZL"), "00045");
    EXPECT_EQ(land->GetPropertyAsInteger("MAJ_DRUH"), 2);
    sm->GEN_PUVOD_OBLAST = "12ab";
    // The short form keeps the first three characters.
    EXPECT_EQ(sm->GetPropertyAsString("GEN_PUVOD_OBLAST_ZKR"), "12a");
}

// ---- merged stand groups ----

TEST_F(StandAccessors, MergedStandGroupsHoldAllStoreysUnderTheFirst) {
    addStorey(*group, "1");
    addStorey(*addGroup(*stand, "2", 1.0), "2");
    TPorostniSkupina* third = addGroup(*stand, "3", 1.0);
    addStorey(*third, "3");
    addStorey(*third, "4");
    TDilec* dilec = CurrentSubCompartmentOfUnit(unit);

    // The codes are separated by slashes and the first names the group that stays. "03" finds
    // group "3" despite the leading zero, and "9" matches no group and is passed over without a
    // message. The other groups leave the set, so the pointer to the third one is not used after
    // this call.
    TPorostniSkupina* target = MergeStandGroups(*dilec, "1/2/03/9");
    ASSERT_EQ(target, group);
    TPorostniSkupinaMN* groups = stand->GetPorostniSkupinaMN();
    ASSERT_EQ(groups->GetCount(), 1);
    EXPECT_EQ(groups->AktualniPrvek(), group);
    EXPECT_EQ(group->GetEtazMN()->GetCount(), 4);
    EXPECT_EQ(group->GetPSK(), " 4 / 3 / 2 / 1 "); // its storeys, distinct and descending
    EXPECT_EQ(group->GetName(), "SKUP " + group->GetPSK());
    // The moved storeys must point to their new group, since other accessors reach the group
    // through its storeys.
    for (TElement* e : group->GetEtazMN()->Elements())
        EXPECT_EQ(static_cast<TEtaz*>(e)->OwnerPorostniSkupina(), group);

    // Both further calls fail on their first code and must leave the group, its code and the
    // number of groups untouched.
    const std::string psk = group->GetPSK();
    EXPECT_EQ(MergeStandGroups(*dilec, "1/2/3"), nullptr); // group 1 no longer exists under its old code
    EXPECT_EQ(MergeStandGroups(*dilec, "1"), nullptr);
    EXPECT_EQ(groups->GetCount(), 1);
    EXPECT_EQ(group->GetPSK(), psk);
    EXPECT_TRUE(dialogs.texts().empty());
}

// ---- model files ----

// Values whose getters fall back to a computed one are stored only when set, so a file keeps the
// fallback instead of freezing it.
TEST_F(StandAccessors, FallbackValuesComeBackUnsetFromAModelFile) {
    TempDir dir;
    TLesniMnozina root;
    auto* groups = new TPorostniSkupinaMN;
    auto* storeys = new TEtazMN;
    // The order in which the sets are attached is the order they have in the loaded file, where
    // they are fetched by position 0 and 1.
    root.SetNextElement(groups);
    root.SetNextElement(storeys);
    groups->SetNovyPrvek("1");
    auto* g = static_cast<TPorostniSkupina*>(groups->AktualniPrvek());
    // The class is blank but the type "3K1" is filled in, so after loading the class can still be
    // worked out as "3K", the first two characters.
    g->SLT = " ";
    g->LT = "3K1";
    groups->SetNovyPrvek("2");
    static_cast<TPorostniSkupina*>(groups->AktualniPrvek())->SLT = "4B";
    storeys->SetNovyPrvek("1");
    auto* unset = static_cast<TEtaz*>(storeys->AktualniPrvek());
    storeys->SetNovyPrvek("2");
    auto* set = static_cast<TEtaz*>(storeys->AktualniPrvek());
    set->M_TEZ_PROC = 30;
    addSpecies(*unset, "SM", 100);
    addSpecies(*set, "SM", 100)->DR_CBP = 12;
    ASSERT_TRUE(SaveSetWithBackups(root, dir.file("skupiny.KDX"), 0));
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("skupiny.KDX"), true);
    ASSERT_TRUE(loaded);
    // The element types come from the file, so they are checked by dynamic_cast before the code
    // below relies on them with static casts.
    auto* lgroups = dynamic_cast<TPorostniSkupinaMN*>(loaded->GetElement(0));
    auto* lstoreys = dynamic_cast<TEtazMN*>(loaded->GetElement(1));
    ASSERT_TRUE(lgroups && lstoreys);
    ASSERT_EQ(lgroups->GetCount(), 2);
    auto* lg = static_cast<TPorostniSkupina*>(lgroups->GetElement(0));
    EXPECT_EQ(lg->SLT, ""); // a blank class is not stored
    EXPECT_EQ(lg->GetPropertyAsString("SLT"), "3K");
    EXPECT_EQ(static_cast<TPorostniSkupina*>(lgroups->GetElement(1))->SLT, "4B");
    ASSERT_EQ(lstoreys->GetCount(), 2);
    auto* lunset = static_cast<TEtaz*>(lstoreys->GetElement(0));
    auto* lset = static_cast<TEtaz*>(lstoreys->GetElement(1));
    // The marker for an unset value differs by field: -1 for this percentage, 0 for DR_CBP below.
    // The stored 30 and 12 show that set values do get through.
    EXPECT_EQ(lunset->M_TEZ_PROC, -1);
    EXPECT_EQ(lset->M_TEZ_PROC, 30);
    ASSERT_EQ(lunset->GetDrevinaMN()->GetCount(), 1);
    EXPECT_EQ(static_cast<TDrevina*>(lunset->GetDrevinaMN()->GetElement(0))->DR_CBP, 0);
    EXPECT_EQ(static_cast<TDrevina*>(lset->GetDrevinaMN()->GetElement(0))->DR_CBP, 12);
    EXPECT_EQ(static_cast<TDrevina*>(lset->GetDrevinaMN()->GetElement(0))->GetDR_ZKR(), "SM");
    EXPECT_TRUE(dialogs.texts().empty());
}

// The afforestation area and kind that the storey takes from its rows are not stored: after a
// save and a load the storey follows its rows as they change. Entered values are kept.
TEST_F(StandAccessors, AfforestationFallbacksFollowTheRowsAfterAModelFile) {
    TempDir dir;
    TLesniMnozina root;
    auto* storeys = new TEtazMN;
    root.SetNextElement(storeys);
    // Both storeys get the same kind of row, 0.9 with kind "3", and differ only in their own
    // values. "-" and 0 mean nothing was entered, while "2x" and 1.5 count as entered.
    auto add = [&](const char* code, const char* kind, double area) {
        storeys->SetNovyPrvek(code);
        auto* e = static_cast<TEtaz*>(storeys->AktualniPrvek());
        e->ZAL_DRUH = kind;
        e->ZAL_P_TAX = area;
        addAfforestation(*e, "BK", 100, 0.9)->ZAL_DRUH = "3";
        return e;
    };
    TEtaz* fallback = add("1", "-", 0);
    TEtaz* entered = add("2", "2x", 1.5);
    // The fallbacks are read once before saving, so a getter that left its result in the field
    // would put it into the file and be caught after loading.
    EXPECT_EQ(fallback->GetPropertyAsString("ZAL_DRUH"), "3");
    EXPECT_DOUBLE_EQ(fallback->GetZAL_P_TAX(), 0.9);
    ASSERT_TRUE(SaveSetWithBackups(root, dir.file("etaze.KDX"), 0));
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("etaze.KDX"), true);
    ASSERT_TRUE(loaded);
    auto* lstoreys = dynamic_cast<TEtazMN*>(loaded->GetElement(0));
    ASSERT_TRUE(lstoreys && lstoreys->GetCount() == 2);
    for (int i = 0; i < 2; ++i) {
        auto* e = static_cast<TEtaz*>(lstoreys->GetElement(i));
        SCOPED_TRACE(e->GetETAZ());
        auto* row = static_cast<TZalesneni*>(e->GetZalesneniMN()->GetElement(0));
        ASSERT_NE(row, nullptr);
        // The rows of both storeys are changed after loading. The first storey must then show the
        // new "1" and 0.4 instead of the saved "3" and 0.9, and the second must stay with its own
        // values.
        row->ZAL_DRUH = "1";
        row->ZAL_P = 0.4;
    }
    auto* lfallback = static_cast<TEtaz*>(lstoreys->GetElement(0));
    auto* lentered = static_cast<TEtaz*>(lstoreys->GetElement(1));
    EXPECT_EQ(lfallback->GetPropertyAsString("ZAL_DRUH"), "1");
    EXPECT_DOUBLE_EQ(floatOf(*lfallback, "ZAL_P_TAX"), 0.4);
    // Reading has not filled the fields: they still hold the marks for nothing entered, so the
    // storey will go on following its rows.
    EXPECT_EQ(lfallback->ZAL_DRUH, "-");
    EXPECT_DOUBLE_EQ(lfallback->ZAL_P_TAX, 0);
    EXPECT_EQ(lentered->GetPropertyAsString("ZAL_DRUH"), entered->ZAL_DRUH);
    EXPECT_DOUBLE_EQ(floatOf(*lentered, "ZAL_P_TAX"), 1.5);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

} // namespace
} // namespace ruxa::testing
