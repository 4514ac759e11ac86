#pragma once
// The management records of a unit (work done: place, date, amount, entry time) as elements, and
// the monthly bark-beetle balance of a year derived from them. The record set is kept in the
// order of the place key, so that a storey can cut out its own records; it may carry the
// activity table that names the activity codes. A record of the balance year whose month has no
// entry of the balance is left out and reported once per balance.

#include <cstdint>
#include <string>

#include "model/forest_set.h"

namespace ruxa {

namespace db {
class Table;
}

class TRadekLHEvidence : public TObecnyLesniPrvek {
    RUXA_CLASS(TRadekLHEvidence)
    // The stored PSK normalised part by part; the stored ETAZ normalised, or without one the
    // first part of the stored PSK.
    std::string GetPSK() const;
    std::string GetETAZ() const;
    const std::string& StoredPSK() const { return psk_; }
    void SetPSK(const std::string& value) { psk_ = value; }
    const std::string& StoredETAZ() const { return etaz_; }
    void SetETAZ(const std::string& value) { etaz_ = value; }
    std::string GetOddDilPorPskEt() const;
    std::string GetOddDilPorPskEtMinus() const;
    std::string GetVykPodvykDat() const;
    std::string GetRokMesicVykon() const;
    std::string GetCasZadani() const;
    int32_t GetKod() const { return Vykon * 1000 + PodVykon; }
    std::string GetNazevCinnosti() const;
    std::string GetSrafa() const;

    int32_t ODD = 0;
    std::string DIL, POR;
    std::string MAJ_KOD;
    int32_t MAJ_DRUH = 0;
    std::string DruhUkonu, Poznamka;
    double Plocha = 0;
    std::string Drevina;
    double Mnozstvi = 0;
    int32_t Vykon = 0, PodVykon = 0, Rok = 0, Mesic = 0, Den = 0;
    std::string JeMZD;
    int32_t DruhPohybu = 0, CisloDokladu = 0, PrirustekHoliny = 0;
    int32_t RokZadani = 0, MesicZadani = 0, DenZadani = 0, ZadaniHodina = 0, ZadaniMinuta = 0,
            ZadaniVterina = 0;

private:
    std::string activityText(const char* field, const char* noTable) const;
    std::string keyWithPad(char32_t pad) const;
    std::string psk_, etaz_;
};

class TMesicKurovce : public TObecnyLesniPrvek {
    RUXA_CLASS(TMesicKurovce)
    int32_t KonecnyStav = 0, Prirustek = 0, Ubytek = 0;
};

// Entry 0 is the state at the start of the year, entries 1 .. 12 the months.
class TMesicKurovceMN : public TLesniMnozina {
    RUXA_CLASS(TMesicKurovceMN)
    TMesicKurovceMN();
    TMesicKurovce* MesicIndexem(int i) const;
    int32_t Rok = 0; // the year of the balance, 0 before the first
};

enum TtrideniEvidence : uint8_t { EvDlePSK, EvDleDatumu, EvDleCasuZadani };

class TRadekLHEvidenceMN : public TLesniMnozina {
    RUXA_CLASS(TRadekLHEvidenceMN)
    TRadekLHEvidenceMN();
    ~TRadekLHEvidenceMN() override;

    // The balance of the year, computed again when the year differs from the last one.
    TMesicKurovceMN* KurovecForYear(int32_t year);

    // The activity table (fields Kod, POPIS, SRAFA), not owned; nil when there is none.
    db::Table* ActivityTable() const { return activityTable_; }
    void SetActivityTable(db::Table* table) { activityTable_ = table; }

    uint8_t Druhtrideni = EvDlePSK;

private:
    TMesicKurovceMN* months_ = nullptr; // owned, not a child
    db::Table* activityTable_ = nullptr;
};

} // namespace ruxa
