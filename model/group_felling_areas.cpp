// The felling areas of a stand group from the felling map: the group sums of the storeys'
// renewal felling, tending and cleaning areas, their distribution onto the storey that holds the
// intervention in the field data (with a message where the two disagree), the area slots chosen by
// the hatching code, the group area from the field data, and the storey's felling-map offers.

#include <array>
#include <vector>

#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "model/function_access.h"
#include "model/model_messages.h"
#include "model/stand_accessor_parts.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace {

constexpr double kAreaEpsilon = 0.001;

std::vector<TEtaz*> storeysOf(TPorostniSkupina& group) {
    return RowsOf<TEtaz>(group.GetEtazMN());
}

double sumOf(TPorostniSkupina& group, double TEtaz::*area) {
    double sum = 0;
    for (TEtaz* e : storeysOf(group)) sum += e->*area;
    return sum;
}

void say(const std::string& text) {
    dialogs().showMessage(text);
}

// TO_P_ZAL: the afforestation area follows a renewal-felling area that it equals.
void setToPZal(TEtaz& e, const double& x) {
    TZalesneniMN* rows = e.ZalesneniIfAny();
    const double afforested = rows ? rows->GetPlochaZalesneni() : 0;
    if (rows && SameAtDecimals(3, afforested, e.TO_P)) rows->SetPlochaZalesneni(x);
    e.TO_P = x;
}

// ---- renewal felling ----

void renewalOnStorey(TEtaz& storey, double x, bool afforestationFirst) {
    if (afforestationFirst) setToPZal(storey, x);
    storey.TO_P = x;
    if (!afforestationFirst) setToPZal(storey, x);
    storey.RecomputeTOOfSpecies();
}

// The oldest storey: the largest age, the first on equal ages.
TEtaz* oldestStorey(TPorostniSkupina& group) {
    TEtaz* oldest = nullptr;
    for (TEtaz* e : storeysOf(group))
        if (!oldest || e->VEK > oldest->VEK) oldest = e;
    return oldest;
}

double skupToP(TPorostniSkupina& g) {
    return sumOf(g, &TEtaz::TO_P);
}
void setSkupToP(TPorostniSkupina& g, const double& x) {
    TEtaz* remembered = nullptr;
    if (sumOf(g, &TEtaz::TO_P) > kAreaEpsilon)
        for (TEtaz* e : storeysOf(g)) {
            if (e->TO_P <= kAreaEpsilon) continue;
            if (!remembered) {
                remembered = e;
                continue;
            }
            say(model_messages::RenewalFellingInSeveralStoreys(g.GetCeleOznaceni()));
            e->TO_P = x;
            e->RecomputeTOOfSpecies();
        }
    if (remembered) {
        renewalOnStorey(*remembered, x, true);
        return;
    }
    // No storey holds the renewal felling (also when small areas add up above the threshold
    // without one of them passing it): the oldest storey takes it.
    if (TEtaz* oldest = oldestStorey(g)) renewalOnStorey(*oldest, x, false);
}

// ---- tending and cleaning: onto the one storey that has it ----

// The one storey whose area exceeds the threshold; nil after the message when none or several do.
TEtaz* singleStoreyWith(TPorostniSkupina& g, double TEtaz::*area, std::string (*none)(const std::string&),
                        std::string (*several)(const std::string&)) {
    TEtaz* found = nullptr;
    for (TEtaz* e : storeysOf(g)) {
        if (e->*area <= kAreaEpsilon) continue;
        if (found) {
            say(several(g.GetCeleOznaceni()));
            return nullptr;
        }
        found = e;
    }
    if (!found) say(none(g.GetCeleOznaceni()));
    return found;
}

double skupTvP(TPorostniSkupina& g) {
    return sumOf(g, &TEtaz::TV_P);
}
void setSkupTvP(TPorostniSkupina& g, const double& x) {
    if (TEtaz* e = singleStoreyWith(g, &TEtaz::TV_P, model_messages::NoTendingInFieldData,
                                    model_messages::TendingInSeveralStoreys)) {
        e->TV_P = x;
        e->RecomputeTVOfAllSpecies();
    }
}
double skupProP(TPorostniSkupina& g) {
    return sumOf(g, &TEtaz::PRO_P);
}
void setSkupProP(TPorostniSkupina& g, const double& x) {
    if (TEtaz* e = singleStoreyWith(g, &TEtaz::PRO_P, model_messages::NoCleaningInFieldData,
                                    model_messages::CleaningInSeveralStoreys))
        e->PRO_P = x;
}
double skupTvProP(TPorostniSkupina& g) {
    return sumOf(g, &TEtaz::TV_P) + sumOf(g, &TEtaz::PRO_P);
}
void setSkupTvProP(TPorostniSkupina& g, const double&) {
    say(model_messages::CombinedCleaningAndThinning(g.GetCeleOznaceni()));
}
double skupPomRek(TPorostniSkupina&) {
    return 0;
}
void setSkupPomRek(TPorostniSkupina& g, const double&) {
    say(model_messages::LocalReconstruction(g.GetCeleOznaceni()));
}

// ---- area slots of the felling map ----

// The slot 1 ... 5 of a hatching code; 0 for a code without one.
int slotOfHatching(int32_t srafa) {
    struct Slot {
        int slot;
        std::vector<int32_t> codes;
    };
    static const std::array<Slot, 5> kSlots = {{
        {1,
         {1, 31002, 31003, 31005, 31020, 31030, 31050, 31052, 31053, 31054, 31102, 31103, 31105, 31107, 31202,
          31203, 31205}},
        {2, {31006, 31106, 31109}},
        {3, {31004, 31014, 31041, 31104, 31110}},
        {4, {31108, 31320, 31330, 31350}},
        {5, {31046}},
    }};
    for (const Slot& s : kSlots)
        for (int32_t code : s.codes)
            if (code == srafa) return s.slot;
    return 0;
}

double* areaSlot(TPorostniSkupina& g) {
    const int slot = slotOfHatching(g.SRAFA);
    if (slot == 0) return nullptr;
    return slot == 1 ? &g.TO_P_P0135 : &g.PlochyZasahuP0135[static_cast<size_t>(slot - 2)];
}
double plZasahu(TPorostniSkupina& g) {
    const double* slot = areaSlot(g);
    return slot ? *slot : 0;
}
void setPlZasahu(TPorostniSkupina& g, const double& x) {
    if (double* slot = areaSlot(g)) *slot = x;
}

// ---- the group area from the field data ----

double pskPTax(TPorostniSkupina& g) {
    return g.GetPlocha();
}
void setPskPTax(TPorostniSkupina& g, const double& x) {
    if (x <= kAreaEpsilon) return;
    g.StaraPlocha = g.GetPlocha();
    g.SetPSK_P(x);
    g.SetMenitFlagsFromColours();
    g.RecomputeAfterAreaChange();
}

// ---- storey ----

// The offered code replaces the current one when it holds a non-zero number and the current one
// does not, or when `better` prefers it.
template <class Better>
bool offerReplaces(const std::string& offered, const std::string& current, Better better) {
    const int32_t n = DigitsToInt(offered);
    if (n == 0) return false;
    const int32_t c = DigitsToInt(current);
    return c == 0 || better(n, c);
}
void setToNalP0135(TEtaz& e, const std::string& text) {
    if (offerReplaces(text, e.GetTO_NAL(), [](int32_t n, int32_t c) { return n < c; }))
        e.SetTO_NAL(RemoveBlanks(text));
}
void setToZpusobP0135(TEtaz& e, const std::string& text) {
    if (offerReplaces(text, e.GetTO_ZPUSOB(), [](int32_t n, int32_t c) { return n > c; }))
        e.SetTO_ZPUSOB(RemoveBlanks(text));
}

// True when some species row carries the mark; a second marked row is reported.
bool markedOnSpecies(TEtaz& e, bool TDrevina::*mark, const char* field) {
    bool found = false;
    if (TDrevinaMN* rows = e.DrevinaIfAny())
        for (TElement* el : rows->Elements()) {
            auto* r = dynamic_cast<TDrevina*>(el);
            if (!r || !(r->*mark)) continue;
            if (found) say(model_messages::FellingAreaOnTwoSpecies(e.GetCeleOznaceni(), field));
            found = true;
        }
    return found;
}

} // namespace

bool TEtaz::GetExistujeJedinaProTO_P() {
    return markedOnSpecies(*this, &TDrevina::JedinaProTO_P, "TO_P");
}
bool TEtaz::GetExistujeJedinaProTV_P() {
    return markedOnSpecies(*this, &TDrevina::JedinaProTV_P, "TV_P");
}

namespace accessors {

void DeclareFellingAreasOfGroup(ClassBuilder& b) {
    using G = TPorostniSkupina;
    DeclareFunctions<G, double>(b, "Skup_TO_P", skupToP, setSkupToP).NotStored();
    DeclareFunctions<G, double>(b, "Skup_TV_P", skupTvP, setSkupTvP).NotStored();
    DeclareFunctions<G, double>(b, "Skup_PRO_P", skupProP, setSkupProP).NotStored();
    DeclareFunctions<G, double>(b, "Skup_TV_PRO_P", skupTvProP, setSkupTvProP).NotStored();
    DeclareFunctions<G, double>(b, "Skup_PomRek_DomVyst", skupPomRek, setSkupPomRek).NotStored();
    DeclareFunctions<G, double>(b, "Pl_Zasahu_P0135", plZasahu, setPlZasahu).NotStored();
    DeclareFunctions<G, double>(b, "PSK_P_TAX", pskPTax, setPskPTax).NotStored();
}

void DeclareFellingAreasOfStorey(ClassBuilder& b) {
    DeclareSetter<TEtaz, double>(b, "TO_P_ZAL", setToPZal).NotStored();
    DeclareSetter<TEtaz, std::string>(b, "TO_NAL_P0135", setToNalP0135).NotStored();
    DeclareSetter<TEtaz, std::string>(b, "TO_ZPUSOB_P0135", setToZpusobP0135).NotStored();
    b.Bool("ExistujeJedinaProTO_P", &TEtaz::GetExistujeJedinaProTO_P).NotStored();
    b.Bool("ExistujeJedinaProTV_P", &TEtaz::GetExistujeJedinaProTV_P).NotStored();
}

} // namespace accessors
} // namespace ruxa
