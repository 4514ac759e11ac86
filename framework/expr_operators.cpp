/*
 * Evaluates the nodes of an expression tree, passing values between them as ExprValue and turning
 * a node's value into an element in its Execute. A tree is assembled through the operand setters,
 * then given one variable list through SetVars, which each node hands down to its operands;
 * evaluation reads the list by index. Eval calls run from the root towards the constants and
 * property readers, and a value marked as not present carries "no result" back up. Constants and
 * property readers keep what they looked up earlier, so repeated evaluations can skip that work.
 */
#include "framework/expr_operators.h"

#include <cmath>
#include <cstdlib>

#include "framework/expr_operator_support.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "framework/world.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

using namespace expr_operator_support;

namespace {

// Goes through TCharElement so that a Char inside the tree has the same text as a Char value
// element.
std::string charText(int32_t code) {
    return TCharElement(static_cast<char>(code)).GetAsString();
}

// Turns a published property into a value by its kind. A Char property arrives as a String, unlike
// a Char value element, which stays a Char. Enumerations other than Boolean, unreadable properties
// and unlisted kinds give no value.
void readPublished(const TElement& object, const PropInfo& prop, ExprValue& out) {
    if (!prop.canRead()) {
        out.setNone();
        return;
    }
    const PropAccess& a = *prop.access;
    switch (prop.kind) {
    case TypeKind::tkInteger:
        if (prop.isByte)
            out.setByte(static_cast<uint8_t>(a.getOrd(object)));
        else
            out.setInt(static_cast<int32_t>(a.getOrd(object)));
        return;
    case TypeKind::tkChar:
        out.setString(charText(static_cast<int32_t>(a.getOrd(object))));
        return;
    case TypeKind::tkEnumeration:
        if (prop.isBoolean)
            out.setBool(a.getOrd(object) != 0);
        else
            out.setNone();
        return;
    case TypeKind::tkFloat:
        out.setFloat(a.getFloat(object));
        return;
    case TypeKind::tkString:
    case TypeKind::tkLString:
        out.setString(a.getStr(object));
        return;
    case TypeKind::tkClass:
        out.setPointer(a.getObj(object));
        return;
    default:
        out.setNone();
        return;
    }
}

// A property text of an element that has no published property of that name.
void readText(std::string&& text, ExprValue& out) {
    if (text.empty()) {
        out.setNone();
        return;
    }
    double v = 0;
    // Numeric text becomes a number, and a whole one within the 32-bit range becomes an Integer:
    // "12" gives Integer 12, "2.5" Float 2.5, and "3000000000" stays Float because it exceeds
    // INT32_MAX. The range test has to precede the cast, which is undefined for a double that does
    // not fit.
    if (TryParseFloatAnySep(text, v)) {
        if (v == std::round(v) && v >= INT32_MIN && v <= INT32_MAX)
            out.setInt(static_cast<int32_t>(v));
        else
            out.setFloat(v);
        return;
    }
    out.setString(std::move(text));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Values

std::string ExprValue::asString() const {
    switch (type) {
    case TType::Boolean:
        return ord ? "true" : "false";
    case TType::Char:
        return charText(ord);
    case TType::Byte:
    case TType::Integer:
        return std::to_string(ord);
    case TType::Float:
        return TFloatElement(real).GetAsString();
    case TType::String:
        return std::string(str());
    case TType::Pointer:
        // An object is written as its handle number, the form that TReadPropOperator::step turns
        // back into an object.
        return std::to_string(ObjectHandle(object));
    default:
        return {};
    }
}

namespace {
// A new typed value element holding the value; nil when there is none.
TTypeElement* MakeValueElement(const ExprValue& v) {
    // An absent value and a present value of type Other both end as nil, so a nil Output does not
    // tell the two apart.
    if (!v.present) return nullptr;
    switch (v.type) {
    case TType::Boolean:
        return new TBooleanElement(v.ord != 0);
    case TType::Char:
        return new TCharElement(static_cast<char>(v.ord));
    case TType::Byte:
        return new TByteElement(static_cast<uint8_t>(v.ord));
    case TType::Float:
        return new TFloatElement(v.real);
    case TType::String:
        return new TStringElement(std::string(v.str()));
    case TType::Integer:
        return new TIntegerElement(v.ord);
    case TType::Pointer:
        return new TPointerElement(v.object);
    default:
        return nullptr;
    }
}

// The value a typed value element holds (Other for an element that is no typed value).
void ReadValueElement(const TElement* element, ExprValue& out) {
    auto* t = dynamic_cast<const TTypeElement*>(element);
    // The cast also yields nil for a nil element, so the two cases are separated here: an
    // unrelated element is present but Other, while nil is no value.
    if (!t) {
        if (element)
            out.setOther();
        else
            out.setNone();
        return;
    }
    switch (t->GetTyp()) {
    case TType::Boolean:
        out.setBool(t->GetAsBoolean());
        return;
    case TType::Char:
        out.setChar(static_cast<uint8_t>(t->GetAsChar()));
        return;
    case TType::Byte:
        out.setByte(t->GetAsByte());
        return;
    case TType::Float:
        out.setFloat(t->GetAsFloat());
        return;
    case TType::String:
        out.setString(t->GetAsString());
        return;
    case TType::Integer:
        out.setInt(t->GetAsInteger());
        return;
    case TType::Pointer: {
        auto* p = dynamic_cast<const TPointerElement*>(t);
        out.setPointer(p ? p->GetElement() : nullptr);
        return;
    }
    default:
        out.setOther();
        return;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Variable list

RUXA_DEFINE_CLASS(TShortList, TOwnerElement, kUnit)
void TShortList::DeclareProperties(ClassBuilder&) {}

// Put(2, e) on an empty list makes three entries that all hold e, so the skipped indices 0 and 1
// return e rather than nil until they are set. The negative test comes first because the index is
// cast to size_t below.
void TShortList::Put(int index, TElement* element) {
    if (index < 0) throwIndexError(index);
    if (static_cast<int>(items_.size()) < index + 1) items_.resize(static_cast<size_t>(index) + 1, element);
    items_[static_cast<size_t>(index)] = element;
}

void TShortList::throwIndexError(int index) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

// ---------------------------------------------------------------------------------------------
// Node bases

RUXA_DEFINE_CLASS(TOperator, TTechnology, kUnit)
void TOperator::DeclareProperties(ClassBuilder&) {}

// By the time this runs the derived parts are gone, so an overridden FreeResult could not be
// reached. TConstOperator therefore clears Output in its own destructor, or its constant would be
// considered for deletion here.
TOperator::~TOperator() {
    if (output_ && output_->HasNoOwners()) delete output_;
    output_ = nullptr;
}

// Does nothing in a node whose GetVars gives nil; from TNoPtrOperator on, GetVars makes the list
// when it is missing.
void TOperator::SetVar(int index, TElement* element) {
    if (TShortList* list = GetVars()) list->Put(index, element);
}

TElement* TOperator::GetVar(int index) {
    TShortList* list = GetVars();
    return list ? list->Get(index) : nullptr;
}

// A result that something else has come to own survives; this node merely forgets it.
void TOperator::FreeResult() {
    if (output_ && output_->HasNoOwners()) delete output_;
    output_ = nullptr;
}

void TOperator::Eval(ExprValue& out) {
    out.setNone();
}

// The old result is released before Eval, so when Eval throws, as on an arithmetic fault, Output
// is nil and not the result of an earlier run.
void TOperator::Execute() {
    FreeResult();
    ExprValue v;
    Eval(v);
    output_ = MakeValueElement(v);
}

RUXA_DEFINE_CLASS(TNoPtrOperator, TOperator, kUnit)
void TNoPtrOperator::DeclareProperties(ClassBuilder&) {}

void TNoPtrOperator::SetVars(TShortList* list) {
    // Without this test, setting the same list again would free the list that is about to be kept.
    if (list == vars_) return;
    if (vars_) FreeElement(vars_);
    vars_ = list;
    if (list) SetNextElement(list);
}

// A list made here belongs to this node alone and is empty, so reading variable 0 from it throws
// until an entry is put.
TShortList* TNoPtrOperator::GetVars() {
    if (!vars_) {
        vars_ = new TShortList;
        SetNextElement(vars_);
    }
    return vars_;
}

RUXA_DEFINE_CLASS(TOnePtrOperator, TNoPtrOperator, kUnit)
void TOnePtrOperator::DeclareProperties(ClassBuilder&) {}

// The previous operand is released, and passing the current one again changes nothing. The new
// operand is not given this node's variable list here, so SetVars has to be called on the root
// after the tree is assembled or altered.
void TOnePtrOperator::SetOperand1(TOperator* op) {
    if (op == operand1_) return;
    if (operand1_) FreeTool(operand1_);
    operand1_ = op;
    if (op) AddTool(op);
}

void TOnePtrOperator::SetVars(TShortList* list) {
    TNoPtrOperator::SetVars(list);
    // Passed on even when this node already had the list, since the operand may have been attached
    // later and still hold another one.
    if (operand1_) operand1_->SetVars(list);
}

RUXA_DEFINE_CLASS(TTwoPtrOperator, TOnePtrOperator, kUnit)
void TTwoPtrOperator::DeclareProperties(ClassBuilder&) {}

void TTwoPtrOperator::SetOperand2(TOperator* op) {
    if (op == operand2_) return;
    if (operand2_) FreeTool(operand2_);
    operand2_ = op;
    if (op) AddTool(op);
}

void TTwoPtrOperator::SetVars(TShortList* list) {
    TOnePtrOperator::SetVars(list);
    if (operand2_) operand2_->SetVars(list);
}

// ---------------------------------------------------------------------------------------------
// Constants

RUXA_DEFINE_CLASS(TConstOperator, TNoPtrOperator, kUnit)
void TConstOperator::DeclareProperties(ClassBuilder&) {}

// Passing the element already held neither frees nor attaches it again, but as a literal its value
// is read anew. Passing nil leaves a node that gives no value.
void TConstOperator::SetConstant(TElement* element, bool literal) {
    if (constant_ && constant_ != element) FreeElement(constant_);
    // After Execute, Output is the constant itself, so it must be dropped along with the old
    // constant; the test needs constant_ before it is reassigned.
    if (output_ == constant_) output_ = nullptr;
    bool held = constant_ == element;
    constant_ = element;
    if (element && !held) SetNextElement(element);
    literal_ = literal && element;
    if (literal_) ReadValueElement(element, cached_);
}

// A named value is read from its element on each call, so changes to it show at once. A literal
// comes from the copy taken in SetConstant.
void TConstOperator::Eval(ExprValue& out) {
    if (!literal_) {
        ReadValueElement(constant_, out);
        return;
    }
    switch (cached_.type) {
    case TType::String:
        // The text is lent, not copied: the result points into this node and holds only while the
        // node lives and its literal is unchanged.
        out.setStringRef(&cached_.text);
        return;
    case TType::Float:
        out.setFloat(cached_.real);
        return;
    case TType::Pointer:
        out.setPointer(cached_.object);
        return;
    case TType::Other:
        out.setOther();
        return;
    case TType::Boolean:
        out.setBool(cached_.ord != 0);
        return;
    case TType::Char:
        out.setChar(static_cast<uint8_t>(cached_.ord));
        return;
    case TType::Byte:
        out.setByte(static_cast<uint8_t>(cached_.ord));
        return;
    case TType::Integer:
        out.setInt(cached_.ord);
        return;
    }
}

// No element is made, so the caller must not free Output. Together with the empty FreeResult this
// keeps the constant alive over repeated runs.
void TConstOperator::Execute() {
    output_ = constant_;
}

// Taken from the element's present type: no constant gives no kinds, and an element that is no
// typed value gives the Other bit.
TypeKinds TConstOperator::ComputeKinds() const {
    if (!constant_) return 0;
    auto* t = dynamic_cast<const TTypeElement*>(constant_);
    return KindBit(t ? t->GetTyp() : TType::Other);
}

// ---------------------------------------------------------------------------------------------
// Class and property tests

RUXA_DEFINE_CLASS(TClassIsOperator, TOnePtrOperator, kUnit)
void TClassIsOperator::DeclareProperties(ClassBuilder&) {}

// Compares the exact class only, so the name of a parent class gives False here and True in
// TIsAncestorOperator. A name that is no String, or a nil variable, gives no value instead of
// False.
void TClassIsOperator::Eval(ExprValue& out) {
    ExprValue name;
    eval1(name);
    TElement* v = name.is(TType::String) ? var(varIndex_) : nullptr;
    if (!v) return out.setNone();
    out.setBool(AsciiNoCaseEqual{}(v->ClassType()->name, name.str()));
}

TypeKinds TClassIsOperator::ComputeKinds() const {
    return kBool;
}

RUXA_DEFINE_CLASS(TIsAncestorOperator, TOnePtrOperator, kUnit)
void TIsAncestorOperator::DeclareProperties(ClassBuilder&) {}

void TIsAncestorOperator::Eval(ExprValue& out) {
    ExprValue name;
    eval1(name);
    // The variable is looked up only for a String name, so otherwise an index outside the list
    // does not throw.
    TElement* v = name.is(TType::String) ? var(varIndex_) : nullptr;
    if (!v) return out.setNone();
    out.setBool(classOrAncestorNamed(v->ClassType(), name.str()));
}

TypeKinds TIsAncestorOperator::ComputeKinds() const {
    return kBool;
}

RUXA_DEFINE_CLASS(TPropExistsOperator, TOnePtrOperator, kUnit)
void TPropExistsOperator::DeclareProperties(ClassBuilder&) {}

// The name is copied but the object is kept as a bare pointer, so it must outlive evaluations in
// direct mode.
void TPropExistsOperator::SetDirect(bool direct, TElement* object, const std::string& name) {
    direct_ = direct;
    object_ = object;
    name_ = name;
}

void TPropExistsOperator::Eval(ExprValue& out) {
    if (direct_) {
        if (!object_ || name_.empty()) return out.setNone();
        return out.setBool(object_->ClassType()->FindProperty(name_) != nullptr);
    }
    ExprValue name;
    eval1(name);
    if (!name.is(TType::String)) return out.setNone();
    // An empty name is answered before the variable is read and gives False, whereas in direct
    // mode it gives no value.
    if (name.str().empty()) return out.setBool(false);
    TElement* v = var(varIndex_);
    if (!v) return out.setNone();
    out.setBool(v->ClassType()->FindProperty(name.str()) != nullptr);
}

TypeKinds TPropExistsOperator::ComputeKinds() const {
    return kBool;
}

// ---------------------------------------------------------------------------------------------
// Property reading

RUXA_DEFINE_CLASS(TReadPropOperator, TOnePtrOperator, kUnit)
void TReadPropOperator::DeclareProperties(ClassBuilder&) {}

// The operands must be in place before SetPropertyPath, which reaches the constant through them.
// The empty path leaves one unnamed segment, so Eval finds a last segment even if no path is ever
// set.
TReadPropOperator::TReadPropOperator() {
    auto* exists = new TPropExistsOperator;
    exists->SetOperand1(new TConstOperator);
    SetOperand1(exists);
    SetPropertyPath("");
}

// Splits at the dots and trims each part: "World. Name" gives the segments "World", marked as
// world, and "Name". "A." gives "A" and an empty name, which Eval answers with no value.
// Rebuilding the segments also drops their cached descriptors.
void TReadPropOperator::SetPropertyPath(const std::string& path) {
    path_ = path;
    segments_.clear();
    size_t from = 0;
    while (true) {
        size_t dot = path.find('.', from);
        Segment seg;
        seg.name =
            TrimBlanks(std::string_view(path).substr(from, dot == std::string::npos ? dot : dot - from));
        seg.world = segments_.empty() && upperAscii(seg.name) == "WORLD";
        segments_.push_back(std::move(seg));
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    if (auto* exists = dynamic_cast<TPropExistsOperator*>(operand1_))
        if (auto* c = dynamic_cast<TConstOperator*>(exists->GetOperand1()))
            c->SetConstant(new TStringElement(path), true);
}

// Remembers the last class only, including the answer that it has no such property. Objects of one
// class cost a single search; alternating classes search each time.
const PropInfo* TReadPropOperator::lookup(Segment& seg, ClassRef cls) {
    if (seg.cls != cls) {
        seg.cls = cls;
        seg.prop = cls->FindProperty(seg.name);
    }
    return seg.prop;
}

// Finds the object a non-final segment leads to, trying sources in a fixed order: the world, the
// named values, an object property, a handle in text form, then an element of that name. Nil ends
// the walk.
TElement* TReadPropOperator::step(TElement* object, Segment& seg, bool first) {
    if (first && seg.world) return GlobalWorld();
    // Named values come before properties, so on the first segment they hide a property of the
    // same name. A named pointer leads to its target, even when that is nil.
    if (first && variableEntity_ && !variableEntity_->IsEmpty()) {
        if (TElement* named = variableEntity_->ElementByName(seg.name)) {
            if (auto* p = dynamic_cast<TPointerElement*>(named)) return p->GetElement();
            return named;
        }
    }
    const PropInfo* prop = lookup(seg, object->ClassType());
    bool objectKind = prop && prop->kind == TypeKind::tkClass;
    // A property holding nil does not end the search; the text form and the element name are still
    // tried.
    if (objectKind && prop->canRead())
        if (TElement* held = prop->access->getObj(*object)) return held;
    // A reference in text form: only from an object property or a name the element answers itself
    // (a number read from an ordinary property is no reference).
    if (!prop || objectKind) {
        std::string text = object->GetPropertyAsString(seg.name);
        if (IsWholeInteger(text))
            if (int handle = ParseIntOrZero(text); handle != 0) return ObjectFromHandle(handle);
    }
    if (auto* entity = dynamic_cast<TEntity*>(object)) return entity->ElementByName(seg.name);
    return nullptr;
}

void TReadPropOperator::Eval(ExprValue& out) {
    TElement* object = var(varIndex_);
    size_t last = segments_.size() - 1;
    // Steps through all segments but the last: for "A.B.C" it follows A and B, and C is read
    // below. A path of one segment takes no step, so a lone "World" is read as a property of the
    // variable. A nil variable gives no value, even for a path starting at the world.
    for (size_t i = 0; i < last && object; ++i) object = step(object, segments_[i], i == 0);
    Segment& seg = segments_[last];
    if (!object || seg.name.empty()) return out.setNone();
    // A published property settles the result even when it cannot be read; the text form serves
    // only names the class does not publish.
    if (const PropInfo* prop = lookup(seg, object->ClassType())) return readPublished(*object, *prop, out);
    readText(object->GetPropertyAsString(seg.name), out);
}

} // namespace ruxa
