// The fixed field-status lists of the stand-model classes: what each class's list holds, the
// colours of a listed and an unlisted field, the protection fields of the areal classes, and that
// an unlisted field is never given a status by the model's own resets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa::testing {
namespace {

// Checks which fields of each stand-model class carry a status colour, and that other published
// fields never gain one. EnsureVlastnosti builds the list of descriptors, each named "VLAS " plus
// the field, and GetFieldColor and SetFieldColor work through that list. A new descriptor answers
// clInfoBk, while a field without one answers cl3DLight, which StatusColorAllowsRecompute refuses.
// The tests compare the lists by content and order, then try adding protection fields and clearing
// a storey's values to see that no descriptor is added on the side.
class FieldLists : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }
    ScriptedDialogs dialogs;
};

// Returns the base pointer for each class, so that all the instances have the same signature and
// fit the table's std::function.
template <class T> std::unique_ptr<TObecnyLesniPrvek> make() {
    return std::make_unique<T>();
}

// Keeps the order of the list, on which the tests rely. The list must exist already: before
// EnsureVlastnosti runs, Vlastnosti() can be null and is not checked here.
std::vector<std::string> descriptorNames(TObecnyLesniPrvek& element) {
    std::vector<std::string> names;
    for (TElement* e : element.Vlastnosti()->Elements()) names.push_back(e->GetName());
    return names;
}

// The order counts too, since the tail of a class's list is compared with this one as a whole.
const std::vector<std::string> kProtection = {
    "VLAS EVL_KOD", "VLAS PO_KOD",  "VLAS CHKO_KOD", "VLAS CHKO_Z_KOD", "VLAS NP_KOD",   "VLAS NP_Z_KOD",
    "VLAS NPP_KOD", "VLAS NPR_KOD", "VLAS PP_KOD",   "VLAS PR_KOD",     "VLAS SCHU_KOD", "VLAS MNG_REZIM"};

TEST_F(FieldLists, EachClassBuildsItsOwnListAndAnUnlistedFieldHasNoStatus) {
    // The count takes in the twelve protection fields where the class has them: TBezlesi has 29,
    // which is 17 of its own and 12 for protection.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TObecnyLesniPrvek>()> create;
        size_t count;
        const char* first;
        const char* lastOwn;  // the class's own last field (before any protection fields)
        const char* unlisted; // a published property that carries no status
        bool protection;
    } cases[] = {
        {"TDrevina", make<TDrevina>, 24, "DR_ZKR", "RS_KLON", "DR_KOD", false},
        {"TEtaz", make<TEtaz>, 36, "ETAZ", "MZDs", "TV_P", false},
        {"TPorostniSkupina", make<TPorostniSkupina>, 39, "PSK", "LVS", "HOSP_TVAR", true},
        {"TPorost", make<TPorost>, 18, "POR", "POR_TEXT_Vse", "PAS_OHR_XML", false},
        {"TDilec", make<TDilec>, 1, "DIL", "DIL", "RId", false},
        {"TKategorie1", make<TKategorie1>, 1, "KATEGORIE", "KATEGORIE", "Puvodni_oznaceni", false},
        {"TZvlSt", make<TZvlSt>, 1, "ZVL_STATUT", "ZVL_STATUT", "Z_Porostu", false},
        {"TZalesneni", make<TZalesneni>, 3, "ZAL_DR", "ZAL_P_st", "ZpZadZal", false},
        {"TBezlesi", make<TBezlesi>, 29, "BZL", "LVS_BZL", "BZL_P0", true},
        {"TJinyPozemek", make<TJinyPozemek>, 27, "JP", "LVS_JP", "JP_PUPFL", true},
        {"TOstatni", make<TOstatni>, 26, "OST", "INV_CIS_OST", "OP_VYUZ", true},
        {"TPoskozeni", make<TPoskozeni>, 2, "POSKOZ_D", "POSKOZ_R", "POSKOZ_ST", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TObecnyLesniPrvek> element = c.create();
        ASSERT_EQ(element->ClassName(), c.name);
        // Guards the table itself: a misspelt name would also answer "no descriptor" and let the
        // checks below pass for nothing.
        ASSERT_NE(element->ClassType()->FindProperty(c.unlisted), nullptr) << c.name << " " << c.unlisted;
        element->EnsureVlastnosti();
        std::vector<std::string> names = descriptorNames(*element);
        // Stops the test on a wrong count, because the code below indexes into the names by it.
        ASSERT_EQ(names.size(), c.count) << c.name;
        EXPECT_EQ(names.front(), std::string("VLAS ") + c.first) << c.name;
        // For TBezlesi 29 - 12 = 17, so its last own field LVS_BZL is at index 16 and the
        // protection fields run from 17 to the end. Without protection the whole list is the
        // class's own.
        const size_t own = c.count - (c.protection ? kProtection.size() : 0);
        EXPECT_EQ(names[own - 1], std::string("VLAS ") + c.lastOwn) << c.name;
        if (c.protection)
            EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(own), names.end()),
                      kProtection)
                << c.name;

        // A listed field in any letter case answers the colour of a new descriptor; an unlisted one
        // answers "no descriptor", which no recomputation may overwrite, and setting it does nothing.
        EXPECT_EQ(element->GetFieldColor(lowerAscii(c.lastOwn)), clInfoBk) << c.name;
        EXPECT_TRUE(StatusColorAllowsRecompute(element->GetFieldColor(c.first))) << c.name;
        element->SetFieldColor(c.unlisted, clAqua);
        EXPECT_EQ(element->GetFieldColor(c.unlisted), cl3DLight) << c.name;
        EXPECT_FALSE(StatusColorAllowsRecompute(element->GetFieldColor(c.unlisted))) << c.name;
        // The count is taken after the attempt to colour the unlisted field, so it shows that no
        // descriptor was made for it.
        EXPECT_EQ(element->Vlastnosti()->GetCount(), static_cast<int>(c.count)) << c.name;
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(FieldLists, TheStoreyListIsTheFixedOneWhateverTheClassPublishes) {
    TEtaz storey;
    storey.EnsureVlastnosti();
    // Written out in full and in order, so that a field added, dropped or moved in the class's
    // list makes the test fail.
    const std::vector<std::string> expected = {"ETAZ",
                                               "ETAZ_PS",
                                               "MZDi",
                                               "ZAL_DRUH",
                                               "TO_DUVOD",
                                               "TO_ZPUSOB",
                                               "TO_NAL",
                                               "TV_NAL",
                                               "TV_POC",
                                               "PRO_NAL",
                                               "PRO_POC",
                                               "Rok_zjisteni_zasoby",
                                               "M_Z_ZASOBY",
                                               "KVAL_HS",
                                               "ZAKM",
                                               "VEK",
                                               "HS",
                                               "ETAZ_PP",
                                               "PODIL_ET",
                                               "OBMYTI",
                                               "OBN_DOBA",
                                               "Etaz_ZAS_HA",
                                               "Etaz_ZAS_CELK",
                                               "PRO_P",
                                               "TV_P_TAX",
                                               "TO_P_TAX",
                                               "TBH_P_TAX",
                                               "ProcentoTBH",
                                               "EtazN_ObjemHaTV",
                                               "Etaz_TV",
                                               "Etaz_TO",
                                               "ZAL_P",
                                               "HOSP_TV",
                                               "EtVedle",
                                               "ZAL_P_TAX",
                                               "MZDs"};
    std::vector<std::string> names;
    // Cuts off the five characters of "VLAS " to leave the bare field name.
    for (const std::string& name : descriptorNames(storey)) names.push_back(name.substr(5));
    EXPECT_EQ(names, expected);
    // Far fewer than the storey publishes.
    EXPECT_GT(TEtaz::StaticClass()->props.size(), 100u);
}

TEST_F(FieldLists, ProtectionFieldsNeedAList) {
    TBezlesi land;
    // Called before any list exists. It reports that and makes no list, so the field still answers
    // as one without a descriptor.
    land.AddProtectionVlastnosti();
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Pozor, vlastnosti nejdou doplnit, protože jsou nil"});
    EXPECT_EQ(land.Vlastnosti(), nullptr);
    EXPECT_EQ(land.GetFieldColor("EVL_KOD"), cl3DLight);

    // Added again to a full list, a field already held creates nothing.
    land.EnsureVlastnosti();
    land.AddProtectionVlastnosti();
    // EnsureVlastnosti had already put in the protection fields, so the second call finds them all
    // and the count stays at 17 + 12 = 29.
    EXPECT_EQ(land.Vlastnosti()->GetCount(), 29);
    // Lower case on purpose: the field is held as MNG_REZIM and is found whatever the letter case.
    EXPECT_EQ(land.GetFieldColor("mng_rezim"), clInfoBk);
    // Still the one message from the first call; adding to an existing list reports nothing.
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

TEST_F(FieldLists, ResetsLeaveAFieldOutsideTheListWithoutStatus) {
    TLHCMoje unit;
    // Gives a storey even for a newly made unit, so the test need not build the levels between
    // them.
    TEtaz* storey = CurrentStoreyOfUnit(unit);
    ASSERT_NE(storey, nullptr);
    storey->EnsureVlastnosti();
    storey->SetFieldColor("TV_POC", clAqua);
    // Has no effect, since TV_P is not in the list; TV_POC above is listed and does turn clAqua.
    // The two fields thus enter the reset in different states.
    storey->SetFieldColor("TV_P", clAqua);
    storey->TV_P = 0.4;
    // Clears values and statuses together: TV_POC returns to the colour of a new descriptor, and
    // TV_P goes from 0.4 to 0 without gaining one.
    storey->ClearTending();
    EXPECT_EQ(storey->GetFieldColor("TV_POC"), clInfoBk);
    // TV_P is cleared as a value but has no descriptor: none is made for it.
    EXPECT_EQ(storey->TV_P, 0);
    EXPECT_EQ(storey->GetFieldColor("TV_P"), cl3DLight);
    // The same 36 as in a freshly built list, so the reset added no descriptor.
    EXPECT_EQ(storey->Vlastnosti()->GetCount(), 36);
}

} // namespace
} // namespace ruxa::testing
