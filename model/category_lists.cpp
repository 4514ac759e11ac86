// The category and special-status sets as "/"-joined texts, read and rebuilt from such lists.

#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "framework/class_info.h"
#include "model/forest_entries.h"
#include "model/unit_levels.h"

namespace ruxa {

namespace {

// Frees the entries of the class, then makes one entry per piece of the list, named by the
// prefix and the piece, its property set to the piece.
void rebuildFromList(TLesniMnozina& set, ClassRef entryClass, const char* property, const std::string& list,
                     char separator) {
    set.FreeChildrenOfClass(entryClass);
    set.SetNamesFromList(list, separator);
    set.SetPropertyFromList(property, list, separator);
}

} // namespace

// ---- categories ----

std::string TKategorie1MN::GetKategorieVcetnePrekryvu() const {
    return JoinPropertyValues("KATEGORIE", "/");
}
std::string TKategorie1MN::GetKategorieVcetnePrekryvuSMezerama() const {
    return JoinPropertyValues("KATEGORIE", " ");
}
void TKategorie1MN::SetNovaKategorieVcetnePrekryvu(const std::string& list) {
    rebuildFromList(*this, TKategorie1::StaticClass(), "KATEGORIE", list, '/');
}
void TKategorie1MN::SetNovaKategorieVcetnePrekryvuSCarkama(const std::string& list) {
    rebuildFromList(*this, TKategorie1::StaticClass(), "KATEGORIE", list, ',');
}

int32_t TKategorie1MN::GetKATEGORIEint() const {
    if (GetCount() == 0) return 0;
    TElement* first = GetElement(0);
    // The main category of the stand that owns the entries; a set outside a stand has its first.
    if (auto* stand = static_cast<TPorost*>(first->OwnerOfClass(TPorost::StaticClass())))
        return CategoryCodeToInt(stand->GetHlavniKATEGORIE());
    return CategoryCodeToInt(first->GetPropertyAsString("KATEGORIE"));
}

void TKategorie1MN::DeclareListTexts(ClassBuilder& b) {
    using T = TKategorie1MN;
    b.String("KategorieVcetnePrekryvu", &T::GetKategorieVcetnePrekryvu).NotStored();
    b.String("KategorieVcetnePrekryvuSMezerama", &T::GetKategorieVcetnePrekryvuSMezerama).NotStored();
    b.String("NovaKategorieVcetnePrekryvu", nullptr, &T::SetNovaKategorieVcetnePrekryvu).NotStored();
    b.String("NovaKategorieVcetnePrekryvuSCarkama", nullptr, &T::SetNovaKategorieVcetnePrekryvuSCarkama)
        .NotStored();
    b.Integer("KATEGORIEint", &T::GetKATEGORIEint).NotStored();
}

// ---- special statuses ----

std::string TZvlStMN::GetZvlStVcetnePrekryvu() const {
    return JoinPropertyValues("ZVL_STATUT", "/");
}
void TZvlStMN::SetNovaZvlStVcetnePrekryvu(const std::string& list) {
    rebuildFromList(*this, TZvlSt::StaticClass(), "ZVL_STATUT", list, '/');
}
void TZvlStMN::SetNovaZvlStVcetnePrekryvuSCarkama(const std::string& list) {
    rebuildFromList(*this, TZvlSt::StaticClass(), "ZVL_STATUT", list, ',');
}

void TZvlStMN::SetZvlStVcetnePrekryvuBezMazani(const std::string& list) {
    // The entries held wait in a set of their own while the list is filled, then follow it.
    TZvlStMN held;
    const std::vector<TElement*> old = Elements();
    for (TElement* e : old) {
        held.SetNextElement(e);
        SetElementToRemove(e);
    }
    SetNovaZvlStVcetnePrekryvu(list);
    for (TElement* e : old) {
        SetNextElement(e);
        held.SetElementToRemove(e);
    }
}

void TZvlStMN::DeclareListTexts(ClassBuilder& b) {
    using T = TZvlStMN;
    b.String("ZvlStVcetnePrekryvu", &T::GetZvlStVcetnePrekryvu).NotStored();
    b.String("NovaZvlStVcetnePrekryvu", nullptr, &T::SetNovaZvlStVcetnePrekryvu).NotStored();
    b.String("NovaZvlStVcetnePrekryvuSCarkama", nullptr, &T::SetNovaZvlStVcetnePrekryvuSCarkama).NotStored();
    b.String("ZvlStVcetnePrekryvuBezMazani", nullptr, &T::SetZvlStVcetnePrekryvuBezMazani).NotStored();
}

} // namespace ruxa
