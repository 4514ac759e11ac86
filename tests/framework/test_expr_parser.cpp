// The expression language from text to value: precedence, short-circuit logic, comparisons,
// functions and conversions, named values, arithmetic faults and the syntax errors with their
// exact messages and positions.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "expr_test_support.h"
#include "framework/expr_parser.h"

namespace ruxa {
namespace {

// The value an expression gives, as "Type value", "none", "error <message> @<position>" or
// "raises <exception>".
std::string describe(const TElement* out) {
    return test::describeValue(out);
}

std::string evaluate(const std::string& text, TEntity* vars = nullptr) {
    TOwnerEntity record;
    record.SetName("rec");
    TExpressionCreator creator;
    creator.Command = text;
    creator.SetVars(vars);
    try {
        creator.Execute();
    } catch (const SyntaxExcept& e) {
        return "error " + std::string(e.what()) + " @" + std::to_string(e.Position);
    }
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    if (!root) return "no tree";
    root->SetVar(0, &record);
    try {
        root->Execute();
    } catch (const EZeroDivide&) {
        return "raises EZeroDivide";
    } catch (const EInvalidOp&) {
        return "raises EInvalidOp";
    } catch (const EOverflow&) {
        return "raises EOverflow";
    }
    return describe(root->GetOutput());
}

struct Case {
    const char* text;
    const char* expected;
};

const Case kCases[] = {
    // Literals.
    {"3", "Integer 3"},
    {"3.0", "Integer 3"},
    {"3.5", "Float 3.5"},
    {"-5", "Integer -5"},
    {"'abc", "String abc"},
    {"-(2)", "Integer -2"},
    {"1.", "Integer 1"},
    {"2147483648", "Float 2147483648"},
    // Precedence and association: MOD and DIV bind more loosely than + and -.
    {"2 + 3 * 4", "Integer 14"},
    {"2 * 3 + 4", "Integer 10"},
    {"10 - 4 - 3", "Integer 3"},
    {"7 MOD 2 + 3", "Integer 2"},
    {"2 + 3 MOD 4", "Integer 1"},
    {"2 * -3", "Integer -6"},
    {"5 - -2", "Integer 7"},
    {"1 +-2", "Integer -1"},
    {"10 / 4 * 2", "Float 5"},
    {"1 = 2 AND 2 = 2 OR 3 = 3", "Boolean true"},
    {"NOT 1 = 1", "none"},
    // Keywords in any case; digits before a word operator do not protect it, after IS they do.
    {"7 mod 2 = 1 and nil = nil", "Boolean true"},
    {"round(2.5) = 2 or Name", "Boolean true"},
    {"1=1OR 1=1", "Boolean true"},
    {"x IS1", "error Chyba v syntaxi @3"},
    // AND and OR do not evaluate their right side when the left one decides.
    {"1 = 2 AND 1 / 0 = 1", "Boolean false"},
    {"1 = 1 OR 1 / 0 = 1", "Boolean true"},
    {"1 = 1 AND 1 / 0 = 1", "raises EZeroDivide"},
    {"1 AND 1 = 1", "none"},
    // Numeric comparisons: = within 1e-13, and <> is its negation.
    {"5 = 5.0", "Boolean true"},
    {"0.1 + 0.2 = 0.3", "Boolean true"},
    {"0.1 + 0.2 <> 0.3", "Boolean false"},
    {"0.1 + 0.2 > 0.3", "Boolean true"},
    {"2 >= 2", "Boolean true"},
    {"5 = '5'", "none"},
    {"'5' <> 5", "none"},
    // Texts compare byte by byte and with case; the text operators ignore case.
    {"'abc' < 'abd'", "Boolean true"},
    {"'ab' < 'abc'", "Boolean true"},
    {"'a' < 'B'", "Boolean false"},
    {"'š' < 'á'", "Boolean true"},
    {"(1=1) <> (2=1)", "Boolean true"},
    {"(1=1) < (2=2)", "none"},
    {"'ABC' = 'abc'", "Boolean false"},
    {"'ABC' CONTAINSTEXT 'b'", "Boolean true"},
    {"'Smrk' STARTSTEXT ''", "Boolean true"},
    {"'Smrk' CONTAINSTEXT ''", "Boolean false"},
    {"'Smrk' ENDSTEXT 'RK'", "Boolean true"},
    {"'Smrk' ENDSTEXT 'xSmrk'", "Boolean false"},
    {"'ŽLUŤOUČKÝ' CONTAINSTEXT 'ťou'", "Boolean true"},
    // Characters compare by their unsigned codes and never with texts.
    {"TOCHAR(TOBYTE(65)) < TOCHAR(TOBYTE(66))", "Boolean true"},
    {"TOCHAR(TOBYTE(200)) > TOCHAR(TOBYTE(65))", "Boolean true"},
    {"TOCHAR(TOBYTE(65)) = 'A'", "none"},
    {"'a' + TOCHAR(TOBYTE(98))", "String ab"},
    // Arithmetic.
    {"7 DIV 2", "Integer 3"},
    {"-7 DIV 2", "Integer -3"},
    {"-7 MOD 2", "Integer -1"},
    {"7 MOD 0", "none"},
    {"7.5 DIV 2", "none"},
    {"7 / 2", "Float 3.5"},
    {"7 / 0", "raises EZeroDivide"},
    {"0 / 0", "raises EInvalidOp"},
    {"65536 * 65536", "Float 4294967296"},
    {"46340 * 46340", "Integer 2147395600"},
    {"1 + 'a'", "none"},
    {"'a' + 'b'", "String ab"},
    {"EXP(1000)", "raises EOverflow"},
    // Functions and conversions.
    {"ROUND(2.5)", "Integer 2"},
    {"ROUND(3.5)", "Integer 4"},
    {"ROUND(-2.5)", "Integer -2"},
    {"ROUND(TOBYTE(5))", "Byte 5"},
    {"TRUNC(-2.7)", "Integer -2"},
    {"ABS(-3)", "Integer 3"},
    {"SQR(3)", "Float 9"},
    {"COS(0)", "Float 1"},
    {"FRAC(-2.5)", "Float -0.5"},
    {"ODD(3)", "Boolean true"},
    {"SQRT(-1)", "none"},
    {"LN(0)", "none"},
    {"NOT (SQRT(-1) > 0)", "none"},
    {"TOBOOLEAN(1)", "Boolean true"},
    {"TOBOOLEAN('x')", "none"},
    {"TOBYTE(300)", "Byte 44"},
    {"TOINTEGER('12')", "Integer 12"},
    {"TOINTEGER('$1F')", "Integer 31"},
    {"TOINTEGER('12a')", "Integer 0"},
    {"TOCHAR(65)", "none"},
    {"TOINTEGER(2.9)", "Integer 2"},
    {"TOSTRING(NIL)", "String "},
    {"TOSTRING(1.5)", "String  1.50000000000000E+0000"},
    {"NIL = NIL", "Boolean true"},
    // Class and property tests on the record (a TOwnerEntity).
    {"CLASS(TOwnerEntity)", "Boolean true"},
    {"CLASS(TEntity)", "Boolean false"},
    {"ANCESTOR(tentity)", "Boolean true"},
    {"EXISTSPROP(Name)", "Boolean true"},
    {"EXISTSPROP(Nope)", "Boolean false"},
    {"Name = 'rec'", "Boolean true"},
    // A word operator splits names that contain it.
    {"X_OR_Y", "none"},
    {"(Name='x')or(Name='rec')", "Boolean true"},
    // Syntax errors.
    {"", "no tree"},
    {"   ", "error Ocekavam vyraz @1"},
    {"NOT", "error Ocekavam vyraz @4"},
    {"1 +", "error Ocekavam vyraz @4"},
    {"* 2", "error Ocekavam vyraz @1"},
    {"DIV1", "error Ocekavam vyraz @1"},
    {"1 + (2 * )", "error Ocekavam vyraz @10"},
    {"+ 'a'", "error Vyraz nema smysl @3"},
    {"-", "error Ocekavam vyraz @2"},
    {"a AND", "error Ocekavam vyraz @6"},
    {"AND b", "error Ocekavam vyraz @1"},
    {"'O''Brien'", "error Chyba v syntaxi @4"},
    {"a = (b) c", "error Chyba v syntaxi @9"},
    {"CLASS('TPorost')", "error Chyba v syntaxi @8"},
    {"ROUND(2.5) x", "error Chyba v syntaxi @12"},
    {"12abc", "error Chyba v sytaxi @3"},
    {"12,5", "error Chyba v sytaxi @3"},
    {"1.2.3", "error Chybna hodnota @1"},
    {"#", "error Nesmyslny znak @1"},
    {".5", "error Nesmyslny znak @1"},
    {"FINDTOLEVEL(1)", "error Chyba v syntaxi @12"},
    {"'čšř' = #", "error Nesmyslny znak @9"},
    {"ROUND (2.5)", "error Ocekavam: ( @6"},
    {"ROUND", "error Ocekavam: ( @0"},
    {"(1 + 2", "error Ocekavam: ) @7"},
};

TEST(ExpressionLanguage, TableOfCases) {
    for (const Case& c : kCases) EXPECT_EQ(evaluate(c.text), c.expected) << "expression: " << c.text;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Texts from model files may nest without end: past MaxExpressionNesting levels they are refused
// with the position where the level is passed, at once however long the text is.
TEST(ExpressionLanguage, DeepNestingIsRefusedAtAFixedDepth) {
    const int limit = MaxExpressionNesting;
    struct Deep {
        std::string text;
        std::string expected;
    };
    const Deep rows[] = {
        {repeat("(", 48000) + "1" + repeat(")", 48000), "error Výraz je vnořen příliš hluboko @1001"},
        {repeat("-", 64000) + "a", "error Výraz je vnořen příliš hluboko @1001"},
        {repeat("NOT ", 16000) + "a", "error Výraz je vnořen příliš hluboko @4001"},
        {repeat("NOT a AND ", 16000) + "a", "error Výraz je vnořen příliš hluboko @1"},
        // Unclosed: the missing ')' is found before anything is compiled.
        {repeat("(", 48000) + "1", "error Ocekavam: ) @48002"},
        // Up to the limit everything compiles and evaluates.
        {repeat("(", limit - 1) + "2" + repeat(")", limit - 1), "Integer 2"},
        {repeat("- ", limit - 2) + "2", "Integer 2"},
        {repeat("1 + ", limit - 1) + "1", "Integer 1000"},
        {repeat("1 + ", limit) + "1", "error Výraz je vnořen příliš hluboko @1"},
    };
    for (const Deep& d : rows) EXPECT_EQ(evaluate(d.text), d.expected) << d.text.substr(0, 40);
}

TEST(ExpressionLanguage, NamedValuesAreReadWhenEvaluated) {
    TOwnerEntity vars;
    auto* limit = new TIntegerElement(5);
    limit->SetName("LIMIT");
    vars.SetNextElement(limit);
    auto* place = new TPointerElement(nullptr);
    place->SetName("PLACE");
    vars.SetNextElement(place);

    EXPECT_EQ(evaluate("limit + 1", &vars), "Integer 6");
    EXPECT_EQ(evaluate("PLACE = NIL", &vars), "Boolean true");

    TCondCreator creator;
    creator.Command = "LIMIT > 7";
    creator.SetVars(&vars);
    creator.Execute();
    std::unique_ptr<TCondition> condition(static_cast<TCondition*>(creator.GetOutput()));
    TOwnerEntity record;
    EXPECT_FALSE(EvaluateCondition(&record, condition.get()));
    limit->SetAsInteger(10);
    EXPECT_TRUE(EvaluateCondition(&record, condition.get()));
    // The tree holds the named value too: it outlives neither owner alone.
    condition.reset();
    EXPECT_EQ(limit->GetAsInteger(), 10);
}

TEST(ExpressionLanguage, CompiledTreeShape) {
    TExpressionCreator creator;
    creator.Command = "a + b * c";
    creator.Execute();
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    ASSERT_EQ(root->ClassName(), "TPlusOperator");
    EXPECT_EQ(root->GetOperand1()->ClassName(), "TReadPropOperator");
    EXPECT_EQ(root->GetOperand2()->ClassName(), "TKratOperator");
    // One variable list serves the whole tree.
    EXPECT_EQ(root->GetVars(), root->GetOperand2()->GetOperand1()->GetVars());
    EXPECT_TRUE(root->HasSomeKind());

    creator.Command = "1 + 'a'";
    creator.Execute();
    std::unique_ptr<TOperator> mismatch(static_cast<TOperator*>(creator.GetOutput()));
    EXPECT_FALSE(mismatch->HasSomeKind());

    creator.Command = "";
    creator.Execute();
    EXPECT_EQ(creator.GetOutput(), nullptr);
}

TEST(ExpressionLanguage, ConditionsFromText) {
    TOwnerEntity record;
    record.SetName("x");
    auto empty = CreateCondition("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetName(), "Condition");
    EXPECT_FALSE(EvaluateCondition(&record, empty.get()));
    EXPECT_TRUE(EvaluateCondition(&record, nullptr));
    EXPECT_FALSE(EvaluateCondition(&record, CreateCondition("1 + 1").get())); // no Boolean

    try {
        CreateCondition("Name = ");
        FAIL() << "no syntax error";
    } catch (const SyntaxExcept& e) {
        EXPECT_STREQ(e.what(), "Ocekavam vyraz");
        EXPECT_EQ(e.Position, 8);
    }
}

} // namespace
} // namespace ruxa
