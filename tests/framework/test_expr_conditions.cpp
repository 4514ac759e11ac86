// Conditions and expressions reading a record's properties by name: the published properties of
// each kind, names the element answers itself, dotted paths through object properties, reference
// texts, held elements and named values, and paths from WORLD.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "expr_test_support.h"
#include "framework/expr_parser.h"
#include "framework/string_lists.h"
#include "framework/typed_values.h"
#include "framework/world.h"

namespace ruxa {
namespace {

enum class Kategorie : uint8_t { Hospodarsky, Ochranny, Zvlastni };

// A stand as a condition sees it.
class TStandRecord : public TOwnerEntity {
    RUXA_CLASS(TStandRecord)
    int32_t VEK = 0;
    double PLOCHA = 0;
    std::string DR_ZKR;
    bool TEZBA = false;
    char ZNAK = 'q';
    Kategorie KATEGORIE = Kategorie::Ochranny;
    TOwnerEntity* PARENT = nullptr; // the base class: an object property of its own type cannot be declared
};

RUXA_DEFINE_CLASS(TStandRecord, TOwnerEntity, "ConditionTests")
void TStandRecord::DeclareProperties(ClassBuilder& b) {
    b.Integer("VEK", &TStandRecord::VEK);
    b.Float("PLOCHA", &TStandRecord::PLOCHA);
    b.String("DR_ZKR", &TStandRecord::DR_ZKR);
    b.Bool("TEZBA", &TStandRecord::TEZBA);
    b.Char("ZNAK", &TStandRecord::ZNAK);
    b.Enum("KATEGORIE", {"kHospodarsky", "kOchranny", "kZvlastni"}, &TStandRecord::KATEGORIE);
    b.Object("PARENT", &TStandRecord::PARENT);
}

// Another class with a property of the same name but of another kind.
class TTextRecord : public TOwnerElement {
    RUXA_CLASS(TTextRecord)
    std::string VEK;
};

RUXA_DEFINE_CLASS(TTextRecord, TOwnerElement, "ConditionTests")
void TTextRecord::DeclareProperties(ClassBuilder& b) {
    b.String("VEK", &TTextRecord::VEK);
}

std::string describe(const TElement* out) {
    return test::describeValue(out, true);
}

std::string valueOf(TElement* record, const std::string& text, TEntity* vars = nullptr) {
    TExpressionCreator creator;
    creator.Command = text;
    creator.SetVars(vars);
    creator.Execute();
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    root->SetVar(0, record);
    root->Execute();
    return describe(root->GetOutput());
}

struct Case {
    const char* text;
    const char* expected;
};

class ConditionsOnRecords : public ::testing::Test {
protected:
    void SetUp() override {
        parent.VEK = 100;
        stand.VEK = 45;
        stand.PLOCHA = 1.5;
        stand.DR_ZKR = "SM ";
        stand.TEZBA = true;
        stand.PARENT = &parent;

        auto* params = new TStringListElement;
        params->SetName("PARAMS");
        params->AddNameValue("A", "12,5");
        params->AddNameValue("B", "12");
        params->AddNameValue("C", "12a");
        params->AddNameValue("POCET", "1");
        params->AddNameValue("REF", std::to_string(parent.Handle()));
        auto* gone = new TOwnerElement;
        params->AddNameValue("STALE", std::to_string(gone->Handle()));
        delete gone;
        stand.SetNextElement(params);
    }

    TStandRecord parent;
    TStandRecord stand;
};

TEST_F(ConditionsOnRecords, ValuesReadByName) {
    const Case cases[] = {
        // Published properties, by kind.
        {"VEK", "Integer 45"},
        {"vek > 40", "Boolean true"},
        {"VEK = 45.0", "Boolean true"},
        {"PLOCHA", "Float 1.5"},
        {"DR_ZKR = 'SM '", "Boolean true"},
        {"TEZBA", "Boolean true"},
        {"ZNAK", "String q"},
        {"KATEGORIE", "none"},
        {"PARENT", "Pointer set"},
        {"PARENT IS 'TOwnerEntity'", "Boolean true"},
        {"PARENT.PARENT", "Pointer nil"},
        {"NOPE", "none"},
        {"CLASS(TStandRecord) AND ANCESTOR(TOwnerEntity) AND EXISTSPROP(plocha)", "Boolean true"},
        // Dotted paths: an object property, a held element, a reference text.
        {"PARENT.VEK", "Integer 100"},
        {"PARENT.PARENT.VEK", "none"},
        {"PARAMS.A", "Float 12.5"},
        {"PARAMS.B", "Integer 12"},
        {"PARAMS.C", "String 12a"},
        {"PARAMS.REF.VEK", "Integer 100"},
        {"PARAMS.STALE.VEK", "none"},
        {"PARAMS.POCET.VEK", "none"}, // a count is no reference
        {"VEK.X", "none"},
        {"A.B", "none"},
        // A condition with a part that gives nothing is false unless OR or NOT decide.
        {"NOT (NOPE = 0)", "none"},
        {"NOPE = 0 OR VEK = 45", "none"},
        {"VEK = 45 OR NOPE = 0", "Boolean true"},
    };
    for (const Case& c : cases) EXPECT_EQ(valueOf(&stand, c.text), c.expected) << "expression: " << c.text;
}

TEST_F(ConditionsOnRecords, NamedValuesAndWorldStartPaths) {
    TOwnerEntity vars;
    TStandRecord other;
    other.VEK = 7;
    auto* p = new TPointerElement(&other);
    p->SetName("P");
    vars.SetNextElement(p);
    auto* limit = new TIntegerElement(5);
    limit->SetName("LIMIT");
    vars.SetNextElement(limit);

    EXPECT_EQ(valueOf(&stand, "P.VEK", &vars), "Integer 7");
    EXPECT_EQ(valueOf(&stand, "P.VEK > LIMIT", &vars), "Boolean true");
    EXPECT_EQ(valueOf(&stand, "LIMIT.VEK", &vars), "none"); // a value element has no VEK

    {
        TWorld world;
        auto* child = new TStandRecord;
        child->SetName("CHILD");
        child->VEK = 3;
        world.SetNextElement(child);
        SetGlobalWorld(&world);
        EXPECT_EQ(valueOf(&stand, "world.child.vek"), "Integer 3");
        EXPECT_EQ(valueOf(&stand, "WORLD.SystemRegister.Name"), "String System register");
        EXPECT_EQ(valueOf(&stand, "WORLD.NOPE.VEK"), "none");
    }
    EXPECT_EQ(valueOf(&stand, "WORLD.CHILD.VEK"), "none"); // no world
}

TEST_F(ConditionsOnRecords, OneConditionOverRecordsOfSeveralClasses) {
    auto condition = CreateCondition("VEK = 45 AND NOT TEZBA = TOBOOLEAN(0)");
    TTextRecord text;
    text.VEK = "45";
    TStringListElement list;
    list.AddNameValue("VEK", "45");
    list.AddNameValue("TEZBA", "x");

    // The descriptor cached for one class must not be used for another.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(EvaluateCondition(&stand, condition.get()));
        EXPECT_FALSE(EvaluateCondition(&text, condition.get())); // a text is never equal to a number
        EXPECT_FALSE(EvaluateCondition(&list, condition.get())); // TEZBA is a text there
        EXPECT_FALSE(EvaluateCondition(&parent, condition.get()));
        EXPECT_FALSE(EvaluateCondition(nullptr, condition.get()));
    }
    stand.VEK = 46;
    EXPECT_FALSE(EvaluateCondition(&stand, condition.get()));
}

} // namespace
} // namespace ruxa

namespace ruxa {
namespace {
// A property of the one-byte type reads as a Byte value, so the functions keep its type.
TEST(ConditionsOnBytes, BytePropertyReadsAsByte) {
    TByteElement b(200);
    EXPECT_EQ(valueOf(&b, "VALUE"), "Byte 200");
    EXPECT_EQ(valueOf(&b, "ABS(VALUE)"), "Byte 200");
    EXPECT_EQ(valueOf(&b, "VALUE + 100"), "Integer 300");
}
} // namespace
} // namespace ruxa
