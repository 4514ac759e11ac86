#pragma once
// The compiler of the expression language: turns the text of an expression or condition into the
// operator tree, and the two routines through which the program compiles a condition once and asks
// it about one record at a time.
//
// The language, loosest binding first: AND, OR; the comparisons < > = <= >= <>; CONTAINSTEXT,
// STARTSTEXT, ENDSTEXT, IS, MOD, DIV; + and -; * and /; then literals ('text', numbers), names
// (properties of the record, dotted paths, named values), parentheses, the functions written
// directly before '(' and the prefixes NOT, + and -. Operators of one level associate to the left.
// Bad text raises SyntaxExcept with a Czech message and the character position of the fault.

#include <memory>
#include <string>
#include <string_view>

#include "framework/expr_operators.h"
#include "framework/expr_syntax.h"

namespace ruxa {

class TExpressionCreator : public TTool {
    RUXA_CLASS(TExpressionCreator)
    // The text to compile.
    std::string Command;
    // The entity of named values (not owned): a word naming one of its elements stands for that
    // element, read when the expression is evaluated.
    TEntity* GetVars() const { return vars_; }
    void SetVars(TEntity* vars) { vars_ = vars; }

    // Output := the root of the compiled Command with a new variable list (nil for an empty text).
    // A SyntaxExcept reaches the caller and Output stays nil.
    void Execute() override;
    // The root operator of the tree of Text; raises SyntaxExcept.
    virtual TOperator* ParseExpression(std::string_view text);

private:
    TOperator* parse(std::string_view text);
    TOperator* parseAt(std::string_view text, int offset);
    TOperator* parsePrefix(std::string_view text);
    TOperator* parseNumber(std::string_view text, int pos, bool negative);
    TOperator* parseWord(std::string_view text, int pos);

    TEntity* vars_ = nullptr;
};

// Compiles a condition: Output := a new TCondition named "Condition" (without operand, never true,
// for an empty text).
class TCondCreator : public TExpressionCreator {
    RUXA_CLASS(TCondCreator)
    void Execute() override;
};

// Compiles a condition text once; the caller owns the result. Raises SyntaxExcept.
std::unique_ptr<TCondition> CreateCondition(std::string_view text);
// True when Condition is nil; otherwise whether it holds for Record.
bool EvaluateCondition(TElement* record, TCondition* condition);

} // namespace ruxa
