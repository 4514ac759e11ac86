// Names of stored codes from the code-list tables and from the code lists held as elements.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "codelists/ciselnik.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/owner_register.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "stand_fixture.h"

namespace ruxa::testing {
namespace {

// Checks the lookups that turn stored codes into names, regions and yes/no answers, and the code
// lists that stands keep as slash-separated text. A typical test stores a code in a stand, group
// or storey, adds a table or a TCiselKadex to the unit, and reads the getter. Where both sources
// exist, the one held as elements answers, so it is added after the table and the same getter is
// read again. textRow copies a vector of values into a Record in the same order, so the values
// must follow the order of the table's fields.
Record textRow(std::vector<Value> values) {
    Record r(values.size());
    for (size_t i = 0; i < values.size(); ++i) r[i] = values[i];
    return r;
}

class CodeNames : public StandFixture {
protected:
    void SetUp() override {
        // The base SetUp has to come first, because the storey is hung under its group.
        StandFixture::SetUp();
        group->GetEtazMN()->SetNovyPrvek("1");
        storey = static_cast<TEtaz*>(group->GetEtazMN()->AktualniPrvek());
    }
    void table(CodeTable id, const std::string& name, const std::vector<FieldDef>& fields,
               const std::vector<Record>& rows) {
        // The base function is named in full because this overload hides it. The 1 makes the first
        // field the key, so the code has to be the first column of the rows.
        StandFixture::table(id, name, fields, 1, rows);
    }

    TEtaz* storey = nullptr;
};

TEST_F(CodeNames, WithoutCodeListsTheNamesGiveTheirStatedAnswers) {
    group->LLES_URAD = 200001;
    // Each lookup has its own answer when there are no code lists: "*++" for the region, "xx" for
    // the cadastre and empty text for the office. A caller can't detect a missing name by testing
    // for empty text alone.
    EXPECT_EQ(group->GetKRAJ(), "*++");
    EXPECT_EQ(group->GetNazevKatastru(), "xx");
    EXPECT_EQ(group->GetLES_URAD_Nazev(), "");
    EXPECT_EQ(stand->GetSDR_POR_nazev(), "");
    EXPECT_EQ(stand->GetMAJ_NAZ(), "");
    // The five lookups above give one message in all.
    ASSERT_EQ(dialogs.events.size(), 1u);
    EXPECT_EQ(dialogs.events[0].text, "Jak muze byt tady nil???");
    EXPECT_EQ(storey->GetHS_nazev(), "");
    // Without a code list a management set counts as going into the reports, so nothing is left
    // out for lack of data.
    EXPECT_TRUE(storey->GetHS_JdeDoSestavDTO());
}

TEST_F(CodeNames, ForestOfficeRegionAndNamesComeFromTheTables) {
    const std::vector<FieldDef> orp{
        {"Kod", FieldType::Long, 0}, {"POPIS", FieldType::Alpha, 40}, {"KN", FieldType::Alpha, 6}};
    table(CodeTable::tb_ORP, "ORP.DB", orp,
          {textRow({int64_t{200001}, std::string("2101 - Benešov"), std::string("CZ021")}),
           textRow({int64_t{200002}, std::string("Tábor"), std::string("CZ031")})});
    // The region code CZ021 is turned into CZ020, while CZ031 stays as it is. The bare name is
    // what follows the hyphen, with its blank, so "2101 - Benešov" gives " Benešov"; a name
    // without a hyphen stays whole.
    for (auto [code, region, name, bare] :
         std::vector<std::tuple<int32_t, const char*, const char*, const char*>>{
             {200001, "CZ020", "2101 - Benešov", " Benešov"},
             {200002, "CZ031", "Tábor", "Tábor"},
             {150, "*++", "*zz1*150", "*zz1*150"}}) {
        group->LLES_URAD = code;
        EXPECT_EQ(group->GetKRAJ(), region) << code;
        EXPECT_EQ(group->GetLES_URAD_Nazev(), name) << code;
        EXPECT_EQ(group->GetLES_URAD_NazevBezCisla(), bare) << code;
    }
    // The group still holds 150 from the last pass of the loop, an office the table does not have.
    EXPECT_EQ(group->GetPropertyAsString("KRAJ"), "*++");
}

TEST_F(CodeNames, ManagementSetNamesPreferTheListHeldAsElements) {
    table(CodeTable::Tb_HS, "HS.DB",
          {{"CISLO_HS", FieldType::Long, 0},
           {"NAZEV_HS", FieldType::Alpha, 30},
           {"SEST_DTO", FieldType::Alpha, 1}},
          {textRow({int64_t{5}, std::string("Kyselé"), std::string("N")})});
    storey->HS = 5;
    EXPECT_EQ(storey->GetHS_nazev(), "Kyselé");
    EXPECT_FALSE(storey->GetHS_JdeDoSestavDTO());
    // Set 6 has no row in the table: its name becomes a mark with the number behind it, and it
    // counts as going into the reports.
    storey->HS = 6;
    EXPECT_EQ(storey->GetHS_nazev(), "*zz2*6");
    EXPECT_TRUE(storey->GetHS_JdeDoSestavDTO());

    // The list is linked to the unit and found from the storey below it. Its row says "ano" where
    // the table says N, so the name and the yes/no answer both have to change.
    auto* kadex = new TCiselKadex;
    kadex->SetName("CiselKadex");
    unit.SetNextElement(kadex);
    kadex->GetCisHsMN()->SetNovyPrvek("5");
    auto* hs = static_cast<TCisHs*>(kadex->GetCisHsMN()->AktualniPrvek());
    hs->CISLO_HS = 5;
    hs->NAZEV_HS = "Ze seznamu";
    hs->SetJdeDoSestavDTO("ano");
    storey->HS = 5;
    EXPECT_EQ(storey->GetPropertyAsString("HS_nazev"), "Ze seznamu");
    EXPECT_TRUE(storey->GetHS_JdeDoSestavDTO());
    storey->HS = 6;
    EXPECT_EQ(storey->GetHS_nazev(), "*"); // the list answers for every set once it is loaded
}

TEST_F(CodeNames, OwnerNamesAreAddedToTheRegisterOnceAndReadFromIt) {
    table(
        CodeTable::tb_Majetky, "MAJETKY.DB",
        {{"MAJ_KOD", FieldType::Alpha, 10}, {"MAJ_NAZ", FieldType::Alpha, 40}, {"OLH", FieldType::Alpha, 10}},
        {textRow({std::string("12"), std::string("Obec Lhota"), std::string("L7")})});
    // The code and kind are set before a name is written, because the register entry made further
    // down takes its kind, 3, from the stand.
    stand->MAJ_KOD = "12";
    stand->MAJ_DRUH = 3;
    EXPECT_EQ(stand->GetMAJ_NAZ(), "Obec Lhota");
    EXPECT_EQ(stand->GetOlH_DleTb_Majetky(), "L7");
    stand->GetBezlesiMN()->SetNovyPrvek("a");
    // The land has no owner set here; the name is found through the stand it belongs to.
    EXPECT_EQ(stand->GetBezlesiMN()->AktualniPrvek()->GetPropertyAsString("MAJ_NAZ_BZL"), "Obec Lhota");

    auto* kadex = new TCiselKadex;
    kadex->SetName("CiselKadex");
    unit.SetNextElement(kadex);
    stand->SetPropertyAsString("MAJ_NAZ_xml", "Lhota z výměny");
    // The second name for the same owner is dropped: the register keeps one entry with the name
    // that came first.
    stand->SetPropertyAsString("MAJ_NAZ_xml", "Jiný název");
    ASSERT_EQ(kadex->GetmajetkyMN()->GetCount(), 1);
    TElement* owner = kadex->GetmajetkyMN()->GetElement(0);
    EXPECT_EQ(owner->GetPropertyAsString("MAJ_DRUH_C"), "3");
    // The table still says "Obec Lhota", so this text shows that the register is asked first.
    EXPECT_EQ(stand->GetPropertyAsString("MAJ_NAZ"), "Lhota z výměny");
    EXPECT_TRUE(dialogs.events.empty());
}

TEST_F(CodeNames, SpeciesCodesAreCheckedAgainstTheSpeciesTable) {
    storey->GetDrevinaMN()->SetNovyPrvek("BK");
    auto* row = static_cast<TDrevina*>(storey->GetDrevinaMN()->AktualniPrvek());
    // The element is still named BK. The check goes by DR_ZKR, so the row is refused once the
    // table is there.
    row->SetDR_ZKR("XX");
    EXPECT_TRUE(row->GetDR_ZKRvPoradku()); // no code lists: nothing to object to
    table(CodeTable::tb_DrevCis, "CIS_DREV.DB",
          {{"CKOD", FieldType::Alpha, 3}, {"POPIS_CS", FieldType::Alpha, 20}},
          {textRow({std::string("BK"), std::string("buk")})});
    EXPECT_FALSE(row->GetDR_ZKRvPoradku());
    // A species that the table does not have gives the number -1.
    EXPECT_EQ(row->GetDR_KOD(), -1);
    row->SetDR_ZKR("BK");
    EXPECT_TRUE(row->GetPropertyAsBoolean("DR_ZKRvPoradku"));
}

TEST_F(CodeNames, CategoryAndSpecialStatusListsReplaceOrKeepTheirEntries) {
    TKategorie1MN* categories = stand->GetKategorie1MN();
    categories->SetNovyPrvek("10");
    static_cast<TKategorie1*>(categories->AktualniPrvek())->KATEGORIE = "10";
    // The number is multiplied by 10 and the letter adds its place: "10" gives 100 and "31a" gives
    // 311. When there are several entries, the first one counts.
    EXPECT_EQ(categories->GetKATEGORIEint(), 100);
    // This write clears the old entry 10 and makes one new entry for each part between the
    // slashes.
    categories->SetPropertyAsString("NovaKategorieVcetnePrekryvu", "31a/32b");
    auto names = [](TLesniMnozina* set, const char* property) {
        std::string out;
        for (TElement* e : set->Elements())
            out += e->GetName() + "=" + e->GetPropertyAsString(property) + ";";
        return out;
    };
    EXPECT_EQ(names(categories, "KATEGORIE"), "KTG 31a=31a;KTG 32b=32b;");
    EXPECT_EQ(categories->GetPropertyAsString("KategorieVcetnePrekryvu"), "31a/32b");
    EXPECT_EQ(categories->GetKategorieVcetnePrekryvuSMezerama(), "31a 32b");
    EXPECT_EQ(categories->GetKATEGORIEint(), 311);
    categories->SetNovaKategorieVcetnePrekryvuSCarkama("21c");
    EXPECT_EQ(names(categories, "KATEGORIE"), "KTG 21c=21c;");

    TZvlStMN* statuses = stand->GetZvlStMN();
    statuses->SetNovaZvlStVcetnePrekryvu("1");
    // This write keeps the entry that is there and puts the new one in front of it, so the list
    // reads "2/1".
    statuses->SetPropertyAsString("ZvlStVcetnePrekryvuBezMazani", "2");
    EXPECT_EQ(names(statuses, "ZVL_STATUT"), "ZVLST 2=2;ZVLST 1=1;");
    EXPECT_EQ(statuses->GetZvlStVcetnePrekryvu(), "2/1");
}

TEST_F(CodeNames, StandTableValuesFollowTheStandsCodesAndTheForestTypeItsRegion) {
    EXPECT_EQ(stand->GetKategorieVcetnePrekryvu_zTabulkyPorostu(), "");
    EXPECT_EQ(group->GetPLTFromLT(), "není čísel");
    const CiselnikFolders folders = writeCiselnikFixture(dir.path());
    lists = new tciselnik;
    unit.SetNextElement(lists);
    for (auto [id, name] :
         {std::pair{CodeTable::Tb_PorKtg1, "PorKtg1.DB"}, {CodeTable::tb_PLT_LT, "PLT_LT.DB"}}) {
        auto t = std::make_unique<db::Table>(folders.data, name);
        t->open();
        // The table is opened before it is handed over. The move passes its ownership to SetTable,
        // so t must not be used afterwards.
        lists->SetTable(id, std::move(t));
    }
    // The compartment number, its part and the stand number together pick the rows, so all three
    // are set before the first lookup.
    static_cast<TOddeleni*>(stand->OwnerOfClass(TOddeleni::StaticClass()))->SetODD(1);
    stand->OwnerDilec()->SetDIL("a");
    stand->SetPOR("1");
    EXPECT_EQ(stand->GetPropertyAsString("KategorieVcetnePrekryvu_zTabulkyPorostu"), "32a/32c");
    // Categories are joined by slashes, but each text is followed by a semicolon, including the
    // last one.
    EXPECT_EQ(stand->GetTexty_Z_KategPor(), "Ochranné pásmo;Rekreace;");
    EXPECT_EQ(stand->GetZvlStVcetnePrekryvu_zTabulkyPorostu(), "NPR");
    stand->OwnerDilec()->SetDIL("x"); // no rows of its own: the compartment's
    EXPECT_EQ(stand->GetKategorieVcetnePrekryvu_zTabulkyPorostu(), "31a");

    // The forest type is set on the group, while the region and subregion are set on the stand
    // above it.
    group->LT = "5K1";
    stand->SetLES_OBL("16");
    stand->SetLES_PODOBL("16a");
    EXPECT_EQ(group->GetPropertyAsString("PLTFromLT"), "L6");
}

TEST_F(CodeNames, ZeroProtectionCodesAreRemovedFromEveryPartOfTheCompartment) {
    // Zeros stand before and after the code that stays, so the removal has to handle more than one
    // hit in a list.
    group->GetEVL_KODmn()->SetSlashList("0/12/0");
    stand->GetBezlesiMN()->SetNovyPrvek("a");
    auto* land = static_cast<TBezlesi*>(stand->GetBezlesiMN()->AktualniPrvek());
    land->GetEVL_KODmn()->SetSlashList("0");
    // One call on the compartment reaches the group and the land under its stand. A list holding
    // nothing but "0" ends with no entries at all.
    static_cast<TOddeleni*>(stand->OwnerOfClass(TOddeleni::StaticClass()))->RemoveZeroProtectionCodes();
    EXPECT_EQ(group->GetEVL_KODmn()->GetSlashList(), "12");
    EXPECT_EQ(land->GetEVL_KODmn()->GetCount(), 0);
}

} // namespace
} // namespace ruxa::testing
