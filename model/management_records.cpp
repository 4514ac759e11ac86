/*
 * Turns management records into text keys and activity texts, and derives from them a monthly
 * bark-beetle balance for one year. The record getters compute their results from the stored
 * fields at each call, and the activity texts come from a table held by the set that owns the
 * record. KurovecForYear on that set walks its records, sums their amounts into the balance
 * entries and then carries the closing states forward from entry 0. One balance object is reused
 * for every year asked for, so a pointer obtained earlier shows the latest year computed.
 */
#include "model/management_records.h"

#include "codelists/ciselnik.h"
#include "codelists/designations.h"
#include "codelists/text_helpers.h"
#include "model/model_messages.h"
#include "platform/dialogs.h"
#include "platform/format.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LHEvidence";
// Entry 0 holds the opening state and entries 1 to 12 the months, so the highest valid index is
// 12.
constexpr int kMonthEntries = 13;
constexpr int32_t kBarkBeetleIncrease = 700;
constexpr int32_t kBarkBeetleFelling = 111, kBarkBeetleFellingSub = 5;

// Leading zeros make text order agree with number order while values are not negative and fit the
// width: 9 and 10 at width 3 become 009 and 010.
std::string zeroPadded(int32_t value, int width) {
    return PadLeft(std::to_string(value), width, U'0');
}
} // namespace

// ---- TRadekLHEvidence ----

RUXA_DEFINE_CLASS(TRadekLHEvidence, TObecnyLesniPrvek, kUnit)

void TRadekLHEvidence::DeclareProperties(ClassBuilder& b) {
    using T = TRadekLHEvidence;
    b.Integer("ODD", &T::ODD);
    b.String("DIL", &T::DIL);
    b.String("POR", &T::POR);
    // The getters normalise but the setters keep the text as given, so a value written through PSK
    // or ETAZ can read back in another form.
    b.String("PSK", &T::GetPSK, &T::SetPSK);
    b.String("ETAZ", &T::GetETAZ, &T::SetETAZ);
    b.String("MAJ_KOD", &T::MAJ_KOD);
    b.Integer("MAJ_DRUH", &T::MAJ_DRUH);
    b.String("DruhUkonu", &T::DruhUkonu);
    b.String("Poznamka", &T::Poznamka);
    b.Float("Plocha", &T::Plocha);
    b.String("Drevina", &T::Drevina);
    b.Float("Mnozstvi", &T::Mnozstvi);
    b.Integer("Vykon", &T::Vykon);
    b.Integer("PodVykon", &T::PodVykon);
    b.Integer("Rok", &T::Rok);
    b.Integer("Mesic", &T::Mesic);
    b.Integer("Den", &T::Den);
    b.String("JeMZD", &T::JeMZD);
    b.Integer("DruhPohybu", &T::DruhPohybu);
    b.Integer("CisloDokladu", &T::CisloDokladu);
    b.Integer("PrirustekHoliny", &T::PrirustekHoliny);
    b.Integer("RokZadani", &T::RokZadani);
    b.Integer("MesicZadani", &T::MesicZadani);
    b.Integer("DenZadani", &T::DenZadani);
    b.Integer("ZadaniHodina", &T::ZadaniHodina);
    b.Integer("ZadaniMinuta", &T::ZadaniMinuta);
    b.Integer("ZadaniVterina", &T::ZadaniVterina);
    // From here on the values are computed from the fields above and have no setter, hence
    // NotStored.
    b.String("OddDilPorPskEt", &T::GetOddDilPorPskEt).NotStored();
    b.String("OddDilPorPskEtMinus", &T::GetOddDilPorPskEtMinus).NotStored();
    b.String("VykPodvykDat", &T::GetVykPodvykDat).NotStored();
    b.String("RokMesicVykon", &T::GetRokMesicVykon).NotStored();
    b.String("CasZadani", &T::GetCasZadani).NotStored();
    b.Integer("Kod", &T::GetKod).NotStored();
    b.String("NazevCinnosti", &T::GetNazevCinnosti).NotStored();
    b.String("Srafa", &T::GetSrafa).NotStored();
}

std::string TRadekLHEvidence::GetPSK() const {
    return NormalizeDesignationPath(psk_);
}

std::string TRadekLHEvidence::GetETAZ() const {
    return NormalizedDesignation(etaz_.empty() ? TextBeforeFirstChar(psk_, '/') : etaz_);
}

std::string TRadekLHEvidence::keyWithPad(char32_t pad) const {
    // Only ODD is padded, to four places, so 12 becomes two pad characters and 12. The other parts
    // follow without separators.
    return PadLeft(std::to_string(ODD), 4, pad) + DIL + POR + GetPSK() + GetETAZ();
}

std::string TRadekLHEvidence::GetOddDilPorPskEt() const {
    return keyWithPad(U' ');
}

std::string TRadekLHEvidence::GetOddDilPorPskEtMinus() const {
    // A standard exception raised while the key is built gives an empty key here, whereas
    // GetOddDilPorPskEt lets it pass to the caller.
    try {
        return keyWithPad(U'-');
    } catch (const std::exception&) {
        return {};
    }
}

std::string TRadekLHEvidence::GetVykPodvykDat() const {
    // Vykon 111, PodVykon 5 and the date 7 March 2020 give 0111, 005, 02020, 003 and 007, joined
    // as 011100502020003007. Changing a width changes the sort order of the keys.
    return zeroPadded(Vykon, 4) + zeroPadded(PodVykon, 3) + zeroPadded(Rok, 5) + zeroPadded(Mesic, 3) +
           zeroPadded(Den, 3);
}

std::string TRadekLHEvidence::GetRokMesicVykon() const {
    // The year comes first, so these keys sort by year, then month, then activity.
    return zeroPadded(Rok, 5) + zeroPadded(Mesic, 3) + zeroPadded(Vykon, 4);
}

std::string TRadekLHEvidence::GetCasZadani() const {
    // The parts run from year down to second, so comparing two keys as text compares the entry
    // times.
    return zeroPadded(RokZadani, 5) + zeroPadded(MesicZadani, 3) + zeroPadded(DenZadani, 3) +
           zeroPadded(ZadaniHodina, 3) + zeroPadded(ZadaniMinuta, 3) + zeroPadded(ZadaniVterina, 3);
}

std::string TRadekLHEvidence::activityText(const char* field, const char* noTable) const {
    // A record outside a TRadekLHEvidenceMN has no way to reach the activity table and gets an
    // empty text.
    auto* set = dynamic_cast<TRadekLHEvidenceMN*>(OwnerSet());
    if (!set) return {};
    if (!set->ActivityTable() && noTable) return noTable;
    // The lookup key joins both codes in one number: Vykon 111 with PodVykon 5 looks for Kod
    // 111005.
    return LookupCodeText(set->ActivityTable(), "Kod", std::to_string(GetKod()), field, false);
}

std::string TRadekLHEvidence::GetNazevCinnosti() const {
    return activityText("POPIS", nullptr);
}

std::string TRadekLHEvidence::GetSrafa() const {
    // The asterisk is returned when the owning set has no activity table; a record without an
    // owning set still gets an empty text.
    return activityText("SRAFA", "*");
}

// ---- Months of the bark-beetle balance ----

RUXA_DEFINE_CLASS(TMesicKurovce, TObecnyLesniPrvek, kUnit)

void TMesicKurovce::DeclareProperties(ClassBuilder& b) {
    b.Integer("KonecnyStav", &TMesicKurovce::KonecnyStav);
    b.Integer("Prirustek", &TMesicKurovce::Prirustek);
    b.Integer("Ubytek", &TMesicKurovce::Ubytek);
}

RUXA_DEFINE_CLASS(TMesicKurovceMN, TLesniMnozina, kUnit)

void TMesicKurovceMN::DeclareProperties(ClassBuilder& b) {
    b.Integer("Rok", &TMesicKurovceMN::Rok);
}

TMesicKurovceMN::TMesicKurovceMN() {
    SetElementClass(TMesicKurovce::StaticClass());
    PredponaName = "Kurovec";
    // The entries are made in ascending order because MesicIndexem finds a month by its position,
    // not by its name.
    for (int i = 0; i < kMonthEntries; ++i) SetNovyPrvekVzdy(PrefixedName(std::to_string(i)));
}

TMesicKurovce* TMesicKurovceMN::MesicIndexem(int i) const {
    // The unchecked cast relies on the element class set in the constructor; i must lie between 0
    // and 12.
    return static_cast<TMesicKurovce*>(GetElement(i));
}

// ---- TRadekLHEvidenceMN ----

RUXA_DEFINE_CLASS(TRadekLHEvidenceMN, TLesniMnozina, kUnit)

void TRadekLHEvidenceMN::DeclareProperties(ClassBuilder& b) {
    // The names stand in the order of TtrideniEvidence, since Druhtrideni holds the number of the
    // enumerator.
    b.Enum("Druhtrideni", {"EvDlePSK", "EvDleDatumu", "EvDleCasuZadani"}, &TRadekLHEvidenceMN::Druhtrideni);
}

TRadekLHEvidenceMN::TRadekLHEvidenceMN() {
    SetElementClass(TRadekLHEvidence::StaticClass());
    PredponaName = "R_LHEVID";
}

TRadekLHEvidenceMN::~TRadekLHEvidenceMN() {
    // The balance is not a child of the set, so it has to be freed here.
    delete months_;
}

TMesicKurovceMN* TRadekLHEvidenceMN::KurovecForYear(int32_t year) {
    if (!months_) months_ = new TMesicKurovceMN;
    // A repeated call for the same year returns the stored balance without reading the records
    // again.
    if (months_->Rok == year) return months_;
    for (int i = 0; i < kMonthEntries; ++i) {
        TMesicKurovce* m = months_->MesicIndexem(i);
        // The entries are reused, and the sums below only add to them, so the previous year's
        // figures must be cleared first.
        m->KonecnyStav = m->Prirustek = m->Ubytek = 0;
    }
    months_->Rok = year;
    bool reported = false;
    for (TElement* e : Elements()) {
        auto* r = dynamic_cast<TRadekLHEvidence*>(e);
        if (!r) continue;
        const bool increase = r->Vykon == kBarkBeetleIncrease;
        // A felling needs both codes to match; Vykon 111 with another PodVykon does not enter the
        // balance.
        const bool felling = r->Vykon == kBarkBeetleFelling && r->PodVykon == kBarkBeetleFellingSub;
        if (!increase && !felling) continue;
        // Each amount is rounded before it is added, so the balance is a sum of whole numbers, not
        // a rounded total.
        const auto amount = static_cast<int32_t>(roundHalfEvenInt(r->Mnozstvi));
        // Earlier years only shift the opening state, so their month is not checked. Records of
        // later years fall through both branches and are ignored.
        if (r->Rok < year) {
            months_->MesicIndexem(0)->KonecnyStav += increase ? amount : -amount;
        } else if (r->Rok == year) {
            // A month outside the balance has no entry: the record is left out and told once.
            if (r->Mesic < 0 || r->Mesic > 12) {
                if (!reported)
                    dialogs().showMessage(
                        model_messages::RecordWithWrongMonth(r->GetOddDilPorPskEt(), r->Mesic, year));
                reported = true;
                continue;
            }
            // Work done after the 15th counts for the following month, but December stays in
            // December: 20 March goes to entry 4, 20 December to entry 12.
            const int month = std::min(r->Mesic + (r->Den > 15 ? 1 : 0), 12);
            TMesicKurovce* m = months_->MesicIndexem(month);
            (increase ? m->Prirustek : m->Ubytek) += amount;
        }
    }
    // Each closing state builds on the one before, so the loop must run upwards. From an opening
    // 100, a first month with 30 added and 50 felled closes at 80, and that 80 opens the second.
    for (int i = 1; i < kMonthEntries; ++i) {
        TMesicKurovce* m = months_->MesicIndexem(i);
        m->KonecnyStav = months_->MesicIndexem(i - 1)->KonecnyStav + m->Prirustek - m->Ubytek;
    }
    return months_;
}

} // namespace ruxa
