#pragma once
// Per-class metadata of the framework: the class reference (name, parent, instance size, virtual
// constructor) and the table of published properties that model files, conditions, scripts and
// grids read and write by name.
//
// A class declares itself with RUXA_CLASS in its body and RUXA_DEFINE_CLASS in its source file,
// and lists its published properties in DeclareProperties, one line each:
//
//     b.Integer("Count", &TEntity::GetCount).NotStored();
//     b.String("Name", &TElement::GetName, &TElement::SetName).StoredIf(&TElement::IsNameStored);
//     b.Enum("Typ", kTypeNames, &TTypeElement::GetTyp);
//
// Getters are member functions (const or not) or data members; setters are member functions taking
// the value; a data member alone is read and written directly. Accessors are held as member
// pointers behind one small virtual interface, so a property costs no code of its own.
// The metadata of a class is built on first use of StaticClass(), after its parent's; nothing
// depends on the order of static initialisation.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ruxa {

class TElement;
struct MetaClass;
using ClassRef = const MetaClass*;

// Value kinds of published properties; the ordinals are written into model files.
enum class TypeKind : uint8_t {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
};
// The names of the kinds ("tkUnknown" ... "tkDynArray"), by ordinal.
const std::vector<std::string>& TypeKindNames();

// Hash and equality of names ignoring the case of ASCII letters (property names). They work on
// eight bytes at a time: property lookups by name are on the path of every condition and grid cell.
namespace detail {
// Upper-cases the ASCII letters among eight bytes.
inline uint64_t foldUpper8(uint64_t x) noexcept {
    constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
    uint64_t low7 = x & ~high;
    uint64_t atLeastA = low7 + (0x80 - 'a') * ones;
    uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * ones;
    uint64_t lower = atLeastA & ~aboveZ & ~x & high;
    return x - (lower >> 2);
}
inline uint64_t load8(const char* p, size_t n) noexcept {
    uint64_t v = 0;
    if (n >= 8)
        std::memcpy(&v, p, 8);
    else
        for (size_t i = 0; i < n; ++i) v |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}
} // namespace detail

struct AsciiNoCaseHash {
    size_t operator()(std::string_view s) const noexcept {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        for (size_t i = 0; i < s.size(); i += 8) {
            h ^= detail::foldUpper8(detail::load8(s.data() + i, s.size() - i));
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        return static_cast<size_t>(h);
    }
};
struct AsciiNoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        if (std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
        for (size_t i = 0; i < a.size(); i += 8)
            if (detail::foldUpper8(detail::load8(a.data() + i, a.size() - i)) !=
                detail::foldUpper8(detail::load8(b.data() + i, b.size() - i)))
                return false;
        return true;
    }
};

// Reads and writes one property of an object; values travel in the canonical form of their kind:
// ordinal (integer, char, enumeration, set) as int64, floating as double, strings, objects.
class PropAccess {
public:
    virtual ~PropAccess() = default;
    virtual bool canRead() const = 0;
    virtual bool canWrite() const = 0;
    virtual int64_t getOrd(const TElement&) const { return 0; }
    virtual void setOrd(TElement&, int64_t) const {}
    virtual double getFloat(const TElement&) const { return 0; }
    virtual void setFloat(TElement&, double) const {}
    virtual std::string getStr(const TElement&) const { return {}; }
    virtual void setStr(TElement&, const std::string&) const {}
    virtual TElement* getObj(const TElement&) const { return nullptr; }
    // False when the object is not of the property's class (nil is always accepted).
    virtual bool setObj(TElement&, TElement*) const { return false; }
};

enum class StoredKind : uint8_t { Always, Never, Method };

// The values a property's use holds (the fields of the result tables, the formulas that read it),
// declared where the property is registered: every loader leaves out a value outside it.
struct ValueRange {
    double low = 0, high = 0;
    bool lowOpen = false; // the low bound itself is outside
    bool holds(double v) const { return (lowOpen ? v > low : v >= low) && v <= high; }
};

// One published property.
struct PropInfo {
    std::string name;
    TypeKind kind = TypeKind::tkUnknown;
    int index = -1;                     // position in the property order of every class that has it
    bool isBoolean = false;             // an enumeration False, True
    bool isByte = false;                // an integer property of the one-byte type
    std::vector<std::string> enumNames; // value names of an enumeration or of a set's elements
    ClassRef objectClass = nullptr;     // the class of an object property
    std::unique_ptr<PropAccess> access;
    // What the model-file writer reads when it is not the published getter (a rounding getter
    // over a raw field); the reader still writes through the setter.
    std::unique_ptr<PropAccess> storedAccess;
    StoredKind stored = StoredKind::Always;
    bool (TElement::*storedFn)() const = nullptr;
    bool hasDefault = false;
    int64_t defaultOrd = 0;
    std::optional<ValueRange> range; // what outside input may set, where the use bounds it

    bool canRead() const { return access && access->canRead(); }
    // The accessor whose value a model file holds.
    const PropAccess& written() const { return storedAccess ? *storedAccess : *access; }
    bool canWrite() const { return access && access->canWrite(); }
    // The stored specifier read as a constant (a never-stored property answers False).
    bool storedConstant() const { return stored != StoredKind::Never; }
    // The stored specifier evaluated on an object.
    bool isStoredOn(const TElement& object) const;
    bool isOrdinal() const;
};

// The class reference.
struct MetaClass {
    std::string name;
    ClassRef parent = nullptr;
    size_t instanceSize = 0;
    std::string unitName;
    TElement* (*create)() = nullptr;

    std::vector<std::unique_ptr<PropInfo>> own; // declared by this class
    std::vector<const PropInfo*> props;         // inherited first, then own, in index order
    std::unordered_map<std::string_view, int, AsciiNoCaseHash, AsciiNoCaseEqual> byName;

    // The classes from the root down to this one (lineage[depth] == this): the class test is one
    // comparison.
    std::vector<ClassRef> lineage;
    size_t depth = 0;

    // An instance through the virtual constructor.
    TElement* Create() const { return create(); }
    bool InheritsFrom(ClassRef other) const {
        return other && other->depth <= depth && lineage[other->depth] == other;
    }
    int PropCount() const { return static_cast<int>(props.size()); }
    // Index of the property whose name equals Name ignoring the case of ASCII letters, -1.
    int PropertyIndexOf(std::string_view propName) const {
        auto it = byName.find(propName);
        return it == byName.end() ? -1 : it->second;
    }
    const PropInfo* FindProperty(std::string_view propName) const {
        auto it = byName.find(propName);
        return it == byName.end() ? nullptr : props[static_cast<size_t>(it->second)];
    }
    const PropInfo* PropAt(int index) const {
        return index >= 0 && index < PropCount() ? props[static_cast<size_t>(index)] : nullptr;
    }
};

namespace detail {

template <class M> struct Member {
    static constexpr bool isNull = false;
    static constexpr bool isField = false;
    static constexpr bool isGetter = false;
    static constexpr bool isSetter = false;
};
template <> struct Member<std::nullptr_t> {
    static constexpr bool isNull = true;
    static constexpr bool isField = false;
    static constexpr bool isGetter = false;
    static constexpr bool isSetter = false;
    using Value = void;
};
template <class C, class R> struct Member<R (C::*)() const> {
    static constexpr bool isNull = false, isField = false, isGetter = true, isSetter = false;
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class R> struct Member<R (C::*)()> {
    static constexpr bool isNull = false, isField = false, isGetter = true, isSetter = false;
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class A> struct Member<void (C::*)(A)> {
    static constexpr bool isNull = false, isField = false, isGetter = false, isSetter = true;
    using Class = C;
    using Value = std::remove_cvref_t<A>;
};
template <class C, class R>
requires(!std::is_function_v<R>) struct Member<R C::*> {
    static constexpr bool isNull = false, isField = true, isGetter = true, isSetter = false;
    using Class = C;
    using Value = R;
};

template <class G, class S> struct ValueOf {
    using type = std::conditional_t<Member<G>::isNull, typename Member<S>::Value, typename Member<G>::Value>;
};

template <class T> constexpr bool isOrdinalValue = std::is_integral_v<T> || std::is_enum_v<T>;
template <class T>
constexpr bool isObjectValue =
    std::is_pointer_v<T>&& std::is_base_of_v<TElement, std::remove_cv_t<std::remove_pointer_t<T>>>;

// Accessor over member pointers: one instantiation per pair of accessor types, not per property.
template <class G, class S> class MemberAccess final : public PropAccess {
    using V = typename ValueOf<G, S>::type;
    static constexpr bool readable = !Member<G>::isNull;
    static constexpr bool writable = !Member<S>::isNull || Member<G>::isField;

public:
    MemberAccess(G g, S s) : get_(g), set_(s) {}
    bool canRead() const override { return readable; }
    bool canWrite() const override { return writable; }

    int64_t getOrd(const TElement& e) const override {
        if constexpr (readable && isOrdinalValue<V>) {
            V v = read(e);
            if constexpr (std::is_same_v<V, char>)
                return static_cast<unsigned char>(v);
            else
                return static_cast<int64_t>(v);
        }
        return 0;
    }
    void setOrd(TElement& e, int64_t v) const override {
        if constexpr (writable && isOrdinalValue<V>) {
            if constexpr (std::is_same_v<V, bool>)
                write(e, v != 0);
            else
                write(e, static_cast<V>(v));
        }
    }
    double getFloat(const TElement& e) const override {
        if constexpr (readable && std::is_floating_point_v<V>) return static_cast<double>(read(e));
        return 0;
    }
    void setFloat(TElement& e, double v) const override {
        if constexpr (writable && std::is_floating_point_v<V>) write(e, static_cast<V>(v));
    }
    std::string getStr(const TElement& e) const override {
        if constexpr (readable && std::is_same_v<V, std::string>) return read(e);
        return {};
    }
    void setStr(TElement& e, const std::string& v) const override {
        if constexpr (writable && std::is_same_v<V, std::string>) write(e, v);
    }
    TElement* getObj(const TElement& e) const override {
        if constexpr (readable && isObjectValue<V>)
            return const_cast<TElement*>(static_cast<const TElement*>(read(e)));
        return nullptr;
    }
    bool setObj(TElement& e, TElement* v) const override {
        if constexpr (writable && isObjectValue<V>) {
            using P = std::remove_cv_t<std::remove_pointer_t<V>>;
            P* p = nullptr;
            if (v) {
                p = dynamic_cast<P*>(v);
                if (!p) return false;
            }
            write(e, p);
            return true;
        }
        return false;
    }

private:
    V read(const TElement& e) const {
        using C = typename Member<G>::Class;
        C& obj = const_cast<C&>(static_cast<const C&>(e));
        if constexpr (Member<G>::isField)
            return obj.*get_;
        else
            return (obj.*get_)();
    }
    template <class A> void write(TElement& e, A&& v) const {
        if constexpr (!Member<S>::isNull) {
            using C = typename Member<S>::Class;
            (static_cast<C&>(e).*set_)(std::forward<A>(v));
        } else if constexpr (Member<G>::isField) {
            using C = typename Member<G>::Class;
            static_cast<C&>(e).*get_ = std::forward<A>(v);
        }
    }
    G get_;
    S set_;
};

} // namespace detail

// Returned by the declaring calls; refines the property just declared.
class PropDecl {
public:
    explicit PropDecl(PropInfo& p) : p_(p) {}
    PropDecl& NotStored() {
        p_.stored = StoredKind::Never;
        return *this;
    }
    template <class C> PropDecl& StoredIf(bool (C::*fn)() const) {
        p_.stored = StoredKind::Method;
        p_.storedFn = static_cast<bool (TElement::*)() const>(fn);
        return *this;
    }
    // The model file holds this accessor's value (a field, say) instead of the getter's.
    template <class G> PropDecl& StoredFrom(G get) {
        p_.storedAccess = std::make_unique<detail::MemberAccess<G, std::nullptr_t>>(get, nullptr);
        return *this;
    }
    // The values the property's use holds, bounds included (Above: the low bound excluded).
    PropDecl& Range(double low, double high) {
        p_.range = ValueRange{low, high, false};
        return *this;
    }
    PropDecl& Above(double low, double high) {
        p_.range = ValueRange{low, high, true};
        return *this;
    }
    // An amount without a bound of its own use: any finite value of 0 or more.
    PropDecl& NotNegative() { return Range(0, std::numeric_limits<double>::max()); }
    PropDecl& Default(int64_t value) {
        p_.hasDefault = true;
        p_.defaultOrd = value;
        return *this;
    }

private:
    PropInfo& p_;
};

// Collects the published properties of one class in declaration order.
class ClassBuilder {
public:
    explicit ClassBuilder(MetaClass& mc) : mc_(mc) {}

    template <class G, class S = std::nullptr_t> PropDecl Integer(const char* name, G get, S set = nullptr) {
        using V = typename detail::ValueOf<G, S>::type;
        static_assert(detail::isOrdinalValue<V>, "integer property");
        PropDecl d = add(name, TypeKind::tkInteger, access(get, set));
        if constexpr (std::is_same_v<V, uint8_t>) markByte();
        return d;
    }
    template <class G, class S = std::nullptr_t> PropDecl Char(const char* name, G get, S set = nullptr) {
        static_assert(detail::isOrdinalValue<typename detail::ValueOf<G, S>::type>, "char property");
        return add(name, TypeKind::tkChar, access(get, set));
    }
    template <class G, class S = std::nullptr_t> PropDecl Float(const char* name, G get, S set = nullptr) {
        static_assert(std::is_floating_point_v<typename detail::ValueOf<G, S>::type>, "float property");
        return add(name, TypeKind::tkFloat, access(get, set));
    }
    template <class G, class S = std::nullptr_t> PropDecl String(const char* name, G get, S set = nullptr) {
        static_assert(std::is_same_v<typename detail::ValueOf<G, S>::type, std::string>, "string property");
        return add(name, TypeKind::tkLString, access(get, set));
    }
    template <class G, class S = std::nullptr_t> PropDecl Bool(const char* name, G get, S set = nullptr) {
        static_assert(detail::isOrdinalValue<typename detail::ValueOf<G, S>::type>, "Boolean property");
        return addBool(name, access(get, set));
    }
    template <class G, class S = std::nullptr_t>
    PropDecl Enum(const char* name, std::initializer_list<const char*> names, G get, S set = nullptr) {
        static_assert(detail::isOrdinalValue<typename detail::ValueOf<G, S>::type>, "enumeration property");
        return addNamed(name, TypeKind::tkEnumeration, names, access(get, set));
    }
    template <class G, class S = std::nullptr_t>
    PropDecl Enum(const char* name, const std::vector<std::string>& names, G get, S set = nullptr) {
        static_assert(detail::isOrdinalValue<typename detail::ValueOf<G, S>::type>, "enumeration property");
        return addNamed(name, TypeKind::tkEnumeration, names, access(get, set));
    }
    // A set: the value is the bit mask; `names` are the names of its elements.
    template <class G, class S = std::nullptr_t>
    PropDecl Set(const char* name, std::initializer_list<const char*> names, G get, S set = nullptr) {
        static_assert(detail::isOrdinalValue<typename detail::ValueOf<G, S>::type>, "set property");
        return addNamed(name, TypeKind::tkSet, names, access(get, set));
    }
    // An object reference; its class is the pointee of the accessors' type.
    template <class G, class S = std::nullptr_t> PropDecl Object(const char* name, G get, S set = nullptr) {
        using V = typename detail::ValueOf<G, S>::type;
        static_assert(detail::isObjectValue<V>, "object property");
        return addObject(name, access(get, set), std::remove_cv_t<std::remove_pointer_t<V>>::StaticClass());
    }
    // Any kind with a hand-written accessor (or none, for a kind that cannot be moved by name).
    PropDecl Custom(const char* name, TypeKind kind, std::unique_ptr<PropAccess> acc) {
        return add(name, kind, std::move(acc));
    }
    // A Boolean with a hand-written accessor (ordinals 0 and 1).
    PropDecl CustomBool(const char* name, std::unique_ptr<PropAccess> acc) {
        return addBool(name, std::move(acc));
    }
    // The class being declared, and a property it has declared so far (nil: none of that name),
    // to refine after its declaration.
    const std::string& ClassName() const { return mc_.name; }
    PropInfo* OwnProperty(std::string_view name);

private:
    // Out of line, so that each declaring line compiles to one call.
    template <class G, class S> [[gnu::noinline]] static std::unique_ptr<PropAccess> access(G g, S s) {
        return std::make_unique<detail::MemberAccess<G, S>>(g, s);
    }
    PropDecl add(const char* name, TypeKind kind, std::unique_ptr<PropAccess> acc);
    PropDecl addBool(const char* name, std::unique_ptr<PropAccess> acc);
    PropDecl addNamed(const char* name, TypeKind kind, std::initializer_list<const char*> names,
                      std::unique_ptr<PropAccess> acc);
    PropDecl addNamed(const char* name, TypeKind kind, const std::vector<std::string>& names,
                      std::unique_ptr<PropAccess> acc);
    PropDecl addObject(const char* name, std::unique_ptr<PropAccess> acc, ClassRef cls);
    void markByte() { last_->isByte = true; }

    MetaClass& mc_;
    PropInfo* last_ = nullptr;
};

// Builds the metadata of a class (used by RUXA_DEFINE_CLASS). `slot` is set before the class
// declares its properties, so that a property may refer to its own class (a parent link) or to
// a class that refers back.
void MakeMetaClass(ClassRef& slot, const char* name, ClassRef parent, size_t instanceSize,
                   const char* unitName, TElement* (*create)(), void (*declare)(ClassBuilder&));

} // namespace ruxa

// In the body of every class derived from TElement (leaves the access at public).
#define RUXA_CLASS(Class)                                                                                    \
public:                                                                                                      \
    static ::ruxa::ClassRef StaticClass();                                                                   \
    ::ruxa::ClassRef ClassType() const override {                                                            \
        return StaticClass();                                                                                \
    }                                                                                                        \
    /* runs once; cold keeps long property tables cheap to compile */                                        \
    [[gnu::cold]] static void DeclareProperties(::ruxa::ClassBuilder& b);

// In the class's source file, followed by the definition of Class::DeclareProperties.
// The parent must be a C++ base of the class, so that the registry's class test answers as
// dynamic_cast does (ElementAs relies on it).
#define RUXA_DEFINE_CLASS(Class, Parent, Unit)                                                               \
    static_assert(std::is_base_of_v<Parent, Class>, #Parent " is no base of " #Class);                       \
    ::ruxa::ClassRef Class::StaticClass() {                                                                  \
        static ::ruxa::ClassRef info = nullptr;                                                              \
        if (!info)                                                                                           \
            ::ruxa::MakeMetaClass(                                                                           \
                info, #Class, Parent::StaticClass(), sizeof(Class), Unit,                                    \
                []() -> ::ruxa::TElement* { return new Class; }, &Class::DeclareProperties);                 \
        return info;                                                                                         \
    }
