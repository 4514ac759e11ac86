// Computed values and recomputations of the stand model, with the numbers worked by hand beside
// the expected values: mean stem volumes, areas, site indices, MZD flags, stocks by entry method,
// shares with the question, area changes distributed by field colours, afforestation balancing
// and the debarked switch.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "codelists/ciselnik.h"
#include "codelists/forestry_functions.h"
#include "codelists/stand_model.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"

#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model/value_ranges.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// The ranges that the properties outside input sets declare, at and beyond their bounds; a
// property without a range and a name the class does not have take any value.
TEST(DeclaredRanges, HoldTheValuesTheirUseTakesAndNoOthers) {
    registerModelTestClasses();
    const std::vector<std::tuple<ClassRef, const char*, double, bool>> cases = {
        {TEtaz::StaticClass(), "VEK", 0, true},
        {TEtaz::StaticClass(), "VEK", -1, false},
        {TEtaz::StaticClass(), "VEK", kHighestAgeWithDecade + 1.0, false},
        {TEtaz::StaticClass(), "ETAZ_PP", -5, false},
        {TEtaz::StaticClass(), "ETAZ_PS", 0, true},
        {TEtaz::StaticClass(), "OBMYTI", kMostRotationYears, true},
        {TEtaz::StaticClass(), "OBMYTI", 1073741924, false},
        {TEtaz::StaticClass(), "OBN_DOBA", kMostRotationYears + 1.0, false},
        {TEtaz::StaticClass(), "HS", -5, true},
        {TEtaz::StaticClass(), "ZAKM", kMostStocking, true},
        {TEtaz::StaticClass(), "ZAKM", -1, false},
        {TEtaz::StaticClass(), "ZAKM", kMostStocking + 1.0, false},
        {TEtaz::StaticClass(), "ETAZ_PP", kMostHectares, true},
        {TEtaz::StaticClass(), "ETAZ_PP", 2147483647, false},
        {TEtaz::StaticClass(), "TO_P", -1, false},
        {TEtaz::StaticClass(), "TV_P", kMostHectares + 0.01, false},
        {TEtaz::StaticClass(), "PRO_P", 0, true},
        {TEtaz::StaticClass(), "TV_POC", 2147483647, false},
        {TEtaz::StaticClass(), "PRO_POC", kMostInterventions, true},
        {TEtaz::StaticClass(), "PRO_POC", -1, false},
        {TLHC::StaticClass(), "MVYCH_DO40", -0.5, false},
        {TDrevina::StaticClass(), "BON_A", kMostSiteIndex, true},
        {TDrevina::StaticClass(), "BON_A", 2147483647, false},
        {TDrevina::StaticClass(), "BON_R", 28, true},
        {TDrevina::StaticClass(), "DR_ZAS_CEL", -1, false},
        {TDrevina::StaticClass(), "DR_ZAS_CEL", kMostVolumeUnderBark, true},
        {TDrevina::StaticClass(), "DR_ZAS_CEL", 2147483647, false},
        {TDrevina::StaticClass(), "DR_TO", kMostVolumeUnderBark + 1.0, false},
        {TDrevina::StaticClass(), "DR_TV", kMostVolumeUnderBark, true},
        {TDrevina::StaticClass(), "DR_TVYB", 2147483647, true},
        {TDrevina::StaticClass(), "DR_TVYB", -2147483647, false},
        {TDrevina::StaticClass(), "ZAS_TAB_HA", -1, false},
        {TDrevina::StaticClass(), "DR_ZAS_TAB", kMostCubicMetresPerHectare + 1.0, false},
        {TDrevina::StaticClass(), "DR_ZAS_HA", kMostCubicMetresPerHectare, true},
        {TDrevina::StaticClass(), "N_ProcentoTV", 101, false},
        {TDrevina::StaticClass(), "TLOUSTKA", -1, false},
        {TDrevina::StaticClass(), "PLOCHA_DREVINY", -0.01, false},
        {TPorostniSkupina::StaticClass(), "PSK_P", kMostHectares, true},
        {TPorostniSkupina::StaticClass(), "PSK_P", 2147483647, false},
        {TBezlesi::StaticClass(), "BZL_P", kMostHectares + 1, false},
        {TPorostniSkupina::StaticClass(), "PSK_P", 0.001, false},
        {TPorostniSkupina::StaticClass(), "PSK_P", 0.0011, true},
        {TPorostniSkupina::StaticClass(), "PSK_P", -5, false},
        {TBezlesi::StaticClass(), "BZL_P", -1, false},
        {TJinyPozemek::StaticClass(), "JP_P", -1, false},
        {TOstatni::StaticClass(), "OST_P", -0.01, false},
        {TDrevina::StaticClass(), "ZAST", 100, true},
        {TDrevina::StaticClass(), "ZAST", 250, false},
        {TZalesneni::StaticClass(), "ZAL_DR_P", -50, false},
        {TZalesneni::StaticClass(), "ZAL_P", std::nan(""), false},
        {TZalesneni::StaticClass(), "NoSuchProperty", -1, true},
    };
    for (const auto& [cls, property, value, holds] : cases)
        EXPECT_EQ(InDeclaredRange(cls, property, value), holds)
            << cls->name << "." << property << " " << value;
}

// The classes of the one list of ranges, by name.
std::map<std::string, ClassRef> listedClasses() {
    return {
        {"TLHC", TLHC::StaticClass()},
        {"TLesniPlosnyPrvek", TLesniPlosnyPrvek::StaticClass()},
        {"TPorostniSkupina", TPorostniSkupina::StaticClass()},
        {"TEtaz", TEtaz::StaticClass()},
        {"TDrevina", TDrevina::StaticClass()},
        {"TZalesneni", TZalesneni::StaticClass()},
        {"TBezlesi", TBezlesi::StaticClass()},
        {"TJinyPozemek", TJinyPozemek::StaticClass()},
        {"TOstatni", TOstatni::StaticClass()},
    };
}

// Each row of the one list of ranges names a property its class publishes, and that property
// declares the row's range: a misspelt name would leave the property without one.
TEST(DeclaredRanges, EveryListedPropertyDeclaresItsRange) {
    registerModelTestClasses();
    const std::map<std::string, ClassRef> classes = listedClasses();
    for (const PropertyRange& row : PropertyRanges()) {
        ASSERT_TRUE(classes.count(row.className)) << row.className;
        const ValueRange* declared = DeclaredRange(classes.at(row.className), row.property);
        ASSERT_NE(declared, nullptr) << row.className << "." << row.property;
        EXPECT_EQ(declared->low, row.range.low) << row.property;
        EXPECT_EQ(declared->high, row.range.high) << row.property;
        EXPECT_EQ(declared->lowOpen, row.range.lowOpen) << row.property;
    }
}

// A loader's column checks its values against the very range its property declares in the class of
// the element it fills: every listed row, a column named otherwise than its property, one column
// meeting two classes that declare the property each (a storey's and an afforestation row's ZAL_P)
// in turn, and a class without the property.
TEST(DeclaredRanges, AColumnHoldsTheRangeItsPropertyDeclaresInEachClassItMeets) {
    registerModelTestClasses();
    const std::map<std::string, ClassRef> classes = listedClasses();
    for (const PropertyRange& row : PropertyRanges()) {
        const ClassRef cls = classes.at(row.className);
        const RangedColumn named("SLOUPEC", row.property), resolved(cls, row.property);
        EXPECT_STREQ(named.column(), "SLOUPEC");
        EXPECT_EQ(named.range(cls), DeclaredRange(cls, row.property)) << row.property;
        EXPECT_EQ(resolved.range(cls), DeclaredRange(cls, row.property)) << row.property;
        EXPECT_FALSE(named.holds(cls, row.range.high + 1)) << row.property;
    }
    const RangedColumn area("ZAL_P");
    const ClassRef storey = TEtaz::StaticClass(), afforestation = TZalesneni::StaticClass();
    ASSERT_NE(DeclaredRange(storey, "ZAL_P"), DeclaredRange(afforestation, "ZAL_P"));
    for (const ClassRef cls : {storey, afforestation, storey, afforestation})
        EXPECT_EQ(area.range(cls), DeclaredRange(cls, "ZAL_P")) << cls->name;
    const RangedColumn absent("ZAL_P");
    EXPECT_EQ(absent.range(TPoskozeni::StaticClass()), nullptr);
    EXPECT_TRUE(absent.holds(TPoskozeni::StaticClass(), -1e300));
    // Elements of a class with the property and of one without it, in turn: each value is judged in
    // its own element's class.
    const TZalesneni row;
    const TPoskozeni damage;
    const RangedColumn share("ZAL_P");
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(share.holds(row, -1)) << round;
        EXPECT_TRUE(share.holds(damage, -1)) << round;
    }
}

class StandValues : public ::testing::Test {
protected:
    void SetUp() override {
        registerModelTestClasses();
        group = CurrentStandGroupOfUnit(unit);
        group->SetPlocha(2.0);
        group->StaraPlocha = 2.0;
    }

    TEtaz* storey(const std::string& code) {
        group->GetEtazMN()->SetNovyPrvek(code);
        auto* e = static_cast<TEtaz*>(group->GetEtazMN()->AktualniPrvek());
        e->SetETAZ(code);
        return e;
    }
    // A row without growth-table values (no diameter and height), so that only the given numbers count.
    static TDrevina* species(TEtaz& e, const std::string& code) {
        e.GetDrevinaMN()->SetNovyPrvek(code);
        auto* r = static_cast<TDrevina*>(e.GetDrevinaMN()->AktualniPrvek());
        r->SetDR_ZKR(code);
        return r;
    }
    static TZalesneni* afforestation(TEtaz& e, const std::string& code, double area, int32_t share) {
        e.GetZalesneniMN()->SetNovyPrvek(code);
        auto* r = static_cast<TZalesneni*>(e.GetZalesneniMN()->AktualniPrvek());
        r->SetZAL_DR(code);
        r->ZAL_P = area;
        r->ZAL_DR_P = share;
        return r;
    }
    static void typedByHand(TObecnyLesniPrvek& element, const char* field) {
        element.EnsureVlastnosti();
        element.SetFieldColor(field, clAqua);
    }

    ScriptedDialogs dialogs;
    TLHCMoje unit;
    TPorostniSkupina* group = nullptr;
};

TEST(StemVolume, VolumeEquationsGiveTheWorkedVolumes) {
    struct Case {
        int numericCode;
        double d, h, expected;
    } cases[] = {
        // group 4, s = 25 x 100 / 30 = 83.33: 900 x 0.785 x (-0.02958 s + 2.2874 + 30 (0.00813 s - 0.2737))
        // x 0.0001 = 706.5 x 11.936 x 0.0001 = 0.8433
        {30, 30, 25, 0.8433},
        // group 1, s = 90: 400 x 0.785 x (-0.00846 x 90 + 2.5 + 20 (0.0053 x 90 - 0.1071)) x 0.0001 = 0.2869
        {5, 20, 18, 0.2869},
        {35, 90, 28, 4.63}, // the fixed value of group 4 at exactly 90 cm and 28 m
        {30, 6, 25, 0},     // below 7 cm
        {30, 30, 6.5, 0},   // below 7 m
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numericCode);
        EXPECT_NEAR(StemVolumeOfGroup(VolumeGroupOfNumericCode(c.numericCode), c.d, c.h), c.expected,
                    0.00005);
    }
    EXPECT_EQ(VolumeGroupOfNumericCode(-1), 11);
    EXPECT_EQ(VolumeGroupOfNumericCode(51), 7);
}

TEST_F(StandValues, AreaRoundsHalvesAwayFromZeroAndItsExchangeTextToEven) {
    group->SetPlocha(0.125);
    EXPECT_DOUBLE_EQ(group->GetPlocha(), 0.13);
    EXPECT_EQ(group->GetPropertyAsString("PSK_P_XML"), "0.12");
    group->Vymera = 1.23456;
    EXPECT_EQ(group->GetPropertyAsString("PSK_V_XML"), "1.2300");
    group->PouzivatPlochuJakoVymeru = true;
    EXPECT_DOUBLE_EQ(group->GetPlocha(), 1.23);
    // The group area is stored only above 0.001 ha.
    group->SetPSK_P(0.001);
    group->PouzivatPlochuJakoVymeru = false;
    EXPECT_DOUBLE_EQ(group->GetPlocha(), 0.13);
}

TEST_F(StandValues, SiteIndexIsSetFromTheRelativeClassAndCheckedAgainstTheGroupRange) {
    TDrevina* sm = species(*storey("1"), "SM");
    sm->SetPropertyAsInteger("BON_A", 5); // relative class 5 of SM: 36 - 2 x 5
    EXPECT_EQ(sm->BON_A, 26);
    EXPECT_EQ(sm->GetBON_RVyhl(), 5);
    sm->SetPropertyAsInteger("BON_A", 30); // an absolute index is stored as it is
    EXPECT_EQ(sm->BON_A, 30);
    for (auto [index, valid] : {std::pair{38, true}, {40, false}, {27, false}, {14, true}}) {
        sm->BON_A = index;
        EXPECT_EQ(sm->GetBON_AvPoradku(), valid) << index;
    }
}

TEST_F(StandValues, MusiBytMZDFollowsTheUnitsMode) {
    TEtaz* e = storey("1");
    e->MZD = -1;
    // Mode 0: only an age above 80 counts here.
    unit.ZpusobVyplneniPovinnehoMZD = normalne;
    e->VEK = 80;
    EXPECT_FALSE(e->GetMusiBytMZD());
    e->VEK = 81;
    EXPECT_TRUE(e->GetMusiBytMZD());
    // Mode 1 also takes a regeneration-felling percentage above 0.
    unit.ZpusobVyplneniPovinnehoMZD = dleDorvany;
    e->VEK = 50;
    e->POC_OBNOVY = 60;
    EXPECT_FALSE(e->GetMusiBytMZD());
    e->POC_OBNOVY = 50; // VEK >= POC_OBNOVY
    EXPECT_TRUE(e->GetMusiBytMZD());
    // Mode 2: a small clearing needs a given MZD, whatever the renewal felling says.
    unit.ZpusobVyplneniPovinnehoMZD = dleMitrenky2011;
    e->VEK = 0;
    e->POC_OBNOVY = 0;
    e->SetZAL_DRUH("4");
    e->ETAZ_PS = 0.05;
    e->TO_P = 0.5;
    EXPECT_TRUE(e->GetJeHolina());
    EXPECT_FALSE(e->GetMusiBytMZD());
    EXPECT_EQ(e->GetPropertyAsString("MZD_xml"), "");
    e->SetPropertyAsString("MZDs", "20");
    EXPECT_TRUE(e->GetMusiBytMZD());
    EXPECT_EQ(e->GetPropertyAsString("MZD_xml"), "20");
    EXPECT_THROW(e->SetMZDs("2x"), EConvertError);
    EXPECT_EQ(e->MZD, 20);
    e->SetZAL_DRUH("2");
    EXPECT_FALSE(e->GetJeHolina());
}

TEST_F(StandValues, HaulingAndFellingBelow80ComeFromTheManagementSetOfTheStorey) {
    TEtaz* e = storey("1");
    e->HS = 25;
    // Code lists not loaded as elements: the defaults.
    EXPECT_EQ(e->GetODVOZ_TEZzHS(), "D");
    EXPECT_TRUE(e->PovolenaTezbaPod80DleObmyti());

    auto* lists = new TCiselKadex;
    lists->SetName("CiselKadex");
    unit.SetNextElement(lists);
    TCisHsMN* sets = lists->GetCisHsMN();
    for (auto [number, hauling, below80] :
         std::vector<std::tuple<int32_t, const char*, const char*>>{{21, "K", "A"}, {25, "P", "N"}}) {
        sets->SetNovyPrvek(std::to_string(number));
        auto* hs = static_cast<TCisHs*>(sets->AktualniPrvek());
        hs->CISLO_HS = number;
        hs->ODVOZ_TEZ = hauling;
        hs->PovolenaTezbaPod80DleObmyti = below80;
    }
    EXPECT_EQ(e->GetODVOZ_TEZzHS(), "P");
    EXPECT_FALSE(e->PovolenaTezbaPod80DleObmyti());
    // Mode 2: the renewal felling of a storey up to 80 years makes MZD obligatory only where the set allows
    // it.
    unit.ZpusobVyplneniPovinnehoMZD = dleMitrenky2011;
    e->MZD = -1;
    e->VEK = 60;
    e->POC_OBNOVY = 50;
    EXPECT_FALSE(e->GetMusiBytMZD());
    e->HS = 21;
    EXPECT_EQ(e->GetODVOZ_TEZzHS(), "K");
    EXPECT_TRUE(e->PovolenaTezbaPod80DleObmyti());
    EXPECT_TRUE(e->GetMusiBytMZD());
    // A set the list does not hold: the defaults again.
    e->HS = 99;
    EXPECT_EQ(e->GetODVOZ_TEZzHS(), "D");
    EXPECT_TRUE(e->PovolenaTezbaPod80DleObmyti());
}

TEST_F(StandValues, UrgencyCodesThatAreNoWholeNumberReadZero) {
    TEtaz* e = storey("1");
    for (auto [code, value] : {std::pair{"", 0}, {" 2 ", 2}, {"1a", 0}, {"x", 0}}) {
        e->PRO_NAL = code;
        e->TV_NAL = code;
        EXPECT_EQ(e->GetPropertyAsInteger("PRO_NALi"), value) << code;
        EXPECT_EQ(e->GetPropertyAsInteger("TV_NALi"), value) << code;
    }
}

TEST_F(StandValues, StocksAreRecomputedFromTheEnteredQuantity) {
    TEtaz* e = storey("1");
    e->ETAZ_PS = 1.3;
    TDrevina* r = species(*e, "SM");
    r->ZPZADZAS = "1"; // stock per hectare entered
    r->DR_ZAS_HA = 250;
    r->RecomputeStockByEntryMethod();
    EXPECT_EQ(r->DR_ZAS_CEL, 325); // R(250 x 1.3)
    r->SetBylEditovan(false);
    r->RecomputeStockByEntryMethod();
    EXPECT_FALSE(r->GetBylEditovan());

    // Total stock entered on a storey without area: the stock per hectare stays.
    r->ZPZADZAS = "2";
    e->ETAZ_PS = 0;
    r->DR_ZAS_CEL = 500;
    r->RecomputeStockByEntryMethod();
    EXPECT_EQ(r->DR_ZAS_HA, 250);
    e->ETAZ_PS = 2.0;
    r->RecomputeStockByEntryMethod();
    EXPECT_EQ(r->DR_ZAS_HA, 250); // R(500 / 2.0)
}

TEST_F(StandValues, AStoreyEnteredPerHectareGetsItsStockingAndSharesFromTheReducedAreas) {
    TEtaz* e = storey("1");
    e->ETAZ_PS = 1.0;
    e->ZAKM = 5;
    TDrevina* a = species(*e, "SM");
    TDrevina* b = species(*e, "BK");
    for (auto [row, perHa] : {std::pair{a, 300}, {b, 150}}) {
        row->ZPZADZAS = "1";
        row->ZAS_TAB_HA = 500;
        row->DR_ZAS_HA = perHa;
    }
    e->RecomputeStocksByEntryMethod();
    // DR_ZAS_CEL = 300 and 150; reduced areas 300 / 500 = 0.6 and 0.3; ZAKM = R(0.9 / 1.0 x 10).
    EXPECT_EQ(a->DR_ZAS_CEL, 300);
    EXPECT_EQ(e->ZAKM, 9);
    EXPECT_EQ(a->ZAST, 67); // R(0.6 / 0.9 x 100)
    EXPECT_EQ(b->ZAST, 33);
    EXPECT_TRUE(b->GetBylEditovan());

    // A storey without area changes nothing.
    e->ETAZ_PS = 0;
    a->DR_ZAS_HA = 100;
    e->RecomputeStocksByEntryMethod();
    EXPECT_EQ(a->DR_ZAS_CEL, 300);
}

// Rows entered in different ways take the method of the storey's stock method; a method without
// a name (0, 7) leaves every row its own, with no message.
TEST_F(StandValues, MixedEntryMethodsFollowTheStoreyMethodWhenItHasOne) {
    struct Case {
        int32_t storeyMethod;
        const char* first;
        const char* second;
    } cases[] = {
        {1, "2", "2"}, // dleVsCel
        {2, "1", "1"}, // dleVsHA
        {0, "1", "0"},
        {7, "1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeyMethod);
        TEtaz* e = storey(std::to_string(c.storeyMethod));
        e->ETAZ_PS = 1.0;
        e->M_Z_ZASOBY = c.storeyMethod;
        TDrevina* a = species(*e, "SM");
        TDrevina* b = species(*e, "BK");
        a->ZPZADZAS = "1";
        b->ZPZADZAS = "0";
        dialogs.events.clear();
        e->RecomputeStocksByEntryMethod();
        EXPECT_EQ(a->ZPZADZAS, c.first);
        EXPECT_EQ(b->ZPZADZAS, c.second);
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    }
}

TEST_F(StandValues, SharesAreRecomputedTo100AndARefusedQuestionRestoresThemAll) {
    TEtaz* e = storey("1");
    TDrevina* a = species(*e, "SM");
    TDrevina* b = species(*e, "BK");
    // Reduced areas by stock 55 / 100 = 0.55 and 40 / 100 = 0.40; BK's share is typed by hand and
    // stays 40, SM's becomes R(0.55 / 0.95 x 100) = 58; S = 98 and SM takes the missing 2.
    for (auto [row, stock] : {std::pair{a, 55}, {b, 40}}) {
        row->ZAS_TAB_HA = 100;
        row->DR_ZAS_CEL = stock;
    }
    a->ZAST = 55;
    b->ZAST = 40;
    typedByHand(*b, "ZAST");
    e->RecomputeSpeciesShares();
    EXPECT_EQ(a->ZAST, 60);
    EXPECT_EQ(b->ZAST, 40);
    EXPECT_EQ(b->GetFieldColor("ZAST"), clAqua);
    EXPECT_TRUE(dialogs.questions.empty());

    // Both typed by hand, S = 30: the question is asked; "Ne" leaves every share as it was.
    typedByHand(*a, "ZAST");
    a->ZAST = 20;
    b->ZAST = 10;
    a->SetBylEditovan(false);
    dialogs.questionAnswers.push_back({false, false});
    e->RecomputeSpeciesShares();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, "Dotaz na změnu zastoupení.");
    EXPECT_EQ(dialogs.questions[0].lines[0],
              "Součet zastoupení jednotlivých dřevin je roven 30, a měl by být 100");
    EXPECT_EQ(dialogs.questions[0].lines[1], "Má se zastoupení přesto změnit?");
    EXPECT_EQ(a->ZAST, 20);
    EXPECT_EQ(b->ZAST, 10);
    EXPECT_FALSE(a->GetBylEditovan());

    // "Ano" gives the leading row the rest, 20 + 70, now marked as set by the program.
    dialogs.questionAnswers.push_back({true, false});
    e->RecomputeSpeciesShares();
    EXPECT_EQ(a->ZAST, 90);
    EXPECT_EQ(a->GetFieldColor("ZAST"), clYellow);
    EXPECT_TRUE(a->GetBylEditovan());
}

TEST_F(StandValues, TheNegativeResultTextWinsOverTheTypedByHandOne) {
    TEtaz* e = storey("1");
    // Four rows of 35 typed by hand: S = 140, the leading (first) row would get 35 + 100 - 140 = -5.
    for (const char* code : {"SM", "BK", "DB", "BO"}) {
        TDrevina* r = species(*e, code);
        r->ZAST = 35;
        typedByHand(*r, "ZAST");
    }
    e->RecomputeSpeciesShares();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].lines[0], "Po přepočtu bude zastoupení dřeviny SM záporné.");
    EXPECT_EQ(e->GetZastoupeniDrevin(), 140);
}

TEST_F(StandValues, AGroupAreaChangeFollowsTheFieldColoursOfItsStoreys) {
    TEtaz* first = storey("1");
    TEtaz* second = storey("2");
    first->ETAZ_PS = 1.2;
    first->PODIL_ET = 60;
    typedByHand(*first, "ETAZ_PS");
    second->ETAZ_PS = 0.8;
    second->PODIL_ET = 40;
    first->ZAKM = second->ZAKM = 10;
    group->SetPlocha(2.5);
    group->RedistributeAfterAreaChange();
    EXPECT_DOUBLE_EQ(first->ETAZ_PS, 1.2);
    EXPECT_EQ(first->PODIL_ET, 48);         // R(1.2 / 2.5 x 100)
    EXPECT_DOUBLE_EQ(second->ETAZ_PS, 1.0); // R(2.5 x 40) / 100
    // Reduced areas: W = 12 + 10 = 22; 1.2 x 2.5 x 10 / 22 = 1.36, 1.0 x 2.5 x 10 / 22 = 1.14.
    EXPECT_DOUBLE_EQ(first->ETAZ_PP, 1.36);
    EXPECT_NEAR(second->ETAZ_PP, 1.14, 1e-9);
}

TEST_F(StandValues, AOneStoreyGroupTakesTheNewAreaAndScalesItsChangeableAreas) {
    TEtaz* e = storey("1");
    e->ETAZ_PS = 2.0;
    e->PRO_P = 1.0;
    e->TV_P = 1.0;
    group->SetMenitFlagsFromColours();
    typedByHand(*e, "TV_P_TAX");
    group->SetMenitFlagsFromColours();
    EXPECT_TRUE(e->PRO_PMenit);
    EXPECT_FALSE(e->TV_PMenit);
    group->SetPlocha(2.5);
    group->RedistributeAfterAreaChange();
    EXPECT_DOUBLE_EQ(e->ETAZ_PS, 2.5);
    EXPECT_DOUBLE_EQ(e->PRO_P, 1.25); // R(2.5 x 1.0 / 2.0 x 100) / 100
    EXPECT_DOUBLE_EQ(e->TV_P, 1.0);
}

TEST_F(StandValues, AZeroOldAreaIsReportedOnceWhenTheUserDeclines) {
    TEtaz* e = storey("1");
    e->ETAZ_PS = 1.0;
    group->StaraPlocha = 0;
    group->RedistributeAfterAreaChange();
    group->RedistributeAfterAreaChange();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, "Oznámení nulové plochy.");
    EXPECT_FALSE(ReportZeroGroupArea());
    EXPECT_DOUBLE_EQ(e->ETAZ_PS, 1.0);
}

TEST_F(StandValues, TheRenewalFellingAreaSetterGivesTheVolumeOfTheNewArea) {
    TEtaz* e = storey("1");
    TDrevina* r = species(*e, "SM");
    r->EnsureVlastnosti(); // DR_TO may be recomputed
    r->DR_ZAS_HA = 300;
    r->DR_ZAS_CEL = 600;
    // From no renewal felling: R(300 x 0 x 0 / 100 + 1.0 x 300) = 300 (the same formula as below).
    e->SetTO_P_TAX(1.0);
    EXPECT_EQ(r->DR_TO, 300);
    EXPECT_DOUBLE_EQ(e->TO_P, 1.0);
    // To the whole group area: the whole stock; above the stock it is capped.
    e->SetTO_P_TAX(2.0);
    EXPECT_EQ(r->DR_TO, 600);
    e->SetTO_P_TAX(3.0);
    EXPECT_EQ(r->DR_TO, 600);
    // A volume typed by hand stays.
    typedByHand(*r, "DR_TO");
    e->SetTO_P_TAX(0.5);
    EXPECT_EQ(r->DR_TO, 600);
}

TEST_F(StandValues, AfforestationAreasAndSharesAreBalanced) {
    TEtaz* e = storey("1");
    TZalesneni* a = afforestation(*e, "SM", 0, 33);
    TZalesneni* b = afforestation(*e, "BK", 0, 33);
    TZalesneni* c = afforestation(*e, "DB", 0, 34);
    e->SetZAL_P(1.0);
    EXPECT_DOUBLE_EQ(a->ZAL_P, 0.33);
    EXPECT_DOUBLE_EQ(b->ZAL_P, 0.33);
    EXPECT_DOUBLE_EQ(c->ZAL_P, 0.34);
    // Shares from areas 0.3, 0.3, 0.4 of a total of 1.0 ha.
    a->ZAL_P = 0.3;
    b->ZAL_P = 0.3;
    c->ZAL_P = 0.4;
    e->GetZalesneniMN()->SharesFromAreas();
    EXPECT_EQ(a->ZAL_DR_P, 30);
    EXPECT_EQ(c->ZAL_DR_P, 40);
    // Shares 50 and 40 of 1.0 ha: 0.5 and 0.4, then the largest share takes the rest, 0.6.
    c->ZAL_DR_P = 0;
    a->ZAL_DR_P = 50;
    b->ZAL_DR_P = 40;
    e->GetZalesneniMN()->SetPlochaZalesneni(1.0);
    EXPECT_DOUBLE_EQ(a->ZAL_P, 0.6);
    EXPECT_DOUBLE_EQ(b->ZAL_P, 0.4);
    EXPECT_DOUBLE_EQ(c->ZAL_P, 0);
    // Areas equal to the storey's afforestation area: the shares are made 100 on the largest.
    e->ZAL_P_TAX = 1.0;
    e->BalanceZalesneniShares();
    EXPECT_EQ(a->ZAL_DR_P, 60);
    // Shares of 100 and a storey area of 1.2: the largest area takes the difference.
    e->ZAL_P_TAX = 1.2;
    e->BalanceZalesneniAreas();
    EXPECT_DOUBLE_EQ(a->ZAL_P, 0.8);
}

TEST_F(StandValues, SharesFromAreasLeaveRowsWithoutAreaAlone) {
    TEtaz* e = storey("1");
    TZalesneni* a = afforestation(*e, "SM", 0, 70);
    e->GetZalesneniMN()->SharesFromAreas();
    EXPECT_EQ(a->ZAL_DR_P, 70);
}

TEST_F(StandValues, ReducedStoreyAreasAddUpToTheGroupArea) {
    group->SetPlocha(3.0);
    TEtaz* clearing = storey("1");
    clearing->ETAZ_PS = 1.0;
    clearing->SetZAL_DRUH("1");
    TEtaz* full = storey("2");
    full->ETAZ_PS = 1.0;
    full->ZAKM = 10;
    species(*full, "SM");
    TEtaz* half = storey("3");
    half->ETAZ_PS = 1.0;
    half->ZAKM = 5;
    species(*half, "BK");
    group->ComputeETAZ_PP();
    EXPECT_DOUBLE_EQ(clearing->ETAZ_PP, 1.0);
    EXPECT_DOUBLE_EQ(full->ETAZ_PP, 1.33); // R(1.0 x 2.0 x 10 / 15 x 100) / 100, then 3.0 - 3.0 + 1.33
    EXPECT_DOUBLE_EQ(half->ETAZ_PP, 0.67);
}

TEST_F(StandValues, VolumesReadUnderBarkWhileTheSwitchIsOnAndComputationsRestoreIt) {
    TEtaz* e = storey("1");
    TDrevina* sm = species(*e, "SM");
    TDrevina* bk = species(*e, "BK");
    sm->DR_ZAS_CEL = 100;
    bk->DR_ZAS_CEL = 100;
    DebarkedVolumeMode() = true;
    EXPECT_EQ(sm->GetPropertyAsInteger("DR_ZAS_CEL"), 91); // 100 x 0.90909
    EXPECT_EQ(bk->GetPropertyAsInteger("DR_ZAS_CEL"), 87); // 100 x 0.86956
    EXPECT_EQ(e->GetEtaz_ZAS_CELK(), 178);
    EXPECT_EQ(unit.GetZasobaCelkem(), 178); // the unit's total over its storeys
    sm->SetPropertyAsInteger("DR_TO", 91);
    EXPECT_EQ(sm->DR_TO, 100);

    // A storey recomputation with its nested species computations works over bark and leaves the
    // switch on: DR_ZAS_CEL = R(300 x 1.0), stored as it is.
    e->ETAZ_PS = 1.0;
    sm->ZPZADZAS = bk->ZPZADZAS = "1";
    sm->DR_ZAS_HA = 300;
    e->RecomputeStocksByEntryMethod();
    EXPECT_EQ(sm->DR_ZAS_CEL, 300);
    EXPECT_TRUE(DebarkedVolumeMode());
    {
        DebarkedModeOff outer;
        { DebarkedModeOff inner; }
        EXPECT_FALSE(DebarkedVolumeMode());
    }
    EXPECT_TRUE(DebarkedVolumeMode());
}

TEST_F(StandValues, AnEmptySpeciesRowIsAddedOnce) {
    TEtaz* e = storey("1");
    e->RId = 42;
    species(*e, "SM")->ZAST = 70;
    e->AddEmptySpeciesRow(true);
    auto* row = static_cast<TDrevina*>(e->GetDrevinaMN()->AktualniPrvek());
    EXPECT_EQ(row->Vazba, 42);
    EXPECT_EQ(row->ZAST, 30);
    EXPECT_EQ(row->GetFieldColor("ZAST"), clAqua);
    e->AddEmptySpeciesRow(true);
    EXPECT_EQ(e->GetDrevinaMN()->GetCount(), 2);
    EXPECT_EQ(dialogs.lastText(), "Prázdný dřevinný řádek existuje. Zobrazuji existujicí dřevinný řádek.");
}

TEST_F(StandValues, StoreyCodesKindOfInterventionAndSmallValuesReadAsWorkedOut) {
    TEtaz* first = storey(" 1 ");
    storey(" 2 ");
    EXPECT_EQ(group->GetPSKzEtaziProKont1(), " 2/ 1");
    EXPECT_EQ(group->GetPSKzEtazi3(), " 2 / 1 "); // descending, blanks kept
    EXPECT_EQ(first->GetNejmensiTabulkovaZasoba(), 0);

    TDrevina* r = species(*first, "SM");
    r->DR_TO = 50;
    r->DR_TV = 20;
    EXPECT_EQ(first->GetDruhVykonu(), 10);
    // Two fellings within their range whose sum no integer holds: the wide sum still decides.
    TDrevina* beech = species(*first, "BK");
    r->DR_TO = beech->DR_TO = 1500000000;
    EXPECT_GT(first->Etaz_TOWide(), INT32_MAX);
    EXPECT_EQ(first->GetDruhVykonu(), 10);
    EXPECT_NO_THROW(first->GetMusiBytDTO());
    EXPECT_THROW(first->GetEtaz_TO(), IntegerRangeError);
    beech->DR_TO = 0;
    r->DR_TO = r->DR_TV = 0;
    first->TV_P = first->PRO_P = 1.0;
    EXPECT_EQ(first->GetDruhVykonu(), 12);
    first->TV_P = 0.5;
    first->PRO_P = 0;
    EXPECT_EQ(first->GetDruhVykonu(), 11);
    EXPECT_EQ(r->GetZastoupenizRedukPl(), 0); // ZAKM 0

    TPoskozeni damage;
    for (auto [degree, tenths] : {std::pair{4, 1}, {25, 2}, {35, 4}}) {
        damage.POSKOZ_R = degree;
        EXPECT_EQ(damage.GetPOSKOZ_R10(), tenths) << degree; // R(2.5) = 2, R(3.5) = 4
    }
    r->IMISE = "0 1";
    EXPECT_EQ(r->GetPropertyAsString("IMISE"), "0/1");
    EXPECT_EQ(r->IMISE, "01");
}

TEST_F(StandValues, RenewalFellingFlagsAndNotesOfTheStandGroup) {
    TEtaz* e = storey("1");
    e->VEK = 60;
    e->TO_P = 0.5;
    EXPECT_TRUE(e->GetMusiBytDTO());
    e->VEK = 90;
    EXPECT_FALSE(e->GetMusiBytDTO());
    e->TO_P = 1.5;
    EXPECT_TRUE(e->GetMusiBytDTO());

    group->PSK_TEXT = "pozn DTO:b NMD:a";
    EXPECT_TRUE(group->GetJePritomenNMD_DTO());
    EXPECT_EQ(group->GetNMD_Text(), "a");
    EXPECT_EQ(group->GetDTO_Text(), "b ");
    EXPECT_EQ(group->GetPoznamka_Text(), "pozn ");
}

TEST_F(StandValues, TheMainCategoryOfAStand) {
    TPorost* stand = CurrentStandOfUnit(unit);
    for (const char* code : {"31a", "31c"}) {
        stand->GetKategorie1MN()->SetNovyPrvek(code);
        static_cast<TKategorie1*>(stand->GetKategorie1MN()->AktualniPrvek())->KATEGORIE = code;
    }
    EXPECT_EQ(stand->GetHlavniKATEGORIE(), "31a");
    EXPECT_EQ(stand->GetCisHlKATEG(), "311"); // 31 x 10 + 1 for "A"
    unit.VerzeProTormanov = true;
    EXPECT_EQ(stand->GetHlavniKATEGORIE(), "31c");
}

TEST_F(StandValues, TendingAndRenewalFellingFollowTheirEntryMethods) {
    TEtaz* e = storey("1");
    e->TV_P = 2.0;
    TDrevina* r = species(*e, "SM");
    r->N_ProcentoTV = 10;
    r->DR_ZAS_HA = 250;
    r->RecomputeTVByEntryMethod();
    EXPECT_EQ(r->N_ObjemHaTV, 25); // R(250 x 10 / 100)
    EXPECT_EQ(r->DR_TV, 50);       // R(25 x 2.0)
    EXPECT_EQ(r->ZpZadTV, "1");
    r->SetZpZadTVT(2);
    EXPECT_EQ(r->ZpZadTV, "3");
    r->ZpZadTV = "x";
    EXPECT_EQ(r->GetZpZadTVT(), 0);

    // Renewal felling by the TBH rule: R(300 x 0.5 + 300 x 0.2 x 50 / 100) = 180.
    r->EnsureVlastnosti();
    r->DR_ZAS_HA = 300;
    e->TO_P = 0.5;
    e->TBH_P = 0.2;
    e->ProcentoTBH = 50;
    e->RecomputeSpeciesDR_TO();
    EXPECT_EQ(r->DR_TO, 180);
    // A method "4" changes no row; a volume typed by hand is kept.
    e->TO_ZPUSOB = "4";
    r->DR_ZAS_CEL = 2000;
    e->RecomputeTOOfSpecies();
    EXPECT_EQ(r->DR_TO, 180);
    r->ZpZadTO = "2";
    typedByHand(*r, "DR_TO");
    r->RecomputeDR_TO();
    EXPECT_EQ(r->DR_TO, 180);
}

TEST_F(StandValues, ControlValuesFollowTheStoredMethod) {
    TEtaz* e = storey("1");
    e->ETAZ_PS = 1.5;
    TDrevina* r = species(*e, "SM");
    r->ZPZADZAS = "2";
    r->DR_ZAS_CEL = 300;
    EXPECT_EQ(r->GetKontrolniDR_ZAS_HADleETAZ_PS(), 200); // R(300 / 1.5)
    EXPECT_EQ(r->GetKontrolniDR_ZAS_CEL(), 300);
    r->ZPZADZAS = "6";
    r->DR_ZAS_HA = 123;
    EXPECT_EQ(r->GetKontrolniDR_ZAS_HADleETAZ_PS(), 123);
    EXPECT_EQ(r->GetKontrolniDR_ZAS_CEL(), 0); // the table value: no table stand without diameter
    EXPECT_EQ(dialogs.lastText(), r->GetCeleOznaceni() + "Chybný zp.zad.zas.-Počítám DR_ZAS_CEL z tabulek.");
    EXPECT_EQ(r->GetPrumerTloustTV(), 0);
    r->TLOUSTKA = 30;
    r->DR_TV = r->DR_ZAS_CEL;
    EXPECT_EQ(r->GetPrumerTloustTV(), 30);
}

TEST_F(StandValues, ClearingActionsResetTheFellingsAndTheAfforestation) {
    TEtaz* e = storey("1");
    TDrevina* r = species(*e, "SM");
    e->TV_P = 1.0;
    e->TO_P = 1.0;
    r->DR_TV = 10;
    r->DR_TO = 20;
    afforestation(*e, "BK", 0.5, 100);
    e->ZAL_P_TAX = 0.5;
    e->ClearTending();
    e->ClearRenewalFelling();
    e->ClearAfforestation();
    EXPECT_EQ(e->TV_P, 0);
    EXPECT_EQ(e->TO_P, 0);
    EXPECT_EQ(r->DR_TV, 0);
    EXPECT_EQ(r->DR_TO, 0);
    EXPECT_EQ(e->GetZalesneniMN()->GetCount(), 0);
    EXPECT_EQ(e->GetZAL_P_TAX(), 0);
    EXPECT_EQ(e->GetZAL_DRUH(), "-");
    EXPECT_TRUE(e->GetBylEditovan());
}

TEST_F(StandValues, SoilImprovingSpeciesComeFromTheTableOfTheManagementSet) {
    TempDir dir;
    std::vector<FieldDef> fields{{"Cislo_HS", FieldType::Long, 0}};
    for (int i = 1; i <= 10; ++i) fields.push_back({"Mel_DR" + std::to_string(i), FieldType::Alpha, 3});
    fields.push_back({"LT", FieldType::Alpha, 40});
    fields.push_back({"MZD", FieldType::Long, 0});
    auto row = [](int64_t hs, const char* first, const char* second, const char* lt, int64_t mzd) {
        Record r(13);
        r[0] = hs;
        r[1] = std::string(first);
        r[2] = std::string(second);
        r[11] = std::string(lt);
        r[12] = mzd;
        return r;
    };
    writeTable(dir.path(), "MelDrev.DB", fields, 2,
               {row(1, "BK", "KL", "5K1 5K2", 25), row(1, "JD", "", "X", 10), row(2, "DB", "", "", 40)});
    auto* lists = new tciselnik;
    unit.SetNextElement(lists);
    auto table = std::make_unique<db::Table>(dir.path(), "MelDrev.DB");
    table->open();
    lists->SetTable(CodeTable::TB_Mel_Drev, std::move(table));

    TEtaz* e = storey("1");
    e->HS = 1;
    group->LT = "5K1";
    EXPECT_EQ(e->GetMZDDleHS(), 25);                                        // pass A: "5K1" inside "5K1 5K2"
    EXPECT_EQ(e->GetVsechnyMZDr(), "BK,KL,JD");                             // passes A and C, each on its own
    EXPECT_TRUE(afforestation(*e, "JD", 1.0, 60)->GetZAL_DRjeMelioracni()); // found by pass C
    EXPECT_FALSE(afforestation(*e, "SM", 1.0, 40)->GetZAL_DRjeMelioracni());
    EXPECT_EQ(e->GetMZDzeZales(), 60);
    group->LT = "6A1";
    EXPECT_EQ(e->GetMZDDleHS(), 10); // only the row for every forest type
    e->HS = 3;
    EXPECT_EQ(e->GetMZDDleHS(), 0); // no row in any pass
}

} // namespace
} // namespace ruxa::testing
