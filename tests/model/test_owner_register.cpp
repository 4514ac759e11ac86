// The owner register: owners found by kind and code, the stand designations of the written stand
// lists, stands moved between managers and never dropped, the managers of a stand, the owner's
// computed fields, the transformation rows and the ORP code of a cadastre.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/owner_register.h"
#include "model_test_classes.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// Builds owners and their stands by hand in an in-memory register and checks what lookups, text
// properties and refusals give back. Stands hang on an owner's own stand set, and the manager
// properties of that owner only say which manager looks after each of them, so writing one
// manager's list can shorten another's. Refusals show up as dialog texts, which the scripted
// dialogs collect for comparison. The parser of designations and the cadastre lookup are free
// functions and are tested without the register.
class OwnerRegister : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }

    // The codes are set on the new current element just as passed, blanks included, so a test can
    // store " 12 " and see how the search copes. The pointer stays owned by the register.
    Tmajetky* addOwner(const std::string& druh, const std::string& kod) {
        owners.SetNovyPrvekVzdy(kod);
        auto* owner = static_cast<Tmajetky*>(owners.AktualniPrvek());
        owner->MAJ_DRUH_C = druh;
        owner->MAJ_KOD_C = kod;
        return owner;
    }
    // The entry is handed to the owner's stand set, and the order of these calls is the order in
    // which NamePorostu later lists the stands.
    static TMajPoPorostech* addStand(Tmajetky& owner, int32_t odd, const std::string& dil,
                                     const std::string& por, const std::string& psk) {
        auto* entry = new TMajPoPorostech;
        entry->ODD = odd;
        entry->DIL = dil;
        entry->POR = por;
        entry->SetPSK(psk);
        owner.GetMajPoPorostechMN()->SetNextElement(entry);
        return entry;
    }

    ScriptedDialogs dialogs;
    TmajetkyMN owners;
};

TEST_F(OwnerRegister, StandDesignationsAreParsedOrRefusedWithTheirTexts) {
    struct Case {
        const char* text;
        const char* parsed; // odd/dil/por/psk, or the error
    };
    for (const Case& c : {
             // An accepted group comes back in a fixed three-character form: the number
             // right-aligned in two places, then the letter or a blank. So "12A1a" gives " 1a" and
             // "3B2" gives " 2 ".
             Case{"12Ab", "12/A/b/"},
             Case{"12A1a", "12/A// 1a"},
             Case{"3B2", "3/B// 2 "},
             Case{"A1", "Jmeno porostu nebo porostni skupiny \"A1\" musí obsahovat císlo oddělení."},
             Case{"12", "Jmeno porostu nebo porostni skupiny \"12\" musí obsahovat označení dílce."},
             Case{"12a1",
                  "Jmeno porostu nebo porostni skupiny \"12a1\" musí být označení dílce velkým písmenem."},
             Case{"12A", "V \"12A\" musí být jméno porostu nebo porostni skupiny."},
             Case{"12Ab1",
                  "V \"12Ab1\" je jméno porostu \"b\" a zaroveň jméno por.skupiny \"\" Může být uvedeno buď "
                  "jedno nebo druhé."},
             Case{"12A123", "V \"12A123\" je jméno porostní skupiny  \"123\" uvedeno chybně. "},
         }) {
        SCOPED_TRACE(c.text);
        StandDesignation d = ParseStandDesignation(c.text);
        // Parts and error share one expected column: a non-empty error replaces the parts, so a
        // case that is wrongly refused fails with its message in view.
        EXPECT_EQ(d.error.empty() ? std::to_string(d.odd) + "/" + d.dil + "/" + d.por + "/" + d.psk : d.error,
                  c.parsed);
    }
}

TEST_F(OwnerRegister, OwnersAndTheirStandsAreFoundByTrimmedCodesTheLastWinning) {
    Tmajetky* first = addOwner("1", "12");
    // Trimmed, this code equals the first owner's, so the two are duplicates and the later one
    // must be found.
    Tmajetky* second = addOwner("1", " 12 ");
    addOwner("2", "12");
    EXPECT_EQ(owners.FindOwner("1", "12"), second);
    EXPECT_EQ(owners.FindOwner(" 2", "12")->MAJ_DRUH_C, "2");
    EXPECT_EQ(owners.FindOwner("3", "12"), nullptr);

    addStand(*first, 7, "A", "1", "");
    // The group is stored as "1 a" and sought as " 1a"; both must count as the same group.
    TMajPoPorostech* group = addStand(*second, 7, "A", "", "1 a");
    Tmajetky* found = nullptr;
    // Here the group comes before the stand letter in the arguments, the reverse of addStand and
    // OlhOfOwnerStand.
    EXPECT_EQ(owners.FindOwnerStand(7, "A", " 1a", "", found), group);
    EXPECT_EQ(found, second);
    EXPECT_EQ(owners.FindOwnerStand(7, "B", "", "1", found), nullptr);
    // A failed search clears the owner too; found still held the second owner from the search
    // before.
    EXPECT_EQ(found, nullptr);
}

TEST_F(OwnerRegister, StandsMoveBetweenManagersAndAreNeverDropped) {
    Tmajetky* owner = addOwner("1", "5");
    owner->OLH_C = "O";
    owner->OLH1_C = "M1";
    owner->OLH2_C = "M2";
    addStand(*owner, 12, "A", "b", "");
    addStand(*owner, 12, "A", "", "1a");
    addStand(*owner, 13, "B", "c", "");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostu"), " 12Ab 12A1a 13Bc");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH1"), "");
    // No numbered manager has the stand yet, so the answer falls back to the owner's OLH_C.
    EXPECT_EQ(owners.OlhOfOwnerStand("1", "5", 12, "A", "b", ""), "O");

    owner->SetPropertyAsString("NamePorostuOLH2", "12Ab 13Bc");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH2"), " 12Ab 13Bc");
    EXPECT_EQ(owners.OlhOfOwnerStand("1", "5", 12, "A", "b", ""), "M2");
    // One more designation moves 12Ab from the second manager to the first.
    owner->SetPropertyAsString("NamePorostuOLH1", " 12Ab 12A1a ");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH1"), " 12Ab 12A1a");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH2"), " 13Bc");
    EXPECT_EQ(owners.OlhOfOwnerStand("1", "5", 12, "A", "b", ""), "M1");
    EXPECT_EQ(owners.OlhOfOwnerStand("1", "5", 12, "A", "", " 1a"), "M1");
    // An unknown owner gives an empty text, not some other owner's manager.
    EXPECT_EQ(owners.OlhOfOwnerStand("9", "5", 12, "A", "b", ""), "");
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();

    // A designation left out, a malformed one: refused, nothing changes.
    owner->SetPropertyAsString("NamePorostuOLH1", "12A1a");
    EXPECT_EQ(dialogs.lastText(),
              "V porostech OLH nelze mazat, pokud chcete ubrat porost, zapište jej k novému OLH. "
              "Oddělujte mezerou.");
    // 13Bc stands before the malformed 12a1 and belongs to the second manager. It must still be
    // there afterwards, so the whole value has to be checked before any stand is moved.
    owner->SetPropertyAsString("NamePorostuOLH1", "12Ab 12A1a 13Bc 12a1");
    EXPECT_EQ(dialogs.lastText(),
              "Chyba při vkládání porostu u OLH1:\"Jmeno porostu nebo porostni skupiny \"12a1\" "
              "musí být označení dílce velkým písmenem.\"");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH1"), " 12Ab 12A1a");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH2"), " 13Bc");

    // A stand of nobody is told and the others are still taken.
    const size_t before = dialogs.texts().size();
    // 99Zz is well formed but matches no stand of this owner. Unlike a malformed designation it
    // does not stop the rest, so 13Bc leaves the second manager for the third.
    owner->SetPropertyAsString("NamePorostuOLH3", "99Zz 13Bc");
    EXPECT_EQ(dialogs.texts().size(), before + 1);
    EXPECT_EQ(dialogs.lastText(), " Porost \"99Zz\" nepatří majiteli.");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH3"), " 13Bc");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH2"), "");
    // Moves change only the manager of an entry: the three stands added at the start are still
    // three.
    EXPECT_EQ(owner->GetMajPoPorostechMN()->GetCount(), 3);

    // With the three from above this makes 100 stands, the most that are still listed. The next
    // one, the 101st, turns the whole text into the refusal wording.
    for (int i = 0; i < 97; ++i) addStand(*owner, 20 + i, "A", "a", "");
    EXPECT_NE(owner->GetPropertyAsString("NamePorostu"), "příliš mnoho");
    addStand(*owner, 200, "A", "a", "");
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostu"), "příliš mnoho");
}

// A listed designation is looked for as a whole word of the new value: "1A1" is not taken for
// listed because "11A1" holds it.
TEST_F(OwnerRegister, AManagersStandCannotHideInsideALongerDesignation) {
    Tmajetky* owner = addOwner("1", "5");
    addStand(*owner, 1, "A", "", "1");
    addStand(*owner, 11, "A", "", "1");
    owner->SetPropertyAsString("NamePorostuOLH1", "1A1 11A1");
    // Both stands must be with the manager first, otherwise leaving one out below would not be a
    // removal at all.
    ASSERT_EQ(owner->GetPropertyAsString("NamePorostuOLH1"), " 1A1 11A1");
    ASSERT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    owner->SetPropertyAsString("NamePorostuOLH1", "11A1");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"V porostech OLH nelze mazat, pokud chcete ubrat porost, "
                                       "zapište jej k novému OLH. Oddělujte mezerou."});
    EXPECT_EQ(owner->GetPropertyAsString("NamePorostuOLH1"), " 1A1 11A1");
}

TEST_F(OwnerRegister, ComputedFieldsOfOwnersStandsAndTransformationRows) {
    Tmajetky owner;
    EXPECT_EQ(owner.MAJ_KOD_C + "/" + owner.MAJ_DRUH_C, "99999/0");
    EXPECT_EQ(owner.GetPropertyAsString("MAJ_KOD_C0"), "000000000099999");
    // The number in front of the "@" goes to PSC_C while the whole text is kept for reading back.
    // An owner with only the number set reads as its bare digits, and one with neither reads as
    // empty.
    owner.SetPropertyAsString("PSC_txt_C", "11000@Praha");
    EXPECT_EQ(owner.PSC_C, 11000);
    EXPECT_EQ(owner.GetPropertyAsString("PSC_txt_C"), "11000@Praha");
    Tmajetky plain;
    EXPECT_EQ(plain.GetPropertyAsString("PSC_txt_C"), "");
    plain.PSC_C = 60200;
    EXPECT_EQ(plain.GetPropertyAsString("PSC_txt_C"), "60200");
    plain.SetLesniPoz_C(1.23456);
    EXPECT_DOUBLE_EQ(plain.GetLesniPoz_C(), 1.2346);
    // A long name is written as its two halves.
    const std::string name = std::string(250, 'x') + "ščřžýá";
    // The name has 256 characters. The first property gives the first 254, that is 250 plus four
    // accented letters, and the second the remaining two; the cut counts characters, so no
    // accented letter is split.
    owner.SetPropertyAsString("MAJ_NAZ_C1", name);
    EXPECT_EQ(owner.GetPropertyAsString("MAJ_NAZ_C1"), std::string(250, 'x') + "ščřž");
    EXPECT_EQ(owner.GetPropertyAsString("MAJ_NAZ_C2"), "ýá");
    Tmajetky copy;
    // The first half is written before the second, and together they must restore the full name.
    copy.SetPropertyAsString("MAJ_NAZ_C1", owner.GetPropertyAsString("MAJ_NAZ_C1"));
    copy.SetPropertyAsString("MAJ_NAZ_C2", owner.GetPropertyAsString("MAJ_NAZ_C2"));
    EXPECT_EQ(copy.MAJ_NAZ_C, name);
    owner.OLH_C = "7";
    EXPECT_EQ(owner.GetPropertyAsString("ODB_SPR_C"), "7");

    TMajPoPorostech stand;
    stand.ODD = 12;
    stand.DIL = "A";
    // Blanks are dropped on reading, so " 1 a" becomes "1a", and ODD_DIL_POR joins 12, A, the
    // empty POR, 1a and the JP 3 into "12A1a3".
    stand.SetPropertyAsString("PSK", " 1 a");
    stand.JP = 3;
    EXPECT_EQ(stand.GetPSK(), "1a");
    EXPECT_EQ(stand.GetPropertyAsString("ODD_DIL_POR"), "12A1a3");

    TTransforDleMajitele row;
    row.ODD = 7;
    row.DIL = "A";
    row.POR = "1";
    row.MAJ_DRUH = 2;
    row.MAJ_KOD = "12";
    row.SetPropertyAsString("Zmena_nazev", "BudeSmazan");
    EXPECT_EQ(row.Zmena, zmBudeSmazan);
    EXPECT_EQ(row.GetPropertyAsString("Zmena_nazev"), "BudeSmazan");
    EXPECT_EQ(row.GetPropertyAsString("celeOzn"), "MAJDR:2MAJKOD:12 por:\"7A1\"");
    // ODD 7 is written as 10007; the fixed width lets texts sort in the order of the numbers.
    EXPECT_EQ(row.GetPropertyAsString("OddDilPor"), "10007A1");
}

// The cadastre is sought by its exact key: an unknown one gives 0, never the next cadastre's code.
TEST_F(OwnerRegister, OrpCodeOfACadastreIsExactOrZero) {
    TempDir dir;
    // The first field is the key here. The last row points to municipality 500099, which the other
    // table does not hold.
    writeTable(dir.path(), "KU.DB", {{"KODKU6", FieldType::Long, 0}, {"KODOB", FieldType::Long, 0}}, 1,
               {{int64_t(600001), int64_t(500001)},
                {int64_t(600005), int64_t(500002)},
                {int64_t(600009), int64_t(500099)}});
    // The municipalities unkeyed and out of order.
    writeTable(dir.path(), "Obce.db", {{"KODOB", FieldType::Long, 0}, {"CISORP", FieldType::Long, 0}}, 0,
               {{int64_t(500002), int64_t(2345)}, {int64_t(500001), int64_t(1234)}});
    db::Table cadastres(dir.path(), "KU.DB"), municipalities(dir.path(), "Obce.db");
    cadastres.open();
    municipalities.open();
    struct Case {
        int32_t code, orp;
    };
    // The code goes from cadastre to municipality to CISORP, and 200000 is added: 600001 leads to
    // 500001, then 1234, then 201234. Asking for 600001 again after 600005 checks that a search
    // does not depend on where the previous one left the tables.
    for (const Case& c : {Case{600001, 201234}, Case{600005, 202345}, Case{600001, 201234},
                          Case{600003, 0},  // not in the table: the next cadastre does not count
                          Case{600009, 0},  // its municipality is missing
                          Case{700000, 0}}) // beyond the last key
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(OrpCodeFromCadastre(c.code, cadastres, municipalities), c.orp);
    }
}

} // namespace
} // namespace ruxa::testing
