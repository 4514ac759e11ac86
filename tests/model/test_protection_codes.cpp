// Nature-protection codes of areal elements in their text forms, and the special statuses of a
// stand with their exchange forms and order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/element_files.h"
#include "model/forest_entries.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "model_test_classes.h"
#include "model_test_support.h"
#include "platform/dialogs.h"
#include "stand_fixture.h"

namespace ruxa::testing {
namespace {

// Puts nature-protection codes into a group, and special statuses into a stand, through one text
// form and reads them back through another, so that the compact text, the single properties and
// the exchange forms must agree on the same state. The two helpers flatten that state into one
// string, which makes a leftover value or a wrong order show up in an exact comparison. Within a
// test, later steps often build on what earlier ones left behind. The last test works without the
// fixture and takes a status and a genetic class through a saved model file.
class ProtectionCodes : public StandFixture {
protected:
    // Unset codes are printed too, as 0 for the numeric ones and as nothing for the three lists
    // (EVL, NPP, NPR), so one comparison also proves that a write cleared the rest.
    std::string codes() const {
        std::string out;
        for (const char* p : {"EVL_KODLom", "PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD", "NP_Z_KOD",
                              "NPP_KODLom", "NPR_KODLom", "PP_KOD", "PR_KOD", "SCHU_KOD"})
            out += std::string(p) + "=" + group->GetPropertyAsString(p) + " ";
        return out;
    }
    // Pairs each entry's name with its code, because an entry is named after its code and the two
    // must change together. The order is that of the set.
    std::string statuses() const {
        std::string out;
        for (TElement* e : stand->GetZvlStMN()->Elements())
            out += e->GetName() + "=" + e->GetPropertyAsString("ZVL_STATUT") + ";";
        return out;
    }
};

TEST_F(ProtectionCodes, CompactTextReadsAndWritesEveryCode) {
    group->SetPropertyAsString("EVL_KODLom", "100/200");
    group->PO_KOD = 5;
    group->CHKO_Z_KOD = 2;
    group->NP_KOD = 9;
    const std::string text = group->GetPropertyAsString("OCHR_PRIR");
    EXPECT_EQ(text, "EVL:100/200; PO:5; CHKO-Z:2; NP:9; ");
    // NP:9 is left out of this text, and NP_KOD must fall back to 0: the compact text replaces all
    // the codes, it does not add to them.
    group->SetPropertyAsString("OCHR_PRIR", "EVL:100/200; PO:5; CHKO-Z:2; ");
    EXPECT_EQ(codes(), "EVL_KODLom=100/200 PO_KOD=5 CHKO_KOD=0 CHKO_Z_KOD=2 NP_KOD=0 NP_Z_KOD=0 NPP_KODLom= "
                       "NPR_KODLom= PP_KOD=0 PR_KOD=0 SCHU_KOD=0 ");
    EXPECT_EQ(group->GetOCHR_PRIR(), "EVL:100/200; PO:5; CHKO-Z:2; ");

    // "NPR:" is not found in "NP:", nor "PR:" in "NPR:": the search includes the "; " before a tag.
    group->SetOCHR_PRIR("NP:12; NP-Z:1; NPR:7/8");
    // The text had no closing "; ", and its last tag must still be read in full.
    EXPECT_EQ(codes(), "EVL_KODLom= PO_KOD=0 CHKO_KOD=0 CHKO_Z_KOD=0 NP_KOD=12 NP_Z_KOD=1 NPP_KODLom= "
                       "NPR_KODLom=7/8 PP_KOD=0 PR_KOD=0 SCHU_KOD=0 ");
    // A value that is no number leaves PO_KOD at 0, and a code of 0 is not written to the text.
    // The NP and NPR codes of the step before are gone as well.
    group->SetOCHR_PRIR("PO:x");
    EXPECT_EQ(group->GetOCHR_PRIR(), "");

    // The other kinds of land publish the same text under their own names.
    stand->GetBezlesiMN()->SetNovyPrvek("1");
    TElement* land = stand->GetBezlesiMN()->AktualniPrvek();
    land->SetPropertyAsString("OCHR_PRIR_BZL", "PP:4; ");
    EXPECT_EQ(land->GetPropertyAsString("PP_KOD"), "4");
    EXPECT_EQ(land->GetPropertyAsString("OCHR_PRIR"), "PP:4; ");
}

TEST_F(ProtectionCodes, ExchangeTextsListsAndCounts) {
    EXPECT_EQ(group->GetPropertyAsString("EVL_KOD_XML"), "0");
    EXPECT_EQ(group->GetPropertyAsString("EVL_NazevMN_MOR"), "");
    EXPECT_EQ(group->CodeListIfAny(0), nullptr); // reading made no set
    // "$" separates the codes on writing and the blank before the 4 is dropped; the Lom form joins
    // the same codes with "/".
    group->SetPropertyAsString("NPP_KOD", "3$ 4");
    EXPECT_EQ(group->GetPropertyAsString("NPP_KODLom"), "3/4");
    // In the exchange form "0" means no code, so it empties the list instead of storing a code 0.
    // The empty EVL list above reads as "0" for the same reason.
    group->SetPropertyAsString("NPP_KOD_XML", "0");
    EXPECT_EQ(group->GetPropertyAsString("NPP_KOD"), "");
    group->SetPropertyAsString("EVL_KOD_XML", "11$12");
    EXPECT_EQ(group->GetPropertyAsString("EVL_KOD"), "11$12");

    // Together with EVL 11 and 12 these give five print lines (2 + 1 + 1 + 1) but four names,
    // since the zone is appended to the name of its area.
    group->CHKO_KOD = 3;
    group->CHKO_Z_KOD = 2;
    group->SCHU_KOD = 1;
    // A protected landscape area with its zone is two print lines but one named line.
    EXPECT_EQ(group->GetPropertyAsString("OCHR_PRIR_pocet_RadkuProTisk"), "5");
    EXPECT_EQ(group->GetPropertyAsString("OCHR_PRIR_velmor"), "EVL SCHU ");
    EXPECT_EQ(group->GetPropertyAsString("CHKO_Z_KOD_MOR"), "2");
    EXPECT_EQ(group->GetPropertyAsString("NP_Z_KOD_MOR"), "");
    EXPECT_EQ(group->GetPropertyAsString("PO_Nazev_MOR"), "");

    // Without code lists every name fails, and SCHU without its list gives "*".
    EXPECT_EQ(group->GetPropertyAsString("OCHR_PRIR_Nazvy"),
              "Evropsky významná lokalita: *zz1*11@$&Evropsky významná lokalita: *zz1*12@$&"
              "Chráněná krajinná oblast: *zz1*3  2.zóna @$&Smluvně chráněné území: *@$&");
    // The numeric codes come first, then one message for each code in a list; the empty NPP and
    // NPR lists add nothing.
    EXPECT_EQ(group->GetPropertyAsString("ChybaVOchrPrir"),
              "  PO=0 ,kod není v poradku.  CHKO=3 ,kod není v poradku.  CHKO_Z=2 ,kod není v poradku."
              "  NP=0 ,kod není v poradku.  NP_Z=0 ,kod není v poradku.  PP=0 ,kod není v poradku."
              "  PR=0 ,kod není v poradku.  SCHU=1 ,kod není v poradku."
              "  EVL=11 ,kod není v poradku.  EVL=12 ,kod není v poradku."); // codes 0 too
    group->ClearProtectionCodes();
    EXPECT_EQ(group->GetOCHR_PRIR(), "");
}

TEST_F(ProtectionCodes, SpecialStatusEntriesAreWrittenInTheirPlaces) {
    struct Case {
        const char* property;
        const char* value;
        const char* expected;
    };
    // A write to the second or third place fills the missing places before it with code 0, so the
    // value lands where the property name says. A blank text still makes that filler but no entry
    // of its own; an empty text for the first place makes nothing.
    for (const Case& c : std::vector<Case>{{"ZVL_STATUT2", "5", "ZVLST 0=0;ZVLST 5=5;"},
                                           {"ZVL_STATUT3", "7", "ZVLST 0=0;ZVLST 0=0;ZVLST 7=7;"},
                                           {"ZVL_STATUT2", " ", "ZVLST 0=0;"},
                                           {"ZVL_STATUT", "", ""},
                                           {"ZVL_STATUT_XML", "12$5", "ZVLST 12=12;ZVLST 5=5;"}}) {
        // Entries left by the case before would already fill the places under test.
        stand->GetZvlStMN()->Clear();
        stand->SetPropertyAsString(c.property, c.value);
        EXPECT_EQ(statuses(), c.expected) << c.property << "=" << c.value;
    }
    // The set still holds 12 and 5 from the last case; a place beyond the end reads as empty, not
    // as 0.
    EXPECT_EQ(stand->GetPropertyAsString("ZVL_STATUT_XML"), "12$5");
    EXPECT_EQ(stand->GetPropertyAsString("ZVL_STATUT2"), "5");
    EXPECT_EQ(stand->GetPropertyAsString("ZVL_STATUT3"), "");
    stand->SetPropertyAsString("ZVL_STATUT", "3");
    stand->SetPropertyAsString("ZVL_ST_Pridej", " 5");
    stand->SetPropertyAsString("ZVL_ST_Pridej", "8");
    // Code 5 stands here just once and without its blank, and the new code 8 goes to the end.
    EXPECT_EQ(statuses(), "ZVLST 3=3;ZVLST 5=5;ZVLST 8=8;");
    EXPECT_EQ(stand->GetPropertyAsString("ZVL_STATUTLom"), "3/5/8");
    EXPECT_TRUE(stand->HasZvlStatut(" 8 "));
    EXPECT_FALSE(stand->HasZvlStatut("9"));
}

TEST_F(ProtectionCodes, StatusTwentyNineIsFiftyThreeExceptForTheEnterprise) {
    // Outside the enterprise export 29 is given out as 53. The list has a 53 of its own, and the
    // result must not repeat it: 29, 53, 4 becomes 53, 4.
    stand->SetPropertyAsString("ZVL_STATUT_XML", "29$53$4");
    EXPECT_EQ(stand->GetPropertyAsString("ZVL_STATUT_XML"), "53$4");
    // The reads above left the stored codes alone, so the switch by itself brings the 29 back.
    unit.ExportProQst = true;
    EXPECT_EQ(stand->GetPropertyAsString("ZVL_STATUT_XML"), "29$53$4");
    TZvlSt loose;
    loose.ZVL_STATUT = "29";
    EXPECT_EQ(loose.GetZVL_STATUT_P(), "53"); // no unit: not prepared for the enterprise
}

TEST_F(ProtectionCodes, SortingPutsTheInductionStatusesFirst) {
    // Here 2, 6, 10 and 11 go ahead of 1, 3 and 4, which keep their order. The third case gives 2,
    // 10, 11, an order that comparing the codes as text would not give.
    for (auto [codes, expected] : std::vector<std::pair<const char*, const char*>>{
             {"1$6$3", "ZVLST 6=6;ZVLST 1=1;ZVLST 3=3;"},
             {"2$6", "ZVLST 2=2;ZVLST 6=6;"},
             {"11$4$10$2", "ZVLST 2=2;ZVLST 10=10;ZVLST 11=11;ZVLST 4=4;"}}) {
        // No Clear is needed: writing the exchange form replaces the entries of the case before.
        stand->SetPropertyAsString("ZVL_STATUT_XML", codes);
        stand->GetZvlStMN()->SortZvlStByInduction();
        EXPECT_EQ(statuses(), expected) << codes;
        EXPECT_EQ(stand->GetZvlStMN()->AktualniPrvek(), stand->GetZvlStMN()->GetElement(0));
    }
}

TEST(ProtectionCodesFile, StatusEntriesAndTheGeneticClassReadBackFromAModelFile) {
    registerModelTestClasses();
    ScriptedDialogs dialogs;
    TempDir dir;
    auto root = std::make_unique<TLesniMnozina>();
    root->SetName("koren");
    auto* statuses = new TZvlStMN;
    root->SetNextElement(statuses);
    statuses->SetNovyPrvekVzdy("x");
    // The entry was made as "x"; setting the code renames it, and the dump below must show "ZVLST
    // 29".
    static_cast<TZvlSt*>(statuses->AktualniPrvek())->SetZVL_STATUT("29");
    auto* species = new TDrevina;
    species->SetName("BK");
    species->SetGEN_KLAS("s");
    root->SetNextElement(species);
    // The element lines (the set's cursor history aside).
    auto elements = [](const TElement& tree) {
        std::string out, all = dumpTree(tree);
        // Each pass starts at a newline and takes the text up to the next one, so the first line
        // of the dump is skipped. After the last line the position moves to the end of the text,
        // where the search fails and ends the loop.
        for (size_t at = 0; (at = all.find("\n", at)) != std::string::npos;) {
            const size_t next = all.find('\n', at + 1);
            const std::string line =
                all.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            // The blank after the class name keeps out the line of the set, TZvlStMN.
            if (line.find("TZvlSt ") != std::string::npos || line.find("TDrevina ") != std::string::npos)
                out += line + "\n";
            at = next == std::string::npos ? all.size() : next;
        }
        return out;
    };
    const std::string written = elements(*root);
    EXPECT_NE(written.find("TZvlSt \"ZVLST 29\""), std::string::npos) << written;
    EXPECT_NE(written.find("GEN_KLAS=S"), std::string::npos) << written;
    ASSERT_TRUE(SaveSetWithBackups(*root, dir.file("stav.KDX"), 0));
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("stav.KDX"), true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(elements(*loaded), written);
}

} // namespace
} // namespace ruxa::testing
