#pragma once
// Tabulated forestry functions by species: bark factors, the absolute site index from a growth
// curve, the relative site class (by the decree formula and from the table), and the increments
// read from the growth table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

namespace db {
class Table;
}

// The bark factors: a volume under bark is the volume over bark times the factor of its species.
inline constexpr double kBarkConifer = 0.90909;
inline constexpr double kBarkBroadleaf = 0.86956;
// The largest volume under bark whose volume over bark a 32-bit integer holds for every species,
// with the 5 m3 that the field-data program's rounding adds back: the smallest factor divides most.
inline constexpr int32_t kMostVolumeUnderBark = static_cast<int32_t>((INT32_MAX - 5) * kBarkBroadleaf);

// Volume under bark: conifers x 0.90909, other species x 0.86956. A volume that no integer holds
// once converted throws IntegerRangeError.
int ToDebarkedVolume(int volume, std::string_view code);
double ToDebarkedVolumeFloat(std::string_view code, double volume);
int FromDebarkedVolume(int volume, std::string_view code);

// The even site index (height at age 100) of the growth curve nearest to the height at the age,
// within the site-index range of the species' growth group. Groups without curve coefficients of
// their own use the curve shape of SM (conifers) or BK (broadleaves). 0 with bestDifference
// unchanged for ages below 16 and for species outside groups 0 ... 12.
int AbsoluteSiteIndexFromHeight(std::string_view code, int age, int height, double& bestDifference);
// The site-index range (bounds included) of growth group 0 ... 12; False for another group.
bool SiteIndexRangeOfGroup(int group, int& lowest, int& highest);

// (K - S) / 2 limited to 1 ... 9 with the group's site-class constant K; 0 for groups 13 and 14.
double RelativeSiteClassByDecree(int group, double absSiteIndex);
// K - 2 x site class; 0 for groups 13 and 14.
double AbsoluteSiteIndexByDecree(int group, double siteClass);
// The relative site class 1 ... 9 from the table by group, age and site index; 0 outside it.
int RelativeSiteClassFromTable(std::string_view code, int age, int absSiteIndex);

// One record of the growth table Tb_RustTab.
struct GrowthTableRecord {
    int BEZNPRIR = 0;
    int Z_HR_H = 0;
    int CELKPROD = 0;
};

// The growth table seen through its four-field index (group name, site index, age, fourth key).
class GrowthTable {
public:
    virtual ~GrowthTable() = default;
    // Opens the table when it is not open.
    virtual void open() = 0;
    // The record the nearest-key seek positions on: the first at or after the key in index order
    // (the last record when every key is smaller).
    virtual GrowthTableRecord findNearest(const std::string& groupName, int siteIndex, int age,
                                          int fourthKey) = 0;
};

// The growth table held in memory (rows read from the table by the tables layer).
class GrowthTableRows : public GrowthTable {
public:
    struct Row {
        std::string groupName;
        int siteIndex = 0;
        int age = 0;
        int fourthKey = 0;
        GrowthTableRecord record;
    };
    explicit GrowthTableRows(std::vector<Row> rows);
    void open() override {}
    GrowthTableRecord findNearest(const std::string& groupName, int siteIndex, int age,
                                  int fourthKey) override;

private:
    std::vector<Row> rows_; // sorted by the index
};

// The growth table through the table layer, in the table's current key order (group name, site
// index, age and the fourth key). Missing fields throw db::DbError.
class DbGrowthTable : public GrowthTable {
public:
    explicit DbGrowthTable(db::Table& table) : table_(table) {}
    void open() override;
    GrowthTableRecord findNearest(const std::string& groupName, int siteIndex, int age,
                                  int fourthKey) override;

private:
    db::Table& table_;
};

// Current increment, mean height increment and mean total production from the growth table;
// volumes under bark when `debark` is set. Errors of the table reach the caller.
void GrowthTableIncrements(GrowthTable& table, std::string_view code, int age, int siteIndex, int rotation,
                           bool debark, int& currentIncrement, int& meanHeightIncrement,
                           int& meanTotalProduction);

} // namespace ruxa
