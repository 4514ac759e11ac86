// Area sums of a stand and of the unit, the per-cadastre table and the organisational levels.

#include <gtest/gtest.h>

#include <string>

#include "model/forest_entries.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

class AreaSums : public ::testing::Test {
protected:
    void SetUp() override {
        registerModelTestClasses();
        first = CurrentStandGroupOfUnit(unit);
        stand = CurrentStandIfPresent(unit);
    }

    template <class Set> static auto* part(Set* set, const std::string& code, double area) {
        set->SetNovyPrvek(code);
        auto* p = static_cast<TLesniPlosnyPrvek*>(set->AktualniPrvek());
        p->SetPlocha(area);
        p->Vymera = area + 0.0001;
        return p;
    }

    ScriptedDialogs dialogs;
    TLHCMoje unit;
    TPorostniSkupina* first = nullptr;
    TPorost* stand = nullptr;
};

TEST_F(AreaSums, StandAreaCountsStandGroupsAndForestFunctionAreaAlsoNonForestAndOtherLand) {
    ASSERT_NE(stand, nullptr);
    // 1.004 and 2.004 ha are read as 1.0 and 2.0: 3.0 ha.
    first->SetPlocha(1.004);
    part(stand->GetPorostniSkupinaMN(), "2", 2.004);
    EXPECT_DOUBLE_EQ(stand->GetPOR_P(), 3.0);
    // Non-forest land 0.5 and other land 0.25 count for forest functions; another area 0.3 does not.
    part(stand->GetBezlesiMN(), "a", 0.5);
    part(stand->GetJinyPozemekMN(), "b", 0.25);
    part(stand->GetOstatniMN(), "c", 0.3);
    EXPECT_DOUBLE_EQ(stand->GetPOR_P(), 3.0);
    EXPECT_DOUBLE_EQ(stand->GetPlochaPUPFL(), 3.75);
    // The unit sums its compartments the same way.
    EXPECT_DOUBLE_EQ(unit.GetPlochaPUPFL(), 3.75);
    // Measured areas 1.0041 and 2.0041: the running sum is rounded to 1.0 before the last addend.
    first->Vymera = 1.0041;
    EXPECT_NEAR(stand->GetPOR_V(), 3.0041, 1e-9);

    // A group removed from a stand read from a file waits in the deleted twin: it is no area.
    auto* removed = part(stand->GetPorostniSkupinaMN(), "3", 4.0);
    stand->GetSmazanyPorostniSkupinaMN()->SetNextElement(removed);
    stand->GetPorostniSkupinaMN()->SetElementToRemove(removed);
    EXPECT_DOUBLE_EQ(stand->GetPOR_P(), 3.0);
}

TEST_F(AreaSums, CadastreTableAddsTheAreasOfGroupsInOneCadastreAndGrowsBeyondFortyRows) {
    first->KU_KOD = 100;
    first->SetPlocha(1);
    static_cast<TPorostniSkupina*>(part(stand->GetPorostniSkupinaMN(), "2", 2))->KU_KOD = 200;
    static_cast<TPorostniSkupina*>(part(stand->GetPorostniSkupinaMN(), "3", 3))->KU_KOD = 100;
    EXPECT_EQ(stand->GetPocetKatastruZeSkupin(), 2);
    TFPole* table = stand->GetFPole();
    EXPECT_EQ(table->GetCount(), 40);
    EXPECT_EQ(table->Row(1)->GetKlasifikator(), "100");
    EXPECT_DOUBLE_EQ(table->Row(1)->ProPlocha, 4.0);
    EXPECT_EQ(table->Row(2)->GetKlasifikator(), "200");
    EXPECT_DOUBLE_EQ(table->Row(2)->ProPlocha, 2.0);
    EXPECT_EQ(stand->PocetKatastruZeSkupin, 2);

    for (int i = 4; i <= 42; ++i)
        static_cast<TPorostniSkupina*>(part(stand->GetPorostniSkupinaMN(), std::to_string(i), 1))->KU_KOD =
            1000 + i;
    EXPECT_EQ(stand->GetPocetKatastruZeSkupin(), 41);
    EXPECT_EQ(table->GetCount(), 41);
    EXPECT_EQ(table->Row(41)->GetKlasifikator(), "1042");
    EXPECT_DOUBLE_EQ(table->Row(1)->ProPlocha, 4.0); // rebuilt, not added twice
    EXPECT_TRUE(dialogs.events.empty());
    table->Row(1)->SetKlasifikator(std::string(31, '7'));
    EXPECT_EQ(table->Row(1)->GetKlasifikator(), std::string(30, '7'));
    ASSERT_EQ(dialogs.events.size(), 1u);
    EXPECT_EQ(dialogs.events[0].text, "Pozor uřezávám Klasifikátor");
}

TEST_F(AreaSums, OrganisationalLevelsAreMadeUpToTheWrittenOne) {
    EXPECT_EQ(stand->GetPropertyAsString("ORG_UROVEN1"), "");
    stand->SetPropertyAsString("ORG_UROVEN3", " 7 ");
    TOrg_UrovenMN* levels = stand->GetOrg_UrovenMN();
    ASSERT_EQ(levels->GetCount(), 3);
    std::string names;
    for (TElement* e : levels->Elements())
        names += e->GetName() + "=" + std::to_string(static_cast<TOrg_Uroven*>(e)->ORG_UROVEN) + ";";
    EXPECT_EQ(names, "ORGU 0=0;ORGU 0=0;ORGU 7=7;");
    EXPECT_EQ(stand->GetPropertyAsString("ORG_UROVEN1"), "0");
    stand->SetPropertyAsString("ORG_UROVEN1", "12");
    stand->SetPropertyAsString("ORG_UROVEN2", "");
    EXPECT_EQ(stand->GetORG_UROVEN1(), "12");
    EXPECT_EQ(levels->GetElement(0)->GetName(), "ORGU 0");
    EXPECT_EQ(stand->GetORG_UROVEN2(), "0");
}

} // namespace
} // namespace ruxa::testing
