/*
 * Answers questions about a forest element from its own children first and then from the owners
 * above it, so a value kept high in the tree is visible from below. Most lookups share one owner
 * walk and differ in which owner's answer stands. Change tracking goes the other way, down through
 * the children. The field-status list is a child found on demand and remembered as a handle, and
 * the colour and mark calls all go through it. Free functions at the end convert change states and
 * keep string lists without repeats.
 */
#include "model/forest_element.h"

#include "codelists/ciselnik.h"
#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/string_lists.h"
#include "framework/walkers.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_set.h"
#include "model/model_messages.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "ObecnyLesniPrvek";

// The owners of an element that are forest elements, in the order they were added.
template <class F> void forEachForestOwner(const TElement& element, F&& f) {
    // The callback returns false to end the walk, so a search can stop at its first hit. Owners of
    // other classes are passed over, and nothing above them is reached by this route.
    for (int i = 0; i < element.GetOwnersCount(); ++i)
        if (auto* owner = ElementAs<TObecnyLesniPrvek>(element.GetOwner(i)))
            if (!f(*owner)) return;
}

// The last child that satisfies the test.
template <class F> TElement* lastChild(const TEntity& entity, F&& test) {
    // Walking backwards makes the child added last win when several match. Null slots are skipped.
    const std::vector<TElement*>& items = entity.Elements();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (*it && test(**it)) return *it;
    return nullptr;
}

// Which answer of the owners stands: the first that is not nil, or the last owner's, nil included.
enum class OwnerAnswer { First, Last };

// The element's own child when it has one, else what its forest-element owners answer.
template <class R, class Ask>
R* ownOrOwners(const TObecnyLesniPrvek& element, TElement* own, OwnerAnswer rule, Ask&& ask) {
    // The cast is unchecked, so the caller's child test must already have established that the
    // child is an R.
    if (own) return static_cast<R*>(own);
    R* found = nullptr;
    // With answers A, then nil, First stops at A, while Last goes on and ends with nil. With nil,
    // then B, both give B.
    forEachForestOwner(element, [&](TObecnyLesniPrvek& owner) {
        found = ask(owner);
        return rule == OwnerAnswer::Last || !found;
    });
    return found;
}

// Index of the framework's last published property: the properties after it are those that the
// forest classes add.
int frameworkLastIndex() {
    // Looked up once and kept for the whole run. Loops over the forest properties start one past
    // this index.
    static const int index = TEntity::StaticClass()->PropertyIndexOf("LastIndex");
    return index;
}
} // namespace

RUXA_DEFINE_CLASS(TObecnyLesniPrvek, TOwnerEntity, kUnit)

void TObecnyLesniPrvek::DeclareProperties(ClassBuilder& b) {
    using T = TObecnyLesniPrvek;
    b.String("Puvodni_oznaceni", &T::Puvodni_oznaceni);
    b.Integer("RId", &T::RId);
    b.Integer("Vazba", &T::Vazba);
    // Computed from Puvodni_oznaceni, so it has a getter but no setter; an element becomes new by
    // receiving the mark there.
    b.Bool("BylNoveVytvoren", &T::GetBylNoveVytvoren).NotStored();
    b.Bool("BylEditovan", &T::GetBylEditovan, &T::SetBylEditovan);
    b.Bool("BylEditovanNeboNoveVytvorenRekurz", &T::GetBylEditovanNeboNoveVytvorenRekurz).NotStored();
    b.Bool("MaSmazany", &T::GetMaSmazany).NotStored();
    b.Bool("MaSmazanyRekurz", &T::GetMaSmazanyRekurz).NotStored();
    b.Object("Ciselnik", &T::GetCiselnik).NotStored();
    b.Object("ciselKadexOwnEnt", &T::GetciselKadexOwnEnt).NotStored();
    b.Object("LHCOwnEnt", &T::GetLHCOwnEnt).NotStored();
    b.Integer("LHC_KODOwnEnt", &T::GetLHC_KODOwnEnt).NotStored();
    b.Object("SeznamExportStandard", &T::GetSeznamExportStandard).NotStored();
}

TObecnyLesniPrvek::TObecnyLesniPrvek() = default;

TObecnyLesniPrvek::~TObecnyLesniPrvek() {
    // Asking through Vlastnosti() also finds a list that was attached without its handle being
    // cached here.
    if (TVlastnostiMN* list = Vlastnosti()) FreeElement(list);
    vlastnostiHandle_ = 0;
}

// ---- Change tracking ----

bool TObecnyLesniPrvek::GetMaSmazany() const {
    // The base reports no deletion. GetMaSmazanyRekurz calls this virtually, so an override is
    // enough to make the recursive answer change as well.
    return false;
}

bool TObecnyLesniPrvek::GetMaSmazanyRekurz() const {
    // This test has to come first: a new element answers false for its whole subtree, even when
    // something below it reports a deletion.
    if (GetBylNoveVytvoren()) return false;
    if (GetMaSmazany()) return true;
    for (TElement* child : Elements())
        if (auto* f = ElementAs<TObecnyLesniPrvek>(child))
            if (f->GetMaSmazanyRekurz()) return true;
    return false;
}

bool TObecnyLesniPrvek::GetBylEditovanNeboNoveVytvorenRekurz() const {
    // Here being new counts as a change, unlike in GetMaSmazanyRekurz. Children that are not
    // forest elements are skipped together with whatever they hold.
    if (BylEditovan || GetBylNoveVytvoren()) return true;
    for (TElement* child : Elements())
        if (auto* f = ElementAs<TObecnyLesniPrvek>(child))
            if (f->GetBylEditovanNeboNoveVytvorenRekurz()) return true;
    return false;
}

// ---- Lookups along the owner chain ----

tciselnik* TObecnyLesniPrvek::GetCiselnik() const {
    TElement* own = lastChild(*this, [](TElement& e) { return e.InheritsFrom(tciselnik::StaticClass()); });
    // Each owner runs its own GetCiselnik, which looks at its children before climbing further, so
    // the nearest list along a branch wins.
    return ownOrOwners<tciselnik>(*this, own, OwnerAnswer::First, [](auto& o) { return o.GetCiselnik(); });
}

TCiselKadex* TObecnyLesniPrvek::GetciselKadexOwnEnt() const {
    TElement* own = lastChild(*this, [](TElement& e) {
        // Both tests are needed: the name picks the right child and the class makes the later cast
        // valid.
        return sameText(e.GetName(), "CiselKadex") && e.InheritsFrom(TCiselKadex::StaticClass());
    });
    return ownOrOwners<TCiselKadex>(*this, own, OwnerAnswer::First,
                                    [](auto& o) { return o.GetciselKadexOwnEnt(); });
}

TElement* TObecnyLesniPrvek::GetLHCOwnEnt() const {
    TElement* own = lastChild(*this, [](TElement& e) { return sameText(e.GetName(), "TLHC"); });
    // The last forest owner decides here, so an element whose first owner knows the unit and whose
    // last owner does not gets nil.
    return ownOrOwners<TElement>(*this, own, OwnerAnswer::Last, [](auto& o) { return o.GetLHCOwnEnt(); });
}

int32_t TObecnyLesniPrvek::GetLHC_KODOwnEnt() const {
    TElement* unit = GetLHCOwnEnt();
    return unit ? unit->GetPropertyAsInteger("LHC_KOD") : -1;
}

TElement* TObecnyLesniPrvek::GetSeznamExportStandard() const {
    TElement* own = ElementByName("SeznamExportStandard");
    return ownOrOwners<TElement>(*this, own, OwnerAnswer::Last,
                                 [](auto& o) { return o.GetSeznamExportStandard(); });
}

uint8_t TObecnyLesniPrvek::GetDataKind() {
    // A known kind is returned without asking again, so changing an owner's kind later does not
    // reach elements that have already resolved theirs.
    if (dataKind_ != kUnknownDataKind) return dataKind_;
    uint8_t found = kUnknownDataKind;
    // The first pass reads just the kinds stored in the direct owners, and the second lets them
    // climb. If owner 1 stores 7 but could inherit 3, and owner 2 stores 4, the result is 4.
    forEachForestOwner(*this, [&](TObecnyLesniPrvek& owner) {
        found = owner.StoredDataKind();
        return found == kUnknownDataKind;
    });
    if (found == kUnknownDataKind)
        forEachForestOwner(*this, [&](TObecnyLesniPrvek& owner) {
            found = owner.GetDataKind();
            return found == kUnknownDataKind;
        });
    // Storing 7 keeps the element unresolved, so the next call asks the owners again.
    dataKind_ = found;
    return found;
}

TElement* TObecnyLesniPrvek::OwnerOfClass(ClassRef cls) const {
    // Direct owners are tried before any climbing, so a near match beats one further up through an
    // earlier owner.
    if (TElement* direct = TOwnerEntity::OwnerOfClass(cls)) return direct;
    TElement* found = nullptr;
    forEachForestOwner(*this, [&](TObecnyLesniPrvek& owner) {
        found = owner.OwnerOfClass(cls);
        return found == nullptr;
    });
    return found;
}

TElement* OwnerOfClass(const TObecnyLesniPrvek* element, ClassRef cls) {
    if (!element) {
        dialogs().showMessage(model_messages::OwnerOfNil());
        return nullptr;
    }
    return element->OwnerOfClass(cls);
}

TLesniMnozina* TObecnyLesniPrvek::OwnerSet() const {
    return static_cast<TLesniMnozina*>(OwnerOfClass(TLesniMnozina::StaticClass()));
}

// ---- Children ----

void TObecnyLesniPrvek::FreeChildrenOfClass(ClassRef cls) {
    for (int i = GetCount() - 1; i >= 0; --i) {
        // Freeing one child may shrink the list by more than one. If i is 7 and 4 children remain,
        // i becomes 4 and the loop's decrement brings it to 3, the last valid index.
        if (i >= GetCount()) {
            i = GetCount();
            continue;
        }
        TElement* e = GetElement(i);
        if (e && e->InheritsFrom(cls)) FreeElement(e);
    }
}

int32_t TObecnyLesniPrvek::SumProperty(const std::string& propertyName) {
    TSumaPodleProperty sum;
    sum.PropertaStr = propertyName;
    sum.SetInput(this);
    sum.Execute();
    // Rounding happens once, on the total: three values of 0.4 sum to 1.2 and give 1, not 0. A
    // total of 2.5 gives 2 and 3.5 gives 4.
    return checkedInt32(roundHalfEvenInt(sum.Suma));
}

std::unique_ptr<TObecnyLesniPrvek> TObecnyLesniPrvek::CloneAsNew() const {
    // Held as a TElement until the cast succeeds, so a copy of another class is freed on the early
    // return. After the cast both pointers hold the same object, and the release must follow
    // before either goes out of scope.
    std::unique_ptr<TElement> raw(CloneByProperties(*this));
    std::unique_ptr<TObecnyLesniPrvek> copy(dynamic_cast<TObecnyLesniPrvek*>(raw.get()));
    if (!copy) return nullptr;
    raw.release();
    // The status calls are not const because they update the cached handle and the list's current
    // entry; the element's own data is not changed.
    auto* self = const_cast<TObecnyLesniPrvek*>(this);
    if (self->Vlastnosti()) {
        copy->CreateVlastnosti();
        const std::vector<const PropInfo*>& props = ClassType()->props;
        // Colours are carried over field by field into the copy's own list; marks are not
        // transferred here.
        for (size_t i = static_cast<size_t>(frameworkLastIndex()) + 1; i < props.size(); ++i)
            copy->SetFieldColor(props[i]->name, self->GetFieldColor(props[i]->name));
    }
    // The copied row identity is overwritten so that the copy does not pass for the original's
    // row. The mark in Puvodni_oznaceni is what makes GetBylNoveVytvoren true.
    copy->RId = -1;
    copy->Vazba = -1;
    copy->Puvodni_oznaceni = kNewElementMark;
    return copy;
}

// ---- Field status ----

TVlastnostiMN* TObecnyLesniPrvek::Vlastnosti() {
    if (vlastnostiHandle_) {
        auto* cached = ElementAs<TVlastnostiMN>(ObjectFromHandle(vlastnostiHandle_));
        // A handle whose list is gone is cleared and this call gives nil; a search of the children
        // happens on the next call.
        if (!cached) vlastnostiHandle_ = 0;
        return cached;
    }
    // The child of that name, when it is a list; without any list among the children (nearly
    // always) no name needs comparing.
    ClassRef listClass = TVlastnostiMN::StaticClass();
    bool anyList = false;
    for (TElement* child : Elements())
        if (child && child->InheritsFrom(listClass)) {
            anyList = true;
            break;
        }
    if (!anyList) return nullptr;
    auto* list = ElementAs<TVlastnostiMN>(ElementByName(listClass->name));
    // Only a hit is cached, so a list attached later is still found.
    if (list) vlastnostiHandle_ = ObjectHandle(list);
    return list;
}

void TObecnyLesniPrvek::EnsureVlastnosti() {
    if (!Vlastnosti()) CreateVlastnosti();
}

void TObecnyLesniPrvek::BuildVlastnosti(const std::vector<std::string>& fields) {
    if (Vlastnosti()) dialogs().showMessage(model_messages::FieldStatusAlreadyBuilt());
    auto* list = new TVlastnostiMN;
    vlastnostiHandle_ = ObjectHandle(list);
    // A child of the element itself, not one of a set's elements.
    TEntity::SetNextElement(list);
    for (const std::string& field : fields) list->SetNovyPrvek(field);
}

void TObecnyLesniPrvek::CreateVlastnosti() {
    std::vector<std::string> fields;
    const std::vector<const PropInfo*>& props = ClassType()->props;
    // If LastIndex stands at position 4 of 7 properties, the fields are those at 5 and 6.
    for (size_t i = static_cast<size_t>(frameworkLastIndex()) + 1; i < props.size(); ++i)
        fields.push_back(props[i]->name);
    BuildVlastnosti(fields);
}

TColor TObecnyLesniPrvek::GetFieldColor(const std::string& propertyName) {
    TVlastnostiMN* list = Vlastnosti();
    if (!list) return cl3DLight;
    // The lookup works by making the descriptor the list's current entry, so even reading a colour
    // moves that selection.
    list->SetJmenoAktualnihoPrvku(upperAscii(propertyName));
    auto* descriptor = ElementAs<TVlastnosti>(list->AktualniPrvek());
    return descriptor ? descriptor->UklBarva : cl3DLight;
}

void TObecnyLesniPrvek::SetFieldColor(const std::string& propertyName, TColor colour) {
    TVlastnostiMN* list = Vlastnosti();
    // Without a list or a matching descriptor the colour is dropped; call EnsureVlastnosti first
    // when it has to be kept.
    if (!list) return;
    list->SetJmenoAktualnihoPrvku(upperAscii(propertyName));
    if (auto* descriptor = ElementAs<TVlastnosti>(list->AktualniPrvek())) descriptor->UklBarva = colour;
}

int32_t TObecnyLesniPrvek::GetFieldMark(const std::string& propertyName) {
    TVlastnostiMN* list = Vlastnosti();
    if (!list) return 0;
    list->SetJmenoAktualnihoPrvku(upperAscii(propertyName));
    auto* descriptor = ElementAs<TVlastnosti>(list->AktualniPrvek());
    return descriptor ? descriptor->Mark : 0;
}

// ---- Change states ----

namespace {
struct ChangeStateText {
    // The spelling produced by ChangeStateToText, in mixed case.
    const char* written;
    // The lower-case spelling, compared after the input has been lowered; a capital letter here
    // would never match.
    const char* accepted;
};
// The position in the table is the TZmena value, so the order must follow the enum: "BudeSmazan"
// is lowered, matches at index 2 and gives zmBudeSmazan.
constexpr ChangeStateText kChangeStates[] = {
    {"nezmenilse", "nezmenilse"}, {"bylNoveZaveden", "bylnovezaveden"}, {"BudeSmazan", "budesmazan"}};
} // namespace

void ChangeStateToText(uint8_t code, std::string& text) {
    if (code < std::size(kChangeStates)) text = kChangeStates[code].written;
}

uint8_t ChangeStateFromText(const std::string& text) {
    std::string lower = lowerCase(text);
    for (size_t i = 0; i < std::size(kChangeStates); ++i)
        if (lower == kChangeStates[i].accepted) return static_cast<uint8_t>(i);
    dialogs().showMessage(model_messages::UnknownChangeState(lower));
    return zmNezmenilSe;
}

// ---- Helpers ----

std::unique_ptr<TStringListElement> StringListToElement(const std::vector<std::string>* list) {
    if (!list) return nullptr;
    auto result = std::make_unique<TStringListElement>();
    for (const std::string& line : *list) result->SetNextElement(new TStringElement(line, line));
    return result;
}

void UpperCaseNamesRecursive(TEntity& entity) {
    for (TElement* child : entity.Elements()) {
        if (!child) continue;
        // Names that are not stored are left alone. The entity passed in keeps its own name, as
        // the renaming starts with its children.
        if (child->IsNameStored()) child->SetName(upperAscii(child->GetName()));
        if (auto* inner = ElementAs<TEntity>(child)) UpperCaseNamesRecursive(*inner);
    }
}

void AddUniqueString(std::vector<std::string>& list, const std::string& text) {
    // The comparison is exact, so texts that differ in case are both kept.
    for (const std::string& line : list)
        if (line == text) return;
    list.push_back(text);
}

void AddUniqueNameValue(std::vector<std::string>& list, const std::string& key, const std::string& value) {
    // Padding comes before the comparison because listed names are padded too: key "5" with value
    // "x" is stored as "  5=x".
    std::string name = padLeft(key, 3);
    for (const std::string& line : list) {
        size_t eq = line.find('=');
        // Only the part before the first "=" is compared, so the value already listed stays and
        // the new one is dropped. Lines without "=" are ignored.
        if (eq != std::string::npos && sameText(line.substr(0, eq), name)) return;
    }
    list.push_back(name + "=" + value);
}

} // namespace ruxa
