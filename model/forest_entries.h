#pragma once
// The small entries that every forest element may hold: forest categories, special statuses and
// organisational levels, each with its set. The organisational-level set makes a new entry for
// every code, so several entries may carry one name.

#include <cstdint>
#include <string>

#include "model/forest_bases.h"

namespace ruxa {

class TKategorie1 : public TLesniPrvek {
    RUXA_CLASS(TKategorie1)
    void CreateVlastnosti() override; // field_lists.cpp
    TPorost* OwnerPorost() const;
    std::string GetCeleOznaceni() const override;
    std::string KATEGORIE;
};

class TKategorie1MN : public TLesniMnozina {
    RUXA_CLASS(TKategorie1MN)
    TKategorie1MN();
    TKategorie1* GetKategorie1() const;
    // The categories as lists (category_lists.cpp); a new list replaces every entry.
    static void DeclareListTexts(ClassBuilder& b);
    std::string GetKategorieVcetnePrekryvu() const; // "/"-joined
    std::string GetKategorieVcetnePrekryvuSMezerama() const;
    void SetNovaKategorieVcetnePrekryvu(const std::string& list);
    void SetNovaKategorieVcetnePrekryvuSCarkama(const std::string& list);
    int32_t GetKATEGORIEint() const; // the owning stand's main category as a number; 0 when empty
};

class TZvlSt : public TLesniPrvek {
    RUXA_CLASS(TZvlSt)
    void CreateVlastnosti() override;
    TPorost* OwnerPorost() const;
    std::string GetCeleOznaceni() const override;
    std::string GetZVL_STATUT_nazevZkr() const; // code_names.cpp
    std::string GetZVL_STATUT_nazev() const;
    // The code, naming the entry in its set (protection_codes.cpp).
    void SetZVL_STATUT(const std::string& value);
    std::string GetZVL_STATUT_P() const;   // "53" for "29" unless the unit is for the enterprise
    std::string GetZVL_STATUT_XML() const; // empty after an entry of the same exchange code
    int32_t GetCisloZvlStInduktDopredu() const;
    std::string ZVL_STATUT;
    bool Z_Porostu = false;
};

class TZvlStMN : public TLesniMnozina {
    RUXA_CLASS(TZvlStMN)
    TZvlStMN();
    TZvlSt* GetZvlSt() const;
    // The special statuses as lists (category_lists.cpp).
    static void DeclareListTexts(ClassBuilder& b);
    std::string GetZvlStVcetnePrekryvu() const;
    void SetNovaZvlStVcetnePrekryvu(const std::string& list);
    void SetNovaZvlStVcetnePrekryvuSCarkama(const std::string& list);
    // Puts the list's entries before the ones held, which all stay.
    void SetZvlStVcetnePrekryvuBezMazani(const std::string& list);
    // Sorts the statuses 2, 6, 10 and 11 first, then by number, when out of that order.
    void SortZvlStByInduction();
};

class TOrg_Uroven : public TLesniPrvek {
    RUXA_CLASS(TOrg_Uroven)
    TPorost* OwnerPorost() const;
    std::string GetCeleOznaceni() const override;
    int32_t ORG_UROVEN = 0;
};

class TOrg_UrovenMN : public TLesniMnozina {
    RUXA_CLASS(TOrg_UrovenMN)
    TOrg_UrovenMN();
    void SetNovyPrvek(const std::string& value) override;
    TOrg_Uroven* GetOrg_Uroven() const;
};

} // namespace ruxa
