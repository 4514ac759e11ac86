#pragma once
// The code lists held as elements: the root "CiselKadex" with its fifteen child sets (the
// management-set grid and forest-type columns, the category and protection rules, special
// conditions, thinning norms, management sets, the minimum soil-improving share per set, the
// organisational units, contractually protected areas, forest managers, cadastral areas, owners
// and decision types) and their element classes. The root makes its sets when it is made; a root
// read from a model file keeps the sets of the file instead. The five management-set sets are
// replaced from the model files of the management-set folder; the decision types come from a
// Paradox table. Every failure is a message; the sets are then left empty, never missing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/forest_set.h"

namespace ruxa {

class TmajetkyMN;

// ---- The management-set grid and its forest-type columns ----

inline constexpr int kPhsSlots = 21;

class THospSoubPhs : public TObecnyLesniPrvek {
    RUXA_CLASS(THospSoubPhs)
    // The slot n, or the nearest lower slot that is not empty (slot 0 even when empty).
    std::string SlotOrBelow(int n) const;
    int32_t CisRad1 = 0;
    std::array<std::string, kPhsSlots> SlHospSoub;
};

class THospSoubPhsMN : public TLesniMnozina {
    RUXA_CLASS(THospSoubPhsMN)
    THospSoubPhsMN();
    // The index of the last row whose CisRad1 is the key, -1 when none.
    int32_t IndexOfCisRad(int32_t key) const;
};

class TLesTypPhs : public TObecnyLesniPrvek {
    RUXA_CLASS(TLesTypPhs)
    std::array<std::string, kPhsSlots> SlLesTyp;
};

class TLesTypPhsMN : public TLesniMnozina {
    RUXA_CLASS(TLesTypPhsMN)
    TLesTypPhsMN();
    // The column (0 .. 20) holding the forest type (blanks removed, upper-cased; the last match
    // wins), else the column of its first two characters, else -1.
    int32_t SlotOfForestType(const std::string& code) const;
};

// ---- Rules of categories, special statuses and protection codes ----

class TDrKtgPhs : public TObecnyLesniPrvek {
    RUXA_CLASS(TDrKtgPhs)
    bool HasSpecies(const std::string& species, bool supporting) const;
    bool HasKtgZvlSt(const std::string& code) const;

    // The protection columns refuse, with a message, a value that is not a number or "V" (the
    // "/"-lists also numbers separated by "/").
    void SetEVLphs(const std::string& v) { setSlashCode(EVLphs, "EVL", v); }
    void SetNPPphs(const std::string& v) { setSlashCode(NPPphs, "NPP", v); }
    void SetNPRphs(const std::string& v) { setSlashCode(NPRphs, "NPR", v); }
    void SetPOphs(const std::string& v) { setCode(POphs, "PO", v); }
    void SetCHKOphs(const std::string& v) { setCode(CHKOphs, "CHKO", v); }
    void SetCHKO_Zphs(const std::string& v) { setCode(CHKO_Zphs, "CHKO_Z", v); }
    void SetNPphs(const std::string& v) { setCode(NPphs, "NP", v); }
    void SetNP_Zphs(const std::string& v) { setCode(NP_Zphs, "NP_Z", v); }
    void SetPPphs(const std::string& v) { setCode(PPphs, "PP", v); }
    void SetPRphs(const std::string& v) { setCode(PRphs, "PR", v); }
    void SetSCHUphs(const std::string& v) { setCode(SCHUphs, "SCHU", v); }

    int32_t CisRadku = 0;
    std::string Ktg_ZvlSt, KtgPhs, ZvlStPHS;
    std::string EVLphs, POphs, CHKOphs, CHKO_Zphs, NPphs, NP_Zphs, NPPphs, NPRphs, PPphs, PRphs, SCHUphs;
    std::string SpecPodminka, ZkrDrev, DrevPodpur;

private:
    static void setCode(std::string& field, const char* kind, const std::string& value);
    static void setSlashCode(std::string& field, const char* kind, const std::string& value);
};

class TDrKtgPhsMN : public TLesniMnozina {
    RUXA_CLASS(TDrKtgPhsMN)
    TDrKtgPhsMN();
    // One stored value: True is 3, False 2; any value but 2 reads True.
    bool GetKTGaZvlStDohromady() const { return iKTGaZvlStDohromady != 2; }
    void SetKTGaZvlStDohromady(bool value) { iKTGaZvlStDohromady = value ? 3 : 2; }
    int32_t iKTGaZvlStDohromady = 3;
};

class TSpecPodHSPhs : public TObecnyLesniPrvek {
    RUXA_CLASS(TSpecPodHSPhs)
    int32_t ZastoupHS = 0;
    std::string MinZastoupHS, UrciHS, PodminHS;
};

class TSpecPodHSPhsMN : public TLesniMnozina {
    RUXA_CLASS(TSpecPodHSPhsMN)
    TSpecPodHSPhsMN();
};

// ---- Thinning norms ----

inline constexpr int kThinningAges = 19;

class TProbirkaPhs : public TObecnyLesniPrvek {
    RUXA_CLASS(TProbirkaPhs)
    bool AppliesToSpecies(const std::string& species) const;
    // The percentage at an age, interpolated between the 5-year points 10 .. 100 (halves to even).
    int32_t ThinningPercentAtAge(int32_t age) const;
    std::string Drevina, Podminka;
    std::array<int32_t, kThinningAges> ProcTV{}; // ProcTV1 .. ProcTV19
};

class TProbirkaPhsMN : public TLesniMnozina {
    RUXA_CLASS(TProbirkaPhsMN)
    TProbirkaPhsMN();
};

// ---- Management sets ----

class TCisHs : public TObecnyLesniPrvek {
    RUXA_CLASS(TCisHs)
    TCisHs();
    int32_t GetLHC_KOD() const { return GetLHC_KODOwnEnt(); }
    int32_t GetPOC_OBNOVY() const;
    const std::string& GetJdeDoSestavDTO() const { return jdeDoSestavDTO_; }
    // "N" when the value (upper-cased, blanks removed) begins with "N", else "A".
    void SetJdeDoSestavDTO(const std::string& value);

    int32_t CISLO_HS = 0;
    std::string NAZEV_HS;
    int32_t HOSP_ZP = 0, OBMYTI = 0, OBN_DOBA = 0, MZD = 0, POC_PROR = 0, POC_PROB = 0, POC_MYTKLID = 0;
    std::string ODVOZ_TEZ;
    std::string PovolenaTezbaPod80DleObmyti = "A";

private:
    std::string jdeDoSestavDTO_;
};

class TCisHsMN : public TLesniMnozina {
    RUXA_CLASS(TCisHsMN)
    TCisHsMN();
    // The set numbers of the rows that stay out of the felling reports, joined by ",".
    std::string GetHScoNejdouDoSestavDTO() const;
};

class TMZDHospSoub : public TObecnyLesniPrvek {
    RUXA_CLASS(TMZDHospSoub)
    int32_t GetLHC_KOD() const { return GetLHC_KODOwnEnt(); }
    // CISLO_HS padded with "0" to 5, then LT_SLT padded with blanks to 3.
    std::string GetCISLOHS_LTSLT() const;
    int32_t CISLO_HS = 0, MZD = 0;
    std::string DR_ZKR, LT_SLT;
};

class TMZDHospSoubMN : public TLesniMnozina {
    RUXA_CLASS(TMZDHospSoubMN)
    TMZDHospSoubMN();
    // Replaces every row, from the last, by one row per species and forest type of its "$"-lists.
    void ExpandPairs();
};

// ---- Codes with texts, organisational units, protected areas, managers, decision types ----

class TKodPopis : public TObecnyLesniPrvek {
    RUXA_CLASS(TKodPopis)
    std::string Kod, Popis;
};

class TKodPopisMN : public TLesniMnozina {
    RUXA_CLASS(TKodPopisMN)
    TKodPopisMN();
};

class TOrgUr : public TKodPopis {
    RUXA_CLASS(TOrgUr)
    int32_t GetLHC_KOD() const { return GetLHC_KODOwnEnt(); }
};

class TOrgUrMN : public TKodPopisMN {
    RUXA_CLASS(TOrgUrMN)
    TOrgUrMN();
};

class TCisSCHU : public TObecnyLesniPrvek {
    RUXA_CLASS(TCisSCHU)
    int32_t GetLHC_KOD() const { return GetLHC_KODOwnEnt(); }
    int32_t SCHU_KOD = 0;
    std::string SCHU_NAZEV, SCHU_SML, SCHU_POPIS;
};

class TCisSCHUMN : public TLesniMnozina {
    RUXA_CLASS(TCisSCHUMN)
    TCisSCHUMN();
};

class TOLH : public TObecnyLesniPrvek {
    RUXA_CLASS(TOLH)
    int32_t GetLHC_KOD() const { return GetLHC_KODOwnEnt(); }
    std::string KOD, JMENO, OKR_URAD, CIS_LIC;
};

class TOLHMN : public TLesniMnozina {
    RUXA_CLASS(TOLHMN)
    TOLHMN();
};

class TTypRozhodnuti : public TObecnyLesniPrvek {
    RUXA_CLASS(TTypRozhodnuti)
    // Typ_Dokum followed by Kod, blanks removed.
    std::string GetJedinecnyTyp() const;
    std::string Typ_Dokum, Kod, Popis;
};

class TTypRozhodnutiMN : public TLesniMnozina {
    RUXA_CLASS(TTypRozhodnutiMN)
    TTypRozhodnutiMN();
};

class TVybText : public TObecnyLesniPrvek {
    RUXA_CLASS(TVybText)
    std::string VybTxt;
};

class TVybTextMN : public TLesniMnozina {
    RUXA_CLASS(TVybTextMN)
    TVybTextMN();
};

// Three unnamed text sets, made with the element; one read from a model file keeps the file's.
class TPoznNmdDto : public TObecnyLesniPrvek {
    RUXA_CLASS(TPoznNmdDto)
    TPoznNmdDto();
    // The sets made by the constructor give way to the ones a model file holds.
    void BeginStoredValues() override { FreeAll(); }
    void ReadData(TReader& reader, TEntity& loaded) override;
};

// ---- The root ----

class TCiselKadex : public TObecnyLesniPrvek {
    RUXA_CLASS(TCiselKadex)
    TCiselKadex();
    // The sets made by the constructor are dropped before the file's sets are read (a set the
    // file lacks is made again when asked for).
    void BeginStoredValues() override { FreeAll(); }
    void ReadData(TReader& reader, TEntity& loaded) override;

    // The child sets (the last child of the set's own class, and of the name where it has one);
    // a missing one is made and added.
    THospSoubPhsMN* GetHospSoubPhsMN();
    TLesTypPhsMN* GetLesTypPhsMN();
    TDrKtgPhsMN* GetDrKtgPhsMN();
    TSpecPodHSPhsMN* GetSpecPodHSPhsMN();
    TProbirkaPhsMN* GetProbirkaPhsMN();
    TCisHsMN* GetCisHsMN();
    TMZDHospSoubMN* GetMZDHospSoubMN();
    TOrgUrMN* GetOrgUr1MN();
    TOrgUrMN* GetOrgUr2MN();
    TOrgUrMN* GetOrgUr3MN();
    TCisSCHUMN* GetCisSCHUMN();
    TOLHMN* GetOLHMN();
    TKodPopisMN* GetkatastryMN();
    TmajetkyMN* GetmajetkyMN();
    TTypRozhodnutiMN* GetTypRozhodnutiMN();

    // Replaces the five management-set sets by the model files of the folder ("nn" siblings
    // preferred); a file that is missing, unreadable or of another set class leaves an empty set.
    // The message of each missing file goes to `missing` for the caller to show with the other
    // messages of the load (not reported when null); the other failures are shown at once.
    void LoadPhsFiles(const std::string& folder, std::vector<std::string>* missing);
    // Adds the decision types of a Paradox table (a name already held is skipped).
    void LoadDecisionTypes(const std::string& tableFile);
    // "t" + the regeneration-felling percentage, "o", "v10" or "p1"; "neni soubor" without the set.
    std::string InterventionByPhs(int32_t hs, int32_t age);

private:
    // Makes the sets that the root lacks, in their order.
    void ensureSets();
    template <class S> S* childSet(const char* name);
};

} // namespace ruxa
