#pragma once
// The compiler of the expression language: turns the text of an expression or condition into the
// operator tree, and the two routines through which the program compiles a condition once and asks
// it about one record at a time.
//
// The language, loosest binding first: AND, OR; the comparisons < > = <= >= <>; CONTAINSTEXT,
// STARTSTEXT, ENDSTEXT, IS, MOD, DIV; + and -; * and /; then literals ('text', numbers), names
// (properties of the record, dotted paths, named values), parentheses, the functions written
// directly before '(' and the prefixes NOT, + and -. Operators of one level associate to the left.
// Bad text raises SyntaxExcept with a Czech message and the character position of the fault; so
// does a text nesting more than MaxExpressionNesting levels (each operator, prefix and pair of
// parentheses is one). Compiling costs about the length of the text.

#include <memory>
#include <string>
#include <string_view>

#include "framework/expr_operators.h"
#include "framework/expr_syntax.h"

namespace ruxa {

inline constexpr int MaxExpressionNesting = 1000;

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
    // A part of an indexed text: positions First .. Last of one walk of the index.
    struct Span {
        const SplitIndex* index;
        int first, last, walk;
    };
    TOperator* parse(const Span& s);
    TOperator* parseText(std::string_view text);
    TOperator* parseGroup(const Span& s, int open);
    TOperator* parsePrefix(const Span& s);
    TOperator* parseNumber(const Span& s, int pos, bool negative);
    TOperator* parseWord(const Span& s, int pos);

    TEntity* vars_ = nullptr;
    int depth_ = 0;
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
