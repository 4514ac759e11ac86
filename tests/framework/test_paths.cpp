// Dotted paths: values, elements and lists reached from an element, and the texts of their errors.

#include <gtest/gtest.h>

#include "framework/element_paths.h"
#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/tools.h"
#include "framework/typed_values.h"
#include "platform/dialogs.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

using testing::TProbe;
using testing::TSample;

// root { s1: TSample (Link -> probe), s2: TSample, note: TStringElement }
class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        registerFrameworkClasses();
        if (!FindKadexClass("TSample")) RegisterKadexClass(TSample::StaticClass());
        root.SetName("root");
        s1 = new TSample;
        s1->SetName("s1");
        s1->Number = 12;
        s1->Link = &probe;
        probe.SetName("probe");
        auto* s2 = new TSample;
        s2->SetName("s2");
        root.SetNextElement(s1);
        root.SetNextElement(s2);
        root.SetNextElement(new TStringElement("note", "poznámka"));
    }
    // The error text of a path that must fail; "" when it did not fail.
    template <class F> std::string errorOf(F f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    ScriptedDialogs dialogs;
    TProbe probe;
    TOwnerEntity root;
    TSample* s1 = nullptr;
};

TEST_F(Paths, ValueTable) {
    struct Case {
        const char* path;
        const char* value; // nullptr when the path must fail
        const char* error;
    };
    const Case cases[] = {
        {"Name", "root", nullptr},
        {"FINDELEMENTBYNAME(S1).Number", "12", nullptr},
        {"findElementByName( s1 ).Link.Name", "probe", nullptr},
        {"FINDELEMENTBYCLASS(TStringElement).Value", "poznámka", nullptr},
        {"FINDELEMENTBYNAME(s2).Label", "abc", nullptr},
        {"FINDELEMENTBYNAME(s1).NoSuchProperty", "", nullptr},
        {"FINDELEMENTBYNAME(s1)", nullptr, "Chyba syntaxe. .. na pozici 21 \"očekávám .\""},
        {"FINDELEMENTBYNAME(s1)Name", nullptr, "Chyba syntaxe. .. na pozici 21 \"očekávám .\""},
        {"FINDELEMENTBYNAME(s1.Name", nullptr, "Chyba syntaxe. .. na pozici 21 \"očekávám )\""},
        {"FINDELEMENTBYNAME(abc", nullptr, "Chyba syntaxe. .. na pozici 22 \"očekávám )\""},
        {"FINDELEMENTBYNAME(x).Name", nullptr, "Chyba ... nenalezl jsem objekt x"},
        {"SEARCH(s1).Name", nullptr, "Chyba ... nenalezl jsem objekt s1"},
        {"Nothing.Name", nullptr, "Chyba ... nenalezl jsem objekt "},
        {"FINDELEMENTBYNAME(s1).Link.FINDELEMENTBYNAME(x).Name", nullptr,
         "Objekt na pozici 44 není Entita ... nelze prohledávat"},
        {"FINDELEMENTBYCLASS(TNoSuchClass).Name", nullptr, "Kadex nenašel třídu TNoSuchClass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.value) {
            EXPECT_EQ(root.GetPathValue(c.path), c.value);
        } else {
            EXPECT_EQ(errorOf([&] { root.GetPathValue(c.path); }), c.error);
        }
    }
    EXPECT_EQ(errorOf([&] { probe.GetPathValue("FINDELEMENTBYNAME(x).Name"); }),
              "Objekt na pozici 17 není Entita ... nelze prohledávat");
    EXPECT_THROW(root.GetPathValue("FINDELEMENTBYNAME(x).Name"), EPathError);
    EXPECT_THROW(root.GetPathValue("FINDELEMENTBYCLASS(TNoSuchClass).Name"), EClassNotFound);
}

TEST_F(Paths, ObjectPropertiesOfATool) {
    TTool tool;
    tool.SetOutput(&probe);
    EXPECT_EQ(tool.GetPathValue("Output.Name"), "probe");
    // An object property at the end gives the object's handle, which leads back to it.
    std::string handle = tool.GetPathValue("Output");
    EXPECT_EQ(ObjectFromHandle(std::stoll(handle)), &probe);
    EXPECT_EQ(tool.GetPathValue("Input"), "0");
    EXPECT_EQ(errorOf([&] { tool.GetPathValue("Input.Name"); }), "Chyba ... nenalezl jsem objekt ");
}

TEST_F(Paths, ElementTable) {
    EXPECT_EQ(root.GetPathElement("FINDELEMENTBYNAME(s1)"), s1);
    EXPECT_EQ(root.GetPathElement("FINDELEMENTBYNAME(x)"), nullptr);
    EXPECT_EQ(root.GetPathElement("FINDELEMENTBYNAME(s1).Link"), &probe);
    EXPECT_EQ(root.GetPathElement("FINDELEMENTBYNAME(s1).NoSuchProperty"), nullptr);
    EXPECT_EQ(root.GetPathElement("FINDELEMENTBYCLASS(TStringElement)")->GetName(), "note");
    EXPECT_EQ(errorOf([&] { root.GetPathElement("FINDELEMENTBYNAME(x).Name"); }),
              "Chyba ... nenalezl jsem objekt x");
    EXPECT_EQ(errorOf([&] { root.GetPathElement("FINDELEMENTBYNAME(s1)Link"); }),
              "Chyba syntaxe. .. na pozici 21 \"očekávám .\"");
    EXPECT_EQ(errorOf([&] { root.GetPathElement("Nothing.Link"); }), "Chyba ... nenalezl jsem objekt ");
}

TEST_F(Paths, ValuesOfEveryElement) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(root.GetPathValues("ELEMENT.Name"), (Lines{"s1", "s2", "note"}));
    EXPECT_EQ(root.GetPathValues("element . Number"), (Lines{"12", "7", ""}));
    EXPECT_EQ(root.GetPathValues("Name"), (Lines{"root"}));
    EXPECT_EQ(root.GetPathValues("FINDELEMENTBYNAME(s1).Number"), (Lines{"12"}));
    TOwnerEntity empty;
    EXPECT_TRUE(empty.GetPathValues("ELEMENT.Name").empty());

    EXPECT_EQ(errorOf([&] { root.GetPathValues("FINDELEMENTBYNAME(s1).Link.ELEMENT.Name"); }),
              "Poslední objekt není Entita - nelze vytvořit seznam !");
    EXPECT_EQ(errorOf([&] { root.GetPathValues("ELEMENT.Link.Name"); }), "Chybné zakončení příkazu: .");
    EXPECT_EQ(errorOf([&] { root.GetPathValues("ELEMENT.Name)"); }), "Chybné zakončení příkazu: )");
    EXPECT_EQ(errorOf([&] { root.GetPathValues("FINDELEMENTBYNAME(x).ELEMENT.Name"); }),
              "Chyba ... nenalezl jsem objekt x");
}

} // namespace
} // namespace ruxa
