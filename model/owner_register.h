#pragma once
// The owner register under the code lists held as elements: one record per forest owner, each
// with its own stand list and up to three lists of the stands that further forest managers look
// after for it (an entry of a manager list is the same element as in the owner's list); the
// per-owner transformation rows of stand identities; and the ORP code of a cadastral area. A stand
// list written as text is checked whole before anything changes: a stand can be moved between
// the managers of an owner, never dropped.

#include <cstdint>
#include <string>

#include "model/forest_set.h"

namespace ruxa {

namespace db {
class Table;
}

class TMajPoPorostech : public TObecnyLesniPrvek {
    RUXA_CLASS(TMajPoPorostech)
    void SetPSK(const std::string& value);
    const std::string& GetPSK() const { return psk_; }
    // ODD, DIL, POR and PSK, then JP when it is not 0.
    std::string GetODD_DIL_POR() const;
    // ODD, DIL and POR exactly, PSK without blanks.
    bool Matches(int32_t odd, const std::string& dil, const std::string& por, const std::string& psk) const;

    int32_t MAJ_DRUH = 0;
    std::string MAJ_KOD;
    int32_t ODD = 0;
    std::string DIL, POR;
    int32_t JP = 0, KU_KOD = 0;
    std::string OLH;

private:
    std::string psk_;
};

class TMajPoPorostechMN : public TLesniMnozina {
    RUXA_CLASS(TMajPoPorostechMN)
    TMajPoPorostechMN();
    // The last entry of the stand, nil when none.
    TMajPoPorostech* FindStand(int32_t odd, const std::string& dil, const std::string& por,
                               const std::string& psk) const;
    // The stand list as text: a blank, then the designations joined by one blank.
    std::string WrittenList() const;
};

// A stand designation without blanks, split into its parts; the error text when it is malformed.
struct StandDesignation {
    int32_t odd = 0;
    std::string dil, por, psk;
    std::string error; // empty when the designation is sound
};
StandDesignation ParseStandDesignation(const std::string& designation);

class Tmajetky : public TObecnyLesniPrvek {
    RUXA_CLASS(Tmajetky)
    Tmajetky();

    // The own stand list (made on first use) and the manager lists 1 .. 3 (nil when missing).
    TMajPoPorostechMN* GetMajPoPorostechMN();
    TMajPoPorostechMN* ManagerList(int manager) const;

    std::string GetMAJ_KOD_C0() const;
    void SetMAJ_KOD_C0(const std::string& value) { majKodC0_ = value; }
    std::string GetMAJ_NAZ_C1() const;
    void SetMAJ_NAZ_C1(const std::string& value) { MAJ_NAZ_C = value; }
    std::string GetMAJ_NAZ_C2() const;
    void SetMAJ_NAZ_C2(const std::string& value) { MAJ_NAZ_C += value; }
    std::string GetMAJ_NAZ_C_DBF() const { return MAJ_NAZ_C; }
    void SetMAJ_NAZ_C_DBF(const std::string& value);
    std::string GetPSC_txt_C() const;
    void SetPSC_txt_C(const std::string& value);
    double GetLesniPoz_C() const;
    double GetJinePoz_C() const;
    void SetLesniPoz_C(double value) { lesniPoz_ = value; }
    void SetJinePoz_C(double value) { jinePoz_ = value; }

    // The written stand lists; "příliš mnoho" for an own list of more than 100 stands.
    std::string GetNamePorostu();
    std::string GetNamePorostuOLH1() const { return managerText(1); }
    std::string GetNamePorostuOLH2() const { return managerText(2); }
    std::string GetNamePorostuOLH3() const { return managerText(3); }
    // Moves the owner's stands of the text to the manager (see the header comment).
    void SetNamePorostuOLH1(const std::string& value) { writeManagerList(1, value); }
    void SetNamePorostuOLH2(const std::string& value) { writeManagerList(2, value); }
    void SetNamePorostuOLH3(const std::string& value) { writeManagerList(3, value); }

    std::string MAJ_KOD_C, KU_KOD_C, MAJ_NAZ_C, MAJ_DRUH_C, LV_C, PARCIS_C, PARPOD_C, PARDIL_C, PARVYM_C,
        DRUH_POZ_C, PUPFL_C;
    int32_t TEZB_VYP_C = 0, TEZB_MAX_C = 0;
    std::string RodneCis_C, JmePrijm_C, ICO_C, ObchodJm_C, Zastupce_C;
    int32_t PSC_C = 0;
    std::string AdrObec_C, AdrUlice_C, AdrCDomu_C, Obec_C, OSTATNI_C;
    int32_t KOD_C = 0, DOPLKOD_C = 0;
    std::string CISJEDN_C, DATVYDANI_C, UZIVATEL_C, ZADATEL_C, CISORG_C, OLH_C, NAJDATE_C, NAJPLAT_C,
        CJ_ROZHOD_C, NAHRADA_C, POZN_C, UZIV_C, DOHODA_C, LES_URAD_nazev_C1, CjOU_C, JmePrijmZpln_C,
        PSCZpln_C, EMailZpln_C, ObecZpln_C, TelefonZpln_C, UliceZpln_C, CDomuZpln_C, FaxZpln_C, VPred_C,
        DnePred_C, PrilohyPred_C, ZastOU_C, PSC_zadane_C;
    int32_t TEZB_VYCH_C = 0, ZAS_CEL_C = 0;
    std::string PoznamkaDoMapy_C, OLH1_C, OLH2_C, OLH3_C;

private:
    std::string managerText(int manager) const;
    void writeManagerList(int manager, const std::string& value);
    TMajPoPorostechMN* ensureManagerList(int manager);

    std::string majKodC0_;
    double lesniPoz_ = 0, jinePoz_ = 0;
    int32_t ownList_ = 0; // handle of the own stand list
};

class TmajetkyMN : public TLesniMnozina {
    RUXA_CLASS(TmajetkyMN)
    TmajetkyMN();
    // The last owner of the kind and code (both compared trimmed), nil when none.
    Tmajetky* FindOwner(const std::string& druh, const std::string& kod) const;
    // The last entry of the stand over all owners' own lists, and its owner (nil when none).
    TMajPoPorostech* FindOwnerStand(int32_t odd, const std::string& dil, const std::string& psk,
                                    const std::string& por, Tmajetky*& owner) const;
    // The manager of the owner's stand: the owner's own manager, or that of a manager list
    // holding the stand; empty for an unknown owner.
    std::string OlhOfOwnerStand(const std::string& druh, const std::string& kod, int32_t odd,
                                const std::string& dil, const std::string& por, const std::string& psk) const;
    std::string TridenoPodle;
};

class TTransforDleMajitele : public TObecnyLesniPrvek {
    RUXA_CLASS(TTransforDleMajitele)
    std::string GetZmena_nazev() const;
    void SetZmena_nazev(const std::string& value) { Zmena = ChangeStateFromText(value); }
    std::string GetceleOzn() const;
    std::string GetOddDilPor() const;
    int32_t ODD = 0;
    std::string DIL, POR;
    int32_t MAJ_DRUH = 0;
    std::string MAJ_KOD;
    uint8_t Zmena = zmNezmenilSe;
};

class TTransforDleMajiteleMN : public TLesniMnozina {
    RUXA_CLASS(TTransforDleMajiteleMN)
    TTransforDleMajiteleMN();
    // The rows of the compartment the transformation works on: first index and count.
    void SetFoundRange(int32_t first, int32_t count) {
        FoundFirst = first;
        FoundCount = count;
    }
    int32_t FoundFirst = 0, FoundCount = 0;
};

// The ORP code (+ 200000) of a six-digit cadastral code: the cadastral row of exactly that key,
// then its municipality; 0 when either is missing (callers then keep what they hold). Tables in
// another order are put in the order of KODKU6 and KODOB.
int32_t OrpCodeFromCadastre(int32_t code, db::Table& cadastreTable, db::Table& municipalityTable);

} // namespace ruxa
