// Typed value elements, their conversions, and string, integer and property lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/object_handles.h"
#include "framework/string_lists.h"
#include "framework/typed_values.h"
#include "platform/dialogs.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

TEST(TypedValues, IntegerByteAndCharConversions) {
    TIntegerElement i(300);
    EXPECT_EQ(i.GetAsByte(), 44);
    EXPECT_TRUE(i.GetAsBoolean());
    EXPECT_EQ(i.GetAsString(), "300");
    EXPECT_EQ(i.GetPropertyAsString("AsByte"), "44");
    i.SetAsString("12x"); // not a whole integer: ignored
    EXPECT_EQ(i.GetAsInteger(), 300);
    i.SetAsFloat(-7.9);
    EXPECT_EQ(i.GetAsInteger(), -7);
    i.SetAsFloat(1e300); // overflow ignored
    EXPECT_EQ(i.GetAsInteger(), -7);

    TByteElement b;
    b.SetAsInteger(300);
    EXPECT_EQ(b.GetAsInteger(), 44);
    b.SetAsFloat(3.99);
    EXPECT_EQ(b.GetAsInteger(), 3);
    b.SetAsString("12x");
    EXPECT_EQ(b.GetAsInteger(), 3);
    b.SetAsString("257");
    EXPECT_EQ(b.GetAsInteger(), 1);
    EXPECT_TRUE(b.SetPropertyAsString("Value", "300"));
    EXPECT_EQ(b.GetAsByte(), 44);

    TCharElement c('a');
    c.SetAsInteger(0);
    c.SetAsInteger(256);
    EXPECT_EQ(c.GetAsChar(), 'a');
    c.SetAsString("xyz");
    EXPECT_EQ(c.GetAsChar(), 'x');
    c.SetAsString("");
    EXPECT_EQ(c.GetAsInteger(), 0);
    c.SetAsString("č"); // a byte of the program's code page
    EXPECT_EQ(c.GetAsInteger(), 0xE8);
    EXPECT_EQ(c.GetAsString(), "č");
    EXPECT_EQ(c.GetPropertyAsString("Value"), "č");
}

TEST(TypedValues, BooleanStringAndFloatConversions) {
    TBooleanElement b(true);
    EXPECT_EQ(b.GetAsString(), "true");
    EXPECT_EQ(b.GetAsInteger(), 0); // no integer form
    EXPECT_EQ(b.GetAsByte(), 1);
    b.SetAsString("yes");
    EXPECT_TRUE(b.GetAsBoolean());
    b.SetAsString("fAlSe");
    EXPECT_FALSE(b.GetAsBoolean());
    EXPECT_EQ(b.GetPropertyAsString("Value"), "False");

    struct Case {
        const char* text;
        bool asBoolean;
        int32_t asInteger;
        double asFloat;
    } cases[] = {
        {"Ano", true, 0, 0},    {"TRUE", true, 0, 0},  {"0,0", false, 0, 0},  {"2,5", true, 0, 2.5},
        {"12abc", false, 0, 0}, {" 12", true, 12, 12}, {"$1F", false, 31, 0}, {"-3", true, -3, -3},
    };
    for (const Case& c : cases) {
        TStringElement s(c.text);
        EXPECT_EQ(s.GetAsBoolean(), c.asBoolean) << c.text;
        EXPECT_EQ(s.GetAsInteger(), c.asInteger) << c.text;
        EXPECT_DOUBLE_EQ(s.GetAsFloat(), c.asFloat) << c.text;
    }
    TStringElement s;
    s.SetAsFloat(2.5);
    EXPECT_EQ(s.GetAsString(), "2,5");
    s.SetAsBoolean(true);
    EXPECT_EQ(s.GetAsString(), "TRUE");
    s.SetAsInteger(-12);
    EXPECT_EQ(s.GetAsString(), "-12");

    EXPECT_EQ(TFloatElement(-0.0025).GetAsString(), "-2.50000000000000E-0003");
    EXPECT_EQ(TFloatElement(1.5).GetAsString(), " 1.50000000000000E+0000");
    EXPECT_EQ(TFloatElement(3.9).GetAsInteger(), 3);
    EXPECT_EQ(TFloatElement(-3.9).GetAsInteger(), -3);
    EXPECT_EQ(TFloatElement(1e20).GetAsInteger(), 0);
    TFloatElement f(4);
    f.SetAsString("1.25");
    EXPECT_EQ(f.GetAsFloat(), 1.25);
    f.SetAsString("abc");
    EXPECT_EQ(f.GetAsFloat(), 0);
    EXPECT_EQ(f.GetPropertyAsString("AsFloat"), "0");
}

TEST(TypedValues, KindsNamesAndClones) {
    EXPECT_EQ(TFloatElement().GetPropertyAsString("Typ"), "_Float");
    EXPECT_EQ(TFloatElement().GetPropertyAsString("TypeAsString"), "float");
    EXPECT_EQ(TPathElement().GetPropertyAsString("TypeAsString"), "string");
    EXPECT_EQ(TTypeElement().GetPropertyAsString("Typ"), "_Other");
    EXPECT_EQ(TTypeElement().GetPropertyAsString("TypeAsString"), "");
    EXPECT_EQ(TTypeElement().Clone(), nullptr);

    TPathElement p("Klíč", "C:\\data\\a.ini");
    EXPECT_EQ(p.GetPropertyAsString("UpperName"), "KLíč"); // ASCII letters only
    std::unique_ptr<TTypeElement> pc(p.Clone());
    EXPECT_EQ(pc->ClassName(), "TStringElement");
    EXPECT_EQ(pc->GetName(), "Klíč");
    EXPECT_EQ(pc->GetAsString(), "C:\\data\\a.ini");

    TIntegerElement unnamed(5);
    std::unique_ptr<TTypeElement> ic(unnamed.Clone());
    EXPECT_EQ(ic->ClassName(), "TIntegerElement");
    EXPECT_FALSE(ic->IsNameStored());
    EXPECT_EQ(ic->GetAsInteger(), 5);
}

TEST(TypedValues, PointerReferencesWithoutOwningAndForgetsAFreedElement) {
    auto* target = new TOwnerEntity;
    TPointerElement ptr(target);
    ptr.aClassName = "TOwnerEntity";
    EXPECT_EQ(ptr.GetAsInteger(), target->Handle());
    EXPECT_EQ(ptr.GetAsString(), std::to_string(target->Handle()));
    EXPECT_EQ(ptr.GetPropertyAsString("_Element"), std::to_string(target->Handle()));
    EXPECT_EQ(target->GetOwnersCount(), 0);

    std::unique_ptr<TTypeElement> clone(ptr.Clone());
    auto* pc = dynamic_cast<TPointerElement*>(clone.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->GetElement(), target);
    EXPECT_EQ(pc->aClassName, "");

    TPointerElement other;
    other.SetAsString(std::to_string(target->Handle()) + " zbytek");
    EXPECT_EQ(other.GetElement(), target);

    delete target;
    EXPECT_EQ(ptr.GetElement(), nullptr);
    EXPECT_EQ(ptr.GetAsString(), "0");
    EXPECT_EQ(pc->GetElement(), nullptr);
}

TEST(StringLists, NameIsValue) {
    struct Case {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {"KEY = 5", "KEY", "5"}, {"KEY=", "Old", "KEY"},      {"=5", "Old", "v"},
        {"", "Old", "v"},        {"A = 1 = 2", "A", "1 = 2"},
    };
    for (const Case& c : cases) {
        TStringElement s("Old", "v");
        s.SetNameIsValue(c.text);
        EXPECT_EQ(s.GetName(), c.name) << c.text;
        EXPECT_EQ(s.GetAsString(), c.value) << c.text;
    }
    TStringElement unnamed("x");
    EXPECT_EQ(unnamed.GetPropertyAsString("NameIsValue"), "TStringElement=x");
}

TEST(StringLists, SettingsByName) {
    TStringListElement list({"A=1", "", "B", "Počet = 12 ks"});
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItemName(0), "A");
    EXPECT_EQ(list.GetItemValue(0), "1");
    EXPECT_EQ(list.GetItemName(1), "B");
    EXPECT_EQ(list.GetItemValue(1), "");
    EXPECT_EQ(list.GetValueByName("počet"), "12 ks");
    EXPECT_EQ(list.GetIntegerByName("Počet"), 12);
    EXPECT_EQ(list.GetIntegerByName("Nic"), 0);
    EXPECT_EQ(list.GetPropertyAsString("NamesString"), "A,B,Počet");

    // Names that are no published property go to the items.
    EXPECT_TRUE(list.SetPropertyAsString("b", "dva"));
    EXPECT_TRUE(list.SetPropertyAsString("C", "tři"));
    EXPECT_EQ(list.GetPropertyAsString("B"), "dva");
    EXPECT_EQ(list.GetPropertyAsString("c"), "tři");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_TRUE(list.SetPropertyAsString("NextNameIsValue", "D=4"));
    EXPECT_TRUE(list.SetPropertyAsString("NextNameIsValue", "bez rovnítka"));
    EXPECT_TRUE(list.SetPropertyAsString("NextValue", "jen hodnota"));
    EXPECT_TRUE(list.SetPropertyAsString("NamesString", " E , F"));
    EXPECT_EQ(list.GetNamesString(), "A,B,Počet,C,D,TStringElement,E,F");
    EXPECT_EQ(list.GetValueByName("d"), "4");
}

TEST(StringLists, SaveAndLoadInTheProgramsCodePage) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ruxa_lists_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = (dir / "nastaveni.txt").string();

    TStringListElement list;
    list.AddNameValue("Složka", "Tabulky");
    list.SetNextValue("bez jména");
    EXPECT_TRUE(list.SetPropertyAsString("SaveToFile", file));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "Slo\x9eka=Tabulky\r\nTStringElement=bez jm\xe9na\r\n");

    TStringListElement back;
    back.SetLoadFromFile(file);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetValueByName("SLOžKA"), "Tabulky");
    EXPECT_EQ(back.GetValueByName("TStringElement"), "bez jména");
    back.SetLoadFromFile((dir / "chybi.txt").string());
    EXPECT_EQ(back.GetCount(), 2);

    // Any of CR LF, LF and a lone CR ends a line.
    std::string mixed = (dir / "konce.txt").string();
    std::ofstream(mixed, std::ios::binary) << "A=1\rB=2\r\nC=3\nD=4";
    TStringListElement ends;
    ends.SetLoadFromFile(mixed);
    ASSERT_EQ(ends.GetCount(), 4);
    EXPECT_EQ(ends.GetValueByName("A"), "1");
    EXPECT_EQ(ends.GetValueByName("B"), "2");
    EXPECT_EQ(ends.GetValueByName("D"), "4");
    fs::remove_all(dir);
}

TEST(StringLists, IntegerListAndPropertyList) {
    TIntegerListElement ints;
    EXPECT_TRUE(ints.SetPropertyAsString("ValuesString", "1, x, 3,,-4, 5y"));
    ASSERT_EQ(ints.GetCount(), 3);
    EXPECT_EQ(ints.ValueAt(0), 1);
    EXPECT_EQ(ints.ValueAt(1), 3);
    EXPECT_EQ(ints.ValueAt(2), -4);
    EXPECT_TRUE(ints.ContainsValue(-4));
    EXPECT_FALSE(ints.ContainsValue(5));

    testing::TSample sample;
    sample.Number = -5;
    sample.Label = "";
    TPropertyList props;
    props.SetNamesString("-Number,-Label,Amount,-Double");
    props.Delimiter = ";";
    EXPECT_TRUE(props.SetPropertyAsString("Element", std::to_string(sample.Handle())));
    EXPECT_EQ(props.GetCatenation(), "5;-;1,5;10");
    sample.Number = 7;
    props.SetElement(&sample);
    EXPECT_EQ(props.GetPropertyAsString("Catenation"), "-7;-;1,5;-14");
}

} // namespace
} // namespace ruxa
