// Names of codes published from the table of code-list rows, the texts derived from them, the
// urgency forms, the care-plan texts and the small derived values.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "framework/string_helpers.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "stand_fixture.h"

namespace ruxa::testing {
namespace {

// Checks the texts and numbers that properties derive from the codes stored in a stand and the
// elements below it. SetUp hangs a storey with one species, BK, under the group that StandFixture
// provides, and table() adds code tables. The tests then store a code and read the property that
// turns it into a name, an exchange form or a number. Some names are read both before and after a
// table or list is added, because that step changes the answer: a matching row in a list held as
// elements comes before the table, and without either a fallback text is given.
const Value none{Null{}};
// The literal becomes a std::string first, so the Value is built from text and not from a char
// pointer.
Value s(const char* t) {
    return Value(std::string(t));
}

class CodeNameTable : public StandFixture {
protected:
    // The base SetUp has to run first because group is used right after it, and storey has to be
    // set before addSpecies, which writes into the storey's species set.
    void SetUp() override {
        StandFixture::SetUp();
        group->GetEtazMN()->SetNovyPrvek("1");
        storey = static_cast<TEtaz*>(group->GetEtazMN()->AktualniPrvek());
        species = addSpecies("BK");
    }

    // The new row is the current one of its set, so it is fetched before another is added. The
    // code is stored separately with SetDR_ZKR; the lookups in these tests change with that value.
    TDrevina* addSpecies(const char* code) {
        storey->GetDrevinaMN()->SetNovyPrvekVzdy(code);
        auto* row = static_cast<TDrevina*>(storey->GetDrevinaMN()->AktualniPrvek());
        row->SetDR_ZKR(code);
        return row;
    }
    // A code list of "Kod" and "POPIS" (or the fields given) keyed by its first field.
    void table(CodeTable id, const std::string& name, const std::vector<Record>& rows,
               std::vector<FieldDef> fields = {{"Kod", FieldType::Alpha, 10},
                                               {"POPIS", FieldType::Alpha, 40}}) {
        // The qualified name is needed because this table() hides the one of the base class. The 1
        // is the number of key fields.
        StandFixture::table(id, name, fields, 1, rows);
    }

    TEtaz* storey = nullptr;
    TDrevina* species = nullptr;
};

TEST_F(CodeNameTable, NamesComeFromTheirTablesByTheKeyOfTheirRow) {
    EXPECT_EQ(species->GetPropertyAsString("DR_NAZ"), "BK"); // without code lists the code itself
    EXPECT_EQ(stand->GetPropertyAsString("OLH_LIC"), "");
    // The fallback text is a mark with the code behind it, here "*zz1*" and 0. No table added
    // below concerns PO, so the answer is the same at the end of the case list.
    EXPECT_EQ(group->GetPropertyAsString("PO_Nazev"), "*zz1*0");

    // BK has only blanks in KOD_NEM, so its short German form falls back to "Buche", while SM
    // gives "Fi" without the leading blank. The "x" in the number column of SM is there for the
    // conversion check at the end.
    table(CodeTable::tb_DrevCis, "CIS_DREV.DB",
          {{s("BK"), s("buk"), s("  "), s("Buche"), s("20")},
           {s("SM"), s("smrk"), s(" Fi"), s("Fichte"), s("x")}},
          {{"CKOD", FieldType::Alpha, 3},
           {"POPIS_CS", FieldType::Alpha, 20},
           {"KOD_NEM", FieldType::Alpha, 4},
           {"POP_NEMEC", FieldType::Alpha, 20},
           {"Cislo_SLHP", FieldType::Alpha, 4}});
    table(CodeTable::tb_imise98, "Imise.db", {{s("01"), s("slabé poškození")}});
    table(CodeTable::TB_Cis_Bezl, "Cis_Bezl.db", {{s("3"), s("louka")}});
    table(CodeTable::tb_Kval_P, "Kval_P.db", {{s("2"), s("zaměřeno")}});
    table(CodeTable::TB_Zp_TEZBY, "Zp_TEZBY.db", {{s("N"), s("N-clonná seč")}});
    table(CodeTable::tb_posk, "Cis_Posk.DB", {{s("4"), s("ohryz")}});
    TDrevina* spruce = addSpecies("SM");
    // The slash is left out for the lookup, so "0/1" finds the row "01".
    species->SetIMISE("0/1");
    stand->GetBezlesiMN()->SetNovyPrvek("1");
    TElement* land = stand->GetBezlesiMN()->AktualniPrvek();
    // The blanks around the 3 must not keep it from finding the row "3".
    land->SetPropertyAsString("BZL_DRUH", " 3 ");
    land->SetPropertyAsString("KVAL_P", "2");
    // The text in the table begins with the code and a hyphen. TO_ZPUSOB_nazev gives it whole, and
    // TO_ZPUSOB_JenomNazev cuts that beginning off.
    storey->SetTO_ZPUSOB("N");
    species->GetPoskozeniMN()->SetNovyPrvek("4");
    TPoskozeni* damage = species->GetPoskozeni();
    // Code 4 and share 30 are joined in two ways: with the name from the table as "ohryz -30%",
    // and with the bare code as "4-30%".
    damage->SetPOSKOZ_D(4);
    damage->POSKOZ_R = 30;

    struct Case {
        TElement* element;
        const char* property;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{species, "DR_NAZ", "buk"},
                                           {species, "Nazev_nemecky", "Buche"},
                                           {species, "Zkratka_nebo_Nazev_nemecky", "Buche"},
                                           {spruce, "Zkratka_nebo_Nazev_nemecky", "Fi"},
                                           {species, "Cislo_SLHP", "20"},
                                           {species, "IMISE_nazev", "slabé poškození"},
                                           {species, "DR_PUVOD_nazev", ""},
                                           {land, "BZL_DRUH_nazev", "louka"},
                                           {land, "BZL_DRUHVPoradku", "True"},
                                           {land, "KVAL_P_BZL_nazev", "zaměřeno"},
                                           {land, "KVAL_P_nazev", "zaměřeno"},
                                           {storey, "TO_ZPUSOB_nazev", "N-clonná seč"},
                                           {storey, "TO_ZPUSOB_JenomNazev", "clonná seč"},
                                           {damage, "POSKOZ_Slovne", "ohryz -30%"},
                                           {damage, "POSKOZ_ciselne", "4-30%"},
                                           {group, "PO_Nazev", "*zz1*0"}}) {
        EXPECT_EQ(c.element->GetPropertyAsString(c.property), c.expected) << c.property;
    }
    land->SetPropertyAsString("LLES_URAD", "150");
    // The two properties are compared with each other, so the check holds whatever text office 150
    // gets.
    EXPECT_EQ(land->GetPropertyAsString("LES_URAD_BZL_nazev"), land->GetPropertyAsString("LES_URAD_Nazev"));
    EXPECT_EQ(land->GetPropertyAsString("KU_NAZ_BZL"), "*zz1*0");
    land->SetPropertyAsString("BZL_DRUH", "9");
    // The table is there but has no row 9: the name becomes a mark with the code behind it, and
    // the matching check property turns false.
    EXPECT_EQ(land->GetPropertyAsString("BZL_DRUH_nazev"), "*zz2*9");
    EXPECT_FALSE(land->GetPropertyAsBoolean("BZL_DRUHVPoradku"));
    // "x" is no number: the conversion error reaches the reader (the text reader reports it).
    EXPECT_THROW(spruce->ClassType()->FindProperty("Cislo_SLHP")->access->getOrd(*spruce), EConvertError);
    EXPECT_EQ(spruce->GetPropertyAsString("Cislo_SLHP"), "Err Ord Value");
}

// Both forms merge codes, so the stored code cannot be recovered from one of them: 1 and 4 are
// both exchanged as 1, and 2 and 4 both have the management form 2. A code outside 0 to 5, such as
// 7, gives empty text in both.
TEST_F(CodeNameTable, UrgencyCodesHaveTheirExchangeAndManagementForms) {
    struct Case {
        const char* code;
        const char* exchange;
        const char* management;
    };
    for (const Case& c : std::vector<Case>{{"", "", ""},
                                           {"0", "0", "3"},
                                           {"1", "1", "1"},
                                           {"2", "0", "2"},
                                           {"3", "0", "3"},
                                           {"4", "1", "2"},
                                           {"5", "0", "1"},
                                           {"7", "", ""}}) {
        for (const char* field : {"PRO_NAL", "TV_NAL", "TO_NAL", "TVYB_NAL"}) {
            // Writing through the _XML property is not the reverse of reading it: a written 2 is
            // stored as 2 but read back as 0. Copying a value by reading and writing _XML can
            // therefore change the code.
            storey->SetPropertyAsString(std::string(field) + "_XML", c.code); // stored unchanged
            EXPECT_EQ(storey->GetPropertyAsString(field), c.code);
            EXPECT_EQ(storey->GetPropertyAsString(std::string(field) + "_XML"), c.exchange)
                << field << c.code;
            EXPECT_EQ(storey->GetPropertyAsString(std::string(field) + "_HOSP"), c.management)
                << field << c.code;
        }
    }
}

TEST_F(CodeNameTable, CarePlanTextsOfAStorey) {
    EXPECT_EQ(storey->GetPropertyAsString("PlanovanyZasah"), "");
    storey->PRO_P = 0.5;
    storey->PRO_NAL = "4";
    storey->VEK = 30;
    // The stored 4 is shown in its management form, which is 2.
    EXPECT_EQ(storey->GetPropertyAsString("NalehavostProPlanPece"), "2");
    EXPECT_EQ(storey->GetPropertyAsString("PlanovanyZasah"), "prořezávka");
    storey->PRO_NAL = "1"; // U = 1 stops the later steps
    storey->TV_P = 1;
    storey->TV_NAL = "2";
    EXPECT_EQ(storey->GetPropertyAsString("NalehavostProPlanPece"), "1");

    species->VYSKA = 20;
    species->ZAST = 60;
    addSpecies("SM")->VYSKA = 25;
    // BK from SetUp has position 0, so the spruce just added is at 1.
    static_cast<TDrevina*>(storey->GetDrevinaMN()->GetElement(1))->ZAST = 40;
    // Heights are weighted by ZAST: (20 x 60 + 25 x 40) / 100 = 22. A plain mean would be 22.5.
    EXPECT_EQ(storey->GetPropertyAsString("PrumernaVyskaProPlanPece"), "22");

    for (auto [code, share] : {std::pair{"SM", 60}, {"BK", 40}}) {
        storey->GetZalesneniMN()->SetNovyPrvekVzdy(code);
        auto* row = static_cast<TZalesneni*>(storey->GetZalesneniMN()->AktualniPrvek());
        row->SetZAL_DR(code);
        row->ZAL_DR_P = share;
    }
    EXPECT_EQ(storey->GetPropertyAsString("ZalesneniDoPece"), "SM 60%, BK 40%");

    // The afforestation's exchange forms.
    EXPECT_EQ(storey->GetPropertyAsString("ZAL_P_xml"), "");
    static_cast<TZalesneni*>(storey->GetZalesneniMN()->GetElement(0))->ZAL_P = 1.25;
    static_cast<TZalesneni*>(storey->GetZalesneniMN()->GetElement(1))->ZAL_P = 0.25;
    // The areas of the rows are added, 1.25 + 0.25, and written with two decimals.
    EXPECT_EQ(storey->GetPropertyAsString("ZAL_P_xml"), "1.50");
    storey->GetZalesneniMN()->Clear();
    // The "-" is left out when read through ZAL_DRUH_xml, and a blank written through that
    // property is stored as "-" again. Other codes, such as 3, pass unchanged.
    storey->SetZAL_DRUH("-");
    EXPECT_EQ(storey->GetPropertyAsString("ZAL_DRUH_xml"), "");
    storey->SetPropertyAsString("ZAL_DRUH_xml", " ");
    EXPECT_EQ(storey->GetZAL_DRUH(), "-");
    storey->SetPropertyAsString("ZAL_DRUH_xml", "3");
    EXPECT_EQ(storey->GetPropertyAsString("ZAL_DRUH_xml"), "3");
    EXPECT_EQ(storey->GetPropertyAsString("ZAL_DRUH_Velmor"), "HP");
}

TEST_F(CodeNameTable, DerivedValuesOfSpeciesAndStands) {
    struct Case {
        const char* code;
        const char* stored;
        int32_t age;
        const char* expected;
    };
    // A valid stored class is raised to upper case and holds at a young age too. An empty or
    // unknown one gives "C" above an age that depends on the species: SM has nothing at 60 and "C"
    // at 61, and DG changes between 40 and 41.
    for (const Case& c : std::vector<Case>{{"SM", "s", 10, "S"},
                                           {"SM", "", 61, "C"},
                                           {"SM", "", 60, ""},
                                           {"OL", "", 31, "C"},
                                           {"DG", "x", 40, ""},
                                           {"DG", "", 41, "C"}}) {
        species->SetDR_ZKR(c.code);
        species->SetPropertyAsString("GEN_KLAS", c.stored);
        // The age comes from the storey, so changing it there changes the answer of the species
        // row.
        storey->VEK = c.age;
        EXPECT_EQ(species->GetPropertyAsString("GEN_KLAS"), c.expected) << c.code << c.age;
    }
    // "V" counts as 99, while "x", which is neither a number nor "V", gives 0.
    for (auto [stored, number] : {std::pair{"V", 99}, {"x", 0}, {"7", 7}}) {
        species->VYB_STR = stored;
        EXPECT_EQ(species->GetVYB_STRInt(), number) << stored;
    }
    species->SetPropertyAsString("VYB_STR_XML", "12");
    EXPECT_EQ(species->VYB_STR, "12");
    // The volume written to OBJ_SOUS is kept as a percentage of this total: 30 of 200 is 15, and
    // reading gives 200 x 15 / 100 = 30. The total therefore has to be set first.
    species->SetDR_ZAS_CEL(200);
    species->SetPropertyAsString("OBJ_SOUS", "30");
    EXPECT_EQ(species->PROC_SOUS, 15);
    EXPECT_EQ(species->GetPropertyAsString("OBJ_SOUS"), "30");

    // The "$" separates the levels, so level 2 is "3".
    stand->SetPropertyAsString("ORG_UROVEN", "12$3$45");
    EXPECT_EQ(stand->GetPropertyAsString("ORG_UROVEN"), "12$3$45");
    EXPECT_EQ(stand->GetORG_UROVEN2(), "3");
    auto* compartment = static_cast<TOddeleni*>(stand->OwnerOfClass(TOddeleni::StaticClass()));
    // The levels are packed into one number, 12 x 1000000 + 3 x 1000 + 45, so the two lower levels
    // take three digits each.
    EXPECT_EQ(compartment->Id_z_Orgur(), 12003045);
    // With this origin in the unit, the number consists of the first level alone.
    unit.PUVOD_DAT = "LHP 160";
    EXPECT_EQ(compartment->Id_z_Orgur(), 12);
    // Blank text removes the level rows and does not leave an empty one behind.
    stand->SetPropertyAsString("ORG_UROVEN", " ");
    EXPECT_EQ(stand->GetOrg_UrovenMN()->GetCount(), 0);

    stand->MAJ_KOD = "77";
    stand->MAJ_DRUH = 4;
    // The group was given no owner here and answers with the code and kind of its stand.
    EXPECT_EQ(group->GetPropertyAsString("MAJ_KOD"), "77");
    EXPECT_EQ(group->GetPropertyAsString("MAJ_DRUH"), "4");
}

TEST_F(CodeNameTable, NamesFromTheCodeListsHeldAsElementsComeFirst) {
    // The text in the table differs from the one put into the list below, so the result tells
    // which source answered.
    table(CodeTable::Tb_OrgUr1, "OrgUr1.db", {{s("5"), s("Polesí z tabulky")}});
    stand->SetORG_UROVEN1("5");
    EXPECT_EQ(stand->GetPropertyAsString("ORG_UROVEN1_nazev"), "Polesí z tabulky");
    group->SCHU_KOD = 3;
    auto* kadex = new TCiselKadex;
    kadex->SetName("CiselKadex");
    unit.SetNextElement(kadex);
    // The list is present but has no row for code 3, and the answer is a bare "*", without the
    // code behind it.
    EXPECT_EQ(group->GetPropertyAsString("SCHU_Nazev"), "*");
    kadex->GetOrgUr1MN()->SetNovyPrvek("5");
    TElement* level = kadex->GetOrgUr1MN()->AktualniPrvek();
    level->SetPropertyAsString("Kod", "5");
    level->SetPropertyAsString("Popis", "Polesí ze seznamu");
    kadex->GetCisSCHUMN()->SetNovyPrvek("3");
    TElement* area = kadex->GetCisSCHUMN()->AktualniPrvek();
    area->SetPropertyAsString("SCHU_KOD", "3");
    area->SetPropertyAsString("SCHU_NAZEV", "Luh");
    // The table still has its row for 5; the new text shows that the list now comes before it.
    EXPECT_EQ(stand->GetPropertyAsString("ORG_UROVEN1_nazev"), "Polesí ze seznamu");
    EXPECT_EQ(group->GetPropertyAsString("SCHU_Nazev"), "Luh");
    // Code 0 gives empty text and not the "*" of a code that the list does not know.
    group->SCHU_KOD = 0;
    EXPECT_EQ(group->GetPropertyAsString("SCHU_Nazev"), "");
}

} // namespace
} // namespace ruxa::testing
