#pragma once
// The operator tree of the expression language. Every node is a technology whose operands are its
// own tools; evaluating the root with Execute leaves a new typed value element in Output, or nil
// when the operand values do not fit the operator. A TCondition answers yes or no for one record.
// All nodes of a tree share one variable list; variable 0 is the element the expression is
// evaluated on, and names in the expression read that element's properties.
//
// Inside the tree values travel as ExprValue (no element is made per node); only the root's
// Execute wraps the value in an element. Property names are resolved to property descriptors once
// per class and cached in the node, so an evaluation builds no strings for published properties.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/tools.h"
#include "framework/typed_values.h"

namespace ruxa {

// Arithmetic faults of the floating operations; they leave the evaluation and reach the caller.
struct EMathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct EZeroDivide : EMathError {
    EZeroDivide() : EMathError("Floating point division by zero") {}
};
struct EInvalidOp : EMathError {
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};
struct EOverflow : EMathError {
    EOverflow() : EMathError("Floating point overflow") {}
};

// One value inside an evaluation.
struct ExprValue {
    TType type = TType::Other;
    bool present = false;
    int32_t ord = 0;            // Boolean (0 or 1), Char (code 0 .. 255), Byte, Integer
    double real = 0;            // Float
    TElement* object = nullptr; // Pointer
    std::string text;           // String, unless ref is set
    const std::string* ref = nullptr;

    void setNone() {
        present = false;
        type = TType::Other;
        ref = nullptr;
    }
    void setBool(bool v) { setOrd(TType::Boolean, v ? 1 : 0); }
    void setChar(uint8_t code) { setOrd(TType::Char, code); }
    void setByte(uint8_t v) { setOrd(TType::Byte, v); }
    void setInt(int32_t v) { setOrd(TType::Integer, v); }
    void setFloat(double v) {
        present = true;
        type = TType::Float;
        real = v;
    }
    void setString(std::string&& v) {
        present = true;
        type = TType::String;
        text = std::move(v);
        ref = nullptr;
    }
    void setStringRef(const std::string* v) {
        present = true;
        type = TType::String;
        ref = v;
    }
    void setPointer(TElement* e) {
        present = true;
        type = TType::Pointer;
        object = e;
    }
    void setOther() {
        present = true;
        type = TType::Other;
    }

    std::string_view str() const { return ref ? std::string_view(*ref) : std::string_view(text); }
    bool is(TType t) const { return present && type == t; }
    bool isIntegral() const { return present && (type == TType::Byte || type == TType::Integer); }
    bool isNumeric() const { return isIntegral() || is(TType::Float); }
    bool isTextual() const { return present && (type == TType::Char || type == TType::String); }
    double asFloat() const { return type == TType::Float ? real : ord; }
    // The value's AsString (a Char as its one character, a Float in exponent form).
    std::string asString() const;

private:
    void setOrd(TType t, int32_t v) {
        present = true;
        type = t;
        ord = v;
    }
};

// Bits of the result kinds a node can produce, one per TType.
using TypeKinds = uint8_t;

// The variable list of a tree: element references it does not own.
class TShortList : public TOwnerElement {
    RUXA_CLASS(TShortList)
    // The element at Index; an index outside the list throws std::out_of_range.
    TElement* Get(int index) const {
        if (index < 0 || index >= static_cast<int>(items_.size())) throwIndexError(index);
        return items_[static_cast<size_t>(index)];
    }
    // Grows the list to Index + 1 entries (new entries hold Element), then entry Index := Element.
    void Put(int index, TElement* element);
    int Count() const { return static_cast<int>(items_.size()); }

private:
    [[noreturn]] static void throwIndexError(int index);
    std::vector<TElement*> items_;
};

class TOperator : public TTechnology {
    RUXA_CLASS(TOperator)
    ~TOperator() override;

    virtual void SetOperand1(TOperator*) {}
    virtual TOperator* GetOperand1() const { return nullptr; }
    virtual void SetOperand2(TOperator*) {}
    virtual TOperator* GetOperand2() const { return nullptr; }
    virtual void SetVarIndex(int32_t) {}
    virtual int32_t GetVarIndex() const { return 0; }
    // Installs the variable list in this node and, through the operands, in the whole tree.
    virtual void SetVars(TShortList*) {}
    // The list; an empty one is made on first use.
    virtual TShortList* GetVars() { return nullptr; }
    virtual void SetVar(int index, TElement* element);
    virtual TElement* GetVar(int index);
    // Releases Output when nothing else owns it; Output := nil.
    virtual void FreeResult();
    // The result kinds this node can produce given its operands.
    virtual TypeKinds ComputeKinds() const { return 0; }
    bool HasSomeKind() const { return ComputeKinds() != 0; }

    // The value of the node for the current variables.
    virtual void Eval(ExprValue& out);
    // Output := a new element holding the value (the previous un-owned result is freed first).
    void Execute() override;
};

class TNoPtrOperator : public TOperator {
    RUXA_CLASS(TNoPtrOperator)
    void SetVarIndex(int32_t index) override { varIndex_ = index; }
    int32_t GetVarIndex() const override { return varIndex_; }
    void SetVars(TShortList* list) override;
    TShortList* GetVars() override;
    TElement* GetVar(int index) override { return var(index); }

protected:
    TElement* var(int index) {
        if (!vars_) GetVars();
        return vars_->Get(index);
    }
    TShortList* vars_ = nullptr;
    int32_t varIndex_ = 0;
};

class TOnePtrOperator : public TNoPtrOperator {
    RUXA_CLASS(TOnePtrOperator)
    void SetOperand1(TOperator* op) override;
    TOperator* GetOperand1() const override { return operand1_; }
    void SetVars(TShortList* list) override;

protected:
    // The value of operand 1 (none without it).
    void eval1(ExprValue& v) {
        if (operand1_)
            operand1_->Eval(v);
        else
            v.setNone();
    }
    TypeKinds kinds1() const { return operand1_ ? operand1_->ComputeKinds() : 0; }
    TOperator* operand1_ = nullptr;
};

class TTwoPtrOperator : public TOnePtrOperator {
    RUXA_CLASS(TTwoPtrOperator)
    void SetOperand2(TOperator* op) override;
    TOperator* GetOperand2() const override { return operand2_; }
    void SetVars(TShortList* list) override;

protected:
    // The value of operand 2; never evaluated after a left operand that gave nothing.
    void eval2(const ExprValue& v1, ExprValue& v2) {
        if (operand2_ && v1.present)
            operand2_->Eval(v2);
        else
            v2.setNone();
    }
    TypeKinds kinds2() const { return operand2_ ? operand2_->ComputeKinds() : 0; }
    TOperator* operand2_ = nullptr;
};

// A literal, a named value or NIL. Its result is the constant itself.
class TConstOperator : public TNoPtrOperator {
    RUXA_CLASS(TConstOperator)
    ~TConstOperator() override { output_ = nullptr; } // the result is the constant, never freed as one
    // Releases the constant held so far and holds Element. A literal's value is taken once; any
    // other constant (a named value) is read at every evaluation.
    void SetConstant(TElement* element, bool literal = false);
    void Eval(ExprValue& out) override;
    void Execute() override;
    void FreeResult() override {}
    TypeKinds ComputeKinds() const override;

private:
    TElement* constant_ = nullptr;
    bool literal_ = false;
    ExprValue cached_;
};

#define RUXA_ONE_OPERAND_OPERATOR(Name)                                                                      \
    class Name : public TOnePtrOperator {                                                                    \
        RUXA_CLASS(Name)                                                                                     \
        void Eval(ExprValue& out) override;                                                                  \
        TypeKinds ComputeKinds() const override;                                                             \
    };
#define RUXA_TWO_OPERAND_OPERATOR(Name)                                                                      \
    class Name : public TTwoPtrOperator {                                                                    \
        RUXA_CLASS(Name)                                                                                     \
        void Eval(ExprValue& out) override;                                                                  \
        TypeKinds ComputeKinds() const override;                                                             \
    };

RUXA_ONE_OPERAND_OPERATOR(TClassIsOperator)
RUXA_ONE_OPERAND_OPERATOR(TIsAncestorOperator)
RUXA_ONE_OPERAND_OPERATOR(TAbsValOperator)
RUXA_ONE_OPERAND_OPERATOR(TRoundOperator)
RUXA_ONE_OPERAND_OPERATOR(TTruncOperator)
RUXA_ONE_OPERAND_OPERATOR(TCosOperator)
RUXA_ONE_OPERAND_OPERATOR(TSinOperator)
RUXA_ONE_OPERAND_OPERATOR(TArcTanOperator)
RUXA_ONE_OPERAND_OPERATOR(TExpOperator)
RUXA_ONE_OPERAND_OPERATOR(TFracOperator)
RUXA_ONE_OPERAND_OPERATOR(TLnOperator)
RUXA_ONE_OPERAND_OPERATOR(TOddOperator)
RUXA_ONE_OPERAND_OPERATOR(TSqrOperator)
RUXA_ONE_OPERAND_OPERATOR(TSqrtOperator)
RUXA_ONE_OPERAND_OPERATOR(TUnMinusOperator)
RUXA_ONE_OPERAND_OPERATOR(TNotOperator)
RUXA_ONE_OPERAND_OPERATOR(TNaBooleanOperator)
RUXA_ONE_OPERAND_OPERATOR(TNaCharOperator)
RUXA_ONE_OPERAND_OPERATOR(TNaByteOperator)
RUXA_ONE_OPERAND_OPERATOR(TNaFloatOperator)
RUXA_ONE_OPERAND_OPERATOR(TNaStringOperator)
RUXA_ONE_OPERAND_OPERATOR(TNaIntegerOperator)

// EXISTSPROP: whether the variable's class has a published property of the given name. In direct
// mode it tests the given object and name instead.
class TPropExistsOperator : public TOnePtrOperator {
    RUXA_CLASS(TPropExistsOperator)
    void SetDirect(bool direct, TElement* object, const std::string& name);
    void Eval(ExprValue& out) override;
    TypeKinds ComputeKinds() const override;

private:
    bool direct_ = false;
    std::string name_;
    TElement* object_ = nullptr;
};

// Reads a property, or the end of a dotted path, from the variable.
class TReadPropOperator : public TOnePtrOperator {
    RUXA_CLASS(TReadPropOperator)
    TReadPropOperator();
    void SetPropertyPath(const std::string& path);
    const std::string& GetPropertyPath() const { return path_; }
    // The entity of named values that the first segment of a path may name (not owned).
    void SetVariableEntity(TEntity* entity) { variableEntity_ = entity; }
    void Eval(ExprValue& out) override;
    TypeKinds ComputeKinds() const override { return 0xFF; }

private:
    struct Segment {
        std::string name;
        bool world = false;
        ClassRef cls = nullptr; // the class the descriptor below was looked up for
        const PropInfo* prop = nullptr;
    };
    const PropInfo* lookup(Segment& seg, ClassRef cls);
    TElement* step(TElement* object, Segment& seg, bool first);

    std::string path_;
    std::vector<Segment> segments_;
    TEntity* variableEntity_ = nullptr;
};

RUXA_TWO_OPERAND_OPERATOR(TPlusOperator)
RUXA_TWO_OPERAND_OPERATOR(TMinusOperator)
RUXA_TWO_OPERAND_OPERATOR(TKratOperator)
RUXA_TWO_OPERAND_OPERATOR(TDelenoOperator)
RUXA_TWO_OPERAND_OPERATOR(TModOperator)
RUXA_TWO_OPERAND_OPERATOR(TDivOperator)
RUXA_TWO_OPERAND_OPERATOR(TIsOperator)
RUXA_TWO_OPERAND_OPERATOR(TAndOperator)
RUXA_TWO_OPERAND_OPERATOR(TOrOperator)

#undef RUXA_ONE_OPERAND_OPERATOR
#undef RUXA_TWO_OPERAND_OPERATOR

// The comparisons; each subclass fixes its relation.
class TCompareOperator : public TTwoPtrOperator {
    RUXA_CLASS(TCompareOperator)
    enum class Relation : uint8_t { Less, Greater, LessEqual, GreaterEqual, Equal, NotEqual };
    void Eval(ExprValue& out) override;
    TypeKinds ComputeKinds() const override;

protected:
    Relation relation_ = Relation::Equal;
};

#define RUXA_COMPARE_OPERATOR(Name, Rel)                                                                     \
    class Name : public TCompareOperator {                                                                   \
        RUXA_CLASS(Name)                                                                                     \
        Name() { relation_ = Relation::Rel; }                                                                \
    };
RUXA_COMPARE_OPERATOR(TVetsiOperator, Greater)
RUXA_COMPARE_OPERATOR(TMensiOperator, Less)
RUXA_COMPARE_OPERATOR(TVetsiRovnoOperator, GreaterEqual)
RUXA_COMPARE_OPERATOR(TMensiRovnoOperator, LessEqual)
RUXA_COMPARE_OPERATOR(TRovnoOperator, Equal)
RUXA_COMPARE_OPERATOR(TRuzneOperator, NotEqual)
#undef RUXA_COMPARE_OPERATOR

// CONTAINSTEXT (mode 0), STARTSTEXT (1), ENDSTEXT (2), without regard to case.
class TSubstrOperator : public TTwoPtrOperator {
    RUXA_CLASS(TSubstrOperator)
    int32_t Mode = 0;
    void Eval(ExprValue& out) override;
    TypeKinds ComputeKinds() const override;
};

// The root of a condition.
class TCondition : public TOnePtrOperator {
    RUXA_CLASS(TCondition)
    // True only when the expression gives a Boolean True; False without operand or result.
    virtual bool IsTrue() {
        if (!operand1_) return false;
        operand1_->Eval(value_);
        return value_.present && value_.type == TType::Boolean && value_.ord != 0;
    }
    void Eval(ExprValue& out) override { out.setBool(IsTrue()); }
    TypeKinds ComputeKinds() const override;

private:
    ExprValue value_; // kept between evaluations so that its text buffer is reused
};

} // namespace ruxa
