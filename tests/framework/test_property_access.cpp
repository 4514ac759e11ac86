// Property access by name: the text form of every kind, refused texts, object handles, names.

#include <gtest/gtest.h>

#include "framework/framework_messages.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "platform/dialogs.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

using testing::TProbe;
using testing::TSample;
using testing::TSampleChild;

class PropertyAccess : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    TSample s;
};

TEST_F(PropertyAccess, ReadsEveryKindInItsTextForm) {
    TProbe probe;
    s.Link = &probe;
    s.Options = 5;
    s.Grade = testing::Level::Middle;
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"Number", "7"},     {"Amount", "1,5"},
        {"Label", "abc"},    {"Letter", "q"},
        {"Flag", "False"},   {"Grade", "Middle"},
        {"Options", "5"},    {"Double", "14"},
        {"ID", "-1"},        {"Link", std::to_string(probe.Handle())},
        {"Name", "TSample"},
    };
    for (const Case& c : cases) EXPECT_EQ(s.GetPropertyAsString(c.name), c.text) << c.name;
    s.Link = nullptr;
    EXPECT_EQ(s.GetPropertyAsString("Link"), "0");
    EXPECT_GT(probe.Handle(), 0);
}

TEST_F(PropertyAccess, WritesEveryKindFromText) {
    struct Case {
        const char* name;
        std::string text;
        std::string readBack;
    } cases[] = {
        {"Number", "42", "42"},     {"Number", "-5", "-5"},    {"Number", "$1F", "31"},
        {"Number", "abc", "0"},     {"Amount", "2.5", "2,5"},  {"Amount", "3,25", "3,25"},
        {"Amount", "", "0"},        {"Amount", "1e3", "1000"}, {"Label", "Žluťoučký kůň", "Žluťoučký kůň"},
        {"Letter", "xyz", "x"},     {"Letter", "č", "č"},      {"Letter", "", std::string(1, '\0')},
        {"Flag", "TRUE", "True"},   {"Flag", "0", "False"},    {"Flag", "true", "True"},
        {"Flag", "False", "False"}, {"Flag", "1", "True"},     {"Grade", "middle", "Middle"},
        {"Grade", "2", "High"},     {"Grade", "LOW", "Low"},   {"Options", "5", "5"},
        {"Options", "Green", "1"},  {"Options", "0", "0"},     {"Name", "Porost", "Porost"},
        {"ID", "12", "12"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(s.SetPropertyAsString(c.name, c.text)) << c.name << " " << c.text;
        EXPECT_EQ(s.GetPropertyAsString(c.name), c.readBack) << c.name << " " << c.text;
    }
    EXPECT_TRUE(dialogs.events.empty());
}

TEST_F(PropertyAccess, RefusesATextThatNamesNoValue) {
    s.Flag = true;
    s.Grade = testing::Level::Middle;
    s.Options = 2;
    struct Case {
        const char* name;
        const char* text;
        const char* kept;
    } cases[] = {
        {"Flag", "maybe", "True"},  {"Flag", "2", "True"},     {"Grade", "Top", "Middle"},
        {"Grade", "3", "Middle"},   {"Grade", "-1", "Middle"}, {"Grade", "", "Middle"},
        {"Options", "Purple", "2"}, {"Options", "8", "2"},
    };
    for (const Case& c : cases) {
        dialogs.events.clear();
        EXPECT_FALSE(s.SetPropertyAsString(c.name, c.text)) << c.name << " " << c.text;
        EXPECT_EQ(s.GetPropertyAsString(c.name), c.kept) << c.name << " " << c.text;
        ASSERT_EQ(dialogs.texts().size(), 1u) << c.name << " " << c.text;
        EXPECT_EQ(dialogs.lastText(), framework_messages::PropertyNotFilled(c.name, c.text));
        // The quiet form refuses alike and leaves the telling to its caller.
        dialogs.events.clear();
        EXPECT_EQ(FillPropertyFromText(s, *s.ClassType()->FindProperty(c.name), c.text), TextFill::Refused);
        EXPECT_EQ(s.GetPropertyAsString(c.name), c.kept) << c.name << " " << c.text;
        EXPECT_TRUE(dialogs.events.empty()) << c.name << " " << c.text;
    }
    s.Flag = false;
    EXPECT_FALSE(s.SetPropertyAsString("Flag", "ne"));
    EXPECT_FALSE(s.Flag);
}

TEST_F(PropertyAccess, ObjectReferencesTravelAsHandles) {
    auto* target = new TProbe;
    std::string handle = std::to_string(target->Handle());
    EXPECT_TRUE(s.SetPropertyAsString("Link", handle));
    EXPECT_EQ(s.Link, target);
    EXPECT_EQ(GetObjectProperty(s, "link"), target);
    EXPECT_EQ(s.GetPropertyAsString("Link"), handle);
    EXPECT_EQ(s.GetPropertyAsInteger("Link"), target->Handle());

    // An object of another class is refused and the reference stays.
    TOwnerEntity other;
    EXPECT_FALSE(s.SetPropertyAsString("Link", std::to_string(other.Handle())));
    EXPECT_EQ(s.Link, target);
    EXPECT_FALSE(SetObjectPropertyByName(s, "Link", &other));
    EXPECT_FALSE(SetObjectPropertyByName(s, "Number", target));
    EXPECT_EQ(dialogs.texts().size(), 1u);

    // A stale, unknown, zero or non-numeric handle yields nil.
    delete target;
    EXPECT_EQ(ObjectFromHandle(std::stoi(handle)), nullptr);
    TProbe keep;
    for (std::string text : {handle, std::string("987654321"), std::string("0"), std::string("abc")}) {
        s.Link = &keep;
        EXPECT_TRUE(s.SetPropertyAsString("Link", text)) << text;
        EXPECT_EQ(s.Link, nullptr) << text;
    }
    EXPECT_TRUE(SetObjectPropertyByName(s, "LINK", nullptr));
}

TEST_F(PropertyAccess, OrdinaryNumbersNameNoObject) {
    // Many live objects with handles: none of the numbers that data holds reaches one of them.
    std::vector<std::unique_ptr<TProbe>> live;
    for (int i = 0; i < 2000; ++i) {
        live.push_back(std::make_unique<TProbe>());
        int32_t h = live.back()->Handle();
        EXPECT_GE(h, int32_t(1) << 30) << i;
        EXPECT_EQ(ObjectFromHandle(h), live.back().get());
        // A neighbour of a handle differs in its check bit or its serial and is no handle.
        EXPECT_EQ(ObjectFromHandle(h ^ 1), nullptr);
    }
    for (int64_t v = -5; v <= 100000; ++v) ASSERT_EQ(ObjectFromHandle(v), nullptr) << v;
    for (int64_t v :
         {999999LL, 1234567LL, 20260101LL, 123456789LL, 999999999LL, (1LL << 30) - 1, 4294967296LL})
        EXPECT_EQ(ObjectFromHandle(v), nullptr) << v;
}
TEST_F(PropertyAccess, NamesAreCaseInsensitiveAndUnknownNamesAnswerNothing) {
    EXPECT_TRUE(s.SetPropertyAsString("nUMBER", "9"));
    EXPECT_EQ(s.GetPropertyAsString("NUMBER"), "9");
    EXPECT_TRUE(s.HasProperty("amount"));
    EXPECT_FALSE(s.HasProperty("Nic"));
    EXPECT_EQ(s.GetPropertyAsString("Nic"), "");
    EXPECT_EQ(s.GetPropertyAsString(""), "");
    EXPECT_FALSE(s.SetPropertyAsString("Nic", "1"));
    EXPECT_EQ(PropertyIndexOf(s, "Nic"), -1);
    EXPECT_EQ(s.GetPropertyAsInteger("Nic"), 0);
    EXPECT_TRUE(dialogs.events.empty());
}

TEST_F(PropertyAccess, ReadOnlyWriteOnlyAndTypedForms) {
    EXPECT_FALSE(s.SetPropertyAsString("Double", "100"));
    EXPECT_EQ(s.Number, 7);
    EXPECT_EQ(s.GetPropertyAsString("Count"), "0");
    EXPECT_EQ(s.GetPropertyAsString("NextElement"), "");
    auto* item = new TProbe;
    EXPECT_TRUE(s.SetPropertyAsInteger("NextElement", item->Handle()));
    EXPECT_EQ(s.GetPropertyAsString("Count"), "1");
    EXPECT_TRUE(item->HasOwner(&s));

    s.Label = "12abc";
    EXPECT_EQ(s.GetPropertyAsInteger("Label"), 12);
    s.Label = "abc";
    EXPECT_EQ(s.GetPropertyAsInteger("Label"), 0);
    s.Label = "tak";
    EXPECT_TRUE(s.GetPropertyAsBoolean("Label"));
    EXPECT_TRUE(s.SetPropertyAsBoolean("Flag", true));
    EXPECT_EQ(s.GetPropertyAsString("Flag"), "True");
    EXPECT_TRUE(s.SetPropertyAsInteger("Amount", 5));
    EXPECT_EQ(s.Amount, 5.0);
}

TEST(PropertyOrder, InheritedPropertiesComeFirst) {
    TSampleChild c;
    const std::vector<std::string> expected = {
        "ID",         "Name",          "OwnersCount",   "Size",
        "WholeSize",  "NextElement",   "ElementToFree", "ElementToRemove",
        "AddAllFrom", "AddAllFromRev", "WholeCount",    "Count",
        "LastIndex",  "Number",        "Amount",        "Label",
        "Letter",     "Flag",          "Grade",         "Options",
        "Link",       "Double",        "Extra"};
    ASSERT_EQ(PropertyCount(c), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(PropertyNameAt(c, static_cast<int>(i)), expected[i]);
    EXPECT_EQ(PropertyNameAt(c, PropertyCount(c)), "");
    EXPECT_EQ(PropertyNameAt(c, -1), "");

    // Declared again by the child: same position, the child's stored specifier.
    TSample s;
    int label = PropertyIndexOf(s, "Label");
    EXPECT_EQ(PropertyIndexOf(c, "label"), label);
    EXPECT_FALSE(TSample::StaticClass()->PropAt(label)->isStoredOn(s));
    EXPECT_TRUE(TSampleChild::StaticClass()->PropAt(label)->isStoredOn(c));
    EXPECT_TRUE(c.SetPropertyAsString("Extra", "3"));
    EXPECT_EQ(c.GetPropertyAsString("extra"), "3");
    EXPECT_FALSE(s.HasProperty("Extra"));
}

} // namespace
} // namespace ruxa
