#pragma once
// The upper levels of a forest unit: the unit (TLHC), which holds one compartment at a time, the
// compartment, the sub-compartment and the stand, each with its set, and the "Moje" subclasses
// that model files name. Code setters rename the element in its set. The owner transformation
// spreads owner rows over a compartment's stands; its failures are messages.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/forest_bases.h"

namespace ruxa {

class TOddeleni;
class TRadekLHEvidenceMN;
class TOddeleniMN;
class TDilec;
class TDilecMN;
class TPorost;
class TPorostMN;
class TPorostniSkupina;
class TPorostniSkupinaMN;
class TBezlesi;
class TBezlesiMN;
class TJinyPozemek;
class TJinyPozemekMN;
class TOstatni;
class TOstatniMN;

// How the required share of soil-improving species is filled in.
enum TZpusobVyplneniPovinnehoMZD : uint8_t { normalne = 0, dleDorvany = 1, dleMitrenky2011 = 2 };

class TLHC : public TLesniSlozenyPrvek {
    RUXA_CLASS(TLHC)
    TLHC();

    // The compartment set: one compartment at a time, adding one frees the one held before.
    TOddeleniMN* GetOddeleniMN();
    TOddeleni* GetOddeleni();

    // The unit's management-record rows (a set sorted by its row key), nil until a loader gives
    // them; the unit holds the set as a child.
    TRadekLHEvidenceMN* GetRadekLHEvidenceMN() const;
    void SetRadekLHEvidenceMN(TRadekLHEvidenceMN* records);

    const std::string& GetLHO() const { return lho_; }
    void SetLHO(const std::string& value); // "A" for an outline, else "N"
    // The planning-institute code as stored, "0" when empty; model files keep the stored text.
    std::string GetDwel_KOD() const { return Dwel_KOD.empty() ? std::string("0") : Dwel_KOD; }
    void SetDwel_KOD(const std::string& value) { Dwel_KOD = value; }
    bool HasOwnDwel_KOD() const { return !Dwel_KOD.empty(); }

    int32_t LHC_KOD = 0;
    int32_t LHC_KOD_ID = 0;
    std::string LHC_NAZ;
    std::string LHP_OD;
    std::string LHP_DO;
    std::string PUVOD_DAT;
    std::string Dwel_KOD;
    int32_t ETAT_TO = 0;
    int32_t ETAT_TV = 0;
    int32_t ETAT = 0;
    std::string LHP_TAX;
    int32_t ETAT_TVYB = 0;
    std::string LHP_Z_OD;
    std::string LHP_Z_DO;
    std::string LHP_Z_TAX;
    int32_t TEZ_PROC = 0;
    int32_t NOR_PAS = 0;
    int32_t LHC_PN_PRO = 0;
    int32_t LHC_IND = 0;
    int32_t LHC_IND_TV = 0;
    int32_t LHC_IND_TO = 0;
    int32_t LHC_MAX = 0;
    std::string LHP_LIC;
    std::string LHP_Z_LIC;
    double MVYCH_DO40 = 0;
    double VYCH_DO40 = 0;
    int32_t LHP_NEZDAR = 0;
    std::string KU_DATUM;
    TZpusobVyplneniPovinnehoMZD ZpusobVyplneniPovinnehoMZD = dleMitrenky2011;
    bool VerzeProPark1 = false;
    bool VerzeProLorvik = false;
    bool VerzeProBresk = false;
    bool VerzeProTormanov = false;
    bool ExportProQst = false;

private:
    std::string lho_;
    ChildSet<TOddeleniMN> oddeleni_;
    mutable ChildSet<TRadekLHEvidenceMN> records_; // the management records, nil until filled
};

class TOddeleni : public TLesniSlozenyPrvek {
    RUXA_CLASS(TOddeleni)
    TOddeleni();
    bool GetMaSmazany() const override;

    int32_t GetODD() const { return odd_; }
    void SetODD(int32_t value);

    // Nil (after the message "Chyba v dílecMN") when the set cannot be made.
    TDilecMN* GetDilecMN();
    // Frees the entries 0 of the EVL, NPP and NPR codes of every part of every stand
    // (multi_valued_codes.cpp).
    void RemoveZeroProtectionCodes();
    // A loaded compartment gets a sub-compartment and stand "-" where it has none; the first
    // entries become current (derived_values.cpp).
    void EnsureDilecAndPorost();
    // The id from the organisational levels of the first stand: 0 without one.
    int32_t Id_z_Orgur();
    TDilecMN* GetSmazanyDilecMN();
    TDilec* GetDilec();
    TElement* DilecIndexem(int index);
    // The sub-compartment of that code; the current one stays what it was.
    TDilec* DilecJmenem(const std::string& dil);

    int32_t GetOwnerLHC_KOD() const;
    std::string GetOwnerLHC_NAZ() const;

    // Spreads the owner rows of the compartment (a list sorted by ODD) over its sub-compartments
    // and stands, then asks the owner register for the forest manager of every stand. Nothing
    // without a compartment or while the owner-transformation mode is off.
    static void ApplyOwnerTransformation(TOddeleni* compartment, TLesniMnozina& rows);

    bool Ulozeno = false;

private:
    int32_t odd_ = 0;
    ChildSet<TDilecMN> dilce_;
    ChildSet<TDilecMN> smazaneDilce_;
};

class TDilec : public TLesniSlozenyPrvek {
    RUXA_CLASS(TDilec)
    TDilec();
    void CreateVlastnosti() override; // field_lists.cpp
    ~TDilec() override;
    bool GetMaSmazany() const override;
    std::string GetCeleOznaceni() const override;
    std::string GetCeleOznaceniKratce() const;

    const std::string& GetDIL() const { return dil_; }
    void SetDIL(const std::string& value);

    TPorostMN* GetPorostMN();
    TPorostMN* GetSmazanyPorostMN();
    TPorost* GetPorost();
    TElement* PorostIndexem(int index);
    TPorost* PorostJmenem(const std::string& por);
    TOddeleni* OwnerOddeleni() const;

    // The owner-transformation rows of the sub-compartment while the transformation runs.
    TLesniMnozina* PendingTransformations() const { return pending_.get(); }
    TLesniMnozina& EnsurePendingTransformations(const TLesniMnozina& like);
    void FreePendingTransformations() { pending_.reset(); }

private:
    std::string dil_;
    ChildSet<TPorostMN> porosty_;
    ChildSet<TPorostMN> smazanePorosty_;
    std::unique_ptr<TLesniMnozina> pending_;
};

class TPorost : public TLesniSlozenyPrvek {
    RUXA_CLASS(TPorost)
    TPorost();
    void CreateVlastnosti() override;
    bool GetMaSmazany() const override;
    std::string GetCeleOznaceni() const override;
    std::string GetCeleOznaceniKratce() const;

    // The main category and special status (stand_values.cpp).
    static void DeclareComputedValues(ClassBuilder& b);
    std::string GetHlavniKATEGORIE();
    std::string GetHlavniZVL_STATUT();
    std::string GetCisHlKATEG();

    // Area sums, the per-cadastre table and the organisational levels 1 to 3 (area_sums.cpp).
    static void DeclareAreaSums(ClassBuilder& b);
    // Values of the stand-category table (stand_category_table.cpp); empty without code lists.
    static void DeclareStandTableValues(ClassBuilder& b);
    std::string GetKategorieVcetnePrekryvu_zTabulkyPorostu();
    std::string GetZvlStVcetnePrekryvu_zTabulkyPorostu();
    std::string GetTexty_Z_KategPor(); // each text ended by ";"
    // Names of the stand's codes (code_names.cpp).
    static void DeclareCodeNames(ClassBuilder& b);
    std::string GetSDR_POR_nazev() const;
    std::string GetPAS_OHR_nazev() const;
    std::string GetMAJ_DR_NAZ() const;
    std::string GetOlH_DleTb_Majetky() const;
    std::string GetMAJ_NAZ() const;                // the owner register first, then tb_Majetky
    void SetMAJ_NAZ_xml(const std::string& value); // adds an owner the register lacks
    std::string GetZVL_STATUT_nazev();
    double GetPOR_P() const; // stand groups only, the running sum rounded to hundredths
    double GetPOR_V() const;
    // Rebuilds the per-cadastre table and gives the number of distinct cadastres.
    int32_t GetPocetKatastruZeSkupin();
    std::string GetORG_UROVEN(int level); // empty when the stand has fewer levels
    void SetORG_UROVEN(int level, const std::string& value);
    std::string GetORG_UROVEN1() { return GetORG_UROVEN(1); }
    std::string GetORG_UROVEN2() { return GetORG_UROVEN(2); }
    std::string GetORG_UROVEN3() { return GetORG_UROVEN(3); }
    void SetORG_UROVEN1(const std::string& v) { SetORG_UROVEN(1, v); }
    void SetORG_UROVEN2(const std::string& v) { SetORG_UROVEN(2, v); }
    void SetORG_UROVEN3(const std::string& v) { SetORG_UROVEN(3, v); }
    // All levels joined by "$"; written, the set is rebuilt from the pieces (derived_values.cpp).
    std::string GetORG_UROVEN();
    void SetORG_UROVEN(const std::string& value);

    const std::string& GetPOR() const { return por_; }
    void SetPOR(const std::string& value); // a blank value is ignored
    std::string GetPAS_OHR() const;        // upper-cased, without blanks
    void SetPAS_OHR(const std::string& value) { pasOhr_ = value; }
    std::string GetLES_OBL(); // data kind 6: the first two characters and a blank
    void SetLES_OBL(const std::string& value);
    const std::string& GetLES_PODOBL() const { return lesPodobl_; }
    void SetLES_PODOBL(const std::string& value);

    TPorostniSkupinaMN* GetPorostniSkupinaMN();
    TBezlesiMN* GetBezlesiMN();
    TJinyPozemekMN* GetJinyPozemekMN();
    TOstatniMN* GetOstatniMN();
    TPorostniSkupinaMN* GetSmazanyPorostniSkupinaMN();
    TBezlesiMN* GetSmazanyBezlesiMN();
    TJinyPozemekMN* GetSmazanyJinyPozemekMN();
    TOstatniMN* GetSmazanyOstatniMN();
    TPorostniSkupina* GetPorostniSkupina();
    TBezlesi* GetBezlesi();
    TJinyPozemek* GetJinyPozemek();
    TOstatni* GetOstatni();
    TElement* PorostniSkupinaIndexem(int index);
    TElement* BezlesiIndexem(int index);
    TElement* JinyPozemekIndexem(int index);
    TElement* OstatniIndexem(int index);
    TDilec* OwnerDilec() const;

    // Frees the entries 0 of the EVL, NPP and NPR codes of every areal part of the stand; the
    // second name is the one the first share of the model calls it by.
    void RemoveZeroProtectionCodesOfParts();
    void RemoveZeroCodesOfParts() { RemoveZeroProtectionCodesOfParts(); }
    // The protection codes of every part from the auxiliary tables (protection_codes.cpp).
    void FillPartAttributes();

    // Categories, special statuses and texts from the auxiliary tables (auxiliary_fills.cpp).
    std::string KTGFromPorKtgTable(); // "10" without rows
    std::string ZVLFromPorZvlTable();
    void UpdateKategorie1MNFromPorKtg();
    void UpdateZvlStMNFromPorZvl();
    void AddPorKtgTextsToPorText();
    void AddPorZvlTextsToPorText();
    void AddKategPorTextsToPorText(); // the texts of the stand-category table, ";"-separated
    // The stand's text lines as model files hold them: untrimmed, joined with "@$&".
    std::string GetPOR_TEXT() const;
    void SetPOR_TEXT(const std::string& value); // the lines split at "@$&"
    // The stand's text lines joined: lines 3, 4 and 6 after "@$&", the others after a blank.
    std::string GetPOR_TEXT_1Radek() const;
    std::string GetPOR_TEXT_Vse() const;
    void SetPOR_TEXT_Vse(const std::string& value); // the lines split at "@$&"
    std::string GetPOR_TEXT_Vse_BezZavin() const;
    void SetPRIDPOZN(const std::string& value);

    std::vector<std::string> POR_TEXT; // the stand's text lines

    int32_t KAT_SPEC = 0;
    std::string MAJ_KOD;
    int32_t MAJ_DRUH = 0;
    std::string SDR_POR;
    std::string DRUH_POZ;
    std::string OLH_98n;
    std::string HIST_ROZD;
    int32_t HIST_LHC = 0;
    std::string HIST_LHPOD;
    std::string KATEG_ST;
    int32_t DRUH_UZIV_ST = 0;
    std::string TER_SK_POR_ST;
    std::string PODZONA;
    int32_t CISLO_ZONY = 0;

private:
    std::string por_;
    std::string pasOhr_;
    std::string lesObl_;
    std::string lesPodobl_;
    ChildSet<TPorostniSkupinaMN> skupiny_;
    ChildSet<TBezlesiMN> bezlesi_;
    ChildSet<TOstatniMN> ostatni_;
    ChildSet<TJinyPozemekMN> jine_;
    ChildSet<TPorostniSkupinaMN> smazaneSkupiny_;
    ChildSet<TBezlesiMN> smazaneBezlesi_;
    ChildSet<TOstatniMN> smazaneOstatni_;
    ChildSet<TJinyPozemekMN> smazaneJine_;
};

class TOddeleniMN : public TLesniMnozina {
    RUXA_CLASS(TOddeleniMN)
    TOddeleniMN();
};
class TDilecMN : public TLesniMnozina {
    RUXA_CLASS(TDilecMN)
    TDilecMN();
};
class TPorostMN : public TLesniMnozina {
    RUXA_CLASS(TPorostMN)
    TPorostMN();
};

// The subclasses that model files name.
class TLHCMoje : public TLHC {
    RUXA_CLASS(TLHCMoje)
};
class TOddeleniMoje : public TOddeleni {
    RUXA_CLASS(TOddeleniMoje)
};
class TDilecMoje : public TDilec {
    RUXA_CLASS(TDilecMoje)
};
class TPorostMoje : public TPorost {
    RUXA_CLASS(TPorostMoje)
};

// The first character from "a" on that no stand of the set has as its whole POR.
std::string FirstFreeLetterCode(TPorostMN& stands);

} // namespace ruxa
