#pragma once
// Two small containers of the computation run. THSDrevPrIntVek collects, in the first pass, area
// shares and stockings per management set, species, deductive flag and age class, and answers the
// three mean stockings in the second pass. TSeznPlo collects named areas (forest offices, natural
// forest regions) in the order first met. Both own their records; nothing here raises except the
// diagnostic table writer (db::DbError).

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace ruxa {

// The sums of one management-set key: [species 0..99][variant 0..1][quantity 0..7][age class 0..20].
// Quantities: 0 area shares, 1 actual-area shares, 2 area x group stocking, 3 area x storey
// stocking, 4 actual x storey stocking, 5 mean group stocking (q2/q0), 6 mean storey stocking by
// actual area (q4/q1), 7 mean storey stocking by area (q3/q0).
// The sums of a species and variant are made on the first addition to them, so a record costs
// only what the unit's species use; a sum never made reads 0.
struct TDrevPrIntVek {
    static constexpr int Species = 100, Variants = 2, Quantities = 8, AgeClasses = 21;
    using Block = std::array<double, Quantities * AgeClasses>;
    double& at(int species, int variant, int quantity, int ageClass) {
        std::unique_ptr<Block>& b = blocks_[static_cast<size_t>(species * Variants + variant)];
        if (!b) b = std::make_unique<Block>();
        return (*b)[static_cast<size_t>(quantity * AgeClasses + ageClass)];
    }
    double at(int species, int variant, int quantity, int ageClass) const {
        const std::unique_ptr<Block>& b = blocks_[static_cast<size_t>(species * Variants + variant)];
        return b ? (*b)[static_cast<size_t>(quantity * AgeClasses + ageClass)] : 0.0;
    }
    // Whether anything was added to the species and variant.
    bool used(int species, int variant) const {
        return blocks_[static_cast<size_t>(species * Variants + variant)] != nullptr;
    }

private:
    std::array<std::unique_ptr<Block>, Species * Variants> blocks_;
};

class THSDrevPrIntVek {
public:
    // Species 0..99, AgeClass 0..20, Variant 0..1; anything else is ignored.
    void Add(const std::string& Key, int Species, int AgeClass, int Variant, double AreaShare,
             double ActualShare, int GroupStocking, int StoreyStocking);
    void ComputeAverages();
    double PrumZakm(const std::string& Key, int Species, int AgeClass, int Variant);
    double PrumZakmSkut(const std::string& Key, int Species, int AgeClass, int Variant);
    double PrumZakmEt(const std::string& Key, int Species, int AgeClass, int Variant);
    // The record of the key with its means computed, nullptr when the key is unknown: a caller
    // asking for several means of one key finds it once and reads them with Mean.
    const TDrevPrIntVek* MeansOf(const std::string& Key);
    // Quantity 5 (PrumZakm), 6 (PrumZakmSkut) or 7 (PrumZakmEt) of a record of MeansOf; 0 for no
    // record or an index out of range.
    static double Mean(const TDrevPrIntVek* r, int Species, int AgeClass, int Variant, int quantity);
    void Clear();
    // Computes the means; with the diagnostics folder (not empty) also writes PRUMZAKM.DB there.
    void WritePrumZakm(const std::vector<std::string>& SpeciesCodes, const std::string& diagnosticsFolder,
                       const std::string& lhcCode);

    int Count() const { return static_cast<int>(keys_.size()); }
    const std::string& KeyAt(int i) const { return keys_[static_cast<size_t>(i)]; }
    const TDrevPrIntVek& RecordAt(int i) const { return *records_[static_cast<size_t>(i)]; }
    bool MeansValid() const { return valid_; }

private:
    double mean(const std::string& Key, int Species, int AgeClass, int Variant, int quantity);
    TDrevPrIntVek* find(const std::string& Key) const;

    std::vector<std::string> keys_; // in the order first met
    std::vector<std::unique_ptr<TDrevPrIntVek>> records_;
    std::unordered_map<std::string, size_t, TextHashNoCase, TextEqualNoCase> index_;
    // The key last found and its record: the species of a storey share one key.
    mutable std::string lastKey_;
    mutable TDrevPrIntVek* lastRecord_ = nullptr;
    bool valid_ = false;
};

struct TObPlocha {
    double Area = 0;
    std::string Name;
};

class TSeznPlo {
public:
    // Adds Area under Key (a new entry takes Name; a known entry keeps its first name); the index.
    int addplo(const std::string& Key, const std::string& Name, double Area);
    // Adds Area under a Key already listed and gives its index; -1, and nothing added, for a new
    // Key. A caller whose name is costly to find asks for the name only when this gives -1.
    int addToKnown(const std::string& Key, double Area);
    // Ascending by area; equal sums keep their order.
    void SortPlo();
    void clear();

    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& KeyAt(int i) const { return entries_[static_cast<size_t>(i)].first; }
    const TObPlocha& At(int i) const { return entries_[static_cast<size_t>(i)].second; }

private:
    std::vector<std::pair<std::string, TObPlocha>> entries_;
    std::unordered_map<std::string, size_t, TextHashNoCase, TextEqualNoCase> index_;
};

} // namespace ruxa
