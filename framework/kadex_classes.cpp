/*
 * Keeps the run-time class registry: RegisterKadexClass makes a record for a class, binds it,
 * lists its properties and files it in name order in the one shared TKadexClasses. Lookups by name
 * use a hash table kept beside that sorted list; removals only mark the table stale, and the next
 * lookup rebuilds it. A record reaches property descriptors by index, and an instance record adds
 * an object whose values can be read, written and cloned. Until a record is bound, its queries
 * answer with defaults.
 */
#include "framework/kadex_classes.h"

#include "framework/framework_messages.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "KadexClasses";
// Constant-initialised, so a registration made while other static objects are still being
// constructed finds null here and creates the registry.
TKadexClasses* g_registry = nullptr;
} // namespace

// ---------------------------------------------------------------------------------------------
// TKadexClass

RUXA_DEFINE_CLASS(TKadexClass, TOwnerEntity, kUnit)

void TKadexClass::DeclareProperties(ClassBuilder& b) {
    b.String("ElementClassName", &TKadexClass::GetElementClassName);
    b.String("AncestorClassName", &TKadexClass::GetAncestorClassName);
    b.Integer("PropCount", &TKadexClass::GetPropCount);
    b.String("UnitName", &TKadexClass::GetUnitName);
}

// The name taken from the class is what the registry sorts and looks up by, so binding comes
// before filing. A null class keeps the old name but drops the table, and index queries then find
// no descriptor. Property children are not refreshed here; ListProperties does that.
void TKadexClass::BindClass(ClassRef cls) {
    class_ = cls;
    hasTable_ = false;
    propCount_ = 0;
    if (cls) {
        SetName(cls->name);
        propCount_ = cls->PropCount();
        hasTable_ = true;
    }
}

bool TKadexClass::IsStoredProp(int index) const {
    if (!hasTable_) return true;
    const PropInfo* p = class_->PropAt(index);
    // An index without a descriptor counts as stored.
    return !p || p->storedConstant();
}

void TKadexClass::ListProperties() {
    // A repeated call replaces the children instead of doubling them.
    FreeAll();
    for (int i = 0; i < propCount_; ++i) {
        auto* item = new TKadexClassProperty;
        item->Descriptor = class_->PropAt(i);
        item->PropIndex = i;
        item->SetName(item->Descriptor->name);
        SetNextElement(item);
    }
}

int TKadexClass::PropertyIndexOf(std::string_view name) const {
    if (!hasTable_) return -1;
    for (int i = 0; i < propCount_; ++i)
        if (sameText(class_->props[static_cast<size_t>(i)]->name, name)) return i;
    return -1;
}

const PropInfo* TKadexClass::PropInfoAt(int index) const {
    return hasTable_ ? class_->PropAt(index) : nullptr;
}

std::string TKadexClass::PropName(int index) const {
    const PropInfo* p = PropInfoAt(index);
    return p ? p->name : std::string();
}

TypeKind TKadexClass::PropKind(int index) const {
    const PropInfo* p = PropInfoAt(index);
    return p ? p->kind : TypeKind::tkUnknown;
}

bool TKadexClass::IsReadOnlyOrWriteOnly(int index) const {
    const PropInfo* p = PropInfoAt(index);
    return !p || !p->canRead() || !p->canWrite();
}

ClassRef TKadexClass::PropClass(int index) const {
    const PropInfo* p = PropInfoAt(index);
    return p && p->kind == TypeKind::tkClass ? p->objectClass : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TKadexInstance

RUXA_DEFINE_CLASS(TKadexInstance, TKadexClass, kUnit)
void TKadexInstance::DeclareProperties(ClassBuilder&) {}

// The default is the opposite of the base class: without a table, object or descriptor, nothing is
// stored.
bool TKadexInstance::IsStoredProp(int index) const {
    if (!hasTable_ || !object_) return false;
    const PropInfo* p = class_->PropAt(index);
    return p && p->isStoredOn(*object_);
}

// Keeps a plain pointer, so the object must outlive the binding. Null unbinds both object and
// class.
void TKadexInstance::Bind(TElement* object) {
    object_ = object;
    BindClass(object ? object->ClassType() : nullptr);
}

PropValue TKadexInstance::GetValue(int index) const {
    const PropInfo* p = PropInfoAt(index);
    if (!p || !object_) return {};
    return GetPropValue(*object_, *p);
}

void TKadexInstance::SetValue(int index, const PropValue& value) {
    const PropInfo* p = PropInfoAt(index);
    if (p && object_) SetPropValue(*object_, *p, value);
}

// The caller owns the returned object.
TElement* TKadexInstance::Clone() const {
    if (!object_) return nullptr;
    TElement* copy = class_->Create();
    for (int i = 0; i < propCount_; ++i) {
        const PropInfo* p = class_->PropAt(i);
        // IsStoredProp goes first: it is false for a missing descriptor, so p is not dereferenced
        // as null.
        if (IsStoredProp(i) && p->canWrite() && p->canRead())
            SetPropValue(*copy, *p, GetPropValue(*object_, *p));
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// TKadexClassProperty

RUXA_DEFINE_CLASS(TKadexClassProperty, TNameElement, kUnit)

void TKadexClassProperty::DeclareProperties(ClassBuilder& b) {
    b.Integer("PropIndex", &TKadexClassProperty::PropIndex);
    b.Enum("TypeKind", TypeKindNames(), &TKadexClassProperty::GetTypeKind);
    b.Enum("LostTypeKind", TypeKindNames(), &TKadexClassProperty::LostTypeKind);
    b.Bool("LostProperty", &TKadexClassProperty::LostProperty);
    b.Bool("TypeMishmash", &TKadexClassProperty::TypeMishmash);
}

TypeKind TKadexClassProperty::GetTypeKind() const {
    // A lost property has no descriptor to ask, so its separately recorded kind answers.
    if (LostProperty) return LostTypeKind;
    return Descriptor ? Descriptor->kind : TypeKind::tkUnknown;
}

// ---------------------------------------------------------------------------------------------
// TKadexClasses

RUXA_DEFINE_CLASS(TKadexClasses, TOwnerEntity, kUnit)
void TKadexClasses::DeclareProperties(ClassBuilder&) {}

// Tries both ends, then bisects; the list must already be in compareText order. For D in A, C, E,
// G: the middle C moves lo to 1, the middle E moves hi to 2, they are now neighbours, and the
// result is -1 with insertAt 2, between C and E.
int TKadexClasses::FindSorted(std::string_view name, int& insertAt) const {
    insertAt = -1;
    int count = static_cast<int>(list_.size());
    if (count == 0) return -1;
    auto cmp = [&](int i) { return compareText(name, list_[static_cast<size_t>(i)]->GetName()); };
    int lo = 0, hi = count - 1;
    int c = cmp(hi);
    // Past the last name insertAt stays -1, so names registered in rising order need one
    // comparison each.
    if (c > 0) return -1;
    if (c == 0) return hi;
    if (hi <= lo) {
        insertAt = lo;
        return -1;
    }
    c = cmp(lo);
    if (c < 0) {
        insertAt = lo;
        return -1;
    }
    if (c == 0) {
        insertAt = lo + 1;
        return lo;
    }
    // From here the name lies strictly between the records at lo and hi, so hi is the insertion
    // place once they are neighbours.
    do {
        insertAt = hi;
        if (hi - lo <= 1) break;
        int mid = lo + (hi - lo) / 2;
        c = cmp(mid);
        if (c < 0)
            hi = mid;
        else if (c > 0)
            lo = mid;
        else {
            // One past the match, so a duplicate goes behind the record it equals.
            insertAt = mid + 1;
            return mid;
        }
    } while (lo < hi);
    return -1;
}

// Since a duplicate never goes before the first record of its name, a table rebuilt in list order
// gives the same answer as the one filled here.
void TKadexClasses::insertSorted(TKadexClass* record) {
    int insertAt;
    FindSorted(record->GetName(), insertAt);
    if (insertAt < 0)
        SetNextElement(record);
    else
        InsertElement(insertAt, record);
    byName_.emplace(record->GetName(), record); // a name registered twice: the first answers
    current_ = record;
}

void TKadexClasses::AddClass(TKadexClass* record) {
    if (!record) return;
    // Numbers follow registration order, not the place in the sorted list, and are not reused
    // after a removal.
    record->ID = classNumber_++;
    insertSorted(record);
}

void TKadexClasses::RegisterClassRef(ClassRef cls) {
    if (!cls) return;
    auto* record = new TKadexClass;
    record->BindClass(cls);
    record->ID = classNumber_++;
    if (ShowProperties) record->ListProperties();
    insertSorted(record);
}

TKadexClass* TKadexClasses::lookup(std::string_view name) {
    // Waiting for a lookup makes many removals cost one rebuild. Children that are not class
    // records are skipped.
    if (mapStale_) {
        byName_.clear();
        for (TElement* e : list_)
            if (auto* r = dynamic_cast<TKadexClass*>(e)) byName_.emplace(r->GetName(), r);
        mapStale_ = false;
    }
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// A hit moves Current(), also when it comes through FindClassRef, GetClassRef or the global
// finders; a miss leaves it alone.
TKadexClass* TKadexClasses::ClassByName(std::string_view name) {
    TKadexClass* r = lookup(name);
    if (r) current_ = r;
    return r;
}

ClassRef TKadexClasses::FindClassRef(std::string_view name) {
    TKadexClass* r = ClassByName(name);
    return r ? r->ClassReference() : nullptr;
}

ClassRef TKadexClasses::GetClassRef(std::string_view name) {
    ClassRef c = FindClassRef(name);
    if (!c) throw EClassNotFound(framework_messages::ClassNotFound(name));
    return c;
}

// Removing records makes the name table stale; it is rebuilt from the list on the next lookup.
void TKadexClasses::SetElementToRemove(TElement* element) {
    // Compared before the base call, after which the element may be gone.
    if (element == current_) current_ = nullptr;
    mapStale_ = true;
    TOwnerEntity::SetElementToRemove(element);
}
void TKadexClasses::RemoveAt(int index) {
    // Only an index is known here, so current_ is dropped whichever record it points to.
    current_ = nullptr;
    mapStale_ = true;
    TOwnerEntity::RemoveAt(index);
}
void TKadexClasses::FreeElement(TElement* element) {
    if (element == current_) current_ = nullptr;
    mapStale_ = true;
    TOwnerEntity::FreeElement(element);
}
void TKadexClasses::FreeAt(int index) {
    current_ = nullptr;
    mapStale_ = true;
    TOwnerEntity::FreeAt(index);
}
void TKadexClasses::FreeAll() {
    current_ = nullptr;
    // The table holds plain pointers, so it is emptied before the records are freed.
    byName_.clear();
    mapStale_ = true;
    TOwnerEntity::FreeAll();
}

// ---------------------------------------------------------------------------------------------
// Global operations

TKadexClasses* KadexClasses() {
    return g_registry;
}

void RegisterKadexClass(ClassRef cls) {
    if (!g_registry) {
        g_registry = new TKadexClasses; // lives as long as the program
        // Set before the first registration, or that record would get no property children.
        g_registry->ShowProperties = true;
    }
    g_registry->RegisterClassRef(cls);
}

ClassRef FindKadexClass(std::string_view name) {
    return g_registry ? g_registry->FindClassRef(name) : nullptr;
}

ClassRef GetKadexClass(std::string_view name) {
    ClassRef c = FindKadexClass(name);
    // Also thrown when nothing has been registered yet.
    if (!c) throw EClassNotFound(framework_messages::ClassNotFound(name));
    return c;
}

TElement* CloneByProperties(const TElement& object) {
    TKadexInstance view;
    // Bind takes a mutable pointer, but Clone only reads property values from the object.
    view.Bind(const_cast<TElement*>(&object));
    return view.Clone();
}

} // namespace ruxa
