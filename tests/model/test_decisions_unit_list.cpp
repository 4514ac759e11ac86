// Decisions, the list of forest units, raster folders, map rectangles and query columns: what
// their published properties compute.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fixtures/temp_dir.h"
#include "framework/property_access.h"
#include "framework/rectangles.h"
#include "framework/small_tools.h"
#include "framework/string_lists.h"
#include "model/code_list_elements.h"
#include "model/decisions_unit_list.h"
#include "model/query_columns.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace ruxa::testing {
namespace {

// Checks what published properties of the model objects compute, by setting plain fields or
// property texts and reading the result back by property name. The fixture registers the model
// classes before each test and holds a ScriptedDialogs that records messages instead of showing
// them. Several properties depend on more than their own object: a decision looks up its type text
// in a code list elsewhere in the same tree, and the unit list reads sections of an ini file in
// the program folder. Others normalise what is written, so the text read back can differ from the
// text set.
class DecisionsAndLists : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }
    ScriptedDialogs dialogs;
};

TEST_F(DecisionsAndLists, DecisionKeysAndTheTextOfTheirType) {
    // The common root of the tree. The type text below changes as soon as the code lists are put
    // under it, although the decision itself stays the same.
    TLesniMnozina holder;
    auto* decisions = new TRadekRozhodnutiMN;
    holder.SetNextElement(decisions);
    decisions->SetNovyPrvek("1");
    auto* d = static_cast<TRadekRozhodnuti*>(decisions->AktualniPrvek());
    d->ODD = 7;
    d->DIL = "A";
    d->POR = "1";
    d->TypRozh = 12;
    EXPECT_EQ(d->GetName(), "R_ROZHOD 1");
    // DruhRozh was not assigned above, so "S" is its starting value.
    EXPECT_EQ(d->GetPropertyAsString("DruhRozh"), "S");
    EXPECT_EQ(d->GetPropertyAsString("JedinecnyTyp"), "S12");
    // The ODD number is padded on the left to four characters, then DIL and POR follow: 7, "A" and
    // "1" give "   7A1". The Minus variant pads with dashes instead.
    EXPECT_EQ(d->GetPropertyAsString("OddDilPorPsk"), "   7A1");
    EXPECT_EQ(d->GetPropertyAsString("OddDilPorPskMinus"), "---7A1");
    // Three fallbacks are told apart in this test: "nil" while the tree has no CiselKadex, "*0"
    // when it is there but holds no types, and "*" when types exist but none matches.
    EXPECT_EQ(d->GetPropertyAsString("TypRozh_nazev"), "nil");

    auto* root = new TCiselKadex;
    root->SetName("CiselKadex");
    holder.SetNextElement(root);
    EXPECT_EQ(d->GetPropertyAsString("TypRozh_nazev"), "*0");
    TTypRozhodnutiMN* types = root->GetTypRozhodnutiMN();
    // Both types share the code 12 and differ in the kind alone, so the lookup has to match
    // DruhRozh as well as TypRozh. Kind "S" with 12 finds "Souhlas", not "Rozhodnutí".
    for (auto [typ, kod, popis] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"S", "12", "Souhlas"}, {"R", "12", "Rozhodnutí"}}) {
        types->SetNovyPrvek(std::string(typ) + "-" + kod);
        auto* t = static_cast<TTypRozhodnuti*>(types->AktualniPrvek());
        t->Typ_Dokum = typ;
        t->Kod = kod;
        t->Popis = popis;
    }
    EXPECT_EQ(d->GetPropertyAsString("TypRozh_nazev"), "Souhlas");
    d->DruhRozh = "X";
    EXPECT_EQ(d->GetPropertyAsString("TypRozh_nazev"), "*");
}

TEST_F(DecisionsAndLists, UnitListItemsSwitchesColoursAndCodes) {
    TpolozkaSeznamuCelku item;
    EXPECT_EQ(item.GetPropertyAsString("VychDo40Str_SC"), "tisknout");
    // Pairs of the text written and the text read back. Letter case is folded, and an unknown word
    // such as "cokoli" becomes "podle dat" instead of being kept or refused.
    for (auto [text, stored] : std::vector<std::pair<const char*, const char*>>{{"Netisknout", "netisknout"},
                                                                                {"podle dat", "podle dat"},
                                                                                {"tisknout", "tisknout"},
                                                                                {"cokoli", "podle dat"}}) {
        item.SetPropertyAsString("RamcSmerStr_SC", text);
        EXPECT_EQ(item.GetPropertyAsString("RamcSmerStr_SC"), stored) << text;
    }
    EXPECT_EQ(item.GetPropertyAsString("ColorStr_SC"), "neznam");
    item.SetPropertyAsString("ColorStr_SC", "žlutá");
    // Yellow is 0x00FFFF because the colour is stored with blue in the high byte and red in the
    // low one; read as red-green-blue the same number would be cyan.
    EXPECT_EQ(item.Color, 0x00FFFF);
    EXPECT_EQ(item.GetPropertyAsString("ColorStr_SC"), "žlutá");
    item.SetPropertyAsString("ColorStr_SC", "modrá");
    // The name read back need not be the one written: "modrá" comes back as "bílá", not as the
    // earlier "žlutá".
    EXPECT_EQ(item.GetPropertyAsString("ColorStr_SC"), "bílá");
    item.LHC_KOD_Sc = 512;
    EXPECT_EQ(item.GetPropertyAsInteger("LHC_KOD_nebo_P0110_KOD_SC"), 512);
    item.LHC_KOD_P0110_SC = 77;
    // The P0110 code wins once it is set. Before that the property falls back to LHC_KOD_Sc, hence
    // 512 first and 77 now.
    EXPECT_EQ(item.GetPropertyAsInteger("LHC_KOD_nebo_P0110_KOD_SC"), 77);

    TpolozkaSeznamuCelkuMN list;
    list.SetNovyPrvek("512");
    EXPECT_EQ(list.AktualniPrvek()->GetName(), "POL_LHC 512");
}

TEST_F(DecisionsAndLists, TheUnitListReadsItsSectionsOfQevIniOnce) {
    TempDir dir;
    // Must come before the list's getters run, because they look for qev.ini in the program
    // folder.
    setProgramDir(dir.path());
    dir.write("qev.ini", "[ProhledavaneDisky]\nC=ANO\nD=NE\n");
    TpolozkaSeznamuCelkuMN list;
    TLesniStringListElement* disks = list.GetProhledavaneDisky();
    ASSERT_NE(disks, nullptr);
    ASSERT_NE(disks->GetStringListElement(), nullptr);
    // Both lines of the section are counted; the value NE does not drop the entry for D.
    EXPECT_EQ(disks->GetStringListElement()->GetCount(), 2);
    // The same pointer shows that the second call returns the object already built.
    EXPECT_EQ(list.GetProhledavaneDisky(), disks);
    EXPECT_TRUE(dialogs.texts().empty());
    // Called for its message alone: the file exists but lacks this section, and one text covers
    // both causes.
    list.GetNacitaneFormaty();
    EXPECT_EQ(dialogs.lastText(),
              "Chybí soubor \"" + dir.file("qev.ini") + "\" nebo v něm sekce \"NacitaneFormaty\".");
}

TEST_F(DecisionsAndLists, RasterColoursRectanglesAndDistinctNames) {
    TAdresarRastru raster;
    raster.SetPropertyAsString("BarvaRastru", "FF0000");
    EXPECT_EQ(raster.GetPropertyAsString("BarvaRastru"), "$FF0000");
    EXPECT_EQ(raster.BarvaRastru, "$FF0000");
    // An empty colour stays empty; the "$" is put in front of a non-empty text only.
    raster.SetPropertyAsString("BarvaRastru", "");
    EXPECT_EQ(raster.GetPropertyAsString("BarvaRastru"), "");

    TObdelniky rectangles;
    // Reading the property creates the rectangle when there is none, so the count becomes 1 and
    // the second read returns the same object.
    auto* made = GetObjectProperty(rectangles, "RecEnti");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(rectangles.GetCount(), 1);
    EXPECT_EQ(GetObjectProperty(rectangles, "RecEnti"), made);
    TObdelniky loaded;
    auto* child = new TRectEntity;
    loaded.SetNextElement(child);
    // A child that is already in the set is found and returned, so no second rectangle is made
    // beside it.
    EXPECT_EQ(loaded.GetRecEnti(), child);

    TLesniMnozina set;
    EXPECT_EQ(JoinDistinctNames(set), "");
    // "A" goes in twice on purpose. The joined text keeps the first occurrence of each name in
    // order: A, B, A, C gives "A,B,C".
    for (const char* name : {"A", "B", "A", "C"}) set.SetNovyPrvekVzdy(name);
    EXPECT_EQ(JoinDistinctNames(set), "A,B,C");
}

TEST_F(DecisionsAndLists, QueryColumnsExportFlagAndValueKind) {
    TKolonkaDotazu column;
    // A column that was never written reads as empty, a third state. Writing "" does not bring it
    // back, since that stores "NE".
    EXPECT_EQ(column.GetPropertyAsString("Exportovat"), "");
    EXPECT_EQ(column.GetPropertyAsString("TypeKind_nazev"), "Unknown");
    for (auto [written, stored] : std::vector<std::pair<const char*, const char*>>{
             {"ano", "ANO"}, {" AnO ", "ANO"}, {"A", "ANO"}, {"ne", "NE"}, {"X", "NE"}, {"", "NE"}}) {
        column.SetPropertyAsString("Exportovat", written);
        EXPECT_EQ(column.GetPropertyAsString("Exportovat"), stored) << written;
    }
    column.SetPropertyAsString("TypeKind_nazev", "Integer");
    EXPECT_EQ(column.TypeKind, 1);
    column.SetPropertyAsString("TypeKind_nazev", "integer"); // not to the letter: unchanged
    EXPECT_EQ(column.GetPropertyAsString("TypeKind_nazev"), "Integer");
    column.SetPropertyAsString("TypeKind_nazev", "DynArray");
    // The name is turned into its number, 1 for "Integer" and 17 for "DynArray"; a number without
    // a name, such as 18, reads as empty.
    EXPECT_EQ(column.TypeKind, 17);
    column.TypeKind = 18;
    EXPECT_EQ(column.GetPropertyAsString("TypeKind_nazev"), "");

    TKolonkaDotazuMN columns;
    columns.SetNovyPrvek("3");
    EXPECT_EQ(columns.AktualniPrvek()->GetName(), "KOL_DOT 3");
}

} // namespace
} // namespace ruxa::testing
