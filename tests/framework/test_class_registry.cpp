// The class registry: registration order, class numbers, lookups and creation by name.

#include <gtest/gtest.h>

#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/string_lists.h"
#include "platform/dialogs.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

class TB : public TOwnerEntity {
    RUXA_CLASS(TB)
};
class TA : public TOwnerEntity {
    RUXA_CLASS(TA)
};
class Tc : public TOwnerEntity {
    RUXA_CLASS(Tc)
};
RUXA_DEFINE_CLASS(TB, TOwnerEntity, "Tests")
void TB::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TA, TOwnerEntity, "Tests")
void TA::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(Tc, TOwnerEntity, "Tests")
void Tc::DeclareProperties(ClassBuilder&) {}

TEST(ClassRegistry, KeepsNameOrderAndNumbersInRegistrationOrder) {
    TKadexClasses table;
    table.RegisterClassRef(TB::StaticClass());
    table.RegisterClassRef(TA::StaticClass());
    table.RegisterClassRef(Tc::StaticClass());
    ASSERT_EQ(table.GetCount(), 3);
    std::vector<std::string> names;
    std::vector<int32_t> ids;
    for (TElement* e : table.Elements()) {
        names.push_back(e->GetName());
        ids.push_back(e->ID);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"TA", "TB", "Tc"}));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(table.Current()->GetName(), "Tc");

    // A failed lookup leaves the current entry; a found one becomes it.
    EXPECT_EQ(table.FindClassRef("TZ"), nullptr);
    EXPECT_EQ(table.Current()->GetName(), "Tc");
    EXPECT_EQ(table.FindClassRef("tb"), TB::StaticClass());
    EXPECT_EQ(table.Current()->GetName(), "TB");

    // A record freed from the table is no longer found.
    table.FreeElement(table.ClassByName("TA"));
    EXPECT_EQ(table.FindClassRef("TA"), nullptr);
    EXPECT_EQ(table.FindClassRef("Tc"), Tc::StaticClass());
}

TEST(ClassRegistry, FrameworkClassesRegisterInTheirFixedOrder) {
    registerFrameworkClasses();
    registerFrameworkClasses(); // a second call adds nothing
    TKadexClasses* reg = KadexClasses();
    ASSERT_NE(reg, nullptr);
    const std::vector<std::string> order = {
        "TElement",        "TNameElement",        "TOwnerElement",       "TEntity",         "TNameEntity",
        "TOwnerEntity",    "TEnvelopeEntity",     "TQuickEntity",        "TKadexMessage",   "TKadexClass",
        "TKadexClasses",   "TKadexClassProperty", "TTypeElement",        "TBooleanElement", "TCharElement",
        "TByteElement",    "TFloatElement",       "TIntegerListElement", "TStringElement",  "TIntegerElement",
        "TPointerElement", "TStringListElement",  "TPathElement",        "TPropertyList"};
    for (size_t i = 0; i < order.size(); ++i) {
        TKadexClass* rec = reg->ClassByName(order[i]);
        ASSERT_NE(rec, nullptr) << order[i];
        EXPECT_EQ(rec->ID, static_cast<int32_t>(i)) << order[i];
    }
    int named = 0;
    for (TElement* e : reg->Elements()) named += e->GetName() == "TElement";
    EXPECT_EQ(named, 1);
    // Not registered: aliases and text messages.
    EXPECT_EQ(FindKadexClass("TAliasElement"), nullptr);
    EXPECT_EQ(FindKadexClass("TKadexTextMessage"), nullptr);
}

TEST(ClassRegistry, FindAndGetByName) {
    registerFrameworkClasses();
    EXPECT_EQ(FindKadexClass("tstringelement"), TStringElement::StaticClass());
    EXPECT_EQ(FindKadexClass("TNeznamaTrida"), nullptr);
    EXPECT_EQ(GetKadexClass("TSTRINGLISTELEMENT"), TStringListElement::StaticClass());
    try {
        GetKadexClass("TNeznamaTrida");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Kadex nenašel třídu TNeznamaTrida");
    }
}

TEST(ClassRegistry, CreatesARegisteredSubclassByName) {
    registerFrameworkClasses();
    if (!FindKadexClass("TSampleChild")) RegisterKadexClass(testing::TSampleChild::StaticClass());
    ClassRef cls = GetKadexClass("tsamplechild");
    TElement* obj = cls->Create();
    auto* child = dynamic_cast<testing::TSampleChild*>(obj);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(obj->ClassName(), "TSampleChild");
    EXPECT_EQ(obj->ID, -1);
    EXPECT_TRUE(obj->InheritsFrom(testing::TSample::StaticClass()));
    EXPECT_TRUE(obj->InheritsFrom(TOwnerEntity::StaticClass()));
    EXPECT_FALSE(obj->InheritsFrom(TStringElement::StaticClass()));
    delete obj;
}

TEST(ClassRegistry, ClassRecordsListTheirProperties) {
    registerFrameworkClasses();
    TKadexClass* rec = KadexClasses()->ClassByName("TStringElement");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetPropertyAsString("ElementClassName"), "TStringElement");
    EXPECT_EQ(rec->GetPropertyAsString("AncestorClassName"), "TTypeElement");
    ASSERT_EQ(rec->GetPropCount(), PropertyCount(TStringElement()));
    ASSERT_EQ(rec->GetCount(), rec->GetPropCount());
    for (int i = 0; i < rec->GetPropCount(); ++i) {
        auto* p = dynamic_cast<TKadexClassProperty*>(rec->GetElement(i));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetName(), rec->PropName(i));
        EXPECT_EQ(p->PropIndex, i);
    }
    int value = rec->PropertyIndexOf("value");
    ASSERT_GE(value, 0);
    EXPECT_EQ(rec->PropKind(value), TypeKind::tkLString);
    EXPECT_EQ(rec->GetElement(value)->GetPropertyAsString("TypeKind"), "tkLString");
    EXPECT_TRUE(rec->IsStoredProp(value));
    EXPECT_FALSE(rec->IsStoredProp(rec->PropertyIndexOf("ID")));
    EXPECT_TRUE(rec->IsReadOnlyOrWriteOnly(rec->PropertyIndexOf("Typ")));
    EXPECT_FALSE(rec->IsReadOnlyOrWriteOnly(value));
}

TEST(ClassRegistry, CloneCopiesStoredWritableProperties) {
    ScriptedDialogs dialogs;
    testing::TSample s;
    s.ID = 12; // never stored: not copied
    s.Number = 3;
    s.Amount = 2.25;
    s.Label = "xyz";
    s.Flag = true;
    s.Grade = testing::Level::High;
    testing::TProbe probe;
    s.Link = &probe;
    s.SetName("Vzor");
    TElement* copy = CloneByProperties(s);
    auto* c = dynamic_cast<testing::TSample*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ID, -1);
    EXPECT_EQ(c->Number, 3);
    EXPECT_EQ(c->Amount, 2.25);
    EXPECT_EQ(c->Label, "xyz");
    EXPECT_TRUE(c->Flag);
    EXPECT_EQ(c->Grade, testing::Level::High);
    EXPECT_EQ(c->Link, &probe); // the reference, not the object
    EXPECT_EQ(c->GetName(), "Vzor");
    delete copy;
}

} // namespace
} // namespace ruxa

namespace {
// A parent link of the class's own type, and two classes that refer to each other.
class TLinkedNode : public ruxa::TElement {
    RUXA_CLASS(TLinkedNode)
    TLinkedNode* Parent = nullptr;
};
class TPartnerB;
class TPartnerA : public ruxa::TElement {
    RUXA_CLASS(TPartnerA)
    TPartnerB* Partner = nullptr;
};
class TPartnerB : public ruxa::TElement {
    RUXA_CLASS(TPartnerB)
    TPartnerA* Partner = nullptr;
};
} // namespace

RUXA_DEFINE_CLASS(TLinkedNode, ruxa::TElement, "test")
void TLinkedNode::DeclareProperties(ruxa::ClassBuilder& b) {
    b.Object("Parent", &TLinkedNode::Parent);
}
RUXA_DEFINE_CLASS(TPartnerA, ruxa::TElement, "test")
void TPartnerA::DeclareProperties(ruxa::ClassBuilder& b) {
    b.Object("Partner", &TPartnerA::Partner);
}
RUXA_DEFINE_CLASS(TPartnerB, ruxa::TElement, "test")
void TPartnerB::DeclareProperties(ruxa::ClassBuilder& b) {
    b.Object("Partner", &TPartnerB::Partner);
}

TEST(ClassRegistry, ObjectPropertiesOfOwnAndMutuallyReferringClasses) {
    ruxa::ClassRef node = TLinkedNode::StaticClass();
    ASSERT_NE(node->FindProperty("Parent"), nullptr);
    EXPECT_EQ(node->FindProperty("Parent")->objectClass, node);
    EXPECT_EQ(TPartnerA::StaticClass()->FindProperty("Partner")->objectClass, TPartnerB::StaticClass());
    EXPECT_EQ(TPartnerB::StaticClass()->FindProperty("Partner")->objectClass, TPartnerA::StaticClass());
    TLinkedNode root, child;
    EXPECT_TRUE(child.SetPropertyAsString("Parent", std::to_string(ruxa::ObjectHandle(&root))));
    EXPECT_EQ(child.Parent, &root);
}
