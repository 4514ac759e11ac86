/*
 * Collects area-weighted stockings under text keys, turns them into means on demand, and
 * separately keeps areas by key. Add only accumulates and marks the means stale; MeansOf and
 * WritePrumZakm recompute them when they are, so additions and questions may alternate at the
 * price of a full recomputation each time. In both containers the records lie in a vector and an
 * index leads from key to position, so the two must change together.
 */
#include "compute/stocking_accumulator.h"

#include <algorithm>

#include "platform/db/db.h"

namespace ruxa {

// ---- THSDrevPrIntVek ----

TDrevPrIntVek* THSDrevPrIntVek::find(const std::string& Key) const {
    // The remembered key is compared exactly, while the index uses its own equality, so a key that
    // fails here may still lead to the same record below. Even a const lookup changes this memory,
    // so one container must not be queried from several threads at once.
    if (lastRecord_ && Key == lastKey_) return lastRecord_;
    auto it = index_.find(Key);
    if (it == index_.end()) return nullptr;
    lastKey_ = Key;
    // The pointer outlives later additions because each record is allocated on its own: growth of
    // the vector moves the owners, not the records.
    lastRecord_ = records_[it->second].get();
    return lastRecord_;
}

void THSDrevPrIntVek::Add(const std::string& Key, int Species, int AgeClass, int Variant, double AreaShare,
                          double ActualShare, int GroupStocking, int StoreyStocking) {
    // Turned away before anything changes, so the means stay valid and no empty record is made.
    if (Species < 0 || Species >= TDrevPrIntVek::Species || AgeClass < 0 ||
        AgeClass >= TDrevPrIntVek::AgeClasses || Variant < 0 || Variant > 1)
        return;
    valid_ = false;
    TDrevPrIntVek* r = find(Key);
    if (!r) {
        // The index entry takes the current size, the position the record gets two lines below.
        index_.emplace(Key, records_.size());
        keys_.push_back(Key);
        records_.push_back(std::make_unique<TDrevPrIntVek>());
        r = records_.back().get();
    }
    r->at(Species, Variant, 0, AgeClass) += AreaShare;
    r->at(Species, Variant, 1, AgeClass) += ActualShare;
    // Weighted sums for the means: area 2 at stocking 8 and area 1 at stocking 5 give 21 over an
    // area of 3, so ComputeAverages finds 7.
    r->at(Species, Variant, 2, AgeClass) += AreaShare * GroupStocking;
    r->at(Species, Variant, 3, AgeClass) += AreaShare * StoreyStocking;
    r->at(Species, Variant, 4, AgeClass) += ActualShare * StoreyStocking;
}

// Writes the means into quantities 5 to 7 and leaves the sums alone, so it can run again after
// further additions.
void THSDrevPrIntVek::ComputeAverages() {
    for (auto& r : records_)
        for (int s = 0; s < TDrevPrIntVek::Species; ++s)
            for (int v = 0; v < TDrevPrIntVek::Variants; ++v) {
                // Nothing added: every sum and so every mean is 0.
                if (!r->used(s, v)) continue;
                // The writable at creates a missing block, so the test above also keeps this loop
                // from allocating one for each unused species.
                for (int a = 0; a < TDrevPrIntVek::AgeClasses; ++a) {
                    const double q0 = r->at(s, v, 0, a), q1 = r->at(s, v, 1, a);
                    // A class without area gets a mean of 0 instead of a division by zero.
                    r->at(s, v, 5, a) = q0 > 0 ? r->at(s, v, 2, a) / q0 : 0;
                    r->at(s, v, 7, a) = q0 > 0 ? r->at(s, v, 3, a) / q0 : 0;
                    r->at(s, v, 6, a) = q1 > 0 ? r->at(s, v, 4, a) / q1 : 0;
                }
            }
    valid_ = true;
}

// The pointer holds until Clear, but its means are current only until the next Add.
const TDrevPrIntVek* THSDrevPrIntVek::MeansOf(const std::string& Key) {
    if (!valid_) ComputeAverages();
    return find(Key);
}

double THSDrevPrIntVek::Mean(const TDrevPrIntVek* r, int Species, int AgeClass, int Variant, int quantity) {
    // The quantity is not checked and must lie in 0..7. Being static, this also cannot tell
    // whether the means are stale; MeansOf sees to that.
    if (!r || Species < 0 || Species >= TDrevPrIntVek::Species || AgeClass < 0 ||
        AgeClass >= TDrevPrIntVek::AgeClasses || Variant < 0 || Variant > 1)
        return 0;
    return r->at(Species, Variant, quantity, AgeClass);
}

double THSDrevPrIntVek::mean(const std::string& Key, int Species, int AgeClass, int Variant, int quantity) {
    return Mean(MeansOf(Key), Species, AgeClass, Variant, quantity);
}

double THSDrevPrIntVek::PrumZakm(const std::string& Key, int Species, int AgeClass, int Variant) {
    return mean(Key, Species, AgeClass, Variant, 5);
}
double THSDrevPrIntVek::PrumZakmSkut(const std::string& Key, int Species, int AgeClass, int Variant) {
    return mean(Key, Species, AgeClass, Variant, 6);
}
double THSDrevPrIntVek::PrumZakmEt(const std::string& Key, int Species, int AgeClass, int Variant) {
    return mean(Key, Species, AgeClass, Variant, 7);
}

void THSDrevPrIntVek::Clear() {
    // The remembered pointer refers into the records and has to be dropped along with them.
    lastRecord_ = nullptr;
    lastKey_.clear();
    records_.clear();
    keys_.clear();
    index_.clear();
    valid_ = false;
}

void THSDrevPrIntVek::WritePrumZakm(const std::vector<std::string>& SpeciesCodes,
                                    const std::string& diagnosticsFolder, const std::string& lhcCode) {
    // The means are computed even when no table is wanted.
    if (!valid_) ComputeAverages();
    if (diagnosticsFolder.empty()) return;
    using ruxa::FieldType;
    const std::string path = diagnosticsFolder + "/PRUMZAKM.DB";
    // The table is made anew on each call, so no rows of an earlier run remain.
    db::Table::deleteTable("", path);
    db::Table::createTable("", path,
                           {{"LHC_KOD", FieldType::Alpha, 6},
                            {"KatHS", FieldType::Alpha, 10},
                            {"DR_ZKR", FieldType::Alpha, 3},
                            {"DrCis", FieldType::Long, 0},
                            {"VekSt", FieldType::Long, 0},
                            {"Plocha", FieldType::Number, 0},
                            {"PlochaSkut", FieldType::Number, 0},
                            {"RedPlocha", FieldType::Number, 0},
                            {"RedPlochaSkut", FieldType::Number, 0},
                            {"PrumZakm", FieldType::Number, 0},
                            {"PrumZakmEt", FieldType::Number, 0},
                            {"PrumZakmSkut", FieldType::Number, 0}});
    db::Table t("", path);
    t.setExclusive(true);
    t.open();
    for (size_t k = 0; k < records_.size(); ++k)
        for (int s = 0; s < TDrevPrIntVek::Species; ++s)
            for (int a = 0; a < TDrevPrIntVek::AgeClasses; ++a) {
                const TDrevPrIntVek& r = *records_[k];
                // Only the deductive variant with a positive area is written, one row per key,
                // species and age class.
                if (!r.used(s, 1) || !(r.at(s, 1, 0, a) > 0)) continue;
                t.append();
                t.field("LHC_KOD").setString(lhcCode);
                t.field("KatHS").setString(keys_[k]);
                // A species number past the end of the list gets an empty code; DrCis still
                // identifies it.
                t.field("DR_ZKR").setString(static_cast<size_t>(s) < SpeciesCodes.size() ? SpeciesCodes[s]
                                                                                         : "");
                t.field("DrCis").setInteger(s);
                t.field("VekSt").setInteger(a);
                t.field("Plocha").setFloat(r.at(s, 1, 0, a));
                t.field("RedPlocha").setFloat(r.at(s, 1, 2, a));
                t.field("PrumZakm").setFloat(r.at(s, 1, 5, a));
                t.field("PrumZakmEt").setFloat(r.at(s, 1, 7, a));
                t.field("PrumZakmSkut").setFloat(r.at(s, 1, 6, a));
                t.post();
            }
    t.close();
}

// ---- TSeznPlo ----

int TSeznPlo::addToKnown(const std::string& Key, double Area) {
    auto it = index_.find(Key);
    if (it == index_.end()) return -1;
    entries_[it->second].second.Area += Area;
    // The position holds until SortPlo or clear.
    return static_cast<int>(it->second);
}

int TSeznPlo::addplo(const std::string& Key, const std::string& Name, double Area) {
    // addToKnown has already added the area when it finds the key, so returning here avoids
    // counting it twice.
    if (const int known = addToKnown(Key, Area); known >= 0) return known;
    const size_t i = entries_.size();
    entries_.push_back({Key, TObPlocha{0, Name}});
    index_.emplace(Key, i);
    entries_[i].second.Area += Area;
    return static_cast<int>(i);
}

void TSeznPlo::SortPlo() {
    // The exchange sort of neighbours with a strict comparison keeps equal sums in their order:
    // a stable sort gives the same order.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.second.Area < b.second.Area; });
    // Sorting moves the entries, so the index is rebuilt; positions handed out before no longer
    // apply.
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

void TSeznPlo::clear() {
    entries_.clear();
    index_.clear();
}

} // namespace ruxa
