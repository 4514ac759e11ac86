/*
 * Publishes a query column and its set by property name. Plain fields are bound by member pointer,
 * while the export flag and the kind name pass through accessors that normalise or translate text;
 * the numeric kind is published only as its name.
 */
#include "model/query_columns.h"

#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "KolonkaDotazu";
// Position is the stored number: TypeKind 6 reads "Set" and "Set" writes 6. Inserting or
// reordering names would change what existing numbers mean.
constexpr const char* kTypeKindNames[] = {
    "Unknown", "Integer", "Char",    "Enumeration", "Float", "String", "Set",       "Class", "Method",
    "WChar",   "LString", "WString", "Variant",     "Array", "Record", "Interface", "Int64", "DynArray"};
constexpr size_t kTypeKinds = sizeof(kTypeKindNames) / sizeof(kTypeKindNames[0]);
} // namespace

RUXA_DEFINE_CLASS(TKolonkaDotazu, TObecnyLesniPrvek, kUnit)

void TKolonkaDotazu::DeclareProperties(ClassBuilder& b) {
    using T = TKolonkaDotazu;
    b.String("Kolonka", &T::Kolonka);
    b.String("Objekt", &T::Objekt);
    b.String("Podminka", &T::Podminka);
    b.String("Exportovat", &T::GetExportovat, &T::SetExportovat);
    b.String("TypeKind_nazev", &T::GetTypeKind_nazev, &T::SetTypeKind_nazev);
    b.Integer("DelkaFtString", &T::DelkaFtString);
}

void TKolonkaDotazu::SetExportovat(const std::string& value) {
    const std::string v = upperCase(trim(value));
    // " ano " gives "ANO", while "yes" and blank text give "NE". Until the first call the field is
    // empty, neither of the two.
    exportovat_ = !v.empty() && v[0] == 'A' ? "ANO" : "NE";
}

std::string TKolonkaDotazu::GetTypeKind_nazev() const {
    return TypeKind < kTypeKinds ? kTypeKindNames[TypeKind] : std::string();
}

void TKolonkaDotazu::SetTypeKind_nazev(const std::string& value) {
    // The names are distinct, so at most one index matches.
    for (size_t i = 0; i < kTypeKinds; ++i)
        if (value == kTypeKindNames[i]) TypeKind = static_cast<uint8_t>(i);
}

RUXA_DEFINE_CLASS(TKolonkaDotazuMN, TLesniMnozina, kUnit)

void TKolonkaDotazuMN::DeclareProperties(ClassBuilder& b) {
    b.String("Nazev", &TKolonkaDotazuMN::Nazev);
    b.String("OdkudPochazi", &TKolonkaDotazuMN::OdkudPochazi);
}

TKolonkaDotazuMN::TKolonkaDotazuMN() {
    SetElementClass(TKolonkaDotazu::StaticClass());
    PredponaName = "KOL_DOT";
}

} // namespace ruxa
