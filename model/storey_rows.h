#pragma once
// The storey of a stand group and its rows: tree species (with their damage rows) and
// afforestation, each with its set. Codes are normalised by their setters and rename the row in
// its set. A storey reads its management-record rows from the unit's record set once.

#include <cstdint>
#include <string>

#include "model/forest_bases.h"

namespace ruxa {

class TPorostniSkupina;
class TRadekLHEvidenceMN;
class TDrevina;
class TDrevinaMN;
class TZalesneni;
class TZalesneniMN;
class TPoskozeni;
class TPoskozeniMN;

class TEtaz : public TLesniPrvek {
    RUXA_CLASS(TEtaz)
    TEtaz();
    bool GetMaSmazany() const override;
    std::string GetCeleOznaceni() const override;

    const std::string& GetETAZ() const { return etaz_; }
    void SetETAZ(const std::string& value); // normalised as a designation
    std::string GetTO_NAL() const;          // without blanks
    void SetTO_NAL(const std::string& value) { toNal_ = value; }
    std::string GetTO_DUVOD() const; // without blanks
    void SetTO_DUVOD(const std::string& value) { toDuvod_ = value; }

    // The species set; a set read from a model file (a child named "TDrevinaMN") is taken first.
    TDrevinaMN* GetDrevinaMN();
    TZalesneniMN* GetZalesneniMN();
    TDrevinaMN* GetSmazanyDrevinaMN();
    TZalesneniMN* GetSmazanyZalesneniMN();
    TDrevina* GetDrevina();
    TZalesneni* GetZalesneni();
    TElement* DrevinaIndexem(int index);
    TElement* ZalesneniIndexem(int index);
    TPorostniSkupina* OwnerPorostniSkupina() const;

    // The key of the storey's management records: the compartment number padded on the left with
    // "-" to 4, then the sub-compartment, stand, stand-group and storey codes as stored.
    std::string RecordKey() const;
    // The storey's rows of the unit's record set, cut from it on first use; nil without the set.
    TRadekLHEvidenceMN* GetRadekLHEvidenceMN();

    std::string ETAZ_nactene;
    int32_t HS = 0;
    double ETAZ_PP = 0;
    double ETAZ_PS = 0;
    bool ETAZ_PSMenit = false;
    int32_t PODIL_ET = 100;
    int32_t OBMYTI = 0;
    int32_t OBN_DOBA = 0;
    int32_t POC_OBNOVY = 0;
    int32_t VEK = 0;
    int32_t ZAKM = 0;
    int32_t KVAL_HS = 0;
    int32_t M_Z_ZASOBY = 0;
    int32_t M_TEZ_PROC = -1;
    std::string ODVOZ_TEZ;
    int32_t Rok_zjisteni_zasoby = 0;
    int32_t MZD = 0;
    std::string HOSP_TV;
    std::string EtVedle;
    std::string EKOL_HOD;
    std::string STROMOVA_VRSTVA;
    double PRO_P = 0;
    bool PRO_PMenit = false;
    std::string PRO_NAL;
    int32_t PRO_POC = 0;
    double TV_P = 0;
    bool TV_PMenit = false;
    std::string TV_NAL;
    int32_t TV_POC = 0;
    double TO_P = 0;
    bool TO_PMenit = false;
    std::string TO_ZPUSOB;
    double TBH_P = 0;
    int32_t ProcentoTBH = 0;
    double TVYB_P = 0;
    std::string TVYB_NAL;
    int32_t ZP_TEZ_ST = 0;
    int32_t TER_TYP_ST = 0;
    int32_t NALEH_ST = 0;
    double ZAL_P_TAX = 0;      // the afforestation area entered for the storey
    std::string ZAL_DRUH = "-"; // the storey's own afforestation kind
    std::string ChybaHSDlePhs;
    bool PlochaZalesneniMenit = false;
    double Podil_TO_P = 0;

private:
    std::string etaz_;
    std::string toNal_;
    std::string toDuvod_;
    ChildSet<TZalesneniMN> zalesneni_;
    ChildSet<TDrevinaMN> dreviny_;
    ChildSet<TZalesneniMN> smazaneZalesneni_;
    ChildSet<TDrevinaMN> smazaneDreviny_;
    int32_t records_ = 0; // handle of the management-record subset
};

class TDrevina : public TLesniPrvek {
    RUXA_CLASS(TDrevina)
    bool GetMaSmazany() const override;
    std::string GetCeleOznaceni() const override;

    std::string GetDR_ZKR() const; // trimmed
    void SetDR_ZKR(const std::string& value); // normalised as a species code
    const std::string& StoredDR_ZKR() const { return drZkr_; }

    TPoskozeniMN* GetPoskozeniMN();
    TPoskozeniMN* GetSmazanyPoskozeniMN();
    TPoskozeni* GetPoskozeni();
    TElement* PoskozeniIndexem(int index);
    TEtaz* OwnerEtaz() const;

    int32_t ZAST = 0;
    int32_t TLOUSTKA = 0;
    int32_t VYSKA = 0;
    int32_t BON_A = 0;
    int32_t ZAS_TAB_HA = 0;
    int32_t DR_ZAS_HA = 0;
    int32_t DR_ZAS_CEL = 0;
    int32_t POCET_KMENU = 0;
    double VYCETNI_ZAKLADNA = 0;
    std::string GEN_KLAS;
    std::string VYB_STR;
    std::string DR_PUVOD;
    std::string IMISE;
    int32_t PROC_SOUS = 0;
    std::string DR_KVAL;
    int32_t BON_R = 0;
    double Vi = 0;
    int32_t METODA_ZJISTENI_PRIRUSTU = 0;
    int32_t DR_CBP = 0;
    double PLOCHA_DREVINY = 0;
    int32_t POC_JEHL = 0;
    std::string ZPZADZAS;
    std::string DR_STAV_ZPRAC;
    int32_t DR_TV = 0;
    int32_t N_ProcentoTV = 0;
    int32_t N_ObjemHaTV = 0;
    std::string ZpZadTV;
    std::string TV_STAV_ZPRAC;
    int32_t DR_TO = 0;
    std::string ZpZadTO;
    std::string TO_STAV_ZPRAC;
    int32_t DR_TVYB = 0;
    std::string ZDR_REP;
    int32_t GEN_PUVOD = 0;
    std::string GEN_PUVOD_OBLAST;
    int32_t RS_KLON = 0;
    int32_t HK = 0;
    int32_t Volny = 0;
    bool JedinaProTO_P = false;
    bool JedinaProTV_P = false;

private:
    std::string drZkr_;
    ChildSet<TPoskozeniMN> poskozeni_;
    ChildSet<TPoskozeniMN> smazanaPoskozeni_;
};

class TZalesneni : public TLesniPrvek {
    RUXA_CLASS(TZalesneni)
    std::string GetCeleOznaceni() const override;
    std::string GetZAL_DR() const; // trimmed
    void SetZAL_DR(const std::string& value);
    TEtaz* OwnerEtaz() const;

    std::string ZAL_DRUH;
    double ZAL_P = 0;
    int32_t ZAL_DR_P = 0;
    int32_t ZpZadZal = 0;

private:
    std::string zalDr_;
};

class TPoskozeni : public TLesniPrvek {
    RUXA_CLASS(TPoskozeni)
    std::string GetCeleOznaceni() const override;
    int32_t GetPOSKOZ_D() const { return poskozD_; }
    void SetPOSKOZ_D(int32_t value);
    TDrevina* OwnerDrevina() const;

    int32_t POSKOZ_R = 0;
    int32_t POSKOZ_ST = 0;

private:
    int32_t poskozD_ = 0;
};

// Normalises the code before creating or selecting a storey.
class TEtazMN : public TLesniMnozina {
    RUXA_CLASS(TEtazMN)
    TEtazMN();
    void SetNovyPrvek(const std::string& value) override;
    void SetJmenoAktualnihoPrvku(const std::string& value) override;
};
class TDrevinaMN : public TLesniMnozina {
    RUXA_CLASS(TDrevinaMN)
    TDrevinaMN();
};
class TZalesneniMN : public TLesniMnozina {
    RUXA_CLASS(TZalesneniMN)
    TZalesneniMN();
    TZalesneni* GetZalesneni() const;
};
class TPoskozeniMN : public TLesniMnozina {
    RUXA_CLASS(TPoskozeniMN)
    TPoskozeniMN();
    TPoskozeni* GetPoskozeni() const;
};

// Removes an afforestation row of a storey: freed when the storey was created in this run, else
// moved to the deleted rows for the write-back.
void RemoveZalesneni(TEtaz& storey, TZalesneni& row);

} // namespace ruxa
