// The unit hierarchy: the chains of current elements, the code setters and the designations, the
// deleted twins, the defaults, indexed access, the owner transformation and the multi-valued codes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/management_records.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/owner_register.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"

namespace ruxa::testing {

// A management-record row and an owner-transformation row, as the later code lists give them.

namespace {

// The names of the elements below an element, depth first, one line each, indented.
void names(const TElement& e, int depth, std::string& out) {
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + e.GetName() + "\n";
    if (auto* entity = dynamic_cast<const TEntity*>(&e))
        for (const TElement* child : entity->Elements()) names(*child, depth + 1, out);
}
std::string names(const TElement& e) {
    std::string out;
    names(e, 0, out);
    return out;
}

class Hierarchy : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }

    // Compartment 7 with sub-compartment 1, stand a, stand group 1a, storey 1 and species SM.
    TDrevina* buildChain() {
        TOddeleni* odd = addCompartment(7);
        TDilec* dil = addDilec(*odd, "1");
        TPorost* por = addStand(*dil, "a");
        auto* skupiny = por->GetPorostniSkupinaMN();
        skupiny->SetNovyPrvek("1a");
        auto* psk = static_cast<TPorostniSkupina*>(skupiny->AktualniPrvek());
        psk->SetPSK("1a");
        auto* etaze = psk->GetEtazMN();
        etaze->SetNovyPrvek("1");
        auto* etaz = static_cast<TEtaz*>(etaze->AktualniPrvek());
        etaz->SetETAZ("1");
        auto* dreviny = etaz->GetDrevinaMN();
        dreviny->SetNovyPrvek("SM ");
        auto* drevina = static_cast<TDrevina*>(dreviny->AktualniPrvek());
        drevina->SetDR_ZKR("sm");
        return drevina;
    }
    TOddeleni* addCompartment(int32_t number) {
        unit.GetOddeleniMN()->SetNovyPrvek(std::to_string(number));
        auto* odd = unit.GetOddeleni();
        odd->SetODD(number);
        return odd;
    }
    static TDilec* addDilec(TOddeleni& odd, const std::string& code) {
        odd.GetDilecMN()->SetNovyPrvek(code);
        auto* dil = static_cast<TDilec*>(odd.GetDilecMN()->AktualniPrvek());
        dil->SetDIL(code);
        return dil;
    }
    static TPorost* addStand(TDilec& dil, const std::string& code) {
        dil.GetPorostMN()->SetNovyPrvek(code);
        auto* por = dil.GetPorost();
        por->SetPOR(code);
        return por;
    }

    ScriptedDialogs dialogs;
    TLHCMoje unit;
};

TEST_F(Hierarchy, TheCreatingChainMakesEachLevelOnceAndTheIfPresentChainMakesNothing) {
    EXPECT_EQ(CurrentSpeciesIfPresent(unit), nullptr);
    EXPECT_EQ(CurrentStoreyIfPresent(unit), nullptr);
    EXPECT_EQ(names(unit), "TLHCMoje\n  TOddeleniMN\n");

    TDrevina* species = CurrentSpeciesOfUnit(unit);
    ASSERT_NE(species, nullptr);
    EXPECT_EQ(CurrentSpeciesOfUnit(unit), species);
    EXPECT_EQ(names(unit), "TLHCMoje\n"
                           "  TOddeleniMN\n"
                           "    ODD Vzdy\n"
                           "      TDilecMN\n"
                           "        DIL Vzdy\n"
                           "          TPorostMN\n"
                           "            POR Vzdy\n"
                           "              TPorostniSkupinaMN\n"
                           "                SKUP vzdy\n"
                           "                  TEtazMN\n"
                           "                    ETAZ vzdy\n"
                           "                      TDrevinaMN\n"
                           "                        DREV Vzdy\n");
    // Elements made by the sets are of the classes that model files name.
    EXPECT_EQ(CurrentStandOfUnit(unit)->ClassName(), "TPorostMoje");
    EXPECT_EQ(CurrentStandGroupOfUnit(unit)->ClassName(), "TPorostniSkupinaMoje");
    EXPECT_EQ(CurrentSpeciesIfPresent(unit), species);
    EXPECT_EQ(CurrentDamageIfPresent(unit), nullptr);
    EXPECT_EQ(CurrentRecordRowOfUnit(unit), nullptr); // no management records loaded
}

TEST_F(Hierarchy, WithoutACurrentStoreyTheIfPresentChainTakesTheLastAndTheCreatingChainAddsVzdy) {
    TDrevina* species = buildChain();
    auto* etaze = species->OwnerEtaz()->OwnerPorostniSkupina()->GetEtazMN();
    etaze->SetNovyPrvek("2");
    etaze->SetNovyPrvek("3");
    etaze->SetAktualniPrvek(nullptr);
    EXPECT_EQ(CurrentStoreyIfPresent(unit), etaze->GetElement(2));
    EXPECT_EQ(etaze->AktualniPrvek(), etaze->GetElement(2));
    etaze->SetAktualniPrvek(nullptr);
    EXPECT_EQ(CurrentStoreyOfUnit(unit)->GetName(), "ETAZ vzdy");
    EXPECT_EQ(etaze->GetCount(), 4);
    // The N forms take the first row rather than a new one.
    etaze->SetAktualniPrvek(etaze->GetElement(0));
    species->OwnerEtaz()->GetDrevinaMN()->SetAktualniPrvek(nullptr);
    EXPECT_EQ(CurrentSpeciesOfUnitN(unit), species);
}

TEST_F(Hierarchy, ALookupByCodeLeavesTheCurrentElementAsItWas) {
    TOddeleni* odd = addCompartment(7);
    TDilec* first = addDilec(*odd, "1");
    TDilec* second = addDilec(*odd, "2");
    EXPECT_EQ(odd->DilecJmenem("1"), first);
    EXPECT_EQ(odd->GetDilec(), second);
    EXPECT_EQ(odd->DilecJmenem("9"), nullptr);
    EXPECT_EQ(odd->GetDilec(), second);
    odd->GetDilecMN()->SetAktualniPrvek(nullptr);
    EXPECT_EQ(odd->DilecJmenem("2"), second);
    EXPECT_EQ(odd->GetDilec(), nullptr);

    TPorost* a = addStand(*first, "a");
    addStand(*first, "b");
    EXPECT_EQ(first->PorostJmenem("a"), a);
    EXPECT_EQ(first->GetPorost()->GetPOR(), "b");
}

TEST_F(Hierarchy, DesignationsClimbTheOwnersAndTheRecordKeyIsPadded) {
    TDrevina* species = buildChain();
    TEtaz* storey = species->OwnerEtaz();
    TPorostniSkupina* group = storey->OwnerPorostniSkupina();
    TPorost* stand = group->OwnerPorost();
    stand->GetBezlesiMN()->SetNovyPrvek("3");
    auto* bzl = stand->GetBezlesi();
    bzl->SetKod(3);
    stand->GetKategorie1MN()->SetNovyPrvek("31a");
    auto* ktg = stand->GetKategorie1MN()->GetKategorie1();
    ktg->KATEGORIE = "31a";
    species->GetPoskozeniMN()->SetNovyPrvek("5");
    auto* damage = species->GetPoskozeni();
    damage->SetPOSKOZ_D(5);

    const std::vector<std::pair<std::string, std::string>> cases = {
        {stand->OwnerDilec()->GetCeleOznaceni(), "ODD 71"},
        {stand->OwnerDilec()->GetCeleOznaceniKratce(), "71"},
        {stand->GetCeleOznaceni(), "Porost: ODD 71a"},
        {stand->GetCeleOznaceniKratce(), "71a"},
        {group->GetCeleOznaceni(), "Porost: ODD 71a Skup:  1a"},
        {group->GetCeleOznaceniKratce(), "71a1a"},
        {storey->GetCeleOznaceni(), "Porost: ODD 71a Skup:  1a Etáž:  1 "},
        {species->GetCeleOznaceni(), "Porost: ODD 71a Skup:  1a Etáž:  1  Drev: SM"},
        {damage->GetCeleOznaceni(), "Porost: ODD 71a Skup:  1a Etáž:  1  Drev: SM Posk: 5"},
        {bzl->GetCeleOznaceni(), "71a Bezlesí: 3"},
        {bzl->GetCeleOznaceniKratce(), "71a3"},
        {ktg->GetCeleOznaceni(), "71a Ktg: 31a"},
        {storey->RecordKey(), "---71a 1a 1 "},
        {unit.GetOddeleni()->GetOwnerLHC_NAZ(), ""},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);

    // Without owners only the part after them remains.
    TPorostniSkupina lone;
    lone.SetPSK("1a");
    EXPECT_EQ(lone.GetCeleOznaceni(), " Skup:  1a");
    EXPECT_EQ(lone.GetName(), "SKUP  1a");
    TOstatni other;
    other.SetKod(4);
    EXPECT_EQ(other.GetCeleOznaceni(), " Ostatni: 4");
}

TEST_F(Hierarchy, AStoreyCutsItsManagementRecordsFromTheUnitsSetOnce) {
    TDrevina* species = buildChain();
    auto* records = new TRadekLHEvidenceMN;
    // Keys "---61a 1a 1 ", "---71a 1a 1 " twice and "---71a 1a 2 ".
    for (auto [odd, etaz] : {std::pair{6, "1"}, {7, "1"}, {7, "1"}, {7, "2"}}) {
        auto* row = new TRadekLHEvidence;
        row->ODD = odd;
        row->DIL = "1";
        row->POR = "a";
        row->SetPSK("1a");
        row->SetETAZ(etaz);
        records->SetNextElement(row);
    }
    db::Table activities;
    records->SetActivityTable(&activities);
    records->SetAktualniPrvek(records->GetElement(2));
    unit.SetRadekLHEvidenceMN(records);
    TRadekLHEvidenceMN* subset = species->OwnerEtaz()->GetRadekLHEvidenceMN();
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(subset->GetCount(), 2);
    EXPECT_EQ(subset->ActivityTable(), &activities);
    EXPECT_EQ(subset->AktualniPrvek(), records->GetElement(2));
    EXPECT_EQ(species->OwnerEtaz()->GetRadekLHEvidenceMN(), subset);
    EXPECT_EQ(CurrentRecordRowOfUnit(unit), records->GetElement(2));
}

TEST_F(Hierarchy, CodeSettersNormaliseAndRenameInTheSet) {
    TDrevina* species = buildChain();
    EXPECT_EQ(species->StoredDR_ZKR(), "SM ");
    EXPECT_EQ(species->GetPropertyAsString("DR_ZKR"), "SM");
    EXPECT_EQ(species->GetName(), "DREV SM ");

    TDilec loose;
    loose.SetPropertyAsString("DIL", "3");
    EXPECT_EQ(loose.GetName(), "DIL 3");
    TDilec* dil = species->OwnerEtaz()->OwnerPorostniSkupina()->OwnerPorost()->OwnerDilec();
    dil->SetDIL("3");
    EXPECT_EQ(dil->GetName(), "DIL 3");

    TPorost* stand = dil->GetPorost();
    stand->SetPOR("  ");
    EXPECT_EQ(stand->GetPOR(), "a");
    EXPECT_EQ(stand->GetName(), "POR a");

    TPorostniSkupina* group = species->OwnerEtaz()->OwnerPorostniSkupina();
    stand->GetPorostniSkupinaMN()->SetNovyPrvek("2");
    auto* second = stand->GetPorostniSkupina();
    second->SetPSK("2");
    second->SetPSK("1a");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Porostní skupina \" 1a\" už existuje. Stávající skupina nebude přejmenována."});
    EXPECT_EQ(dialogs.beeps, 32);
    EXPECT_EQ(second->GetPSK(), " 2 ");
    EXPECT_EQ(second->GetName(), "SKUP  2 ");
    group->SetPSK("1A");
    group->SetPSK("1a/2");
    EXPECT_EQ(dialogs.texts().size(), 1u); // "1A" is the group's own code " 1a": no warning
    EXPECT_EQ(group->GetPSK(), " 1a/ 2 ");
    EXPECT_EQ(group->GetPSK_XML(), "1a/2");

    TEtaz* storey = species->OwnerEtaz();
    storey->SetETAZ("2");
    EXPECT_EQ(storey->GetName(), "ETAZ  2 ");
    unit.GetOddeleni()->SetODD(12);
    EXPECT_EQ(unit.GetOddeleni()->GetName(), "ODD 12");
    species->GetPoskozeniMN()->SetNovyPrvek("x");
    species->GetPoskozeni()->SetPOSKOZ_D(41);
    EXPECT_EQ(species->GetPoskozeni()->GetName(), "POSK 41");
    storey->GetZalesneniMN()->SetNovyPrvek("x");
    storey->GetZalesneni()->SetZAL_DR("bk");
    EXPECT_EQ(storey->GetZalesneni()->GetName(), "ZAL BK ");
    stand->GetOstatniMN()->SetNovyPrvek("x");
    stand->GetOstatni()->SetPropertyAsInteger("OST", 6);
    EXPECT_EQ(stand->GetOstatni()->GetName(), "OST 6");
    EXPECT_EQ(stand->GetOstatni()->GetPropertyAsInteger("OP"), 6);
}

TEST_F(Hierarchy, SetsRefuseOtherClassesAndPrefixTheNames) {
    TEtazMN storeys;
    auto* wrong = new TDrevina;
    wrong->SetName("cizi");
    storeys.SetNextElement(wrong);
    EXPECT_EQ(storeys.GetCount(), 0);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Prvek \"cizi\" neni typem pro mnozinu \"TEtazMN\""});
    delete wrong;

    TDrevinaMN species;
    auto* row = new TDrevina;
    row->SetName("BK ");
    species.SetNextElement(row);
    EXPECT_EQ(row->GetName(), "DREV BK ");
}

TEST_F(Hierarchy, RemovedEntriesOfLoadedElementsWaitInTheDeletedTwins) {
    TPorost loaded;
    loaded.Puvodni_oznaceni = "12";
    loaded.GetKategorie1MN()->SetNovyPrvek("31a");
    auto* entry = loaded.GetKategorie1MN()->GetKategorie1();
    EXPECT_FALSE(loaded.GetMaSmazany());
    RemoveKategorie1(loaded, *entry);
    EXPECT_EQ(loaded.GetKategorie1MN()->GetCount(), 0);
    EXPECT_EQ(loaded.GetSmazanyKategorie1MN()->GetElement(0), entry);
    EXPECT_TRUE(loaded.GetMaSmazany());

    TPorost made; // created in memory
    made.GetZvlStMN()->SetNovyPrvek("1");
    RemoveZvlSt(made, *made.GetZvlStMN()->GetZvlSt());
    EXPECT_EQ(made.GetZvlStMN()->GetCount(), 0);
    EXPECT_FALSE(made.GetMaSmazany());

    TEtaz storey;
    storey.Puvodni_oznaceni = "5";
    storey.GetZalesneniMN()->SetNovyPrvek("BK ");
    RemoveZalesneni(storey, *storey.GetZalesneni());
    EXPECT_TRUE(storey.GetMaSmazany());
    EXPECT_EQ(storey.GetSmazanyZalesneniMN()->GetName(), "SmazanyZalesneniMN");
}

TEST_F(Hierarchy, NewElementsHaveTheirDefaults) {
    TPorostniSkupina group;
    EXPECT_EQ(group.Plocha, 1.0);
    TEtaz storey;
    EXPECT_EQ(storey.PODIL_ET, 100);
    EXPECT_EQ(storey.ZAL_DRUH, "-");
    EXPECT_EQ(storey.M_TEZ_PROC, -1);
    EXPECT_EQ(storey.RId, -1);
    EXPECT_TRUE(storey.GetBylNoveVytvoren());
    EXPECT_TRUE(storey.JeNactenCely);
    EXPECT_EQ(unit.GetPropertyAsString("ZpusobVyplneniPovinnehoMZD"), "dleMitrenky2011");
    EXPECT_FALSE(unit.ExportProQst);
    TOddeleni* odd = CurrentCompartmentOfUnit(unit);
    EXPECT_FALSE(odd->GetBylNoveVytvoren());
    EXPECT_TRUE(CurrentSubCompartmentOfUnit(unit)->GetBylNoveVytvoren());
    TFPole table;
    EXPECT_EQ(table.GetCount(), 40);
    EXPECT_EQ(table.Row(1), table.GetElement(0));
    EXPECT_EQ(table.Row(41), nullptr);

    const ModelSettings& s = modelSettings();
    EXPECT_FALSE(s.DebarkedVolumes || s.OwnerTransformationMode || s.EtatAdjustmentMode || s.KeepMissingMZD ||
                 s.RenewalAreaAnswer || s.RenewalAreaAnswerForAll || s.ProtectionChangeForAll ||
                 s.ExtraProtectionStep || s.OrgLevel2ByLevel1 || s.probirky_Z_Tabulky ||
                 s.ZasetrovatHodnotnePrimesy || s.ODVOZ_TEZzHS);
    EXPECT_TRUE(s.PocitatHSdleTavroxPostaru && s.ZeroAreaNotice && s.CiselnikZvlStBezOchrPrir &&
                s.DoplnovatKtgZvlOchrZeSamostTabulek);
    EXPECT_EQ(s.Katastr6mist9Mist, "");
    DebarkedVolumeMode() = true;
    EXPECT_TRUE(s.DebarkedVolumes);
    EXPECT_TRUE(ReportZeroGroupArea());
    // The unit holds one compartment at a time.
    addCompartment(8);
    EXPECT_EQ(unit.GetOddeleniMN()->GetCount(), 1);
}

TEST_F(Hierarchy, IndexedAccessOnANeverUsedSetGivesNilAndLaterAnIndexError) {
    TEtaz storey;
    EXPECT_EQ(storey.DrevinaIndexem(0), nullptr);
    EXPECT_NE(storey.ElementByName("TDrevinaMN"), nullptr);
    storey.GetDrevinaMN()->SetNovyPrvek("SM ");
    EXPECT_EQ(storey.DrevinaIndexem(0), storey.GetDrevina());
    EXPECT_THROW(storey.DrevinaIndexem(1), std::out_of_range);
    TPorost stand;
    EXPECT_EQ(stand.BezlesiIndexem(3), nullptr);
    EXPECT_EQ(stand.Kategorie1Indexem(0), nullptr);
}

TEST_F(Hierarchy, FirstFreeLetterCode) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"a", "b", "d"}, "c"}, {{}, "a"}, {{"A", "1"}, "a"}, {{"b"}, "a"}};
    for (const auto& [codes, expected] : cases) {
        TPorostMN stands;
        for (const std::string& code : codes) {
            stands.SetNovyPrvek(code);
            static_cast<TPorost*>(stands.AktualniPrvek())->SetPOR(code);
        }
        EXPECT_EQ(FirstFreeLetterCode(stands), expected);
    }
}

class OwnerTransformation : public Hierarchy {
protected:
    void SetUp() override {
        Hierarchy::SetUp();
        odd = addCompartment(7);
        TDilec* one = addDilec(*odd, "1");
        addStand(*one, "a");
        addStand(*one, "b");
        addStand(*addDilec(*odd, "2"), "c");
    }
    void addRow(int32_t compartment, const std::string& dil, const std::string& por, int32_t druh,
                const std::string& kod) {
        auto* row = new TTransforDleMajitele;
        row->ODD = compartment;
        row->DIL = dil;
        row->POR = por;
        row->MAJ_DRUH = druh;
        row->MAJ_KOD = kod;
        rows.SetNextElement(row);
    }
    TPorost* stand(const std::string& dil, const std::string& por) {
        return odd->DilecJmenem(dil)->PorostJmenem(por);
    }

    TOddeleni* odd = nullptr;
    TTransforDleMajiteleMN rows;
};

TEST_F(OwnerTransformation, RowsSpreadToTheStandsOfTheirSubCompartments) {
    addRow(6, "1", "a", 9, "99999");
    addRow(7, "1", "a", 2, "00012");
    addRow(7, "1", "x", 2, "00013");
    addRow(7, "2", "c", 3, "00077");
    addRow(8, "1", "a", 9, "99999");
    TOddeleni::ApplyOwnerTransformation(odd, rows);
    EXPECT_EQ(stand("1", "a")->MAJ_KOD, ""); // the mode is off
    EXPECT_TRUE(dialogs.texts().empty());

    modelSettings().OwnerTransformationMode = true;
    TOddeleni::ApplyOwnerTransformation(odd, rows);
    EXPECT_EQ(stand("1", "a")->MAJ_KOD, "00012");
    EXPECT_EQ(stand("1", "a")->MAJ_DRUH, 2);
    EXPECT_EQ(stand("1", "b")->MAJ_KOD, "");
    EXPECT_EQ(stand("2", "c")->MAJ_KOD, "00077");
    EXPECT_EQ(odd->DilecJmenem("1")->GetPorost()->GetPOR(), "a");
    EXPECT_EQ(odd->DilecJmenem("1")->PendingTransformations(), nullptr);
    EXPECT_EQ(rows.GetCount(), 5);
    EXPECT_EQ(rows.FoundFirst, 1); // the compartment's rows are found and remembered
    EXPECT_EQ(rows.FoundCount, 3);
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"V dílci ODD 71 chybí porost \"x\"", "číselník chybí",
                                        "číselník chybí", "číselník chybí"}));
}

TEST_F(OwnerTransformation, TheOwnerRegisterGivesTheForestManagers) {
    modelSettings().OwnerTransformationMode = true;
    auto* root = new TCiselKadex;
    root->SetName("CiselKadex");
    unit.SetNextElement(root);
    // Owner 3/00077 is looked after by O77; its stand 72c by the first further manager M1.
    TmajetkyMN* owners = root->GetmajetkyMN();
    owners->SetNovyPrvek("77");
    auto* owner = static_cast<Tmajetky*>(owners->AktualniPrvek());
    owner->MAJ_DRUH_C = "3";
    owner->MAJ_KOD_C = "00077";
    owner->OLH_C = "O77";
    owner->OLH1_C = "M1";
    auto* entry = new TMajPoPorostech;
    entry->ODD = 7;
    entry->DIL = "2";
    entry->POR = "c";
    owner->GetMajPoPorostechMN()->SetNextElement(entry);
    auto* managed = new TMajPoPorostechMN;
    managed->SetName("MajPoPorostechOLH1MN");
    owner->SetNextElement(managed);
    managed->SetNextElement(entry);
    addRow(7, "2", "c", 3, "00077");
    addRow(7, "1", "b", 3, "00077");
    TOddeleni::ApplyOwnerTransformation(odd, rows);
    EXPECT_EQ(stand("2", "c")->OLH_98n, "M1");
    EXPECT_EQ(stand("1", "b")->OLH_98n, "O77");
    EXPECT_EQ(stand("1", "a")->OLH_98n, ""); // an owner the register lacks has no manager
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
}

TEST_F(OwnerTransformation, AMissingSubCompartmentStopsEverything) {
    modelSettings().OwnerTransformationMode = true;
    addRow(7, "1", "a", 2, "00012");
    addRow(7, "9", "a", 2, "00012");
    TOddeleni::ApplyOwnerTransformation(odd, rows);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"V oddělení 7 neexistuje dílec \"9\""});
    EXPECT_EQ(stand("1", "a")->MAJ_KOD, "");
    EXPECT_EQ(odd->DilecJmenem("1")->PendingTransformations()->GetCount(), 1);
}

TEST_F(Hierarchy, MultiValuedCodesInTheirTwoTextForms) {
    TPorostniSkupina group;
    EXPECT_EQ(group.GetPropertyAsString("CISLO_TEL_XML"), "0");
    group.SetPropertyAsString("CISLO_TEL_XML", "12$7");
    EXPECT_EQ(group.GetPropertyAsString("CISLO_TEL_XML"), "12$7");
    EXPECT_EQ(group.GetPropertyAsString("CISLO_TEL_Lom"), "12/7");
    EXPECT_EQ(group.GetNasobnyVlastnikMN()->GetElement(1)->GetName(), "NasVlast 7");
    group.SetPropertyAsString("CISLO_TEL_Lom", "12/7/");
    EXPECT_EQ(group.GetNasobnyVlastnikMN()->GetCount(), 2);
    group.SetPropertyAsString("PridejCislo_TEL", "VymazVse");
    EXPECT_EQ(group.GetNasobnyVlastnikMN()->GetCount(), 0);
    group.SetPropertyAsString("PridejCislo_TEL", "12");
    group.SetPropertyAsString("PridejCislo_TEL", "12");
    group.SetPropertyAsString("PridejCislo_TEL", "   "); // a blank owner number adds nothing
    EXPECT_EQ(group.GetPropertyAsString("CISLO_TEL_Lom"), "12");

    TNasobny_LongIntMN* evl = group.GetEVL_KODmn();
    evl->SetDollarList("5$6");
    TElement* first = evl->GetElement(0);
    evl->SetDollarList(" 5 $ 6 ");
    EXPECT_EQ(evl->GetElement(0), first); // the same list: the entries stay
    EXPECT_EQ(evl->GetSlashList(), "5/6");
    evl->SetSlashList("5/8");
    EXPECT_EQ(evl->GetDollarList(), "5$8");
    evl->AddNumber(" ");
    evl->AddNumber("");
    EXPECT_EQ(evl->GetDollarList(), "5$8$0"); // a blank code is the code 0, once
    TPorost stand;
    stand.GetPorostniSkupinaMN()->SetNextElement(new TPorostniSkupina);
    auto* part = static_cast<TPorostniSkupina*>(stand.PorostniSkupinaIndexem(0));
    part->GetNPR_KODmn()->SetDollarList("0$3$0");
    stand.RemoveZeroProtectionCodesOfParts();
    EXPECT_EQ(part->GetNPR_KODmn()->GetDollarList(), "3");
}

} // namespace
} // namespace ruxa::testing
