// Values that the model publishes through a getter read by name, on their element and through the
// record view, exactly what the getter gives in code; the worked values show that the getters
// themselves are the right ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/management_set_choice.h"
#include "model/record_view.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/format.h"
#include "record_view_fixture.h"

namespace ruxa::testing {
namespace {

class PublishedGetters : public RecordViewFixture {
protected:
    template <class Row> Row* addListRow(TLesniMnozina* set) {
        set->SetNovyPrvek(std::to_string(set->GetPocetPrvku() + 1));
        return static_cast<Row*>(set->AktualniPrvek());
    }
    // Management set 25 for spruce on forest type 5B1 in category 10 (by either method), and its
    // intervention at age 80: tending ("p1") from age 20.
    void managementSetTables() {
        view->Group()->LT = "5B1";
        view->Stand()->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu("10");
        auto* rule = addListRow<TDrKtgPhs>(kadex().GetDrKtgPhsMN());
        rule->CisRadku = 3;
        rule->Ktg_ZvlSt = "10";
        rule->ZkrDrev = "SM";
        addListRow<TLesTypPhs>(kadex().GetLesTypPhsMN())->SlLesTyp[0] = "5B1";
        auto* sets = addListRow<THospSoubPhs>(kadex().GetHospSoubPhsMN());
        sets->CisRad1 = 3;
        sets->SlHospSoub[0] = "25";
        auto* set = addListRow<TCisHs>(kadex().GetCisHsMN());
        set->CISLO_HS = 25;
        set->POC_PROR = 20;
    }
};

TEST_F(PublishedGetters, ValuesReadByNameAreTheGettersValues) {
    managementSetTables();
    TEtaz* storey = view->Storey();
    storey->VEK = 80;
    storey->HS = 25;
    TDrevina* spruce = addSpecies("SM", 100);
    spruce->BON_A = 28;
    spruce->DR_ZAS_CEL = 200;
    spruce->PROC_SOUS = 10; // 20 m3 of dead wood
    spruce->IMISE = "01";
    TZalesneniMN* afforestation = storey->GetZalesneniMN();
    afforestation->SetNovyPrvek("BK");
    auto* row = static_cast<TZalesneni*>(afforestation->AktualniPrvek());
    row->ZAL_DRUH = "3";
    row->ZAL_P = 0.9;
    // A second storey of the group adds 101 x 5 % = 5.05, to even 5 m3, to the stand's total.
    TEtazMN* storeys = view->Group()->GetEtazMN();
    storeys->SetNovyPrvek("2");
    auto* second = static_cast<TEtaz*>(storeys->AktualniPrvek());
    second->GetDrevinaMN()->SetNovyPrvek("BK");
    auto* beech = static_cast<TDrevina*>(second->GetDrevinaMN()->AktualniPrvek());
    beech->DR_ZAS_CEL = 101;
    beech->PROC_SOUS = 5;
    storeys->SetAktualniPrvek(storey);
    TPorost* stand = view->Stand();
    TPorostniSkupina* group = view->Group();

    struct Case {
        const char* name;
        TElement* element;
        std::string getter; // what the C++ getter gives
        const char* worked; // the value worked by hand, where it proves the getter
        bool inRecordView;  // the record view publishes the name for this element
    };
    const std::vector<Case> cases = {
        {"BON_R", spruce, std::to_string(spruce->GetBON_R()), "3", true},
        {"BON_RVyhl", spruce, std::to_string(spruce->GetBON_RVyhl()), nullptr, true},
        {"OBJ_SOUS", spruce, std::to_string(spruce->GetOBJ_SOUS()), "20", true},
        {"IMISE", spruce, spruce->GetIMISE(), "0/1", true},
        {"GEN_KLAS", spruce, spruce->GetGEN_KLAS(), nullptr, true},
        {"Etaz_OBJ_SOUS", storey, std::to_string(storey->GetEtaz_OBJ_SOUS()), "20", true},
        {"Etaz_ZAS_CELK", storey, std::to_string(storey->GetEtaz_ZAS_CELK()), "200", true},
        {"HSdleTavroxNas", storey, std::to_string(HSdleTavroxNas(*storey)), "25", false},
        {"HSdleTavroxNasStary", storey, std::to_string(HSdleTavroxNasStary(*storey)), "25", false},
        {"zasahDlePHS", storey, zasahDlePHS(*storey), "p1", true},
        {"ZAL_DRUH", storey, storey->GetZAL_DRUH(), "3", false},
        {"ZAL_DRUH_ETAZ", storey, storey->GetZAL_DRUH(), "3", true},
        {"ZAL_P_TAX", storey, FloatToStr(storey->GetZAL_P_TAX()), "0,9", true},
        {"TO_ZPUSOB", storey, storey->GetTO_ZPUSOB(), nullptr, true},
        {"PSKzEtazi3", group, group->GetPSKzEtazi3(), nullptr, false},
        {"SouseCelkem", stand, std::to_string(stand->GetSouseCelkem()), "25", false},
        {"SouseCelkem", &unit, std::to_string(unit.GetSouseCelkem()), "25", false},
        {"ZasobaCelkem", stand, std::to_string(stand->GetZasobaCelkem()), "301", false},
        {"TezbyCelkem", stand, std::to_string(stand->GetTezbyCelkem()), nullptr, false},
        {"Dwel_KOD", &unit, unit.GetDwel_KOD(), "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + c.element->ClassType()->name);
        EXPECT_EQ(GetPropertyTextByName(*c.element, c.name), c.getter);
        if (c.worked) EXPECT_EQ(c.getter, c.worked);
        if (c.inRecordView) EXPECT_EQ(GetPropertyTextByName(*view, c.name), c.getter);
    }
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();

    // Writes store the fields; the getters go on computing.
    ASSERT_TRUE(SetPropertyTextByName(*spruce, "BON_R", "7"));
    EXPECT_EQ(spruce->BON_R, 7);
    EXPECT_EQ(GetPropertyTextByName(*spruce, "BON_R"), "3");
    unit.SetPropertyAsString("Dwel_KOD", "X1");
    EXPECT_EQ(GetPropertyTextByName(*view, "Dwel_KOD"), "X1");
}

} // namespace
} // namespace ruxa::testing
