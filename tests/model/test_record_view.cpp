// The flat record view: its published vocabulary in order, the current-element chain it follows
// (placeholders made once, a loaded compartment kept), species defaults, owner fields, damage
// sums, validity tests and field states, management records, bark-beetle months and conditions.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/expr_parser.h"
#include "framework/kadex_classes.h"
#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/model_classes.h"
#include "model/model_settings.h"
#include "model/owner_register.h"
#include "model/record_view.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "record_view_fixture.h"

namespace ruxa::testing {
namespace {

// Reads and writes a forest unit by property name through one flat view, which looks each name up
// along the chain of current elements from compartment to species row. The tests change the model
// on one side, by name or directly on the elements, and check it on the other. Which element is
// current decides what a name yields, so many steps move or clear the current element on purpose.
// Missing compartments and stands are made by a read, while a missing species row gives defaults
// until a write makes it. A few settings are static members of the view's class and so are shared
// by all views.
class RecordView : public RecordViewFixture {
protected:
    std::string read(const std::string& name) { return GetPropertyTextByName(*view, name); }
    bool write(const std::string& name, const std::string& text) {
        return SetPropertyTextByName(*view, name, text);
    }

    // The new entry becomes the current one of its set, and tests that read the current damage
    // depend on that. Entries are named by count plus one, which gives new names as long as none
    // is removed singly.
    static void addDamage(TDrevina& row, int32_t kind, int32_t degree) {
        TPoskozeniMN* damages = row.GetPoskozeniMN();
        damages->SetNovyPrvek(std::to_string(damages->GetPocetPrvku() + 1));
        auto* damage = static_cast<TPoskozeni*>(damages->AktualniPrvek());
        damage->SetPOSKOZ_D(kind);
        damage->POSKOZ_R = degree;
    }
    // Records are named by running number, not by kind and code, so two of them can describe the
    // same owner. Kind and code are stored as given, blanks included, which lets a test check how
    // they are matched.
    Tmajetky& addOwner(const std::string& kind, const std::string& code) {
        TmajetkyMN* owners = kadex().GetmajetkyMN();
        owners->SetNovyPrvek(std::to_string(owners->GetPocetPrvku() + 1));
        auto* owner = static_cast<Tmajetky*>(owners->AktualniPrvek());
        owner->MAJ_DRUH_C = kind;
        owner->MAJ_KOD_C = code;
        return *owner;
    }
};

std::string kindName(const PropInfo& p) {
    // Asked before the kind, so that a boolean is not reported under the kind that carries it.
    if (p.isBoolean) return "Boolean";
    switch (p.kind) {
    case TypeKind::tkEnumeration:
        return "Enumeration";
    case TypeKind::tkInteger:
        return "Integer";
    case TypeKind::tkFloat:
        return "Double";
    case TypeKind::tkLString:
        return "String";
    default:
        return "?";
    }
}

TEST_F(RecordView, PublishesItsVocabularyAndActionsInOrderAndIsNotRegistered) {
    // The path starts from the source directory, so the test does not depend on where it is run.
    std::ifstream in(std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/model/record_view_properties.txt");
    ASSERT_TRUE(in) << "the expected property list";
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);

    ClassRef cls = TLHCPrezCele::StaticClass();
    // Inherited properties take the first indexes; starting after them leaves just what the view
    // itself publishes.
    const int inherited = TObecnyLesniPrvek::StaticClass()->PropCount();
    std::vector<std::string> got;
    int readable = 0, writable = 0;
    for (int i = inherited; i < cls->PropCount(); ++i) {
        const PropInfo* p = cls->PropAt(i);
        // The suffix is part of the compared text, so a property that gains or loses its reader or
        // writer fails as surely as a renamed one.
        got.push_back(p->name + " " + kindName(*p) + (!p->canRead() ? " W" : p->canWrite() ? " RW" : " R"));
        readable += p->canRead() ? 1 : 0;
        writable += p->canRead() && p->canWrite() ? 1 : 0;
    }
    // Of the 641 properties 536 can be read, 129 of these can be written too, and the remaining
    // 105 are marked "W".
    EXPECT_EQ(got.size(), 641u);
    EXPECT_EQ(readable, 536);
    EXPECT_EQ(writable, 129);
    // Runs to the end of the longer list, so a missing or surplus property shows up against
    // "(none)". It stops at the first difference, since one inserted name would shift all that
    // follow.
    for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i)
        ASSERT_EQ(i < got.size() ? got[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
            << "at " << i;

    // The model's classes are registered first; otherwise the lookup below could fail merely
    // because nothing was registered yet.
    registerModelClasses();
    EXPECT_EQ(FindKadexClass("TLHCPrezCele"), nullptr);
}

TEST_F(RecordView, EveryPropertyReadsOnAFullUnitWithCodeListsAndOwners) {
    addOwner("0", "");
    TDrevina* row = addSpecies("SM", 100);
    addDamage(*row, 26, 10);
    view->Storey()->GetZalesneniMN()->SetNovyPrvek("1");
    auto* records = new TRadekLHEvidenceMN;
    unit.SetRadekLHEvidenceMN(records);
    // With rows, a damage, an owner and a record set in place, the getters have real elements to
    // go through and not just defaults. The check is only that none of them throws; the values are
    // tested elsewhere.
    ClassRef cls = TLHCPrezCele::StaticClass();
    for (int i = TObecnyLesniPrvek::StaticClass()->PropCount(); i < cls->PropCount(); ++i) {
        const PropInfo* p = cls->PropAt(i);
        EXPECT_NO_THROW(GetPropertyText(*view, *p)) << p->name;
    }
}

TEST_F(RecordView, ReadsOnAnEmptyUnitMakeThePlaceholdersOnce) {
    // This single read makes the whole chain down to the stand. The result is still empty, because
    // "Vzdy" is just the name of the placeholder and not its designation.
    EXPECT_EQ(read("POR"), "");
    TOddeleniMN* compartments = unit.GetOddeleniMN();
    ASSERT_EQ(compartments->GetPocetPrvku(), 1);
    auto* compartment = static_cast<TOddeleni*>(compartments->AktualniPrvek());
    EXPECT_EQ(compartment->GetName(), "ODD Vzdy");
    TDilec* dilec = compartment->GetDilec();
    EXPECT_EQ(dilec->GetName(), "DIL Vzdy");
    TPorost* stand = dilec->GetPorost();
    EXPECT_EQ(stand->GetName(), "POR Vzdy");

    // A second read must find the placeholders again: the counts stay at 1 and the stand is the
    // same object.
    EXPECT_EQ(read("POR"), "");
    EXPECT_EQ(compartments->GetPocetPrvku(), 1);
    EXPECT_EQ(compartment->GetDilecMN()->GetPocetPrvku(), 1);
    EXPECT_EQ(dilec->GetPorostMN()->GetPocetPrvku(), 1);
    EXPECT_EQ(view->Stand(), stand);
    EXPECT_EQ(read("ZkrUznDr"), "nil");
}

// A loaded compartment that is not current is made current, never replaced by a placeholder
// (the set holds one compartment at a time, so adding "Vzdy" would free it with its edits).
TEST_F(RecordView, AReadKeepsTheHeldCompartmentWithItsEdits) {
    TOddeleniMN* compartments = unit.GetOddeleniMN();
    compartments->SetNovyPrvek("7");
    auto* compartment = static_cast<TOddeleni*>(compartments->AktualniPrvek());
    compartment->SetODD(7);
    // The flag marks this very object; a compartment made anew under the same number would not
    // carry it.
    compartment->SetBylEditovan(true);
    // Clears the current element but leaves the compartment in the set, the state in which a
    // careless read would add a placeholder.
    compartments->SetAktualniPrvek(nullptr);

    EXPECT_EQ(read("ODD"), "7");
    // Reading a stand needs the levels below the compartment, so they are made inside the held
    // one.
    EXPECT_EQ(read("POR"), "");
    ASSERT_EQ(compartments->GetPocetPrvku(), 1);
    EXPECT_EQ(compartments->AktualniPrvek(), compartment);
    EXPECT_TRUE(compartment->GetBylEditovan());
    EXPECT_TRUE(write("DIL", "A"));
    EXPECT_EQ(compartment->GetDilec()->GetDIL(), "A");
}

TEST_F(RecordView, CompartmentDesignationKeyAndRenamingWrites) {
    // Written as ODDEL and read back as ODD: both names lead to the same number, and the write
    // also renames the compartment.
    EXPECT_TRUE(write("ODDEL", "7"));
    auto* compartment = unit.GetOddeleni();
    EXPECT_EQ(compartment->GetName(), "ODD 7");
    EXPECT_EQ(read("ODD"), "7");
    write("DIL", "A");
    write("POR", "1");
    // A blank designation is ignored and the stand keeps its "1".
    write("POR", "   ");
    EXPECT_EQ(read("POR"), "1");
    write("PSK", "1");
    // The compartment number is filled with "-" on the left to four characters and the fifth is
    // the DIL: 7 and A give "---7A".
    EXPECT_EQ(read("OddDilPorPskEtMinus").substr(0, 5), "---7A");
    EXPECT_EQ(read("OddDilPorPskEtMinus"), view->Storey()->RecordKey());
    EXPECT_EQ(read("PSK_CELEOZNACENI"), "7A" + view->Group()->GetPSK_XML());
    // A number longer than four digits is not cut: all five compared characters now belong to it.
    EXPECT_TRUE(write("ODD", "12345"));
    EXPECT_EQ(read("OddDilPorPskEtMinus").substr(0, 5), "12345");

    write("PSK_P", "2,5");
    // So small an area is not taken over, and the 2,5 written just before stays.
    write("PSK_P", "0,0005");
    EXPECT_EQ(view->Group()->Plocha, 2.5);
    EXPECT_EQ(read("Dwel_KOD"), "0");
    unit.Dwel_KOD = "X1";
    EXPECT_EQ(read("Dwel_KOD"), "X1");
    // LHO_OD is a second name for the value that the unit keeps in LHP_OD.
    unit.LHP_OD = "2020";
    EXPECT_EQ(read("LHO_OD"), "2020");
}

TEST_F(RecordView, StandWritesReachTheStandAndItsSets) {
    const std::vector<std::pair<const char*, const char*>> writes = {
        {"KategorieVcetnePrekryvu", "32a/10"},
        {"POR_TEXT_string", "první@$&druhý"},
        {"ORG_UROVEN2", "4"},
        {"MAJ_KOD", "77"},
        {"OLH", "12"},
        {"LT", "5K1"},
        {"DAN", "a"},
    };
    for (const auto& [name, value] : writes) EXPECT_TRUE(write(name, value)) << name;
    TPorost* stand = view->Stand();
    EXPECT_EQ(read("KategorieVcetnePrekryvu"), "32a/10");
    // "@$&" separates the lines of a text, so the value written above becomes two lines.
    EXPECT_EQ(stand->POR_TEXT.size(), 2u);
    // Only the second level was written; the first must read as 0 and not take the 4.
    EXPECT_EQ(read("ORG_UROVEN1"), "0");
    EXPECT_EQ(read("ORG_UROVEN2"), "4");
    EXPECT_EQ(stand->MAJ_KOD, "77");
    EXPECT_EQ(stand->OLH_98n, "12");
    // SLT was not written at all: it follows from the LT, 5K1 giving 5K.
    EXPECT_EQ(read("SLT"), "5K");
    // The lower-case letter written above comes back as a capital.
    EXPECT_EQ(read("DAN"), "A");
    EXPECT_FALSE(write("HlavniKATEGORIE", "10")); // read only
}

TEST_F(RecordView, SpeciesAndAfforestationDefaultsWithoutRows) {
    TEtaz* storey = view->Storey();
    // The default depends on the property: DR_ZKR gives three blanks and not an empty text, the
    // Jehlicnaty names give True, and a field state without a row gives -1.
    const std::vector<std::pair<const char*, const char*>> defaults = {
        {"ZAST", "0"},
        {"DR_ZKR", "   "},
        {"Jehlicnaty", "True"},
        {"GEN_KLAS", ""},
        {"Vi", "0"},
        {"POSKOZ_D", "0"},
        {"ZAL_P", "0"},
        {"ZAL_DR", ""},
        {"Jehlicnaty_ZAL", "True"},
        {"ZAL_P_st_BAR", "-1"},
        {"AlesponJednoZAL_P_st_BAR", "0"},
        {"PosledniDrevina", "0"},
        {"POSKOZ_R26ZaEtaz", "0"},
        {"JeToHolina", "1"},
    };
    for (const auto& [name, value] : defaults) EXPECT_EQ(read(name), value) << name;
    // Reading must not leave rows behind, unlike the levels above, where a read makes
    // placeholders. An added row would turn bare land into a stocked storey.
    EXPECT_EQ(storey->GetDrevinaMN()->GetPocetPrvku(), 0);
    EXPECT_EQ(storey->GetZalesneniMN()->GetPocetPrvku(), 0);

    // The first write makes the row. From then on the row is the last one and JeToHolina turns
    // from 1 to 0.
    EXPECT_TRUE(write("ZAST", "40"));
    ASSERT_EQ(storey->GetDrevinaMN()->GetPocetPrvku(), 1);
    EXPECT_EQ(storey->GetDrevina()->ZAST, 40);
    EXPECT_EQ(read("ZAST"), "40");
    EXPECT_EQ(read("PosledniDrevina"), "1");
    EXPECT_EQ(read("JeToHolina"), "0");
}

TEST_F(RecordView, ARowLevelWithoutCurrentRowReadsItsLastRow) {
    addSpecies("SM", 60);
    TDrevina* last = addSpecies("BK", 40);
    // With no current row the read picks the last one, BK with 40, and makes it current, so later
    // reads and writes meet the same row.
    view->Storey()->GetDrevinaMN()->SetAktualniPrvek(nullptr);
    EXPECT_EQ(read("ZAST"), "40");
    EXPECT_EQ(view->Storey()->GetDrevinaMN()->AktualniPrvek(), last);
    EXPECT_EQ(read("PosledniDrevina"), "1");
}

TEST_F(RecordView, StoreyWritesGoThroughTheStoreySetters) {
    // An empty text is stored as -1, which keeps "not given" apart from a real 0. MZDi shows it as
    // 0 and MZDs as empty.
    EXPECT_TRUE(write("MZDs", ""));
    EXPECT_EQ(read("MZD"), "-1");
    EXPECT_EQ(read("MZDi"), "0");
    EXPECT_EQ(read("MZDs"), "");
    EXPECT_TRUE(write("MZDs", "15"));
    EXPECT_EQ(read("MZD"), "15");
    write("VEK", "95");
    EXPECT_EQ(view->Storey()->VEK, 95);
    write("ETAZ_PSMenit", "True");
    EXPECT_TRUE(view->Storey()->ETAZ_PSMenit);

    TZalesneniMN* rows = view->Storey()->GetZalesneniMN();
    rows->SetNovyPrvek("1");
    // The only row has the full share of 100, so the 0,5 written for the storey reaches its own
    // ZAL_P undivided.
    static_cast<TZalesneni*>(rows->AktualniPrvek())->ZAL_DR_P = 100;
    EXPECT_TRUE(write("ZAL_P_ETAZ", "0,5"));
    EXPECT_EQ(read("ZAL_P_ETAZ"), "0,5");
    EXPECT_EQ(read("ZAL_P"), "0,5");
}

TEST_F(RecordView, OwnerFieldsComeFromTheLastMatchingOwnerRecord) {
    // Without an owner record texts read as empty and numbers as 0.
    EXPECT_EQ(read("LV_C"), "");
    EXPECT_EQ(read("PSC_C"), "0");
    EXPECT_EQ(read("LesniPoz_C"), "0");

    addOwner("0", "12").LV_C = "first";
    // Blanks around kind and code are ignored, so both records match owner 12 of kind 0, and the
    // later one wins.
    Tmajetky& later = addOwner(" 0", "12 ");
    later.LV_C = "later";
    later.PSC_C = 37001;
    later.LES_URAD_nazev_C1 = "Úřad";
    // Last in the set, yet it must not win while the stand's kind is 0: kind and code have to
    // match together.
    addOwner("1", "12").LV_C = "other kind";
    view->Stand()->MAJ_KOD = "12";
    EXPECT_EQ(read("LV_C"), "later");
    EXPECT_EQ(read("PSC_C"), "37001");
    EXPECT_EQ(read("LES_URAD_nazev_C"), "Úřad");
    view->Stand()->MAJ_DRUH = 1;
    EXPECT_EQ(read("LV_C"), "other kind");
    // An unknown code gives an empty value, not the record found by the read before.
    view->Stand()->MAJ_KOD = "13";
    EXPECT_EQ(read("LV_C"), "");
}

TEST_F(RecordView, OwnerNameIsCutIntoPiecesOf255Characters) {
    struct Case {
        size_t length;
        size_t piece1, piece2, piece3;
    };
    // The lengths lie on both sides of each cut: 511 is 255 + 255 + 1. Of 800 characters three
    // full pieces take 765, and the last 35 are not given out.
    const Case cases[] = {
        {255, 255, 0, 0}, {256, 255, 1, 0}, {510, 255, 255, 0}, {511, 255, 255, 1}, {800, 255, 255, 255}};
    Tmajetky& owner = addOwner("0", "5");
    view->Stand()->MAJ_KOD = "5";
    for (const Case& c : cases) {
        owner.MAJ_NAZ_C = std::string(c.length, 'a');
        owner.MAJ_NAZ_C.back() = 'z';
        EXPECT_EQ(read("MAJ_NAZ1").size(), c.piece1) << c.length;
        EXPECT_EQ(read("MAJ_NAZ2").size(), c.piece2) << c.length;
        EXPECT_EQ(read("MAJ_NAZ3").size(), c.piece3) << c.length;
    }
    // The accented letter takes more than one byte in UTF-8; standing right after the cut, it must
    // arrive whole in the second piece.
    owner.MAJ_NAZ_C = std::string(255, 'a') + "ž";
    EXPECT_EQ(read("MAJ_NAZ2"), "ž");
}

TEST_F(RecordView, SpecialStatusTestsCompareWholeCodes) {
    // 15 contains the digit 5, so a plain search in the text would wrongly report status 5.
    EXPECT_TRUE(write("ZVL_STATUT", "15"));
    EXPECT_EQ(read("ExistujeZVL_ST_5"), "False");
    EXPECT_EQ(read("ExistujeZVL_ST_15"), "True");
    view->Stand()->GetZvlStMN()->SetNovyPrvek("x");
    // Now the stand holds 15 and 62. The second entry is found as well, and the 1 in 15 does not
    // count as status 1.
    static_cast<TZvlSt*>(view->Stand()->GetZvlStMN()->AktualniPrvek())->SetZVL_STATUT("62");
    EXPECT_EQ(read("ExistujeZVL_ST_62"), "True");
    EXPECT_EQ(read("ExistujeZVL_ST_1"), "False");
}

// Hand-worked: 50 x 60 / 100 + 50 x 40 / 100 = 50; 25 x 60 / 100 + 0 = 15; 25 x 50 / 100 = 12.5 -> 12;
// 27 x 50 / 100 = 13.5 -> 14 (halves to even).
TEST_F(RecordView, DamageSharesOfTheStorey) {
    struct Case {
        int32_t share1, degree1, share2, degree2;
        int32_t expected;
    };
    const Case cases[] = {
        {60, 50, 40, 50, 50}, {60, 25, 40, 0, 15}, {50, 25, 50, 0, 12}, {50, 27, 50, 0, 14}};
    for (const Case& c : cases) {
        // The storey is the same in each case, so rows left from the case before would add their
        // damage to the sums.
        view->Storey()->GetDrevinaMN()->Clear();
        addDamage(*addSpecies("SM", c.share1), 26, c.degree1);
        addDamage(*addSpecies("BK", c.share2), 26, c.degree2);
        EXPECT_EQ(read("POSKOZ_R26ZaEtaz"), std::to_string(c.expected)) << c.share1 << "/" << c.degree1;
        // No row carries kind 17, so the sum over both kinds equals that of kind 26 alone.
        EXPECT_EQ(read("POSKOZ_R26_17ZaEtaz"), std::to_string(c.expected));
        // POSKOZ_R26 gives the plain degree of the current row, not weighted by its share; the
        // current row is BK, added last.
        EXPECT_EQ(read("POSKOZ_R26"), std::to_string(c.degree2));
    }
}

TEST_F(RecordView, DamageKindShareIsReportedOnTheFirstSpeciesRowCarryingIt) {
    TDrevina* first = addSpecies("SM", 60);
    addDamage(*first, 17, 50);
    TDrevina* second = addSpecies("BK", 40);
    addDamage(*second, 17, 25);
    addDamage(*second, 26, 100);
    EXPECT_EQ(read("POSKOZ_R26_17ZaEtaz"), "80"); // 30 + 10 + 40
    // Kind 26 was added last and is current; this goes back to kind 17, which both rows carry. The
    // share is then 0 here, because the first row already reports it for the storey.
    second->GetPoskozeniMN()->SetAktualniPrvek(second->GetPoskozeniMN()->GetElement(0));
    EXPECT_EQ(read("POSKOZ_RZaEtaz"), "0");
    view->Storey()->GetDrevinaMN()->SetAktualniPrvek(first);
    // 30 from the first row and 10 from the second; the 40 of kind 26 stays out, since only the
    // current damage's kind is summed.
    EXPECT_EQ(read("POSKOZ_RZaEtaz"), "40"); // 50% x 60% + 25% x 40%
    // The first row is current now and has no damage of kind 26.
    EXPECT_EQ(read("POSKOZ_R26"), "0");
}

struct StoreyCase {
    const char* etaz;
    int32_t vek, zakm;
    const char* holina; // HolinaAVek0vPoradku
    const char* vek0;   // Vek0aZakmvPoradku
};
TEST_F(RecordView, AgeTestsOfTheStorey) {
    // The first test wants age 0 in storey "0" and an age above 0 elsewhere, and the blank in " 0"
    // makes no difference. The second ignores the storey and wants age and ZAKM to be both zero or
    // both set: 40 with 7 passes, 40 with 0 fails.
    const StoreyCase cases[] = {
        {" 0", 0, 0, "1", "1"}, {" 0", 5, 0, "0", "0"}, {"1", 40, 7, "1", "1"},
        {"1", 0, 7, "0", "0"},  {"1", 40, 0, "1", "0"},
    };
    for (const StoreyCase& c : cases) {
        TEtaz* storey = view->Storey();
        storey->SetETAZ(c.etaz);
        storey->VEK = c.vek;
        storey->ZAKM = c.zakm;
        EXPECT_EQ(read("HolinaAVek0vPoradku"), c.holina) << "'" << storey->GetETAZ() << "' " << c.vek;
        EXPECT_EQ(read("Vek0aZakmvPoradku"), c.vek0) << c.zakm << " " << c.vek;
    }
}

TEST_F(RecordView, ValidityTestsWithoutCodeLists) {
    struct Case {
        const char* property;
        const char* expected;
        std::function<void(TLHCPrezCele&)> setup;
    };
    auto none = [](TLHCPrezCele&) {};
    // With no code lists most tests pass on empty data, so that missing data is not reported as a
    // mistake. For LT the form still counts: the blank in "5 K1" is accepted, the small letter in
    // "5k1" is not.
    const std::vector<Case> cases = {
        {"CisHSvPoradku", "1", none},         // an empty name counts as in order
        {"CisOLHvPoradku", "0", none},        // rule A: an empty name does not
        {"CisIMISEvPoradku", "1", none},      // a blank code
        {"CisZVL_STATUTvPoradku", "1", none}, // no special status
        {"CisPOSKOZ_DvPoradku", "1", none},   // no damage row
        {"DR_ZKRvPoradku", "1", none},        // no species
        {"ZAL_DRvPoradku", "1", none},
        {"VyskaAVekVPoradku", "1", none},
        {"LTvPoradku", "1", [](TLHCPrezCele& v) { v.Group()->LT = "5 K1"; }},
        {"LTvPoradku", "0", [](TLHCPrezCele& v) { v.Group()->LT = "5k1"; }},
        {"OznEtazevPoradku", "0", [](TLHCPrezCele& v) { v.Storey()->SetETAZ(""); }},
        {"SediBarvaZasob_a_M_Z_ZASOBY", "1", [](TLHCPrezCele& v) { v.Storey()->M_Z_ZASOBY = 0; }},
    };
    // All cases share one view and their changes add up, so a new case must not count on a fresh
    // unit.
    for (const Case& c : cases) {
        c.setup(*view);
        EXPECT_EQ(read(c.property), c.expected) << c.property;
    }
}

TEST_F(RecordView, FieldStatesOfTheStockFields) {
    TDrevina* first = addSpecies("SM", 60);
    TDrevina* second = addSpecies("BK", 40);
    EXPECT_EQ(read("ZAST_BAR"), "-1"); // no field-status list
    EXPECT_EQ(read("KonfliktBarevVZasobach"), "0");
    // From here on the rows have a field-status list, and an untouched field reads 0 instead of
    // -1.
    first->EnsureVlastnosti();
    second->EnsureVlastnosti();
    EXPECT_EQ(read("ZAST_BAR"), "0");

    struct Case {
        std::vector<std::pair<const char*, TColor>> colours; // of the current (second) row
        const char* zastBar;
        const char* konflikt;
    };
    // ZAST reads 5 when aqua, 1 when white and 0 after the reset. A conflict takes two stock
    // fields in aqua at once, as in the second and fourth cases; yellow beside white is none.
    const Case cases[] = {
        {{{"VYCETNI_ZAKLADNA", clAqua}}, "0", "0"},
        {{{"VYCETNI_ZAKLADNA", clAqua}, {"ZAST", clAqua}}, "5", "1"},
        {{{"DR_ZAS_HA", clYellow}, {"ZAST", clWhite}}, "1", "0"},
        {{{"DR_ZAS_HA", clAqua}, {"DR_ZAS_CEL", clAqua}}, "0", "1"},
    };
    second->ZPZADZAS = "3";
    for (const Case& c : cases) {
        // Puts all five stock fields back to the neutral colour; an aqua field left from the case
        // before would make a false conflict.
        for (const char* field : {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU", "VYCETNI_ZAKLADNA"})
            second->SetFieldColor(field, clInfoBk);
        for (const auto& [field, colour] : c.colours) second->SetFieldColor(field, colour);
        EXPECT_EQ(read("ZAST_BAR"), c.zastBar);
        EXPECT_EQ(read("KonfliktBarevVZasobach"), c.konflikt);
        EXPECT_EQ(second->ZPZADZAS, "3"); // the test reads only
    }

    // The previous row's typed stock field; nothing on the first row.
    first->SetFieldColor("DR_ZAS_CEL", clAqua);
    EXPECT_EQ(read("PredchZadZasob"), "2");
    // A second aqua field beside DR_ZAS_CEL turns the answer back to 0.
    first->SetFieldColor("ZAST", clAqua);
    EXPECT_EQ(read("PredchZadZasob"), "0");
    view->Storey()->GetDrevinaMN()->SetAktualniPrvek(first);
    EXPECT_EQ(read("PredchZadZasob"), "0");

    // The storey's stock method 4 (shares) wants ZAST typed in every row.
    view->Storey()->M_Z_ZASOBY = 4;
    // The first row's ZAST is aqua since the steps above, so the second row alone decides the
    // result: aqua passes, yellow fails.
    second->SetFieldColor("ZAST", clAqua);
    EXPECT_EQ(read("SediBarvaZasob_a_M_Z_ZASOBY"), "1");
    second->SetFieldColor("ZAST", clYellow);
    EXPECT_EQ(read("SediBarvaZasob_a_M_Z_ZASOBY"), "0");
}

TEST_F(RecordView, ManagementRecordRowOfTheStorey) {
    EXPECT_EQ(read("Vykon"), "0"); // no record set
    EXPECT_EQ(read("Poznamka_EV"), "");
    auto* records = new TRadekLHEvidenceMN;
    unit.SetRadekLHEvidenceMN(records);
    // The unit has a record set now, but the storey has no row in it. The first of these reads
    // makes one and the next two reuse it, hence the count of 1 below.
    EXPECT_EQ(read("Vykon"), "0");
    EXPECT_EQ(read("Kod_EV"), "0");
    EXPECT_EQ(read("Poznamka_EV"), "");
    EXPECT_EQ(view->Storey()->GetRadekLHEvidenceMN()->GetPocetPrvku(), 1);
    TRadekLHEvidence* row = view->RecordRow();
    row->Vykon = 111;
    row->PodVykon = 5;
    row->Poznamka = "Kůrovec";
    // Vykon and PodVykon are joined into one number with three places for the second: 111 x 1000 +
    // 5 = 111005.
    EXPECT_EQ(read("Kod_EV"), "111005");
    EXPECT_EQ(read("Poznamka_EV"), "Kůrovec");
    EXPECT_EQ(read("Srafa_EV"), "*");
}

// The balance year: the latest year of the unit's records unless the view's year is set.
// Hand-worked for 2024: 2023 brings 10 into the state at the start; 5 more in month 4 (3.3., after
// the 15th: 16.3.); 3 less in month 12 (20.12. stays in December).
TEST_F(RecordView, BarkBeetleMonthsOfTheLatestYear) {
    EXPECT_EQ(read("KonStavKurovce12"), "0"); // no record set
    auto* records = new TRadekLHEvidenceMN;
    unit.SetRadekLHEvidenceMN(records);
    // Puts the records straight into the unit's set; the year and months are worked out from Rok,
    // Mesic and Den alone.
    auto add = [&](int32_t vykon, int32_t podVykon, int32_t rok, int32_t mesic, int32_t den, double amount) {
        auto* r = new TRadekLHEvidence;
        r->Vykon = vykon;
        r->PodVykon = podVykon;
        r->Rok = rok;
        r->Mesic = mesic;
        r->Den = den;
        r->Mnozstvi = amount;
        records->SetNextElement(r);
    };
    add(700, 0, 2023, 2, 1, 10);
    add(700, 0, 2024, 3, 16, 5);
    // In this balance 111 with 5 takes away, whereas 700 with 0 adds. The day is past the 15th,
    // but December has no following month in the year to move to.
    add(111, 5, 2024, 12, 20, 3);
    EXPECT_EQ(view->KurovecYear(), 2024);
    // The 10 carried over from 2023 stays through month 3, month 4 makes it 10 + 5 = 15, and month
    // 12 leaves 15 - 3 = 12.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"KonStavKurovce0", "10"},  {"KonStavKurovce3", "10"}, {"PrirustekKurovce4", "5"},
        {"KonStavKurovce4", "15"},  {"UbytekKurovce12", "3"},  {"KonStavKurovce12", "12"},
        {"PrirustekKurovce3", "0"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(read(name), value) << name;

    // A set year takes the place of the latest one. For 2023 there is nothing to carry over, so
    // the state starts at 0, and the 10 of 1 February counts in month 2. The member is static, so
    // the setting holds for other views too.
    TLHCPrezCele::KurovecRok = 2023;
    EXPECT_EQ(read("KonStavKurovce0"), "0");
    EXPECT_EQ(read("PrirustekKurovce2"), "10");
    EXPECT_EQ(read("KonStavKurovce12"), "10");
}

TEST_F(RecordView, SwitchesLiveForTheWholeRun) {
    EXPECT_EQ(read("ProvadetDrevinaExit"), "1");
    EXPECT_EQ(read("ZobrazovatPoskozeni"), "0");
    // Set on the class and then read through a second view: the switch belongs to the run, not to
    // the view it was first read from.
    TLHCPrezCele::ProvadetExitDreviny = 0;
    std::unique_ptr<TLHCPrezCele> other(TLHCPrezCele::Create());
    other->Unit = &unit;
    EXPECT_EQ(GetPropertyTextByName(*other, "ProvadetDrevinaExit"), "0");
}

TEST_F(RecordView, ConditionCompiledOnceOnTheViewOfAUnit) {
    write("ZVL_STATUT", "5");
    TEtaz* old = view->Storey();
    old->VEK = 90;
    // The condition is parsed once and evaluated again after each change below, so its names must
    // be read from the view at each evaluation and not kept from the first.
    auto condition = CreateCondition("VEK > 80 AND ExistujeZVL_ST_5");
    EXPECT_TRUE(EvaluateCondition(view.get(), condition.get()));
    old->VEK = 60;
    EXPECT_FALSE(EvaluateCondition(view.get(), condition.get()));
    old->VEK = 120;
    // Age 120 passes, so the status alone makes the result false: 15 must not count as 5.
    static_cast<TZvlSt*>(view->Stand()->GetZvlStMN()->GetElement(0))->SetZVL_STATUT("15");
    EXPECT_FALSE(EvaluateCondition(view.get(), condition.get()));

    // There is no species row yet, so DR_ZKR gives its blank default and the condition is simply
    // false. The row added next, SM with 30, meets both parts without a new parse.
    auto species = CreateCondition("DR_ZKR = 'SM' AND ZAST > 20");
    EXPECT_FALSE(EvaluateCondition(view.get(), species.get()));
    addSpecies("SM", 30);
    EXPECT_TRUE(EvaluateCondition(view.get(), species.get()));
}

} // namespace
} // namespace ruxa::testing
