// Read-only summaries of the stand model: the forest-type class and vegetation zone of an element,
// from itself or from the stand groups that cover most area in its stand or compartment; counts of
// rows that size printed blocks; the owner of non-forest land; short storey descriptions; the names
// of a few codes.

#include <algorithm>
#include <utility>
#include <vector>

#include "codelists/ciselnik.h"
#include "codelists/number_helpers.h"
#include "model/forest_entries.h"
#include "model/function_access.h"
#include "model/stand_accessor_parts.h"
#include "model/stand_accessors.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/text.h"

namespace ruxa {

namespace {

using Plosny = TLesniPlosnyPrvek;

// A set that does not exist counts as empty, so the counts below can add and compare sets without
// a null check of their own.
int32_t countOf(TLesniMnozina* set) {
    return set ? set->GetCount() : 0;
}

// ---- forest-type class and vegetation zone ----

std::string slt(Plosny& e) {
    // The element's own code wins; otherwise the first two characters of the LT stand for it, so
    // LT "4K1" gives "4K". An LT shorter than two characters is returned whole, and an empty one
    // gives an empty code.
    if (e.HasOwnSLT()) return e.SLT;
    return charLength(e.LT) < 2 ? e.LT : charLeft(e.LT, 2);
}
// Writes the field alone. Whether slt returns the new value afterwards is decided by HasOwnSLT,
// not here.
void setSlt(Plosny& e, const std::string& value) {
    e.SLT = value;
}

// The area of each key in the order the keys first appear. A group goes to the first entry of its
// key or to the first entry still without a key, as the fixed tally of the first version did; the
// tally grows when every entry holds a key.
template <class Key> class AreaTally {
public:
    void add(const Key& key, double area) {
        // An entry with an empty key is taken over together with the area it already holds. Adding
        // ("", 2), ("4K", 3), ("5S", 4) leaves two entries, "4K" with 5 and "5S" with 4. The
        // search runs from the front, so the order of the groups affects the result.
        auto it = std::find_if(slots_.begin(), slots_.end(),
                               [&](const auto& s) { return s.first == key || s.first == Key{}; });
        // Insertion may move the vector's storage, so the iterator is taken anew from insert; the
        // shared code below then fills the fresh entry.
        if (it == slots_.end()) it = slots_.insert(slots_.end(), {Key{}, 0.0});
        it->first = key;
        it->second += area;
    }
    // The key of the largest area, the first on equal areas; the empty key without groups.
    Key predominant() const {
        Key best{};
        double bestArea = 0;
        // The flag lets the first entry win even with an area of 0, which the comparison with
        // bestArea alone would refuse. The strict ">" keeps the earlier key on a tie.
        bool any = false;
        for (const auto& [key, area] : slots_)
            if (!any || area > bestArea) {
                best = key;
                bestArea = area;
                any = true;
            }
        return best;
    }

private:
    std::vector<std::pair<Key, double>> slots_;
};

std::vector<TPorostniSkupina*> groupsOf(TPorost& stand) {
    return RowsOf<TPorostniSkupina>(stand.GetPorostniSkupinaMN());
}
// Walks the parts, their stands and the groups of each in model order. That order must stay
// stable, because the tally settles equal areas by first appearance.
std::vector<TPorostniSkupina*> groupsOf(TOddeleni& compartment) {
    std::vector<TPorostniSkupina*> groups;
    for (TDilec* dilec : RowsOf<TDilec>(compartment.GetDilecMN()))
        for (TPorost* stand : RowsOf<TPorost>(dilec->GetPorostMN())) {
            const auto own = groupsOf(*stand);
            groups.insert(groups.end(), own.begin(), own.end());
        }
    return groups;
}

std::string predominantSlt(const std::vector<TPorostniSkupina*>& groups) {
    AreaTally<std::string> tally;
    // Groups without a code are tallied as well, so the answer can be the empty key;
    // sltOrPredominant then goes on to the next wider unit.
    for (TPorostniSkupina* g : groups) tally.add(slt(*g), g->GetPlocha());
    return tally.predominant();
}
// The zone is the leading digit of the forest-type class, so "4K" counts for zone 4. Without any
// group that has a zone the result is 0.
int32_t predominantLvs(const std::vector<TPorostniSkupina*>& groups) {
    AreaTally<int32_t> tally;
    for (TPorostniSkupina* g : groups) {
        const std::string code = slt(*g);
        const int32_t zone = code.empty() ? 0 : DigitsToInt(code.substr(0, 1));
        // Zone 0 is the tally's empty key. Skipping it keeps the area of groups without a zone
        // from being credited to the next new zone, unlike in predominantSlt.
        if (zone != 0) tally.add(zone, g->GetPlocha());
    }
    return tally.predominant();
}

// Accepts a null stand and passes a missing owner on as null, so callers may hand over
// OwnerPorost() unchecked.
TOddeleni* compartmentOf(TPorost* stand) {
    TDilec* dilec = stand ? stand->OwnerDilec() : nullptr;
    return dilec ? dilec->OwnerOddeleni() : nullptr;
}

// Tries the element, then its stand, then the whole compartment, and stops at the first code that
// is not empty. The result is empty when all three have none.
std::string sltOrPredominant(Plosny& e) {
    std::string code = slt(e);
    TPorost* stand = e.OwnerPorost();
    if (code.empty() && stand) code = PredominantSLT(*stand);
    if (code.empty())
        if (TOddeleni* compartment = compartmentOf(stand)) code = PredominantSLT(*compartment);
    return code;
}
// Same widening search as sltOrPredominant, with 0 for "no zone". The element's own answer comes
// from its LVS field alone: with LVS 0 and class "4K" in a stand where zone 3 predominates, the
// result is 3.
int32_t lvsXml(Plosny& e) {
    if (e.LVS != 0) return e.LVS;
    TPorost* stand = e.OwnerPorost();
    int32_t zone = stand ? PredominantLVS(*stand) : 0;
    if (zone == 0)
        if (TOddeleni* compartment = compartmentOf(stand)) zone = PredominantLVS(*compartment);
    return zone;
}

std::string stanRada(TPorostniSkupina& g) {
    const std::string code = slt(g);
    // A code of fewer than two characters has no part to take, so it gives an empty text.
    return charLength(code) < 2 ? std::string() : charMid(code, 1, 1);
}

// ---- counts ----

int32_t partsOfStand(TPorost& s) {
    return countOf(s.GetPorostniSkupinaMN()) + countOf(s.GetBezlesiMN()) + countOf(s.GetJinyPozemekMN()) +
           countOf(s.GetOstatniMN());
}
// The largest of the three land sets, not their sum: 2, 5 and 1 items give 5. Stand groups are
// left out here, while partsOfStand includes them.
int32_t mostLandItems(TPorost& s) {
    return std::max({countOf(s.GetBezlesiMN()), countOf(s.GetJinyPozemekMN()), countOf(s.GetOstatniMN())});
}
int32_t damageRowsOfStorey(TEtaz& e) {
    int32_t count = 0;
    for (TDrevina* r : RowsOf<TDrevina>(e.DrevinaIfAny())) count += countOf(r->GetPoskozeniMN());
    return count;
}
int32_t speciesLinesWithDamage(TEtaz& e) {
    int32_t count = 0;
    for (TDrevina* r : RowsOf<TDrevina>(e.DrevinaIfAny()))
        count += 1 + std::max(0, countOf(r->GetPoskozeniMN()) - 1);
    return count;
}
int32_t carePlanLines(TPorostniSkupina& g) {
    int32_t count = 0;
    // One line per species plus one more, but at least two per storey: a storey with no species or
    // one takes 2 lines, one with three takes 4.
    for (TEtaz* e : RowsOf<TEtaz>(g.GetEtazMN())) count += std::max(2, countOf(e->DrevinaIfAny()) + 1);
    return count;
}
int32_t storeyIndex(TEtaz& e) {
    TPorostniSkupina* group = e.OwnerPorostniSkupina();
    // -1 marks a storey without an owning group.
    return group ? group->GetEtazMN()->IndexOf(&e) : -1;
}

// ---- owners, categories and names ----

std::string landOwnerCode(TLesniPlosnyNeporostniPrvek& e) {
    // The owner is read from the stand, since the answer is the same for all land in it. Land
    // without a stand gives an empty code here and 0 in landOwnerKind.
    TPorost* stand = e.OwnerPorost();
    return stand ? stand->MAJ_KOD : std::string();
}
int32_t landOwnerKind(TLesniPlosnyNeporostniPrvek& e) {
    TPorost* stand = e.OwnerPorost();
    return stand ? stand->MAJ_DRUH : 0;
}
int32_t categoryKatSpec(TKategorie1& k) {
    TPorost* stand = k.OwnerPorost();
    return stand ? stand->KAT_SPEC : 0;
}

std::string codeName(const TObecnyLesniPrvek& e, CodeTable table, const std::string& key) {
    tciselnik* lists = e.GetCiselnik();
    // Without code lists a null table is passed on, so LookupCodeText has to cope with one. The
    // key is matched in column "Kod" and the text taken from "POPIS".
    return LookupCodeText(lists ? lists->Table(table) : nullptr, "Kod", key, "POPIS", false);
}
std::string genPuvodNazev(TDrevina& r) {
    return codeName(r, CodeTable::tb_Gen_PUV, std::to_string(r.GEN_PUVOD));
}
std::string genPuvodOblastZkr(TDrevina& r) {
    // Up to three characters stay as they are; a longer code is cut to its first three.
    return charLength(r.GEN_PUVOD_OBLAST) < 4 ? r.GEN_PUVOD_OBLAST : charLeft(r.GEN_PUVOD_OBLAST, 3);
}
std::string biotopName(TPorostniSkupina& g) {
    return codeName(g, CodeTable::tb_Biotop, g.Biotop);
}
std::string partsInWords(TPorostniSkupina& g) {
    if (g.PocetCasti <= 1) return {};
    // Czech needs a different plural from five up: 3 gives "3 části.", 5 gives "5 částí.". One
    // part or fewer gives no text.
    return std::to_string(g.PocetCasti) + (g.PocetCasti <= 4 ? " části." : " částí.");
}
// Setter for a text that has no field behind it: a written value is accepted and dropped.
void ignoreText(TPorostniSkupina&, const std::string&) {}

// ---- storey descriptions ----

std::string speciesShares(TEtaz& e) {
    std::string text;
    for (TDrevina* r : RowsOf<TDrevina>(e.DrevinaIfAny()))
        text += r->GetDR_ZKR() + std::to_string(r->ZAST) + ", ";
    // Cuts the separator after the last species, so two rows read "SM80, BK20". The test is needed
    // because size() - 2 would wrap round on an empty text.
    if (!text.empty()) text.resize(text.size() - 2);
    return text;
}
std::string shortDescription(TEtaz& e) {
    // The head ends in a blank and each species begins with one, so two blanks part them: "V85Z9
    // SM 100%D30H27".
    std::string text = "V" + std::to_string(e.VEK) + "Z" + std::to_string(e.ZAKM) + " ";
    for (TDrevina* r : RowsOf<TDrevina>(e.DrevinaIfAny()))
        text += " " + r->GetDR_ZKR() + " " + std::to_string(r->ZAST) + "%D" + std::to_string(r->TLOUSTKA) +
                "H" + std::to_string(r->VYSKA);
    return text;
}
// Without a current species row the site index is left out (the text begins with the blank).
std::string siteAgeStockingShares(TEtaz& e) {
    TDrevinaMN* rows = e.DrevinaIfAny();
    // The cast gives null both for no current row and for a row of another type. The text depends
    // on which row is current in the set, not just on the data of the storey.
    auto* current = rows ? dynamic_cast<TDrevina*>(rows->AktualniPrvek()) : nullptr;
    return (current ? std::to_string(current->BON_A) : std::string()) + " " + std::to_string(e.VEK) + " " +
           std::to_string(e.ZAKM) + " " + speciesShares(e);
}

} // namespace

// Groups are collected anew on every call and nothing is kept, so the answer follows edits at
// once.
std::string PredominantSLT(TPorost& stand) {
    return predominantSlt(groupsOf(stand));
}
std::string PredominantSLT(TOddeleni& compartment) {
    return predominantSlt(groupsOf(compartment));
}
int32_t PredominantLVS(TPorost& stand) {
    return predominantLvs(groupsOf(stand));
}
int32_t PredominantLVS(TOddeleni& compartment) {
    return predominantLvs(groupsOf(compartment));
}

namespace accessors {

void DeclareSummariesOfPorost(ClassBuilder& b) {
    DeclareFunctions<TPorost, int32_t>(b, "PocetSkupinBezlaJPaOst", partsOfStand).NotStored();
    DeclareFunctions<TPorost, int32_t>(b, "NejvyssiPocetzBzlJPOst", mostLandItems).NotStored();
}

void DeclareSummariesOfPlosnyPrvek(ClassBuilder& b) {
    // The getter also answers with a code derived from the LT, so storing is tied to HasOwnSLT;
    // otherwise derived codes would be stored like own ones.
    DeclareFunctions<Plosny, std::string>(b, "SLT", slt, setSlt).StoredIf(&Plosny::HasOwnSLT);
    DeclareFunctions<Plosny, int32_t>(b, "LVS_XML", lvsXml).NotStored();
}

void DeclareSummariesOfNeporostniPrvek(ClassBuilder& b) {
    using N = TLesniPlosnyNeporostniPrvek;
    // The same two getters are declared under every suffix, so a change to either shows in all the
    // variants.
    for (const char* suffix : {"", "_BZL", "_JP", "_OST"}) {
        DeclareFunctions<N, std::string>(b, std::string("MAJ_KOD") + suffix, landOwnerCode).NotStored();
        DeclareFunctions<N, int32_t>(b, std::string("MAJ_DRUH") + suffix, landOwnerKind).NotStored();
    }
}

void DeclareSummariesOfPorostniSkupina(ClassBuilder& b) {
    using G = TPorostniSkupina;
    DeclareFunctions<G, std::string>(b, "STAN_RADA", stanRada).NotStored();
    DeclareFunctions<G, int32_t>(b, "PocetRadkuProPlanPece", carePlanLines).NotStored();
    DeclareFunctions<G, std::string>(b, "TypPrirStan", biotopName).NotStored();
    DeclareFunctions<G, std::string>(b, "TYP_STANOVISTE_Nazev", biotopName).NotStored();
    DeclareFunctions<G, std::string>(b, "PocetCastiSlovne", partsInWords, ignoreText).NotStored();
}

void DeclareSummariesOfLand(ClassBuilder& b, const char* kind) {
    // The getter may answer with the code of the stand or compartment, while the setter writes the
    // element's own SLT. Writing a read value back therefore puts an inherited code into the
    // element.
    DeclareFunctions<Plosny, std::string>(b, "SLT_XML", sltOrPredominant, setSlt).NotStored();
    if (std::string(kind) == "BZL")
        DeclareFunctions<Plosny, std::string>(b, "SLT_BZL", sltOrPredominant, setSlt).NotStored();
}

void DeclareSummariesOfEtaz(ClassBuilder& b) {
    DeclareFunctions<TEtaz, int32_t>(b, "PocetPoskozeniVEtazi", damageRowsOfStorey).NotStored();
    DeclareFunctions<TEtaz, int32_t>(b, "PocetRadkuDrevVcetnePoskozeni", speciesLinesWithDamage).NotStored();
    DeclareFunctions<TEtaz, int32_t>(b, "IEtaze", storeyIndex).NotStored();
    DeclareFunctions<TEtaz, std::string>(b, "ETAZzkrPopis", shortDescription).NotStored();
    DeclareFunctions<TEtaz, std::string>(b, "PopisZast", speciesShares).NotStored();
    DeclareFunctions<TEtaz, std::string>(b, "PopisBonVekZakmZast", siteAgeStockingShares).NotStored();
}

void DeclareSummariesOfDrevina(ClassBuilder& b) {
    DeclareFunctions<TDrevina, std::string>(b, "GEN_PUVOD_NAZEV", genPuvodNazev).NotStored();
    DeclareFunctions<TDrevina, std::string>(b, "GEN_PUVOD_OBLAST_ZKR", genPuvodOblastZkr).NotStored();
}

void DeclareSummariesOfKategorie1(ClassBuilder& b) {
    DeclareFunctions<TKategorie1, int32_t>(b, "KAT_SPEC", categoryKatSpec).NotStored();
}

} // namespace accessors
} // namespace ruxa
