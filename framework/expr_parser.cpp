#include "framework/expr_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

// Raises "Chyba v syntaxi" when anything but blanks is left from Pos on.
void requireRestBlank(std::string_view text, int pos) {
    if (int p = FirstNonBlank(text, pos); p != 0) fail("Chyba v syntaxi", p);
}

// The character position of a 1-based byte position in UTF-8 text (0 stays 0).
int characterPosition(std::string_view text, int bytePos) {
    if (bytePos <= 1) return bytePos;
    int end = std::min(bytePos - 1, len(text));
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
        return parse(text);
    } catch (SyntaxExcept& e) {
        e.Position = characterPosition(text, e.Position);
        throw;
    }
}

// Compiles a part of the text; its errors are moved to their positions in the enclosing text.
TOperator* TExpressionCreator::parseAt(std::string_view text, int offset) {
    try {
        return parse(text);
    } catch (SyntaxExcept& e) {
        e.Position += offset;
        throw;
    }
}

TOperator* TExpressionCreator::parse(std::string_view text) {
    if (IsRestBlank(text, 1)) fail("Ocekavam vyraz", 1);
    int pos = 0, start = 0;
    std::string op;
    std::unique_ptr<TOperator> node;
    if (FindSplitOperator(text, pos, op, start)) {
        if (pos == 0 || IsRestBlank(text, pos)) fail("Ocekavam vyraz", len(text) + 1);
        if (start == 1) fail("Ocekavam vyraz", 1);
        node.reset(binaryOperator(ParseKeyword(op)));
        node->SetVarIndex(0);
        node->SetOperand1(parseAt(text.substr(0, static_cast<size_t>(start - 1)), 0));
        node->SetOperand2(parseAt(text.substr(static_cast<size_t>(pos - 1)), pos - 1));
    } else {
        node.reset(parsePrefix(text));
    }
    node->SetVarIndex(0);
    return node.release();
}

TOperator* TExpressionCreator::parsePrefix(std::string_view text) {
    int p = FirstNonBlank(text, 1);
    char c = at(text, p);
    if (c == '\'') {
        int q = p;
        std::string literal = ReadQuoted(text, q);
        requireRestBlank(text, q);
        return constant(new TStringElement(literal));
    }
    if (c == '(') {
        int q = p;
        std::string inner = ReadGroup(text, q);
        std::unique_ptr<TOperator> node(parseAt(inner, p));
        requireRestBlank(text, q);
        return node.release();
    }
    if (c == '+' || c == '-') {
        int q = p + 1;
        SkipBlanks(text, q);
        if (q == 0) fail("Ocekavam vyraz", len(text) + 1);
        if (at(text, q) == '\'') fail("Vyraz nema smysl", q);
        if (c == '-' && isDigit(at(text, q))) return parseNumber(text, q, true);
        TOperator* rest = parseAt(text.substr(static_cast<size_t>(p)), p);
        if (c == '+') return rest; // unary plus has no operator of its own
        auto* minus = new TUnMinusOperator;
        minus->SetOperand1(rest);
        return minus;
    }
    if (isDigit(c)) return parseNumber(text, p, false);
    if (isLetter(c) || c == '_') return parseWord(text, p);
    fail("Nesmyslny znak", p);
}

TOperator* TExpressionCreator::parseNumber(std::string_view text, int pos, bool negative) {
    int q = pos;
    std::string run = ReadNumberText(text, q);
    if (int rest = FirstNonBlank(text, q); rest != 0) fail("Chyba v sytaxi", rest);
    double value = 0;
    const char* first = run.data();
    const char* last = first + run.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    // "1." is a number; two dots or no digit before the dot are not.
    bool valid = ec == std::errc() && (end == last || (end + 1 == last && *end == '.' && run.size() > 1));
    if (!valid || std::count(run.begin(), run.end(), '.') > 1) fail("Chybna hodnota", pos);
    if (negative) value = -value;
    // Whole values that fit in 32 bits are Integer constants; any other number is a Float one.
    if (value == std::trunc(value) && value >= INT32_MIN && value <= INT32_MAX)
        return constant(new TIntegerElement(static_cast<int32_t>(value)));
    return constant(new TFloatElement(value));
}

TOperator* TExpressionCreator::parseWord(std::string_view text, int pos) {
    int q = pos;
    std::string word = ReadName(text, q);
    std::string upper = upperAscii(word);
    int code = ParseKeyword(upper);

    if (std::unique_ptr<TOperator> fn{functionOperator(code)}) {
        // The argument follows the word directly in parentheses.
        if (q == 0) fail("Ocekavam: (", 0);
        if (at(text, q) != '(') fail("Ocekavam: (", q);
        int paren = q;
        std::string argument = ReadGroup(text, q);
        requireRestBlank(text, q);
        if (code == kwClass || code == kwAncestor || code == kwExistsProp)
            fn->SetOperand1(parseAt("'" + argument + "'", paren - 1)); // a plain name taken as text
        else
            fn->SetOperand1(parseAt(argument, paren));
        return fn.release();
    }
    if (code == kwNot) {
        if (q == 0 || IsRestBlank(text, q)) fail("Ocekavam vyraz", len(text) + 1);
        auto node = std::make_unique<TNotOperator>();
        node->SetOperand1(parseAt(text.substr(static_cast<size_t>(q - 1)), q - 1));
        return node.release();
    }
    requireRestBlank(text, q);
    if (code == kwNil) return constant(new TPointerElement(nullptr));
    if (vars_) {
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
    condition->SetVar(0, record);
    return condition->IsTrue();
}

} // namespace ruxa
