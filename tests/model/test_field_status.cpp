// Field status: colours and codes, the two tests of a colour, the field-status list of an element
// and the column descriptors of the entry grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/field_status.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// Pins down how a field's colour maps to a stored code and to the two permissions read from it,
// then how an element answers for a field with and without a list of its own, and last the column
// descriptors built from a class's properties. The fixture registers the test classes before each
// test, and its recorder collects the messages shown, so a test can demand silence as well as a
// text. Colours set through an element end up in its list as the same codes that the first test
// tabulates.
class FieldStatus : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }
    ScriptedDialogs dialogs;
};

TEST_F(FieldStatus, ColoursCodesAndWhatAColourAllows) {
    struct Case {
        const char* name;
        TColor colour;
        int32_t code;   // ColorToStatusCode
        bool manual;    // StatusColorIsManual
        bool recompute; // StatusColorAllowsRecompute
        bool strange;   // both tests show the message
    } cases[] = {
        {"clInfoBk", clInfoBk, 0, false, true, false},     {"clWhite", clWhite, 1, false, true, false},
        {"clYellow", clYellow, 2, false, true, false},     {"clAqua", clAqua, 5, true, false, false},
        {"cl3DLight", cl3DLight, -1, false, false, false}, {"black", clBlack, -1, false, false, true},
        {"red", 0x000000FF, -1, false, false, true},
    };
    for (const Case& c : cases) {
        // A recorder of its own for each colour keeps one case's messages out of the next.
        ScriptedDialogs local;
        EXPECT_EQ(ColorToStatusCode(c.colour), c.code) << c.name;
        EXPECT_EQ(StatusColorIsManual(c.colour), c.manual) << c.name;
        EXPECT_EQ(StatusColorAllowsRecompute(c.colour), c.recompute) << c.name;
        std::vector<std::string> expected;
        // Each predicate shows the message once, hence two copies. cl3DLight shares the code -1
        // with black and red but is a known colour, so it stays silent.
        if (c.strange) expected.assign(2, "To je ale divná barva políčka.");
        EXPECT_EQ(local.texts(), expected) << c.name;
    }
    EXPECT_EQ(static_cast<uint32_t>(clInfoBk), 0xFF000018u);
    EXPECT_EQ(static_cast<uint32_t>(cl3DLight), 0xFF000016u);
    struct CodeCase {
        int32_t code;
        TColor colour;
    } codes[] = {{0, clInfoBk}, {1, clWhite}, {2, clYellow}, {5, clAqua}, {-1, cl3DLight}, {3, clBlack}};
    // The way back is no full inverse: 3, which no colour above yields, becomes clBlack, and
    // clBlack itself maps to -1.
    for (const CodeCase& c : codes) EXPECT_EQ(StatusCodeToColor(c.code), c.colour) << c.code;
}

TEST_F(FieldStatus, AnElementAnswersFromItsListOrAsNoField) {
    TTestRadek row;
    EXPECT_EQ(row.GetFieldColor("PSK"), cl3DLight);
    EXPECT_FALSE(StatusColorAllowsRecompute(row.GetFieldColor("PSK")));
    row.SetFieldColor("PSK", clAqua); // no list: nothing, and none is made
    EXPECT_EQ(row.Vlastnosti(), nullptr);
    EXPECT_EQ(row.GetFieldMark("PSK"), 0);

    row.EnsureVlastnosti();
    TVlastnostiMN* list = row.Vlastnosti();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "TVlastnostiMN");
    EXPECT_EQ(list->GetElement(0)->GetName(), "VLAS Puvodni_oznaceni");
    // Field names are matched without regard to case. A listed field starts as clInfoBk, while a
    // name the list lacks reads like a missing list.
    EXPECT_EQ(row.GetFieldColor("zast"), clInfoBk);
    EXPECT_EQ(row.GetFieldColor("NEZNAMA"), cl3DLight);
    row.SetFieldColor("Zast", clYellow);
    EXPECT_EQ(row.GetFieldColor("ZAST"), clYellow);
    EXPECT_EQ(list->GetJmenoAktualnihoPrvku(), "ZAST");
    // The list holds the code, not the colour: clYellow is 2. The entry also keeps its own
    // spelling, ZAST, although the write said Zast.
    EXPECT_EQ(list->AktualniPrvek()->GetPropertyAsInteger("barva_cis"), 2);
    // With a list present this neither replaces it nor warns, unlike CreateVlastnosti below, which
    // makes another one regardless.
    row.EnsureVlastnosti();
    EXPECT_EQ(row.Vlastnosti(), list);
    EXPECT_TRUE(dialogs.texts().empty());

    // A second list: the message, and the new list is the one the element answers from.
    row.CreateVlastnosti();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Pozor, Vlastnosti už jsou vytvořené"});
    EXPECT_NE(row.Vlastnosti(), list);
    // The yellow set above stays behind in the first list, which the element still holds but no
    // longer asks.
    EXPECT_EQ(row.GetFieldColor("ZAST"), clInfoBk);
    EXPECT_EQ(row.CountOfClass(TVlastnostiMN::StaticClass()), 2);
}

TEST_F(FieldStatus, AListAddedAsAChildIsFoundAndCached) {
    int before = gLiveTestElements;
    {
        TTestRadek row;
        auto* list = new TVlastnostiMN;
        row.SetNextElement(list);
        list->SetNovyPrvek("PSK");
        EXPECT_EQ(row.Vlastnosti(), list);
        EXPECT_EQ(row.GetFieldColor("psk"), clInfoBk);
        // The list freed elsewhere is no list.
        row.FreeElement(list);
        // Asked before and after the freeing on purpose: a pointer remembered from the first call
        // would now dangle, so it must not be returned.
        EXPECT_EQ(row.Vlastnosti(), nullptr);
        EXPECT_EQ(row.GetFieldColor("PSK"), cl3DLight);
    }
    EXPECT_EQ(gLiveTestElements, before);
}

TEST_F(FieldStatus, ColumnsForAClassAndTheirRenumbering) {
    std::unique_ptr<TVlastnostiSloupcuMN> columns =
        TVlastnostiSloupcuMN::CreateForClass(TTestRadek::StaticClass());
    // The forest element's own 13 properties, then the row's 3.
    ASSERT_EQ(columns->GetCount(), 16);
    auto* first = static_cast<TVlastnostiSloupcu*>(columns->GetElement(0));
    auto* last = static_cast<TVlastnostiSloupcu*>(columns->GetElement(15));
    EXPECT_EQ(first->GetName(), "SLOUP Puvodni_oznaceni");
    EXPECT_EQ(TVlastnostiSloupcu::GetCaption(first), "Puvodni_oznaceni");
    EXPECT_EQ(TVlastnostiSloupcu::GetPropertyName(last), "ZAST");
    EXPECT_EQ(TVlastnostiSloupcu::GetPosition(last), 15);
    EXPECT_EQ(TVlastnostiSloupcu::GetPropertyIndex(last), TTestRadek::StaticClass()->PropertyIndexOf("ZAST"));
    EXPECT_EQ(TVlastnostiSloupcu::GetWidth(last), 80);
    EXPECT_TRUE(TVlastnostiSloupcu::GetVisible(last));
    EXPECT_EQ(last->Alignment, 0);
    EXPECT_EQ(last->TypeLetter, 0);

    TVlastnostiSloupcu::SetVisible(first, false);
    TVlastnostiSloupcu::SetVisible(static_cast<TVlastnostiSloupcu*>(columns->GetElement(2)), false);
    columns->RenumberVisible();
    // Hiding elements 0 and 2 leaves 14 of 16. Hidden columns get -1 and the visible ones count on
    // from 0, so element 1 moves to 0 and the last from 15 to 13.
    EXPECT_EQ(columns->VisibleCount, 14);
    EXPECT_EQ(TVlastnostiSloupcu::GetPosition(first), -1);
    EXPECT_EQ(TVlastnostiSloupcu::GetPosition(static_cast<TVlastnostiSloupcu*>(columns->GetElement(1))), 0);
    EXPECT_EQ(TVlastnostiSloupcu::GetPosition(last), 13);

    // A missing descriptor.
    TVlastnostiSloupcu* none = nullptr;
    // The accessors take the descriptor as an argument, so a null one has defined answers: neni
    // for texts, -1 for numbers and false for visibility.
    EXPECT_EQ(TVlastnostiSloupcu::GetCaption(none), "neni");
    EXPECT_EQ(TVlastnostiSloupcu::GetPropertyName(none), "neni");
    EXPECT_EQ(TVlastnostiSloupcu::GetPosition(none), -1);
    EXPECT_EQ(TVlastnostiSloupcu::GetPropertyIndex(none), -1);
    EXPECT_EQ(TVlastnostiSloupcu::GetWidth(none), -1);
    EXPECT_FALSE(TVlastnostiSloupcu::GetVisible(none));
    // There is no result to compare; the call only has to return without touching the null
    // descriptor.
    TVlastnostiSloupcu::SetWidth(none, 5);
}

} // namespace
} // namespace ruxa::testing
