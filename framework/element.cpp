#include "framework/element.h"

#include <chrono>
#include <random>
#include <stdexcept>

#include "framework/component_stream.h"
#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/kadex_message.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Elements";

int32_t g_visitMark = -3;

void showError(const std::string& text) {
    dialogs().showMessage(text);
}

TEntity* asEntity(TElement* e) {
    return ElementAs<TEntity>(e);
}

// An element that `holder` no longer lists is freed, or, while it has other owners, only loses
// `holder` as its owner; an error is shown, not passed on.
void freeOrRelease(TElement* holder, TElement* element) {
    try {
        if (element->CanBeFreed())
            delete element;
        else
            element->RemoveOwner(holder);
    } catch (const std::exception& ex) {
        showError(std::string("TEntity.FreeElement\n") + ex.what());
    }
}
} // namespace

int32_t CurrentVisitMark() {
    return g_visitMark;
}

int32_t NewVisitMark() {
    static std::mt19937 rng(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int32_t> dist(0, 31999);
    int32_t previous = g_visitMark;
    int32_t mark;
    do {
        mark = -dist(rng);
    } while (mark == previous || mark == 0 || mark == -1 || mark == -2);
    g_visitMark = mark;
    return mark;
}

// ---------------------------------------------------------------------------------------------
// TElement

ClassRef TElement::StaticClass() {
    static ClassRef info = nullptr;
    if (!info)
        MakeMetaClass(
            info, "TElement", nullptr, sizeof(TElement), kUnit, []() -> TElement* { return new TElement; },
            &TElement::DeclareProperties);
    return info;
}

void TElement::DeclareProperties(ClassBuilder& b) {
    b.Integer("ID", &TElement::ID).NotStored().Default(-1);
    b.String("Name", &TElement::GetName, &TElement::SetName).StoredIf(&TElement::IsNameStored);
    b.Integer("OwnersCount", &TElement::GetOwnersCount).NotStored();
    b.Integer("Size", &TElement::GetSize).NotStored();
    b.Integer("WholeSize", &TElement::GetWholeSize).NotStored();
}

TElement::~TElement() {
    ReleaseHandle(this);
}

std::string TElement::ClassName() const {
    return ClassType()->name;
}

int32_t TElement::Handle() const {
    return ObjectHandle(this);
}

int32_t TElement::GetSize() const {
    return static_cast<int32_t>(ClassType()->instanceSize);
}

int32_t TElement::GetWholeSize() {
    NewVisitMark();
    return AccumulateSize();
}

int32_t TElement::AccumulateSize() {
    ID = g_visitMark;
    return GetSize();
}

std::string TElement::GetName() const {
    return ClassName();
}
void TElement::SetName(const std::string&) {}
TElement* TElement::GetOwner(int) const {
    return nullptr;
}
void TElement::InsertOwner(int, TElement*) {}
int32_t TElement::GetOwnersCount() const {
    return 0;
}
bool TElement::IsNameStored() const {
    return false;
}

void TElement::ReadData(TReader& reader, TEntity&) {
    ID = reader.ReadInteger();
}

void TElement::WriteData(TWriter& writer) {
    writer.WriteString(ClassName());
    writer.WriteInteger(ID);
}

bool TElement::IsEmpty() const {
    return true;
}

TElement* TElement::CreateEnvelope() {
    TElement* env = ClassType()->Create();
    env->SetName("Obálka: " + GetName());
    return env;
}

void TElement::Hook() {}
void TElement::AddOwner(TElement*) {}
void TElement::RemoveOwner(TElement*) {}
bool TElement::HasOwner(const TElement*) const {
    return false;
}
bool TElement::HasNoOwners() const {
    return GetOwnersCount() < 1;
}
TElement* TElement::OwnerOfClass(ClassRef) const {
    return nullptr;
}
TElement* TElement::OwnerByName(std::string_view) const {
    return nullptr;
}

TElement* TElement::FindUp(ClassRef cls) {
    if (InheritsFrom(cls)) return this;
    int n = GetOwnersCount();
    for (int i = 0; i < n; ++i)
        if (TElement* o = GetOwner(i))
            if (TElement* r = o->FindUp(cls)) return r;
    return nullptr;
}

TElement* TElement::FindUpOwnedBy(ClassRef cls, const TElement* owner) {
    if (InheritsFrom(cls) && HasOwner(owner)) return this;
    int n = GetOwnersCount();
    for (int i = 0; i < n; ++i)
        if (TElement* o = GetOwner(i))
            if (TElement* r = o->FindUpOwnedBy(cls, owner)) return r;
    return nullptr;
}

TElement* TElement::FindUpFirstOwnedBy(ClassRef cls, const TElement* owner) {
    if (InheritsFrom(cls)) return HasOwner(owner) ? this : nullptr;
    int n = GetOwnersCount();
    for (int i = 0; i < n; ++i)
        if (TElement* o = GetOwner(i))
            if (TElement* r = o->FindUpFirstOwnedBy(cls, owner)) return r;
    return nullptr;
}

bool TElement::CanBeFreed() {
    int n = GetOwnersCount();
    if (n <= 1) return true;
    for (int i = 0; i < n; ++i) {
        TEntity* owner = asEntity(GetOwner(i));
        if (!owner || !owner->AgreesToFree(this)) return false;
    }
    return true;
}

void TElement::MarkAll() {
    NewVisitMark();
    Mark();
}

void TElement::Mark() {
    ID = g_visitMark;
}

bool TElement::HasProperty(std::string_view name) const {
    return ClassType()->PropertyIndexOf(name) >= 0;
}

std::string TElement::GetPropertyAsString(std::string_view name) const {
    return GetPropertyTextByName(*this, name);
}

bool TElement::SetPropertyAsString(std::string_view name, const std::string& text) {
    return SetPropertyTextByName(*this, name, text);
}

int32_t TElement::GetPropertyAsInteger(std::string_view name) const {
    try {
        return ParseIntOrZero(GetPropertyAsString(name));
    } catch (...) {
        return 0;
    }
}

bool TElement::SetPropertyAsInteger(std::string_view name, int32_t value) {
    return SetPropertyAsString(name, std::to_string(value));
}

bool TElement::GetPropertyAsBoolean(std::string_view name) const {
    return ParseBoolLetter(GetPropertyAsString(name));
}

bool TElement::SetPropertyAsBoolean(std::string_view name, bool value) {
    return SetPropertyAsString(name, BoolToText(value));
}

// ---------------------------------------------------------------------------------------------
// The name part, TNameElement

template <class Base> std::string WithName<Base>::GetName() const {
    return name_.empty() ? this->ClassName() : name_;
}

template <class Base> int32_t WithName<Base>::GetSize() const {
    int32_t size = Base::GetSize();
    if (!name_.empty()) size += static_cast<int32_t>(name_.size()) + 1;
    return size;
}

template <class Base> void WithName<Base>::WriteData(TWriter& writer) {
    Base::WriteData(writer);
    writer.WriteString(name_);
}

template <class Base> void WithName<Base>::ReadData(TReader& reader, TEntity& loaded) {
    Base::ReadData(reader, loaded);
    this->SetName(reader.ReadString());
}

template class WithName<TElement>;
template class WithName<TEntity>;

RUXA_DEFINE_CLASS(TNameElement, TElement, kUnit)
void TNameElement::DeclareProperties(ClassBuilder&) {}

TNameElement::~TNameElement() = default;

// ---------------------------------------------------------------------------------------------
// Owner lists

void OwnerList::insert(int index, TElement* owner) {
    if (index < 0) index = 0;
    if (index > count()) index = count();
    if (count() == 0) {
        add(owner);
        return;
    }
    spill();
    many_->insert(static_cast<size_t>(index), owner);
}

void OwnerList::remove(const TElement* owner) {
    if (many_) {
        if (!many_->remove(owner)) many_.reset();
    } else if (hasOne_ && one_ == owner) {
        one_ = nullptr;
        hasOne_ = false;
    }
}

void OwnerList::Many::counted(const TElement* owner, int change) {
    if (counts_.empty()) {
        if (size() <= kCounted) return;
        for (TElement* o : items()) ++counts_[o]; // the list has just grown past kCounted
        return;
    }
    if (change > 0) {
        ++counts_[owner];
    } else if (auto it = counts_.find(owner); it != counts_.end() && --it->second == 0) {
        counts_.erase(it);
    }
}

bool OwnerList::Many::has(const TElement* owner) const {
    if (!counts_.empty()) return counts_.count(owner) > 0;
    for (TElement* o : items())
        if (o == owner) return true;
    return false;
}

void OwnerList::Many::push_back(TElement* owner) {
    owners_.push_back(owner);
    counted(owner, 1);
}

void OwnerList::Many::insert(size_t index, TElement* owner) {
    if (index == 0 && begin_ > 0)
        owners_[--begin_] = owner;
    else
        owners_.insert(owners_.begin() + static_cast<std::ptrdiff_t>(begin_ + index), owner);
    counted(owner, 1);
}

bool OwnerList::Many::remove(const TElement* owner) {
    if (!counts_.empty() && counts_.count(owner) == 0) return true;
    // The first occurrence, looked for from both ends at once. One found from the back is the
    // first when the owner occurs once; otherwise the part between is looked through as well.
    size_t found = owners_.size();
    for (size_t lo = begin_, hi = owners_.size(); lo < hi; ++lo) {
        if (owners_[lo] == owner) {
            found = lo;
            break;
        }
        if (owners_[--hi] == owner) {
            found = hi;
            if (counts_.empty() || counts_[owner] > 1)
                for (size_t k = lo + 1; k < hi; ++k)
                    if (owners_[k] == owner) {
                        found = k;
                        break;
                    }
            break;
        }
    }
    if (found == owners_.size()) return true;
    counted(owner, -1);
    if (found == begin_)
        owners_[begin_++] = nullptr;
    else if (found + 1 == owners_.size())
        owners_.pop_back();
    else
        owners_.erase(owners_.begin() + static_cast<std::ptrdiff_t>(found));
    if (size() == 0) return false;
    if (begin_ > kCounted && begin_ * 2 > owners_.size()) { // the freed start is given back
        owners_.erase(owners_.begin(), owners_.begin() + static_cast<std::ptrdiff_t>(begin_));
        begin_ = 0;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TOwnerElement

RUXA_DEFINE_CLASS(TOwnerElement, TNameElement, kUnit)
void TOwnerElement::DeclareProperties(ClassBuilder&) {}

TOwnerElement::~TOwnerElement() {
    owners_.leaveAll([this](TElement* owner) {
        if (TEntity* e = asEntity(owner))
            e->SetElementToRemove(this);
        else
            owners_.remove(owner);
        return true;
    });
}

TElement* TOwnerElement::OwnerOfClass(ClassRef cls) const {
    for (TElement* o : owners_.items())
        if (o && o->InheritsFrom(cls)) return o;
    return nullptr;
}

TElement* TOwnerElement::OwnerByName(std::string_view name) const {
    for (TElement* o : owners_.items())
        if (o && o->GetName() == name) return o;
    return nullptr;
}

RUXA_DEFINE_CLASS(TAliasElement, TOwnerElement, kUnit)
void TAliasElement::DeclareProperties(ClassBuilder&) {}

// ---------------------------------------------------------------------------------------------
// TEntity

RUXA_DEFINE_CLASS(TEntity, TElement, kUnit)

void TEntity::DeclareProperties(ClassBuilder& b) {
    b.Object("NextElement", nullptr, &TEntity::SetNextElement).NotStored();
    b.Object("ElementToFree", nullptr, &TEntity::FreeElement).NotStored();
    b.Object("ElementToRemove", nullptr, &TEntity::SetElementToRemove).NotStored();
    b.Object("AddAllFrom", nullptr, &TEntity::AddAllFrom).NotStored();
    b.Object("AddAllFromRev", nullptr, &TEntity::AddAllFromRev).NotStored();
    b.Integer("WholeCount", &TEntity::WholeCount).NotStored();
    b.Integer("Count", &TEntity::GetCount).NotStored();
    b.Integer("LastIndex", &TEntity::GetLastIndex).NotStored();
}

TEntity::~TEntity() {
    FreeAll();
    list_.clear();
    list_.shrink_to_fit();
}

int32_t TEntity::GetCount() const {
    ensureList();
    return static_cast<int32_t>(list_.size());
}

TElement* TEntity::GetElement(int index) const {
    if (!hasList_) {
        ensureList();
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(list_.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return list_[static_cast<size_t>(index)];
}

void TEntity::PutElement(int index, TElement* element) {
    ensureList();
    if (list_.empty() && index == 0) {
        list_.push_back(element);
        return;
    }
    if (index < 0 || index >= static_cast<int>(list_.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    list_[static_cast<size_t>(index)] = element;
}

int TEntity::IndexOf(const TElement* element) const {
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i] == element) return static_cast<int>(i);
    return -1;
}

bool TEntity::removeFirst(const TElement* element) {
    for (auto it = list_.begin(); it != list_.end(); ++it)
        if (*it == element) {
            list_.erase(it);
            return true;
        }
    return false;
}

void TEntity::FreeAll() {
    if (list_.empty()) return;
    if (list_.size() > 200) dialogs().processMessages();
    try {
        // From the last position down; the list may shrink when a freed element takes others along.
        for (int i = static_cast<int>(list_.size()) - 1; i >= 0; --i) {
            if (i >= static_cast<int>(list_.size())) {
                i = static_cast<int>(list_.size());
                continue;
            }
            TElement* e = list_[static_cast<size_t>(i)];
            if (!e) continue;
            if (e->CanBeFreed()) {
                e->RemoveOwner(this);
                delete e;
            } else {
                e->RemoveOwner(this);
            }
        }
    } catch (const std::exception& ex) {
        showError(GetName() + " TEntity.FreeAll\n" + ex.what());
    }
    list_.clear();
}

TElement* TEntity::AddNew(std::string_view className, const std::string& name) {
    ClassRef cls = FindKadexClass(className);
    if (!cls) return nullptr;
    TElement* e = cls->Create();
    e->SetName(name);
    SetNextElement(e);
    return e;
}

void TEntity::SetNextElement(TElement* element) {
    if (!element) return;
    element->AddOwner(this);
    SetNextElementNoOwner(element);
}

void TEntity::SetNextElementNoOwner(TElement* element) {
    if (!element) return;
    ensureList();
    // Room for three from the start: the allocator's smallest block holds three pointers anyway,
    // and most lists stay that short.
    if (list_.capacity() == 0) list_.reserve(3);
    list_.push_back(element);
}

void TEntity::InsertElement(int index, TElement* element) {
    if (!element || !insertIndexValid(index)) return;
    InsertElementNoOwner(index, element);
    element->AddOwner(this);
}

// While there is no list only index 0 is accepted and any other adds nothing; an index outside
// an existing list is the list's index error.
bool TEntity::insertIndexValid(int index) const {
    if (!hasList_) return index == 0;
    if (index < 0 || index > static_cast<int>(list_.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return true;
}

void TEntity::InsertElementNoOwner(int index, TElement* element) {
    if (!element || !insertIndexValid(index)) return;
    ensureList();
    list_.insert(list_.begin() + index, element);
}

void TEntity::SetElementToRemove(TElement* element) {
    if (!element || !hasList_) return;
    try {
        element->RemoveOwner(this);
    } catch (...) {
        dialogs().beep();
    }
    removeFirst(element);
}

void TEntity::RemoveAt(int index) {
    if (index < 0 || index >= static_cast<int>(list_.size())) return;
    TElement* element = list_[static_cast<size_t>(index)];
    if (element) {
        try {
            element->RemoveOwner(this);
        } catch (...) {
            dialogs().beep();
        }
    }
    list_.erase(list_.begin() + index);
}

void TEntity::FreeElement(TElement* element) {
    if (!element || !hasList_) return;
    // Only an element this entity holds is released.
    if (!removeFirst(element)) return;
    freeOrRelease(this, element);
}

void TEntity::FreeAt(int index) {
    if (index < 0 || index >= static_cast<int>(list_.size())) return;
    TElement* element = list_[static_cast<size_t>(index)];
    list_.erase(list_.begin() + index);
    if (!element) return;
    freeOrRelease(this, element);
}

TElement* TEntity::FirstOfClass(ClassRef cls) const {
    for (TElement* e : list_)
        if (e && e->InheritsFrom(cls)) return e;
    return nullptr;
}

TElement* TEntity::ElementByName(std::string_view name) const {
    for (TElement* e : list_)
        if (e && sameText(e->GetName(), name)) return e;
    return nullptr;
}

bool TEntity::AgreesToFree(TElement*) {
    return false;
}

int32_t TEntity::AccumulateSize() {
    int32_t mark = g_visitMark;
    ID = mark;
    int32_t sum = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        TElement* e = list_[i];
        if (e && e->ID != mark) sum += e->AccumulateSize();
    }
    return sum + GetSize();
}

void TEntity::Mark() {
    int32_t mark = g_visitMark;
    ID = mark;
    for (size_t i = 0; i < list_.size(); ++i) {
        TElement* e = list_[i];
        if (e && e->ID != mark) e->Mark();
    }
}

TElement* TEntity::CreateEnvelope() {
    TElement* env = TElement::CreateEnvelope();
    if (TEntity* envEntity = asEntity(env)) {
        for (size_t i = 0; i < list_.size(); ++i) {
            TElement* e = list_[i];
            if (!e) continue;
            if (e->GetOwnersCount() == 0)
                envEntity->SetNextElement(e->CreateEnvelope());
            else
                envEntity->SetNextElement(e);
        }
    }
    return env;
}

void TEntity::Hook() {
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i]) list_[i]->Hook();
}

void TEntity::WriteData(TWriter& writer) {
    TElement::WriteData(writer);
    writer.WriteListBegin();
    for (TElement* e : list_) writer.WriteInteger(e ? e->ID : -1);
    writer.WriteListEnd();
}

void TEntity::ReadData(TReader& reader, TEntity& loaded) {
    TElement::ReadData(reader, loaded);
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        int32_t pos = reader.ReadInteger();
        if (pos >= 0 && pos < static_cast<int32_t>(loaded.list_.size()))
            SetNextElement(loaded.list_[static_cast<size_t>(pos)]);
    }
    reader.ReadListEnd();
}

int TEntity::CountOfClass(ClassRef cls) const {
    int n = 0;
    for (TElement* e : list_)
        if (e && e->InheritsFrom(cls)) ++n;
    return n;
}

TElement* TEntity::ElementByNameOrNew(ClassRef cls, const std::string& name) {
    if (TElement* e = ElementByName(name)) return e;
    TElement* e = cls->Create();
    e->SetName(name);
    SetNextElement(e);
    return e;
}

void TEntity::ReplaceHeldElement(TElement*& slot, TElement* newElement) {
    if (slot) {
        if (slot == newElement) return;
        FreeElement(slot);
        slot = newElement;
        SetNextElement(newElement);
    } else {
        slot = newElement;
        if (newElement && IndexOf(newElement) < 0) SetNextElement(newElement);
    }
}

void TEntity::ClearList() {
    if (!list_.empty()) list_.clear();
}

void TEntity::AddAllFrom(TElement* source) {
    TEntity* from = asEntity(source);
    if (!from) return;
    size_t n = from->list_.size();
    for (size_t i = 0; i < n && i < from->list_.size(); ++i) SetNextElement(from->list_[i]);
}

void TEntity::AddAllFromRev(TElement* source) {
    TEntity* from = asEntity(source);
    if (!from) return;
    std::vector<TElement*> items = from->list_;
    for (size_t i = items.size(); i-- > 0;) SetNextElement(items[i]);
}

int32_t TEntity::WholeCount() {
    NewVisitMark();
    return countWhole();
}

int32_t TEntity::countWhole() {
    int32_t mark = g_visitMark;
    ID = mark;
    int32_t sum = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        TElement* e = list_[i];
        if (!e || e->ID == mark) continue;
        if (TEntity* sub = asEntity(e))
            sum += sub->countWhole();
        else
            e->ID = mark;
    }
    return sum + GetCount();
}

// ---------------------------------------------------------------------------------------------
// TQuickEntity, TEnvelopeEntity

RUXA_DEFINE_CLASS(TQuickEntity, TEntity, kUnit)
void TQuickEntity::DeclareProperties(ClassBuilder& b) {
    b.Bool("ClearIt", nullptr, &TQuickEntity::SetClearIt).NotStored();
}

RUXA_DEFINE_CLASS(TEnvelopeEntity, TEntity, kUnit)
void TEnvelopeEntity::DeclareProperties(ClassBuilder&) {}

void TEnvelopeEntity::HandleMessage(TKadexMessage*& msg, bool& handled) {
    if (!holder_ || !msg) return;
    msg->Receiver = holder_;
    holder_->HandleMessage(msg, handled);
}

TElement* TEnvelopeEntity::FindUp(ClassRef cls) {
    if (InheritsFrom(cls)) return this;
    return holder_ ? holder_->FindUp(cls) : nullptr;
}

TElement* TEnvelopeEntity::FindUpOwnedBy(ClassRef cls, const TElement* owner) {
    if (InheritsFrom(cls)) return HasOwner(owner) ? this : nullptr;
    return holder_ ? holder_->FindUpOwnedBy(cls, owner) : nullptr;
}

TElement* TEnvelopeEntity::FindUpFirstOwnedBy(ClassRef cls, const TElement* owner) {
    if (InheritsFrom(cls)) return HasOwner(owner) ? this : nullptr;
    return holder_ ? holder_->FindUpFirstOwnedBy(cls, owner) : nullptr;
}

TElement* TEnvelopeEntity::OwnerOfClass(ClassRef cls) const {
    if (InheritsFrom(cls)) return const_cast<TEnvelopeEntity*>(this);
    if (holder_ && holder_->InheritsFrom(cls)) return holder_;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TNameEntity, TOwnerEntity

RUXA_DEFINE_CLASS(TNameEntity, TEntity, kUnit)
void TNameEntity::DeclareProperties(ClassBuilder&) {}

TNameEntity::~TNameEntity() = default;

RUXA_DEFINE_CLASS(TOwnerEntity, TNameEntity, kUnit)
void TOwnerEntity::DeclareProperties(ClassBuilder&) {}

TOwnerEntity::~TOwnerEntity() {
    // First leave the owners, then the entity part releases what it holds.
    owners_.leaveAll([this](TElement* owner) {
        TEntity* entity = asEntity(owner);
        if (!entity) {
            showError(framework_messages::OwnerDestroyBadOwner());
            owners_.remove(owner);
            return true;
        }
        try {
            if (entity->GetCount() > 0)
                entity->SetElementToRemove(this);
            else
                owners_.remove(owner);
        } catch (const std::exception&) {
            showError(framework_messages::OwnerDestroyFailed(entity->ClassName(), entity->GetName()));
            return false;
        }
        return true;
    });
}

TElement* TOwnerEntity::GetOwner(int index) const {
    if (index < 0 || index >= owners_.count()) return nullptr;
    TElement* owner = owners_.at(index);
    if (!owner) {
        showError(framework_messages::OwnerEmpty(GetName()));
        return nullptr;
    }
    if (!asEntity(owner)) {
        showError(framework_messages::OwnerNotEntity(GetName()));
        return nullptr;
    }
    return owner;
}

TElement* TOwnerEntity::OwnerOfClass(ClassRef cls) const {
    for (TElement* o : owners_.items()) {
        if (!o) continue;
        if (auto* env = ElementAs<TEnvelopeEntity>(o)) o = env->Holder();
        if (o && o->InheritsFrom(cls)) return o;
    }
    return nullptr;
}

TElement* TOwnerEntity::OwnerByName(std::string_view name) const {
    for (TElement* o : owners_.items()) {
        if (!o) continue;
        if (auto* env = ElementAs<TEnvelopeEntity>(o)) o = env->Holder();
        if (o && o->GetName() == name) return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Aliases

RUXA_DEFINE_CLASS(TAliases, TEntity, kUnit)
void TAliases::DeclareProperties(ClassBuilder&) {}

TElement* FindAliased(TEntity& entity, std::string_view name) {
    if (auto* table = dynamic_cast<TAliases*>(entity.FirstOfClass(TAliases::StaticClass())))
        if (auto* alias = dynamic_cast<TAliasElement*>(table->ElementByName(name)))
            if (alias->Aliased) return alias->Aliased;
    return entity.ElementByName(name);
}

void SetAliased(TEntity& entity, const std::string& name, TElement* element) {
    auto* table = dynamic_cast<TAliases*>(entity.FirstOfClass(TAliases::StaticClass()));
    if (!table) {
        table = new TAliases;
        entity.SetNextElement(table);
    }
    auto* alias = dynamic_cast<TAliasElement*>(table->ElementByName(name));
    if (alias && alias->Aliased == element) return; // already stands for it
    if (alias && alias->Aliased) {
        TElement* old = alias->Aliased;
        alias->Aliased = nullptr; // never left pointing at a released element
        entity.FreeElement(old);
    }
    if (!alias) {
        alias = new TAliasElement;
        alias->SetName(name);
        table->SetNextElement(alias);
    }
    if (element) alias->Aliased = element;
    entity.SetNextElement(element);
}

} // namespace ruxa
