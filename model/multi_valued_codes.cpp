/*
 * Keeps whole numbers as named entries of a set and turns the set into joined texts and back. An
 * entry's setter stores the number and names the entry after it. The base set class does the
 * joining, adding and rebuilding through the property name it is given, so the two concrete sets
 * differ only in their constructor arguments, entry class and name prefix. Texts with either
 * separator go through the same rebuild, which clears the set first.
 */
#include "model/multi_valued_codes.h"

#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "model/unit_levels.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Nasobne";
constexpr const char* kOwnerNumber = "CISLO_TEL";
constexpr const char* kCode = "CISLO_LongInt";

} // namespace

RUXA_DEFINE_CLASS(TNasobny_Vlastnik, TObecnyLesniPrvek, kUnit)

void TNasobny_Vlastnik::DeclareProperties(ClassBuilder& b) {
    b.Integer(kOwnerNumber, &TNasobny_Vlastnik::GetCISLO_TEL, &TNasobny_Vlastnik::SetCISLO_TEL);
}

void TNasobny_Vlastnik::SetCISLO_TEL(int32_t value) {
    cislo_ = value;
    NameInOwnerSet(*this, std::to_string(value));
}

RUXA_DEFINE_CLASS(TNasobny_LongInt, TObecnyLesniPrvek, kUnit)

void TNasobny_LongInt::DeclareProperties(ClassBuilder& b) {
    b.Integer(kCode, &TNasobny_LongInt::GetCISLO_LongInt, &TNasobny_LongInt::SetCISLO_LongInt);
}

void TNasobny_LongInt::SetCISLO_LongInt(int32_t value) {
    cislo_ = value;
    NameInOwnerSet(*this, std::to_string(value));
}

// ---- The sets ----

TNasobnyMN::TNasobnyMN(const char* property, bool skipBlank, bool compareFirst)
    : property_(property), skipBlank_(skipBlank), compareFirst_(compareFirst) {}

int32_t TNasobnyMN::numberOf(const TElement& entry) const {
    return entry.GetPropertyAsInteger(property_);
}

std::string TNasobnyMN::GetDollarList() const {
    return JoinPropertyValues(property_, "$");
}

std::string TNasobnyMN::GetSlashList() const {
    return JoinPropertyValues(property_, "/");
}

void TNasobnyMN::AddNumber(const std::string& text) {
    if (text == "VymazVse") {
        Clear();
        return;
    }
    if (skipBlank_ && RemoveBlanks(text).empty()) return;
    const int32_t number = DigitsToInt(text);
    // The parsed number is compared, not the text or the entry's name, so two spellings that parse
    // alike share one entry.
    for (TElement* entry : Elements())
        if (entry && numberOf(*entry) == number) return;
    TElement* entry = ElementClass()->Create();
    entry->SetName(PrefixedName(std::to_string(number)));
    // The entry joins the set before its number is written, because the number's setter names it
    // by the set that owns it.
    SetNextElement(entry);
    entry->SetPropertyAsInteger(property_, number);
}

void TNasobnyMN::rebuild(const std::string& text, char separator) {
    Clear();
    SetNamesFromList(text, separator);
    SetPropertyFromList(property_, text, separator);
}

void TNasobnyMN::SetDollarList(const std::string& text) {
    // Without compareFirst_ the text is passed on as it came. With it, a set of 5 and 12 reads
    // "5$12", so writing "5 $ 12" leaves the existing entries in place.
    if (!compareFirst_) return rebuild(text, '$');
    std::string list = RemoveBlanks(text);
    if (list != GetDollarList()) rebuild(list, '$');
}

void TNasobnyMN::SetSlashList(const std::string& text) {
    if (!compareFirst_) return rebuild(text, '/');
    std::string list = RemoveBlanks(text);
    if (list != GetSlashList()) rebuild(list, '/');
}

RUXA_DEFINE_CLASS(TNasobny_VlastnikMN, TLesniMnozina, kUnit)

void TNasobny_VlastnikMN::DeclareProperties(ClassBuilder&) {}

TNasobny_VlastnikMN::TNasobny_VlastnikMN() : TNasobnyMN(kOwnerNumber, true, false) {
    SetElementClass(TNasobny_Vlastnik::StaticClass());
    PredponaName = "NasVlast";
}

RUXA_DEFINE_CLASS(TNasobny_LongIntMN, TLesniMnozina, kUnit)

void TNasobny_LongIntMN::DeclareProperties(ClassBuilder&) {}

TNasobny_LongIntMN::TNasobny_LongIntMN() : TNasobnyMN(kCode, false, true) {
    SetElementClass(TNasobny_LongInt::StaticClass());
    PredponaName = "NasLongInt";
}

// Goes down through sub-compartments to stands, passing over elements of other classes; each stand
// then cleans its own parts.
void TOddeleni::RemoveZeroProtectionCodes() {
    for (TElement* d : GetDilecMN()->Elements())
        if (auto* sub = ElementAs<TDilec>(d))
            for (TElement* p : sub->GetPorostMN()->Elements())
                if (auto* stand = ElementAs<TPorost>(p)) stand->RemoveZeroCodesOfParts();
}

} // namespace ruxa
