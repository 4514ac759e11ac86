#pragma once
// The storey of a stand group and its rows: tree species (with their damage rows) and
// afforestation, each with its set. Codes are normalised by their setters and rename the row in
// its set. A storey reads its management-record rows from the unit's record set once.

#include <cstdint>
#include <memory>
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

// The longest rotation (and regeneration period) in years: table 4 holds a rotation in three
// characters.
inline constexpr int kMostRotationYears = 999;

class TEtaz : public TLesniPrvek {
    RUXA_CLASS(TEtaz)
    TEtaz();
    ~TEtaz() override;
    void CreateVlastnosti() override; // the fixed lists: field_lists.cpp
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
    // The same sets when they exist; nil, and nothing made, otherwise.
    TDrevinaMN* DrevinaIfAny() const;
    TZalesneniMN* ZalesneniIfAny() const;
    // The species row the storey holds of the code (compared as DR_ZKR normalises it) and of the
    // kind (a dead-wood row, PROC_SOUS 100, apart from a living one), `besides` passed over; nil
    // when there is none. Every loader leaves out a row that repeats one, told with its place
    // (model_messages::RepeatedSpecies): its stock and areas would count twice.
    TDrevina* SpeciesRowOf(const std::string& code, bool deadWood, const TDrevina* besides = nullptr) const;
    // A new species row of the code (its DR_ZKR set), appended and made current; nil, and
    // `kept` the row the storey holds, when it holds one of that code and kind already.
    TDrevina* NewSpeciesRow(const std::string& code, bool deadWood, const TDrevina*& kept);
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

    // Computed values (stand_values.cpp) and recomputations (stand_recompute.cpp).
    static void DeclareComputedValues(ClassBuilder& b);
    int32_t GetEtaz_ZAS_CELK();
    int32_t GetEtaz_ZAS_HA();
    int32_t GetEtaz_OBJ_SOUS();
    int32_t GetEtazN_ObjemHaTV();
    int32_t GetEtaz_TV();
    int32_t GetEtaz_TO();
    // The same two sums in 64 bits: the properties above throw for a sum that no 32-bit integer
    // holds, as two species rows of a storey may give.
    int64_t Etaz_TVWide();
    int64_t Etaz_TOWide();
    int32_t GetEtazZAS_CELzeZASTaZAKM();
    int32_t GetZastoupeniDrevin();
    int32_t GetZastoupeniDrevinZal();
    double GetRedukovanaPlochaT0();
    double GetRedukovanaPlochaEtDleZasoby();
    int32_t GetNejmensiTabulkovaZasoba();
    double GetPocitaneZakmeneniFlo();
    int32_t GetPocitaneZakmeneniInt();
    int32_t GetVekovyStupen() const;
    int32_t GetPROC_HS() const;
    int32_t GetDruhVykonu();
    int32_t GetPRO_NALi() const;
    int32_t GetTV_NALi() const;
    // The urgencies in exchange form, "1" when urgent (code_name_table.cpp).
    std::string GetPRO_NAL_XML() const;
    std::string GetTV_NAL_XML() const;
    std::string GetTO_ZPUSOB() const;
    void SetTO_ZPUSOB(const std::string& value) { TO_ZPUSOB = value; }
    bool GetMusiBytDTO() const;
    bool GetJeHolina();
    bool GetMusiBytMZD();
    int32_t GetMZDi() const;
    void SetMZDi(int32_t value) { MZD = value; }
    std::string GetMZDs() const;
    void SetMZDs(const std::string& value); // empty: -1; no whole number: EConvertError
    std::string GetMZD_xml();
    int32_t GetMZDzeZales();
    int32_t GetMZDDleHS();
    std::string GetVsechnyMZDr();
    void SetEtVedle(const std::string& value);
    const std::string& GetEtVedle() const { return EtVedle; }
    bool GetJeIndex_vxyz() const;
    std::string GetODVOZ_TEZzHS() const;
    std::string GetHS_nazev() const;   // code_names.cpp
    bool GetHS_JdeDoSestavDTO() const; // False only for "N"
    bool PovolenaTezbaPod80DleObmyti() const;
    std::string GetZAL_DRUH();
    void SetZAL_DRUH(const std::string& value);
    double GetZAL_P_TAX();
    void SetZAL_P_TAX(double value);
    double GetZAL_P();
    void SetZAL_P(double value);
    std::string GetDrevinaSMaxZast();
    double GetTV_P_TAX() const { return TV_P; }
    void SetTV_P_TAX(double value);
    double GetTO_P_TAX() const { return TO_P; }
    void SetTO_P_TAX(double value);

    int32_t StockEntryKind();
    void SetStockEntryFromMethod();
    TDrevina* RemainderSpecies();
    void RecomputeTVOfAllSpecies();
    void RecomputeTOOfSpecies();
    void RecomputeStocksByEntryMethod();
    void RecomputeSpeciesShares();
    void RecomputeSpeciesDR_TO();
    void ClearTending();
    void ClearRenewalFelling();
    void ClearAfforestation();
    // offerShareTo100: the record view's option that gives the new row the missing share.
    void AddEmptySpeciesRow(bool offerShareTo100);
    void BalanceZalesneniShares();
    void BalanceZalesneniAreas();
    // Accessors of stand_accessors.h: M_TEZ_PROC, ZAL_P_TAX and ZAL_DRUH are stored only when the
    // storey's own value is what they read (no fallback); the felling-area marks.
    bool HasOwnM_TEZ_PROC() const;
    bool HasOwnZAL_P_TAX() const;
    bool HasOwnZAL_DRUH() const;
    bool GetExistujeJedinaProTO_P();
    bool GetExistujeJedinaProTV_P();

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
    double ZAL_P_TAX = 0;       // the afforestation area entered for the storey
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
    // The management-record subset: owned, not a child, so that model files leave it out (it is
    // gathered again from the unit's set).
    std::unique_ptr<TRadekLHEvidenceMN> records_;
};

class TDrevina : public TLesniPrvek {
    RUXA_CLASS(TDrevina)
    void CreateVlastnosti() override;
    bool GetMaSmazany() const override;
    std::string GetCeleOznaceni() const override;

    std::string GetDR_ZKR() const; // trimmed
    int32_t GetDR_KOD() const;     // -1 for a species not in the table (code_names.cpp)
    bool GetDR_ZKRvPoradku() const;
    void SetDR_ZKR(const std::string& value); // normalised as a species code
    const std::string& StoredDR_ZKR() const { return drZkr_; }

    TPoskozeniMN* GetPoskozeniMN();
    TPoskozeniMN* GetSmazanyPoskozeniMN();
    TPoskozeni* GetPoskozeni();
    TElement* PoskozeniIndexem(int index);
    TEtaz* OwnerEtaz() const;

    // Volumes (stand_values.cpp): stored over bark in the fields below, read and written under
    // bark while the debarked mode is on.
    static void DeclareComputedValues(ClassBuilder& b);
    int32_t GetZAS_TAB_HA() const;
    void SetZAS_TAB_HA(int32_t value);
    int32_t GetDR_ZAS_HA() const;
    void SetDR_ZAS_HA(int32_t value);
    int32_t GetDR_ZAS_CEL() const;
    void SetDR_ZAS_CEL(int32_t value);
    int32_t GetDR_TO() const;
    void SetDR_TO(int32_t value);
    int32_t GetDR_TV() const;
    void SetDR_TV(int32_t value);
    int32_t GetN_ObjemHaTV() const;
    void SetN_ObjemHaTV(int32_t value);
    // The "ed" setters mark the row edited when the value changes; the "_TAX" ones never do.
    void SetDR_ZAS_TABed(int32_t value);
    void SetDR_ZAS_HAed(int32_t value);
    void SetDR_ZAS_CELed(int32_t value);
    int32_t GetPOCET_KMENU() const { return POCET_KMENU; }
    void SetPOCET_KMENUed(int32_t value);
    void SetPOCET_KMENU_TAX(int32_t value) { POCET_KMENU = value; }
    double GetVYCETNI_ZAKLADNA() const { return VYCETNI_ZAKLADNA; }
    void SetVYCETNI_ZAKLADNAed(double value);
    void SetVYCETNI_ZAKLADNA_TAX(double value) { VYCETNI_ZAKLADNA = value; }

    double GetRedukovanaPlochaDrDleZasoby() const;
    double GetRedukovanaPlochaDrevT0() const;
    int32_t GetZastoupenizRedukPl() const;
    int32_t GetDR_ZAS_CELzeZASTaZAKM() const;
    int32_t GetSpocteneDR_TO() const;
    double GetStihlKoef() const;
    bool GetJehlicnaty() const;
    int32_t GetVypoctenaTabulkovaZasoba() const;
    double GetHMOT_vratTab() const;
    double GetHMOT() const;
    std::string GetIMISE();
    void SetIMISE(const std::string& value);
    // The genetic class: A, B, S or D as stored, else "C" above the species' age limit (derived_values.cpp).
    std::string GetGEN_KLAS() const;
    void SetGEN_KLAS(const std::string& value) { GEN_KLAS = value; }
    int32_t GetOBJ_SOUS() const; // the dead-wood volume from PROC_SOUS
    void SetOBJ_SOUS(int32_t value);
    int32_t GetVYB_STRInt() const; // 99 for "V"
    void SetVYB_STRInt(int32_t value);
    int32_t GetBON_A() const { return BON_A; }
    void SetBON_A(int32_t value);
    int32_t GetBON_RVyhl() const;
    void SetBON_RVyhl(int32_t value);
    int32_t GetBON_R() const;
    void SetBON_R(int32_t value) { BON_R = value; } // stored; the getter computes its own
    // GetBON_R for a row whose storey has the age storeyAge: callers that hold the storey skip the
    // walk to it.
    int32_t BON_RAtStoreyAge(int storeyAge) const;
    bool GetBON_AvPoradku() const;
    int32_t GetVypoctenaDR_ZAS_HAzTabulek() const;
    int32_t GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS() const;
    int32_t GetPOCET_KMENUVypocteny() const;
    double GetVYCETNI_ZAKLADNATabul() const;
    int32_t GetKontrolniDR_ZAS_HADleETAZ_PS() const;
    int32_t GetKontrolniDR_ZAS_CEL() const;
    int32_t GetKontrolniN_ObjemHaTV() const;
    int32_t GetSpocteneN_ProcentoTV() const;
    int32_t GetSpocteneN_ObjemHaTV() const;
    int32_t GetSpocteneDR_TV() const;
    uint8_t GetZpZadTVT() const;
    void SetZpZadTVT(uint8_t value);
    uint8_t GetZpZadZasT();
    void SetZpZadZasT(uint8_t value);
    int32_t GetBON_AVypoctena() const;
    bool GetVyskaAVekVPoradku() const;
    bool GetMamodrouBarvuVZasobach();
    bool GetMamodrouBarvuVProbirkach() const { return false; }
    int32_t GetPrumerTloustTV() const;
    int32_t GetPrumerTloustTVzeSpoctenehoProcentaTV() const;

    void RecomputeTVByEntryMethod();
    void RecomputeDR_TO();
    void RecomputeStockByEntryMethod();
    bool HasOwnDR_CBP() const; // DR_CBP is stored only when positive (stand_accessors.cpp)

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
    void CreateVlastnosti() override;
    std::string GetCeleOznaceni() const override;
    std::string GetZAL_DR() const;  // trimmed
    bool GetZAL_DRvPoradku() const; // code_names.cpp
    void SetZAL_DR(const std::string& value);
    TEtaz* OwnerEtaz() const;
    static void DeclareComputedValues(ClassBuilder& b);
    bool GetJehlicnaty() const;
    bool GetZAL_DRjeMelioracni() const;

    std::string ZAL_DRUH;
    double ZAL_P = 0;
    int32_t ZAL_DR_P = 0;
    int32_t ZpZadZal = 0;

private:
    std::string zalDr_;
};

class TPoskozeni : public TLesniPrvek {
    RUXA_CLASS(TPoskozeni)
    void CreateVlastnosti() override;
    std::string GetCeleOznaceni() const override;
    int32_t GetPOSKOZ_D() const { return poskozD_; }
    void SetPOSKOZ_D(int32_t value);
    TDrevina* OwnerDrevina() const;

    static void DeclareComputedValues(ClassBuilder& b);
    int32_t GetPOSKOZ_R10() const;
    // Stores ten times the degree; throws EConvertError when that does not fit.
    void SetPOSKOZ_R10(int32_t value);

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
    static void DeclareComputedValues(ClassBuilder& b);
    int32_t GetTV_jehlicnata() const;
    int32_t GetTO_jehlicnata() const;
    int32_t GetTV_listnata() const;
    int32_t GetTO_listnata() const;
};
class TZalesneniMN : public TLesniMnozina {
    RUXA_CLASS(TZalesneniMN)
    TZalesneniMN();
    TZalesneni* GetZalesneni() const;
    static void DeclareComputedValues(ClassBuilder& b);
    double GetPlochaZalesneni() const;
    // Spreads the area, rounded to hundredths, over the rows by their shares.
    void SetPlochaZalesneni(double value);
    int32_t GetProcentoZalesneni() const;
    double GetPl_Listnata() const;
    double GetPl_Jehlicnata() const;
    // The shares from the areas, balanced to 100; nothing for a total of 0.001 ha or less.
    void SharesFromAreas();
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
