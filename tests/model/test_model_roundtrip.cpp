// Every class of the element base stored in a model file and read back: forest elements, sets,
// field-status descriptors and lists, column descriptors and lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/temp_dir.h"
#include "model/element_files.h"
#include "model/field_status.h"
#include "model_test_classes.h"
#include "model_test_support.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// A plain set holding a sub-compartment set (one element with a field-status list), the column
// list of the rows, a plain forest element and a plain set.
std::unique_ptr<TLesniMnozina> sampleTree() {
    auto root = std::make_unique<TLesniMnozina>();
    root->SetName("koren");
    root->AdresaKdxu = "C:\\LHP\\zdroje.KDX";
    root->SetPouzeCteni(true);
    root->KontrolovatSdileni = true;

    auto* dilce = new TTestDilecMN;
    root->SetNextElement(dilce);
    dilce->JmenoStarehoPrvku = "3";
    dilce->SetNovyPrvek("12");
    auto* dil = static_cast<TTestDilec*>(dilce->AktualniPrvek());
    dil->DIL = "12";
    dil->Puvodni_oznaceni = "12";
    dil->RId = 5;
    dil->Vazba = 2;
    dil->SetBylEditovan(true);
    dil->EnsureVlastnosti();
    dil->SetFieldColor("DIL", clAqua);
    dil->SetFieldColor("RId", clYellow);

    auto columns = TVlastnostiSloupcuMN::CreateForClass(TTestRadek::StaticClass());
    auto* first = static_cast<TVlastnostiSloupcu*>(columns->GetElement(0));
    first->Visible = false;
    first->Alignment = 2;
    first->MaxLength = 6;
    first->MaxDecimals = 2;
    first->TypeLetter = 'F';
    columns->RenumberVisible();
    root->SetNextElement(columns.release());

    auto* plain = new TObecnyLesniPrvek;
    plain->SetName("prvek");
    plain->Puvodni_oznaceni = "+-=+-=";
    root->SetNextElement(plain);
    root->SetNextElement(new TLesniMnozina);
    return root;
}

TEST(ModelRoundTrip, EveryStoredClassReadsBackAsWritten) {
    registerModelTestClasses();
    ScriptedDialogs dialogs;
    TempDir dir;
    std::unique_ptr<TLesniMnozina> tree = sampleTree();
    const std::string written = dumpTree(*tree);
    ASSERT_TRUE(SaveSetWithBackups(*tree, dir.file("strom.KDX"), 0));
    std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(dir.file("strom.KDX"), true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(dumpTree(*loaded), written);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_TRUE(dialogs.questions.empty());

    // The picture of the parts that matter, as written (a set without a prefix drops one character
    // from its element's name for the short name).
    const std::string expectedStart =
        "TLesniMnozina \"koren\" Puvodni_oznaceni= RId=0 Vazba=0 BylEditovan=False "
        "JmenoStarehoPrvku=LesniMnozina "
        "PredponaName= NechavatJenJedenPrvek=False AdresaKdxu=C:\\LHP\\zdroje.KDX KontrolovatSdileni=True "
        "PouzeCteni=True\n"
        "  TTestDilecMN \"TTestDilecMN\" Puvodni_oznaceni= RId=0 Vazba=0 BylEditovan=False "
        "JmenoStarehoPrvku=12 "
        "PredponaName=DIL NechavatJenJedenPrvek=False AdresaKdxu= KontrolovatSdileni=False PouzeCteni=False\n"
        "    TTestDilec \"DIL 12\" Puvodni_oznaceni=12 RId=5 Vazba=2 BylEditovan=True DIL=12\n"
        "      TVlastnostiMN \"TVlastnostiMN\" Puvodni_oznaceni= RId=0 Vazba=0 BylEditovan=False";
    EXPECT_EQ(written.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(written.find("        TVlastnosti \"VLAS DIL\" UklBarva=16776960\n"), std::string::npos)
        << written;
    EXPECT_NE(written.find("        TVlastnosti \"VLAS RId\" UklBarva=65535\n"), std::string::npos);
    EXPECT_NE(written.find("        TVlastnosti \"VLAS Vazba\" UklBarva=-16777192\n"), std::string::npos);
    EXPECT_NE(
        written.find("    TVlastnostiSloupcu \"SLOUP Puvodni_oznaceni\" Caption=Puvodni_oznaceni "
                     "PropertyName=Puvodni_oznaceni Position=-1 PropertyIndex=13 Width=80 Visible=False "
                     "Alignment=2 MaxLength=6 MaxDecimals=2 TypeLetter=F\n"),
        std::string::npos)
        << written;
    EXPECT_NE(written.find(" VisibleCount=15\n"), std::string::npos) << written;
    EXPECT_NE(written.find("  TObecnyLesniPrvek \"prvek\" Puvodni_oznaceni=+-=+-= RId=0"), std::string::npos);

    // A loaded field-status list is the element's list at once, and a loaded set is still read only.
    auto* dilce = static_cast<TTestDilecMN*>(loaded->GetElement(0));
    auto* dil = static_cast<TTestDilec*>(dilce->GetElement(0));
    ASSERT_NE(dil->Vlastnosti(), nullptr);
    EXPECT_EQ(dil->GetFieldColor("dil"), clAqua);
    EXPECT_TRUE(static_cast<TLesniMnozina*>(loaded.get())->GetPouzeCteni());
}

} // namespace
} // namespace ruxa::testing
