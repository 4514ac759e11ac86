/*
 * Compiles expression text into a tree of operators by recursive descent. The text is indexed
 * first; each part is then split at its last operator of the loosest level present and both sides
 * are compiled the same way, while a part without such an operator is a literal, number, group,
 * sign, function or name. Positions are 1-based bytes until an error leaves ParseExpression, which
 * turns them into characters. Nodes sit in unique_ptr while compilation may still throw, and a
 * record is bound as variable 0 just before evaluation.
 */
#include "framework/expr_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/framework_messages.h"
#include "platform/text.h"

namespace ruxa {

namespace {

constexpr const char* kUnit = "Expressions";

int len(std::string_view t) {
    return static_cast<int>(t.size());
}
char at(std::string_view t, int pos) {
    return t[static_cast<size_t>(pos - 1)];
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

[[noreturn]] void fail(const char* message, int position) {
    throw SyntaxExcept(message, position);
}

// The text of a span up to its end: positions in it are positions in the whole text.
std::string_view upTo(std::string_view text, int last) {
    return text.substr(0, static_cast<size_t>(last));
}

// The character position of a 1-based byte position in UTF-8 text (0 stays 0).
int characterPosition(std::string_view text, int bytePos) {
    if (bytePos <= 1) return bytePos;
    int end = std::min(bytePos - 1, len(text));
    // Bytes of the form 10xxxxxx continue a character and are not counted. In "é+" the '+' is byte
    // 3; the two bytes before it hold one lead byte, so the result is 2.
    int chars = 1;
    for (int i = 0; i < end; ++i)
        if ((static_cast<unsigned char>(text[static_cast<size_t>(i)]) & 0xC0) != 0x80) ++chars;
    return chars + std::max(0, bytePos - 1 - len(text));
}

TConstOperator* constant(TElement* value) {
    auto* c = new TConstOperator;
    c->SetConstant(value, true);
    return c;
}

// Makes the node for an operator found by SplitIndex::find. parse uses the result without a null
// test, so each operator the index records needs a case here.
TOperator* binaryOperator(int code) {
    switch (code) {
    case kwAnd:
        return new TAndOperator;
    case kwOr:
        return new TOrOperator;
    case kwLess:
        return new TMensiOperator;
    case kwGreater:
        return new TVetsiOperator;
    case kwEqual:
        return new TRovnoOperator;
    case kwLessEqual:
        return new TMensiRovnoOperator;
    case kwGreaterEqual:
        return new TVetsiRovnoOperator;
    case kwNotEqual:
        return new TRuzneOperator;
    case kwContainsText:
    case kwStartsText:
    case kwEndsText: {
        auto* s = new TSubstrOperator;
        // Mode is 0 for CONTAINSTEXT, 1 for STARTSTEXT and 2 for ENDSTEXT, which relies on the
        // three codes being consecutive in that order.
        s->Mode = code - kwContainsText;
        return s;
    }
    case kwIs:
        return new TIsOperator;
    case kwMod:
        return new TModOperator;
    case kwDiv:
        return new TDivOperator;
    case kwPlus:
        return new TPlusOperator;
    case kwMinus:
        return new TMinusOperator;
    case kwTimes:
        return new TKratOperator;
    case kwDivide:
        return new TDelenoOperator;
    default:
        return nullptr;
    }
}

// The operator of a function keyword written before '('; nil for other codes.
TOperator* functionOperator(int code) {
    switch (code) {
    case kwClass:
        return new TClassIsOperator;
    case kwAncestor:
        return new TIsAncestorOperator;
    case kwExistsProp:
        return new TPropExistsOperator;
    case kwRound:
        return new TRoundOperator;
    case kwTrunc:
        return new TTruncOperator;
    case kwCos:
        return new TCosOperator;
    case kwSin:
        return new TSinOperator;
    case kwArcTan:
        return new TArcTanOperator;
    case kwExp:
        return new TExpOperator;
    case kwFrac:
        return new TFracOperator;
    case kwLn:
        return new TLnOperator;
    case kwSqr:
        return new TSqrOperator;
    case kwSqrt:
        return new TSqrtOperator;
    case kwOdd:
        return new TOddOperator;
    case kwAbs:
        return new TAbsValOperator;
    case kwToBoolean:
        return new TNaBooleanOperator;
    case kwToChar:
        return new TNaCharOperator;
    case kwToByte:
        return new TNaByteOperator;
    case kwToFloat:
        return new TNaFloatOperator;
    case kwToString:
        return new TNaStringOperator;
    case kwToInteger:
        return new TNaIntegerOperator;
    default:
        // Null tells parseWord to go on and try the word as NOT, NIL, a named value or a property.
        return nullptr;
    }
}

} // namespace

RUXA_DEFINE_CLASS(TExpressionCreator, TTool, kUnit)
void TExpressionCreator::DeclareProperties(ClassBuilder& b) {
    b.String("Command", &TExpressionCreator::Command).NotStored();
    b.Object("Vars", &TExpressionCreator::GetVars, &TExpressionCreator::SetVars).NotStored();
}

RUXA_DEFINE_CLASS(TCondCreator, TExpressionCreator, kUnit)
void TCondCreator::DeclareProperties(ClassBuilder&) {}

void TExpressionCreator::Execute() {
    output_ = nullptr;
    if (Command.empty()) return;
    TOperator* root = ParseExpression(Command);
    if (root) root->SetVars(new TShortList);
    output_ = root;
}

void TCondCreator::Execute() {
    output_ = nullptr;
    // Held in a unique_ptr because ParseExpression may throw; the condition is then freed and
    // output_ is still null.
    auto condition = std::make_unique<TCondition>();
    condition->SetName("Condition");
    if (!Command.empty()) {
        condition->SetOperand1(ParseExpression(Command));
        condition->SetVars(new TShortList);
    }
    output_ = condition.release();
}

TOperator* TExpressionCreator::ParseExpression(std::string_view text) {
    try {
        depth_ = 0;
        return parseText(text);
    } catch (SyntaxExcept& e) {
        // The conversion belongs here and not in parseText, which also compiles inner texts:
        // parseGroup and parseWord must first shift those byte positions to the outer text.
        e.Position = characterPosition(text, e.Position);
        throw;
    }
}

TOperator* TExpressionCreator::parseText(std::string_view text) {
    // Spans point to this local index, so no Span may outlive the call. Walk 0 is the top level of
    // the text.
    SplitIndex index(text);
    return parse({&index, 1, len(text), 0});
}

// Compiles one part of a walk. For "1-2-3" find returns the second '-', so operand 1 is "1-2" and
// operand 2 is "3"; this is how operators of one level associate to the left.
TOperator* TExpressionCreator::parse(const Span& s) {
    const SplitIndex& ix = *s.index;
    const int p = ix.firstNonBlank(s.first, s.last);
    if (p == 0) fail(framework_messages::ExprExpected(), s.first);
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(++d) {}
        ~Level() { --depth; }
    } level(depth_);
    // Tested before any recursion, which bounds the stack for long chains as well as for
    // parentheses: each operator of "1+1+1" adds a level on its left side, so a chain of 1000
    // pluses would put its first number at level 1001 and is refused.
    if (depth_ > MaxExpressionNesting) fail(framework_messages::ExprNestedTooDeep(), p);

    std::unique_ptr<TOperator> node;
    if (SplitIndex::Split f = ix.find(s.first, s.last, s.walk); f.length > 0) {
        const int after = f.start + f.length;
        if (ix.firstNonBlank(after, s.last) == 0) fail(framework_messages::ExprExpected(), s.last + 1);
        if (f.start == s.first) fail(framework_messages::ExprExpected(), s.first);
        node.reset(binaryOperator(
            ParseKeyword(ix.text().substr(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.length)))));
        node->SetOperand1(parse({s.index, s.first, f.start - 1, s.walk}));
        node->SetOperand2(parse({s.index, after, s.last, s.walk}));
    } else {
        node.reset(parsePrefix(s));
    }
    // Ties the node to variable 0, the slot that EvaluateCondition fills with the record.
    node->SetVarIndex(0);
    return node.release();
}

// The inside of the group that opens at Open.
TOperator* TExpressionCreator::parseGroup(const Span& s, int open) {
    const SplitIndex& ix = *s.index;
    const int end = ix.groupEnd(open);
    if (end == 0 || end > s.last) fail(framework_messages::ExprClosingParenthesisExpected(), s.last + 1);
    if (int walk = ix.groupWalk(open); walk >= 0) return parse({s.index, open + 1, end - 1, walk});
    // A group no scan reached (never the case for the groups the compiler opens): its own index.
    std::string inner(ix.text().substr(static_cast<size_t>(open), static_cast<size_t>(end - open - 1)));
    try {
        return parseText(inner);
    } catch (SyntaxExcept& e) {
        // Position 1 of the inner text is open + 1 here: with open = 4, an error at 1 becomes 5.
        e.Position += open;
        throw;
    }
}

TOperator* TExpressionCreator::parsePrefix(const Span& s) {
    const SplitIndex& ix = *s.index;
    const std::string_view text = upTo(ix.text(), s.last);
    // Raises "Chyba v syntaxi" when anything but blanks is left from Pos on.
    auto requireRestBlank = [&](int pos) {
        if (int p = ix.firstNonBlank(pos, s.last); p != 0) fail(framework_messages::ExprSyntaxError(), p);
    };
    const int p = ix.firstNonBlank(s.first, s.last);
    const char c = at(text, p);
    if (c == '\'') {
        int q = p;
        std::string literal = ReadQuoted(text, q);
        if (q != 0) requireRestBlank(q);
        return constant(new TStringElement(literal));
    }
    if (c == '(') {
        std::unique_ptr<TOperator> node(parseGroup(s, p));
        requireRestBlank(ix.groupEnd(p) + 1);
        return node.release();
    }
    if (c == '+' || c == '-') {
        const int q = ix.firstNonBlank(p + 1, s.last);
        if (q == 0) fail(framework_messages::ExprExpected(), s.last + 1);
        if (at(text, q) == '\'') fail(framework_messages::ExprMeaningless(), q);
        // A minus before a digit goes into the constant itself instead of a unary minus node,
        // which lets -2147483648 become an Integer.
        if (c == '-' && isDigit(at(text, q))) return parseNumber(s, q, true);
        // Signs bind tighter than binary operators, because parse has split those off already:
        // "-a*b" is (-a)*b.
        TOperator* rest = parse({s.index, p + 1, s.last, s.walk});
        if (c == '+') return rest; // unary plus has no operator of its own
        auto* minus = new TUnMinusOperator;
        minus->SetOperand1(rest);
        return minus;
    }
    if (isDigit(c)) return parseNumber(s, p, false);
    if (isLetter(c) || c == '_') return parseWord(s, p);
    fail(framework_messages::ExprNonsenseCharacter(), p);
}

// pos is the first digit; the caller has consumed the sign. There is no exponent form: "1e5" reads
// "1" and fails at the 'e'.
TOperator* TExpressionCreator::parseNumber(const Span& s, int pos, bool negative) {
    const std::string_view text = upTo(s.index->text(), s.last);
    int q = pos;
    std::string run = ReadNumberText(text, q);
    if (int rest = q == 0 ? 0 : s.index->firstNonBlank(q, s.last); rest != 0)
        fail(framework_messages::ExprNumberSyntaxError(), rest);
    double value = 0;
    const char* first = run.data();
    const char* last = first + run.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    // "1." is a number; two dots or no digit before the dot are not.
    bool valid = ec == std::errc() && (end == last || (end + 1 == last && *end == '.' && run.size() > 1));
    // The dot count rejects what the test above lets through: in "1.2." the parse stops before the
    // last dot, which then looks like the allowed trailing dot of "1.". A value out of range for a
    // double fails through ec.
    if (!valid || std::count(run.begin(), run.end(), '.') > 1) fail(framework_messages::ExprBadValue(), pos);
    // Negated before the range test: 2147483648 does not fit in 32 bits, but -2147483648 does.
    if (negative) value = -value;
    // Whole values that fit in 32 bits are Integer constants; any other number is a Float one.
    if (value == std::trunc(value) && value >= INT32_MIN && value <= INT32_MAX)
        return constant(new TIntegerElement(static_cast<int32_t>(value)));
    return constant(new TFloatElement(value));
}

// Compiles a part that starts with a word, tried in this order: function, NOT, NIL, named value,
// property path. ReadName takes letters, digits, '_' and '.', so a dotted path arrives as one word
// and "NOT5" is a name, not a prefix.
TOperator* TExpressionCreator::parseWord(const Span& s, int pos) {
    const SplitIndex& ix = *s.index;
    const std::string_view text = upTo(ix.text(), s.last);
    auto requireRestBlank = [&](int from) {
        if (int p = from == 0 ? 0 : ix.firstNonBlank(from, s.last); p != 0)
            fail(framework_messages::ExprSyntaxError(), p);
    };
    int q = pos;
    std::string word = ReadName(text, q);
    std::string upper = upperAscii(word);
    int code = ParseKeyword(upper);

    if (std::unique_ptr<TOperator> fn{functionOperator(code)}) {
        // The argument follows the word directly in parentheses.
        if (q == 0) fail(framework_messages::ExprOpeningParenthesisExpected(), s.first - 1);
        if (at(text, q) != '(') fail(framework_messages::ExprOpeningParenthesisExpected(), q);
        const int paren = q;
        const int end = ix.groupEnd(paren);
        if (end == 0 || end > s.last) fail(framework_messages::ExprClosingParenthesisExpected(), s.last + 1);
        requireRestBlank(end + 1 > s.last ? 0 : end + 1);
        if (code == kwClass || code == kwAncestor || code == kwExistsProp) {
            // A plain name, taken as text.
            std::string quoted = "'";
            quoted.append(ix.text().substr(static_cast<size_t>(paren), static_cast<size_t>(end - paren - 1)));
            quoted += "'";
            try {
                fn->SetOperand1(parseText(quoted));
            } catch (SyntaxExcept& e) {
                // The added apostrophe moves the name by one: its first character is position 2 in
                // quoted and paren + 1 in the text, hence the shift of paren - 1.
                e.Position += paren - 1;
                throw;
            }
        } else {
            fn->SetOperand1(parseGroup(s, paren));
        }
        return fn.release();
    }
    // NOT takes only the operand next to it, as binary operators are split off earlier: "NOT a =
    // b" compares NOT a with b.
    if (code == kwNot) {
        if (q == 0 || ix.firstNonBlank(q, s.last) == 0) fail(framework_messages::ExprExpected(), s.last + 1);
        auto node = std::make_unique<TNotOperator>();
        node->SetOperand1(parse({s.index, q, s.last, s.walk}));
        return node.release();
    }
    requireRestBlank(q);
    if (code == kwNil) return constant(new TPointerElement(nullptr));
    if (vars_) {
        // The lookup uses the word as written, the property path below its upper-case form. A word
        // missing from vars_ raises no error here and becomes a property read.
        if (TElement* named = vars_->ElementByName(word)) {
            auto* c = new TConstOperator;
            c->SetConstant(named);
            return c;
        }
    }
    auto* read = new TReadPropOperator;
    read->SetPropertyPath(upper);
    read->SetVariableEntity(vars_);
    return read;
}

std::unique_ptr<TCondition> CreateCondition(std::string_view text) {
    TCondCreator creator;
    creator.Command = std::string(text);
    creator.Execute();
    return std::unique_ptr<TCondition>(static_cast<TCondition*>(creator.GetOutput()));
}

bool EvaluateCondition(TElement* record, TCondition* condition) {
    if (!condition) return true;
    // Each call replaces variable 0 in the shared condition, so one condition must not be
    // evaluated for two records at the same time.
    condition->SetVar(0, record);
    return condition->IsTrue();
}

} // namespace ruxa
