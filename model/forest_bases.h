#pragma once
// The common bases of the stand model: the forest element with its category, special-status and
// organisational-level sets (TLesniPrvek), the composite element (unit, compartment,
// sub-compartment, stand), the areal element with its stored areas and multi-valued codes and the
// areal land that is not a stand group; and the per-cadastre area table of a stand. Child sets
// are made on first use and owned by their element (child_sets.h); a deleted-entry twin receives
// what is removed from an element loaded from a database. Nothing here raises on a missing set.

#include <cstdint>
#include <string>

#include "model/child_sets.h"
#include "model/forest_set.h"

namespace ruxa {

namespace db {
class Table;
}
class TKategorie1;
class TKategorie1MN;
class TZvlSt;
class TZvlStMN;
class TOrg_UrovenMN;
class TNasobny_LongIntMN;
class TNasobny_VlastnikMN;
class TPorost;
class TLHC;
class TFPole;

class TLesniPrvek : public TObecnyLesniPrvek {
    RUXA_CLASS(TLesniPrvek)
    TLesniPrvek();

    bool GetMaSmazany() const override;
    // The full designation used in messages (empty for the levels that have none).
    virtual std::string GetCeleOznaceni() const { return {}; }

    TKategorie1MN* GetKategorie1MN();
    TZvlStMN* GetZvlStMN();
    TOrg_UrovenMN* GetOrg_UrovenMN();
    TKategorie1MN* GetSmazanyKategorie1MN();
    TZvlStMN* GetSmazanyZvlStMN();
    TOrg_UrovenMN* GetSmazanyOrg_UrovenMN();

    TElement* Kategorie1Indexem(int index);
    TElement* ZvlStIndexem(int index);
    // Whether a special status of the code is held (trimmed, upper-cased; protection_codes.cpp).
    bool HasZvlStatut(const std::string& code);

    // The root of the code lists held as elements, nil when they are not loaded.
    TCiselKadex* GetciselKadex() const { return GetciselKadexOwnEnt(); }
    TLHC* OwnerLHC() const;

    // Totals over the element's whole tree (stand_values.cpp).
    static void DeclareTotals(ClassBuilder& b);
    int32_t GetZasobaCelkem();
    int32_t GetHektarovaZasobaCelkem();
    int32_t GetSouseCelkem();
    int32_t GetTezbyVychovne();
    int32_t GetTezbyCelkem();

    int32_t KontrolaP0110 = 0;
    bool JeNactenCely = true;

protected:
    // True when the twin set of that name exists, made here or read from a model file, and holds
    // an entry.
    template <class S> bool holds(const ChildSet<S>& set, const char* name) const {
        const S* s = const_cast<ChildSet<S>&>(set).adoptIfPresent(const_cast<TLesniPrvek&>(*this), name);
        return s && s->GetCount() > 0;
    }

private:
    ChildSet<TKategorie1MN> kategorie_;
    ChildSet<TZvlStMN> zvlSt_;
    ChildSet<TOrg_UrovenMN> orgUroven_;
    ChildSet<TKategorie1MN> smazaneKategorie_;
    ChildSet<TZvlStMN> smazaneZvlSt_;
    ChildSet<TOrg_UrovenMN> smazaneOrgUroven_;
};

// Removes an entry of one of the element's sets into the deleted twin (made on first use by
// `deletedSet`), or frees it when the element was made in this run.
template <class S, class Twin>
void RemoveIntoDeletedTwin(TLesniPrvek& element, S* live, Twin&& deletedSet, TElement& entry) {
    if (!live || live->IndexOf(&entry) < 0) return;
    if (element.GetBylNoveVytvoren()) {
        live->FreeElement(&entry);
        return;
    }
    deletedSet()->SetNextElement(&entry); // held by both for a moment, so it is not freed
    live->SetElementToRemove(&entry);
}

// The category set of an element; nil for nil.
TKategorie1MN* GetKategorie1MN(TLesniPrvek* element);

// Removes an entry of an element's category or special-status set: freed when the element was
// created in this run, else moved to the deleted twin for the write-back.
void RemoveKategorie1(TLesniPrvek& element, TKategorie1& entry);
void RemoveZvlSt(TLesniPrvek& element, TZvlSt& entry);

// Unit, compartment, sub-compartment and stand.
class TLesniSlozenyPrvek : public TLesniPrvek {
    RUXA_CLASS(TLesniSlozenyPrvek)
    // The per-cadastre area table, made on first use and held as a child.
    TFPole* GetFPole();

    // The area of land for forest functions: stand groups, non-forest and other land (area_sums.cpp).
    static void DeclareAreaSums(ClassBuilder& b);
    double GetPlochaPUPFL() const;
    double GetVymeraPUPFL() const;

    int32_t PocetKatastruZeSkupin = 0; // read through its accessor
    int32_t PoradiAktualnihoKatastruZeSkupin = 0;

private:
    ChildSet<TFPole> fPole_;
};

// Stand group, non-forest land, other land and other area.
class TLesniPlosnyPrvek : public TLesniPrvek {
    RUXA_CLASS(TLesniPlosnyPrvek)

    // Adds the nature-protection fields to the field-status list; without a list only a message
    // (field_lists.cpp).
    void AddProtectionVlastnosti();

    TNasobny_VlastnikMN* GetNasobnyVlastnikMN();
    TNasobny_LongIntMN* GetEVL_KODmn();
    TNasobny_LongIntMN* GetNPP_KODmn();
    TNasobny_LongIntMN* GetNPR_KODmn();
    TPorost* OwnerPorost() const;
    // Frees the entries 0 of the EVL, NPP and NPR code sets that exist.
    void RemoveZeroProtectionCodes();

    // Nature protection as one compact text (protection_codes.cpp); a write sets all eleven codes.
    std::string GetOCHR_PRIR() const;
    void SetOCHR_PRIR(const std::string& value);
    void ClearProtectionCodes();
    // 0 EVL, 1 NPP, 2 NPR, made here or read from a model file; nil, and nothing made, otherwise.
    TNasobny_LongIntMN* CodeListIfAny(int list) const;
    TNasobny_LongIntMN* CodeList(int list);
    // The fills from the auxiliary tables (auxiliary_fills.cpp): the per-kind tables while the
    // mode setting is on, else the combined table, asking before a shown value is overwritten.
    void ReadProtectionCodes(bool ask);
    void ReadProtectionTexts();
    void ReadCodesFromKindTables();
    void ReadTextsFromKindTables();
    void ReadCodesFromKategPor(bool ask);
    void ReadNotesFromKategPor();
    // The range of a per-kind table on the element's rows, from its own down to the unit's.
    bool FindPartRows(db::Table& table) const;

    // The owner numbers as texts.
    std::string GetCISLO_TEL_XML();
    void SetCISLO_TEL_XML(const std::string& text);
    std::string GetCISLO_TEL_Lom();
    void SetCISLO_TEL_Lom(const std::string& text);
    void SetPridejCislo_TEL(const std::string& text);

    // The area and its exchange texts (stand_values.cpp). `Plocha` below is the stored area.
    double GetPlocha() const; // Vymera or the stored area, hundredths, halves away from zero
    // Names of the cadastre and the forest office, and the region (code_names.cpp).
    static void DeclareCodeNames(ClassBuilder& b);
    std::string GetNazevKatastru() const;
    std::string GetLES_URAD_Nazev() const;
    std::string GetLES_URAD_NazevBezCisla() const; // the text after the last "-"
    std::string GetKRAJ() const;                   // "*++" for a forest-office code up to 199999
    // The forest-type group of LT in the owning stand's region (stand_category_table.cpp).
    std::string GetPLTFromLT();
    void SetPlocha(double value) { Plocha = value; }
    std::string GetP_XML() const;  // halves to even, "%.2f" with a dot
    std::string GetV_XML() const;  // Vymera, "%.4f"
    std::string GetP0_XML() const; // Plocha0, "%.4f"
    // The exchange texts under the kind's prefix: prefix + "_P_XML", "_V_XML", "_P0_XML".
    static void DeclareAreaTexts(ClassBuilder& b, const std::string& prefix);
    // StaraPlocha := Plocha; the stored area := Plocha0 (quality not 0 or 1) or Vymera, hundredths.
    void ApplyAreaQuality();
    // True when SLT holds a non-blank character (it is stored only then; stand_accessors.cpp).
    bool HasOwnSLT() const;

    double StaraPlocha = 0;
    double Plocha0 = 0;
    double Vymera = 0;
    double Plocha = 0;
    double PlochaDleP0110 = 0;
    double VymeraDleP0110 = 0;
    int32_t KVAL_P = 0;
    int32_t KAT_PAR_KOD = 0;
    int32_t KU_KOD = 0;
    int32_t LLES_URAD = 0;
    std::string SKUPPARC;
    bool PouzivatPlochuJakoVymeru = false;
    std::string Zona1;
    std::string PLT;
    std::string LT;
    std::string SLT;
    int32_t PO_KOD = 0;
    int32_t CHKO_KOD = 0;
    int32_t CHKO_Z_KOD = 0;
    int32_t NP_KOD = 0;
    int32_t NP_Z_KOD = 0;
    int32_t PP_KOD = 0;
    int32_t PR_KOD = 0;
    int32_t SCHU_KOD = 0;
    int32_t LVS = 0;
    std::string MNG_REZIM;

private:
    ChildSet<TNasobny_VlastnikMN> vlastnici_;
    ChildSet<TNasobny_LongIntMN> evl_;
    ChildSet<TNasobny_LongIntMN> npp_;
    ChildSet<TNasobny_LongIntMN> npr_;
};

// Areal land that is not a stand group.
class TLesniPlosnyNeporostniPrvek : public TLesniPlosnyPrvek {
    RUXA_CLASS(TLesniPlosnyNeporostniPrvek)
    // The owner name of the owning stand's owner code; empty when no source applies (code_names.cpp).
    std::string GetMAJ_NAZ() const;
    // KVAL_P := value, then the area by the quality (stand_values.cpp).
    void SetKVAL_Vypocet(int32_t value);
    // The area texts and prefix + "_KVAL_Vypocet" of a kind of land.
    static void DeclareLandAreaValues(ClassBuilder& b, const std::string& prefix);

    // False when the name of the kind of land is a code not in its code list (code_name_table.cpp).
    bool GetDRUHVPoradku() const;

    std::string VYUZITI;
    std::string INV_CIS;
};

// One row of the per-cadastre area table.
class TRadekPole : public TElement {
    RUXA_CLASS(TRadekPole)
    const std::string& GetKlasifikator() const { return klasifikator_; }
    void SetKlasifikator(const std::string& text); // at most 30 characters are kept
    double ProPlocha = 0;
    int32_t Soucet = 0;

private:
    std::string klasifikator_;
};

// The per-cadastre area table of a stand: 40 rows when made, addressed from 1; rows are added
// only for a stand whose groups lie in more cadastres (area_sums.cpp).
class TFPole : public TOwnerEntity {
    RUXA_CLASS(TFPole)
    static constexpr int kRows = 40;
    TFPole();
    TRadekPole* Row(int number) const; // nil outside 1..GetCount()
};

} // namespace ruxa
