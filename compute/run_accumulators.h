#pragma once
// The accumulated results of the computation run: every sum that the passes add into and the
// result-table writers read, with the indexing the writers rely on. All sums start at 0 and live
// for one run; the run owns them (TFVypoc), the writers only read them.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ruxa {

// The etat classes of the felling indicators.
enum EtatClassIndex {
    EtatHospL = 0,
    EtatZvUL = 1,
    EtatSHosp = 2,
    EtatOchL = 3,
    EtatZvUP = 4,
    EtatSOchr = 5,
    EtatCelk = 6
};
// "HospL", "ZvUL", "SHosp", "OchL", "ZvUP", "SOchr", "Celk".
const char* EtatClassLabel(int etatClass);

// One forest-category row of table 1: sums 1..33 (index 0 unused).
struct TZaznam {
    std::string Key;
    std::array<double, 34> s{};
};

// The 17 category rows in their fixed order; a code not among the keys adds into the first.
struct CategoryRowList {
    static constexpr int Count = 17;
    CategoryRowList();
    std::array<TZaznam, Count> rows;
    // The position of the code (compared without regard to case), 0 when absent.
    int IndexOf(const std::string& code) const;
    TZaznam& Cel() { return rows[Count - 1]; }
};
// The value of a TABULKA1 field ("Plocha", "Tez_Celk", ...) of a category row; 0 for an unknown
// field.
double Table1FieldValue(const TZaznam& row, const std::string& field);

// Seven blocks of 104 sums, one per etat class.
using EtatSumBlocks = std::array<std::array<double, 104>, 7>;

// The table-2 accumulator: blocks 0..3 (0 all categories, left to the writer; 1..3 the main
// categories), each the PP and PS of storeys of age 0, then records 1..18 of sums 1..15.
struct AgeDegreeSumBlocks {
    static constexpr int Records = 18, Sums = 15, BlockSize = 2 + Records * Sums;
    std::array<std::array<double, BlockSize>, 4> blocks{};
    double& ClearingPP(int block) { return blocks[block][0]; }
    double& ClearingPS(int block) { return blocks[block][1]; }
    // Record 1..18, sum 1..15.
    double& At(int block, int record, int sum) { return blocks[block][2 + (record - 1) * Sums + (sum - 1)]; }
    double At(int block, int record, int sum) const {
        return blocks[block][2 + (record - 1) * Sums + (sum - 1)];
    }
};

// One row of table 4: sums 1..5 (index 0 unused).
struct TZaznam4 {
    std::array<double, 6> s{};
};
// Keyed by the main-category digit and the rotation formatted "%3d": the key order is the
// writers' order.
using RotationRowList = std::map<std::string, TZaznam4>;

// A row object of the table-3 accumulator; the computation derives its rows from it.
class TUdajeRadek {
public:
    virtual ~TUdajeRadek() = default;
};

// The accumulator of table 3: slots 1 to 27 species groups, 28 to 127 species; empty until
// created. It owns its rows.
struct TUdaje {
    static constexpr int SlotCount = 127;
    std::array<std::unique_ptr<TUdajeRadek>, SlotCount + 1> rows; // index 0 unused
};

// One row of the table-3 accumulator (a species group or a species).
struct TUdajeDrevina : TUdajeRadek {
    std::string Name;                // at most 30 characters
    std::array<double, 19> Area{};   // age degrees 1..17, 18 the total (left to the writer)
    std::array<double, 19> Actual{}; // likewise for the actual area
    double BonA = 0, BonAActual = 0, BonAArea = 0, BonAActualArea = 0;
    double BonR = 0, BonRActual = 0, BonRArea = 0, BonRActualArea = 0;
    double Stock = 0;
};

// The table-3 accumulator: its row slots (1..27 species groups, 28..127 species, code + 27), the
// normal areas (left to the writer) and the clearing sums.
struct Table3Sums {
    TUdaje Slots;
    std::array<double, 19> NormalArea{}, NormalActual{};
    double ClearingPP = 0, ClearingPS = 0;
    TUdajeDrevina* Row(int slot) const {
        return static_cast<TUdajeDrevina*>(Slots.rows[static_cast<size_t>(slot)].get());
    }
    // The row of the slot, created with the name on first use.
    TUdajeDrevina& Ensure(int slot, const std::string& name);
};

// A record of the regeneration list, keyed by the rotation and the regeneration period.
struct RegenerationRecord {
    int Rotation = 0, Period = 0;
    std::array<double, 102> s{}; // s[0] PP, s[51] PS
};
using RegenerationRecordList = std::map<std::pair<int, int>, RegenerationRecord>;

// The table-5 sums: categories 1..3 (4 the total) x forms 1 high, 2 coppice, 3 coppice with
// standards (4 the total) x sums 1 stand area, 2 actual area, 3 conifer, 4 broadleaf, 5 total
// stock; the selection system apart by category. Index 0 of each dimension is unused.
struct Table5Sums {
    std::array<std::array<std::array<double, 6>, 5>, 5> Form{};
    std::array<std::array<double, 6>, 5> Selection{};
};

// One cadastral territory of table 6.
struct TZazKat {
    std::string Name; // at most 20 characters
    int Code = 0;
    double StandArea = 0, NonForestArea = 0, OtherArea = 0;
    double StandAcreage = 0, NonForestAcreage = 0, OtherAcreage = 0;
};
// Keyed by the cadastral code formatted "%9d": the key order is ascending code.
using CadastreRowList = std::map<std::string, TZazKat>;

} // namespace ruxa
