/*
 * Keeps an ordered collection of forest elements of one element class, with a cursor on the
 * current one, and reads, searches and sorts it by property name. New elements go through
 * SetNextElement, which tests the class, completes the name with the prefix and moves the cursor;
 * the creating setters and sortBy end there too. The cursor is a handle that may outlive its
 * element or refer to one outside the set, so the current element and its name are worked out from
 * it on demand. The lookups scan the whole set and ignore the case of a to z, while the halving
 * searches need the set already in ascending order of the same property.
 */
#include "model/forest_set.h"

#include <optional>

#include "codelists/code_page_letters.h"
#include "codelists/text_helpers.h"
#include "framework/model_file_format.h"
#include "framework/object_handles.h"
#include "framework/walkers.h"
#include "model/model_messages.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniMnozina";

// Values compared by the lookups: trimmed, the letters a to z upper-cased.
std::string matchForm(const std::string& text) {
    return upperAscii(trim(text));
}
// Values compared by the halving searches and the text sort.
std::string searchForm(const std::string& text) {
    return RemoveCzechDiacritics(trim(text));
}

// Properties are read as text, so the text must use the decimal separator of formatSettings(). A
// text that does not parse raises instead of counting as zero.
double toNumber(const std::string& text) {
    std::optional<double> value = parseFloatStrict(text, formatSettings().decimalSeparator);
    if (!value) throw EConvertError("'" + text + "' is not a valid floating point value");
    return *value;
}

// The halving search: the greatest index whose value is not greater than the key, 0 when every
// value is greater, -1 for no elements. `notGreater(i)` tells whether value i is not greater.
template <class F> int32_t halvingSearch(int32_t count, F&& notGreater) {
    // With one element the loop below does not run and 0 is returned untested, so callers that
    // need equality compare the value at the result themselves.
    if (count <= 0) return -1;
    int32_t index = 0;
    int32_t step = count;
    while (step > 1) {
        step = (step + 1) / 2;
        // The step is rounded up, so a probe could pass the end; the index is moved back until the
        // probe hits the last element. Values 1, 3, 5, 7, 9 with key 7: step 3 accepts index 3,
        // step 2 moves back to 2 and rejects index 4, step 1 accepts index 3 again. The step is
        // below the count here, so the index cannot become negative.
        if (index + step > count - 1) index = count - step - 1;
        if (notGreater(index + step)) index += step;
    }
    return index;
}

// The index must be a position that holds an element; null is not tested here or in intOf.
std::string textOf(const TEntity& set, int index, const std::string& property) {
    return set.GetElement(index)->GetPropertyAsString(property);
}
int32_t intOf(const TEntity& set, int index, const std::string& property) {
    return set.GetElement(index)->GetPropertyAsInteger(property);
}
} // namespace

RUXA_DEFINE_CLASS(TLesniMnozina, TObecnyLesniPrvek, kUnit)

void TLesniMnozina::DeclareProperties(ClassBuilder& b) {
    using T = TLesniMnozina;
    // NotStored marks what is derived from the cursor or the elements. The prefix, the replaced
    // name and the flags lack the mark.
    b.Object("AktualniPrvek", &T::AktualniPrvek, &T::setAktualniPrvekProperty).NotStored();
    b.String("JmenoAktualnihoPrvku", &T::GetJmenoAktualnihoPrvku, &T::SetJmenoAktualnihoPrvku).NotStored();
    b.String("JmenoStarehoPrvku", &T::JmenoStarehoPrvku);
    // These three have no getter: assigning a code to one is a command that creates or selects an
    // element.
    b.String("NovyPrvek", nullptr, &T::SetNovyPrvek).NotStored();
    b.String("NovyPrvekVzdy", nullptr, &T::SetNovyPrvekVzdy).NotStored();
    b.String("NovyNeboAktualniPrvek", nullptr, &T::SetNovyNeboAktualniPrvek).NotStored();
    // Reading this property or the next can create an element when there is no current one, so a
    // mere listing of property values may change the set.
    b.Object("AktualniPrvekVzdy", &T::GetAktualniPrvekVzdy).NotStored();
    b.Object("AktualniPrvekVzdyN", &T::GetAktualniPrvekVzdyN).NotStored();
    b.Object("AktualniPrvekKdyzJe", &T::GetAktualniPrvekKdyzJe).NotStored();
    b.Integer("PoradiAktualnihoPrvku", &T::GetPoradiAktualnihoPrvku).NotStored();
    b.Integer("PocetPrvku", &T::GetPocetPrvku).NotStored();
    b.String("PredponaName", &T::PredponaName);
    b.Bool("NechavatJenJedenPrvek", &T::NechavatJenJedenPrvek);
    b.String("AdresaKdxu", &T::AdresaKdxu);
    b.Bool("KontrolovatSdileni", &T::KontrolovatSdileni);
    b.Bool("PouzeCteni", &T::GetPouzeCteni, &T::SetPouzeCteni);
}

// A plain set holds forest elements; every subclass names its own element class.
TLesniMnozina::TLesniMnozina() : elementClass_(TObecnyLesniPrvek::StaticClass()) {
    Historie.assign(1, 'h');
}

// The created class has to descend from the element class, otherwise SetNextElement refuses the
// new element.
TElement* TLesniMnozina::newElement() const {
    return (createdClass_ ? createdClass_ : elementClass_)->Create();
}

// Prefix "ET" and code "4" give 2 + 1 + 1 = 4 characters, "ET 4". An empty prefix still leaves the
// leading blank, which ShortName counts on when it cuts.
std::string TLesniMnozina::PrefixedName(const std::string& code) const {
    // Built in one string of the final length: most names fit in the string's own buffer.
    std::string name(PredponaName.size() + 1 + code.size(), ' ');
    PredponaName.copy(name.data(), PredponaName.size());
    code.copy(name.data() + PredponaName.size() + 1, code.size());
    return name;
}

std::string TLesniMnozina::ShortName(const TElement& element) const {
    std::string name = element.GetName();
    // The cut goes by length alone and does not test that the name starts with the prefix. It is
    // counted in characters, since a prefix with Czech letters has more bytes than characters.
    const size_t skip = charLength(PredponaName) + 1;
    // Over a run of ASCII bytes characters are bytes, so the name is cut in place.
    size_t ascii = 0;
    while (ascii < skip && ascii < name.size() && static_cast<unsigned char>(name[ascii]) < 0x80) ++ascii;
    // Either the whole part to cut is ASCII, or the name ended before it and the result is empty.
    // A non-ASCII byte within that part leads to the character-wise cut below.
    if (ascii == skip || ascii == name.size()) {
        name.erase(0, ascii);
        return name;
    }
    return charMid(name, skip);
}

bool NameInOwnerSet(TObecnyLesniPrvek& element, const std::string& code) {
    TLesniMnozina* set = element.OwnerSet();
    if (!set) return false;
    // The set is not searched for another element of the same name, so a duplicate is possible
    // here.
    element.SetName(set->PrefixedName(code));
    return true;
}

// ---- Adding and creating ----

void TLesniMnozina::SetNextElement(TElement* element) {
    if (!element) return;
    // A set without an element class refuses every element. The refusal comes before the cursor,
    // the name or the other elements are touched.
    if (!elementClass_ || !element->InheritsFrom(elementClass_)) {
        dialogs().showMessage(model_messages::WrongElementClass(element->GetName(), GetName()));
        return;
    }
    // The name of the element it replaces as current is overwritten below, so it is not made here.
    current_ = ObjectHandle(element);
    std::string name = element->GetName();
    // The test covers the prefix without the blank: with prefix "ET", "7" becomes "ET 7", while
    // "ET 7" and "ET7" both stay as they are.
    if (name.compare(0, PredponaName.size(), PredponaName) != 0) element->SetName(PredponaName + " " + name);
    if (NechavatJenJedenPrvek)
        for (int i = GetCount() - 1; i >= 0; --i) {
            // Freeing one element may take others out of the set with it. The index is then set to
            // the new count, and the loop's decrement brings it to the last remaining element.
            if (i >= GetCount()) {
                i = GetCount();
                continue;
            }
            TElement* held = GetElement(i);
            // Elements of other classes stay, as does the element being added if the set already
            // holds it.
            if (held && held != element && held->InheritsFrom(elementClass_)) FreeElement(held);
        }
    TEntity::SetNextElement(element);
    // A model file being read adds its stored entries again: the replaced name it stored stays.
    const bool reading = ReadingModelFile();
    std::string stored = reading ? JmenoStarehoPrvku : std::string();
    SetAktualniPrvek(element);
    if (reading) JmenoStarehoPrvku = std::move(stored);
}

void TLesniMnozina::SetNovyPrvek(const std::string& value) {
    std::string name = PrefixedName(value);
    // A duplicate name creates nothing and clears the cursor, so the caller can tell by an empty
    // AktualniPrvek() that no element was made.
    if (ElementByName(name)) {
        SetAktualniPrvek(nullptr);
        return;
    }
    TElement* element = newElement();
    element->SetName(name);
    SetNextElement(element);
    // An accepted element is current now and its name was taken as the replaced one: making it
    // current again would take the same name again.
    if (current_ != ObjectHandle(element)) SetAktualniPrvek(element);
}

// Unlike SetNovyPrvek, this makes no search for an equal name, so duplicates can arise. The value
// is set as given and SetNextElement puts the prefix in front if it is lacking.
void TLesniMnozina::SetNovyPrvekVzdy(const std::string& value) {
    TElement* element = newElement();
    // The add of an element of the class makes it current and takes its name as the replaced
    // one, so the name of the element current before is not made for nothing.
    if (elementClass_ && element->InheritsFrom(elementClass_))
        current_ = ObjectHandle(element);
    else
        SetAktualniPrvek(element);
    element->SetName(value);
    SetNextElement(element);
}

void TLesniMnozina::SetJmenoAktualnihoPrvku(const std::string& value) {
    // When no element has the name, the cursor is cleared; SetNovyNeboAktualniPrvek relies on this
    // to know that it has to create one.
    SetAktualniPrvek(ElementByName(PrefixedName(value)));
}

void TLesniMnozina::SetNovyNeboAktualniPrvek(const std::string& value) {
    SetJmenoAktualnihoPrvku(value);
    if (!AktualniPrvek()) SetNovyPrvek(value);
}

// ---- The cursor ----

TElement* TLesniMnozina::AktualniPrvek() const {
    return current_ ? ObjectFromHandle(current_) : nullptr;
}

void TLesniMnozina::SetAktualniPrvek(TElement* element) {
    // The name must be taken before the handle is overwritten, because it is worked out from the
    // current element.
    JmenoStarehoPrvku = GetJmenoAktualnihoPrvku();
    current_ = ObjectHandle(element);
}

std::string TLesniMnozina::GetJmenoAktualnihoPrvku() const {
    TElement* current = AktualniPrvek();
    // The cursor can refer to an element that this set does not hold, for instance one whose add
    // was refused. Such an element reads as none, as does one whose name cannot be made.
    if (!current || !Contains(current)) return "PrvekNeni";
    try {
        return ShortName(*current);
    } catch (const std::exception&) {
        return "PrvekNeni";
    }
}

TElement* TLesniMnozina::GetAktualniPrvekVzdy() {
    if (TElement* current = AktualniPrvek()) return current;
    // This route selects or creates an element with the fixed code even when the set has others;
    // GetAktualniPrvekVzdyN takes the first element instead and creates one only in an empty set.
    SetNovyNeboAktualniPrvek("Vzdy");
    return AktualniPrvek();
}

TElement* TLesniMnozina::GetAktualniPrvekVzdyN() {
    if (!AktualniPrvek()) {
        if (GetCount() == 0)
            SetNovyNeboAktualniPrvek("Vzdy");
        else
            current_ = ObjectHandle(GetElement(0));
    }
    return AktualniPrvek();
}

// Creates nothing: an empty set drops the cursor and gives null, otherwise a missing current
// element is replaced by the last one.
TElement* TLesniMnozina::GetAktualniPrvekKdyzJe() {
    if (GetCount() == 0) {
        current_ = 0;
        return nullptr;
    }
    if (!AktualniPrvek()) current_ = ObjectHandle(GetElement(GetCount() - 1));
    return AktualniPrvek();
}

int32_t TLesniMnozina::GetPoradiAktualnihoPrvku() const {
    TElement* current = AktualniPrvek();
    // 0 stands both for the first position and for no current element; a caller that must tell
    // them apart asks AktualniPrvek().
    return current ? IndexOf(current) : 0;
}

void TLesniMnozina::NextAktualniPrvek() {
    if (GetCount() == 0) return;
    int index = IndexOf(AktualniPrvek());
    // On the last element the cursor stays where it is and JmenoStarehoPrvku is not touched.
    if (index < GetCount() - 1) SetAktualniPrvek(GetElement(index + 1));
}

bool TLesniMnozina::HoldsCurrent() const {
    try {
        TElement* current = AktualniPrvek();
        return current && Contains(current);
    } catch (const std::exception&) {
        return false;
    }
}

// Compares addresses and does not read the element passed in, so names and equal content play no
// part.
bool TLesniMnozina::Contains(const TElement* element) const {
    if (!element) return false;
    // From the end: the element asked about is mostly the one added last.
    const std::vector<TElement*>& items = Elements();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (*it == element) return true;
    return false;
}

namespace {
// The walk of SetFirstCurrentRecursive over an element whose class is known: one class lookup
// per element.
void firstCurrentOf(TElement& element, ClassRef cls) {
    static const ClassRef setClass = TLesniMnozina::StaticClass();
    static const ClassRef entityClass = TEntity::StaticClass();
    static const ClassRef forestClass = TObecnyLesniPrvek::StaticClass();
    // An element can be both a set and a parent, so its own cursor is set first and its children
    // are visited afterwards. An empty set keeps the cursor it has.
    if (cls->InheritsFrom(setClass)) {
        auto& set = static_cast<TLesniMnozina&>(element);
        if (set.GetCount() > 0) set.SetAktualniPrvek(set.GetElement(0));
    }
    if (!cls->InheritsFrom(entityClass)) return;
    for (TElement* child : static_cast<TEntity&>(element).Elements()) {
        if (!child) continue;
        ClassRef childClass = child->ClassType();
        // The descent stops at a child outside the forest classes, so sets below such a child keep
        // their cursor.
        if (childClass->InheritsFrom(forestClass)) firstCurrentOf(*child, childClass);
    }
}
} // namespace

void TLesniMnozina::SetFirstCurrentRecursive(TElement* element) {
    if (element) firstCurrentOf(*element, element->ClassType());
}

int32_t TLesniMnozina::GetPocetPrvku() const {
    // Can be smaller than GetCount(), which also includes children of other classes.
    return elementClass_ ? CountOfClass(elementClass_) : 0;
}

void TLesniMnozina::Clear() {
    while (GetCount() > 0) FreeAt(GetCount() - 1);
    // By now the set is empty, so the name taken as the replaced one is "PrvekNeni", whatever was
    // current before.
    SetAktualniPrvek(nullptr);
}

int32_t TLesniMnozina::CountDisplayed() const {
    int32_t n = 0;
    for (TElement* e : Elements())
        if (auto* f = ElementAs<TObecnyLesniPrvek>(e); f && f->Zobrazovat) ++n;
    return n;
}

// ---- One property across the set ----

void TLesniMnozina::SetPropertyOfAll(const std::string& property, const std::string& value) {
    for (TElement* e : Elements())
        if (e) e->SetPropertyAsString(property, value);
}

void TLesniMnozina::SetPropertyFromList(const std::string& property, const std::string& list,
                                        char separator) {
    // An empty list changes nothing. Otherwise piece i goes to element i, missing elements are
    // created, and elements beyond the last piece keep their values.
    if (list.empty()) return;
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : list) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // An empty piece at the end is dropped, but one in the middle counts: "1;;3;" split at ";"
    // gives "1", "" and "3", and the second element receives an empty text.
    if (!piece.empty()) pieces.push_back(piece);
    bool isName = upperAscii(property) == "NAME";
    for (size_t i = 0; i < pieces.size(); ++i) {
        while (GetCount() <= static_cast<int>(i)) SetNextElement(newElement());
        // Names get the prefix here because they are written straight to the property, past the
        // completion in SetNextElement.
        std::string value = isName ? PrefixedName(pieces[i]) : pieces[i];
        GetElement(static_cast<int>(i))->SetPropertyAsString(property, value);
    }
}

void TLesniMnozina::SetNamesFromList(const std::string& list, char separator) {
    SetPropertyFromList("NAME", list, separator);
}

double TLesniMnozina::SumProperty(const std::string& property) const {
    double sum = 0;
    for (TElement* e : Elements())
        if (e && e->HasProperty(property)) sum += toNumber(e->GetPropertyAsString(property));
    return sum;
}

TElement* TLesniMnozina::ElementWithMaxValue(const std::string& property) const {
    TElement* best = nullptr;
    // The start value lies far below ordinary figures; a value of -1e21 or less would not be
    // picked. The strict comparison keeps the first of equal maxima: 3, 7, 7 gives the second
    // element. An empty set gives null.
    double max = -1e21;
    for (TElement* e : Elements()) {
        double value = toNumber(e->GetPropertyAsString(property));
        if (value > max) {
            max = value;
            best = e;
        }
    }
    return best;
}

std::string TLesniMnozina::JoinPropertyValues(const std::string& property,
                                              const std::string& separator) const {
    std::string out;
    bool any = false;
    for (TElement* e : Elements()) {
        if (!e || !e->HasProperty(property)) continue;
        std::string value = e->GetPropertyAsString(property);
        // Blank values are left out together with their separator, but the others are joined
        // untrimmed.
        if (RemoveBlanks(value).empty()) continue;
        out += value + separator;
        any = true;
    }
    // Each value brought a separator, so the last one is cut off: "a", "" and "b" with ", " build
    // "a, b, " and end as "a, b". Without the flag an empty result would underflow the size.
    if (any) out.resize(out.size() - separator.size());
    return out;
}

std::string TLesniMnozina::LookupPropertyValue(const std::string& keyProperty, const std::string& keyValue,
                                               const std::string& resultProperty) const {
    // "*0" means an empty set, "*" below means no match; neither is a property value.
    if (GetCount() == 0) return "*0";
    std::string key = matchForm(keyValue);
    TElement* found = nullptr;
    // The scan runs on after a hit, so the last of several matches decides.
    for (TElement* e : Elements())
        if (e && matchForm(e->GetPropertyAsString(keyProperty)) == key) found = e;
    return found ? found->GetPropertyAsString(resultProperty) : "*";
}

TElement* TLesniMnozina::PrvekPodleHodnotyProperty(const std::string& property,
                                                   const std::string& value) const {
    TElement* found = nullptr;
    try {
        std::string key = matchForm(value);
        TElement* current = AktualniPrvek();
        // The current element wins over the others, so with duplicates the result depends on the
        // cursor. Values A, B, A searched for A give the first element if it is current, but the
        // third if the second is current.
        if (current && matchForm(current->GetPropertyAsString(property)) == key) return current;
        for (TElement* e : Elements())
            if (e && matchForm(e->GetPropertyAsString(property)) == key) found = e;
    } catch (const std::exception&) {
        // After the message the last match found before the failure is still returned, or null if
        // there was none.
        dialogs().showMessage(model_messages::ElementByValueFailed(property, value));
    }
    return found;
}

int32_t TLesniMnozina::CountPropertyValue(const std::string& property, const std::string& value) const {
    // Reading errors pass to the caller here, while PrvekPodleHodnotyProperty turns them into a
    // message.
    std::string key = matchForm(value);
    int32_t n = 0;
    for (TElement* e : Elements())
        if (e && matchForm(e->GetPropertyAsString(property)) == key) ++n;
    return n;
}

bool TLesniMnozina::HasPropertyValue(const std::string& property, const std::string& value) const {
    return PrvekPodleHodnotyProperty(property, value) != nullptr;
}

// ---- Halving searches ----

int32_t TLesniMnozina::FindTextPosition(const std::string& property, const std::string& key) const {
    std::string k = searchForm(key);
    // Case is not folded, so the order is by bytes, with "B" before "a". A set ordered without
    // regard to case would mislead this search.
    return halvingSearch(GetCount(), [&](int i) { return searchForm(textOf(*this, i, property)) <= k; });
}

int32_t TLesniMnozina::FindIntPosition(const std::string& property, int32_t key) const {
    return halvingSearch(GetCount(), [&](int i) { return intOf(*this, i, property) <= key; });
}

void TLesniMnozina::FindIntRange(const std::string& property, int32_t key, int32_t& first,
                                 int32_t& count) const {
    int32_t index = FindIntPosition(property, key);
    // On a miss `first` still reports the search position, -1 for an empty set, so callers must
    // test `count`. Values 2, 5, 5, 5, 8: key 5 lands on index 3, walks back to 1 and counts 3;
    // key 6 gives first 3 and count 0.
    first = index;
    count = 0;
    if (index < 0 || intOf(*this, index, property) != key) return;
    while (index > 0 && intOf(*this, index - 1, property) == key) --index;
    first = index;
    while (index + count < GetCount() && intOf(*this, index + count, property) == key) ++count;
}

void TLesniMnozina::CollectEqualRun(const std::string& property, const std::string& key,
                                    TEntity& target) const {
    int32_t index = FindTextPosition(property, key);
    if (index < 0) return;
    std::string k = trim(key);
    // The position is found without diacritics, but membership in the run is decided by the
    // trimmed text itself, accents and case included.
    auto equal = [&](int i) { return trim(textOf(*this, i, property)) == k; };
    if (!equal(index)) return;
    while (index > 0 && equal(index - 1)) --index;
    // The run is read before the target's add can change this set.
    std::vector<TElement*> run;
    for (int i = index; i < GetCount() && equal(i); ++i) run.push_back(GetElement(i));
    for (TElement* e : run) target.SetNextElement(e);
}

// ---- Sorting ----

namespace {
// A key type pairs the reading of a value with the search that places it, so sortBy can serve both
// kinds. Its Value also needs the < operator.
struct TextKey {
    using Value = std::string;
    static Value of(const TElement& e, const std::string& property) {
        return e.GetPropertyAsString(property);
    }
    static int32_t position(const TLesniMnozina& set, const std::string& property, const Value& v) {
        return set.FindTextPosition(property, v);
    }
};
struct IntKey {
    using Value = int32_t;
    static Value of(const TElement& e, const std::string& property) {
        return e.GetPropertyAsInteger(property);
    }
    static int32_t position(const TLesniMnozina& set, const std::string& property, const Value& v) {
        return set.FindIntPosition(property, v);
    }
};
} // namespace

template <class Key> void TLesniMnozina::sortBy(const std::string& property, bool ascending) {
    if (GetCount() == 0) return;
    // The first element answers for the whole set; the others are not asked whether they have the
    // property.
    if (!GetElement(0)->HasProperty(property)) {
        dialogs().showMessage(model_messages::NoSuchPropertyInSet(GetName(), property));
        return;
    }
    TLesniMnozina sorted;
    sorted.elementClass_ = elementClass_;
    // Children of other classes (a field-status list of the set) keep their places.
    for (int i = GetCount() - 1; i >= 0; --i) {
        TElement* e = GetElement(i);
        if (!e || !e->InheritsFrom(elementClass_)) continue;
        typename Key::Value value = Key::of(*e, property);
        // A position of 0 is ambiguous: the first value may be greater or not, hence the extra
        // comparison below. In the still empty temporary set the position is -1, which gives
        // insertion at 0.
        int32_t p = Key::position(sorted, property, value);
        if (p != 0)
            sorted.InsertElement(p + 1, e);
        else
            sorted.InsertElement(value < Key::of(*sorted.GetElement(0), property) ? 0 : 1, e);
        SetElementToRemove(e);
    }
    int n = sorted.GetCount();
    // Values A=2, B=1, C=2 are taken from the end and build C, then B C, then B C A; descending
    // order reads this backwards as A C B. The adds go through SetNextElement, so the cursor ends
    // on the last element added, not on the one current before the sort.
    for (int k = 0; k < n; ++k) SetNextElement(sorted.GetElement(ascending ? k : n - 1 - k));
    // The temporary set lets go of the elements, which this set holds again.
    while (sorted.GetCount() > 0) sorted.RemoveAt(sorted.GetCount() - 1);
}

void TLesniMnozina::SortByTextProperty(const std::string& property, bool ascending) {
    sortBy<TextKey>(property, ascending);
}

void TLesniMnozina::SortByIntProperty(const std::string& property, bool ascending) {
    sortBy<IntKey>(property, ascending);
}

} // namespace ruxa
