#include "codelists/forestry_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "codelists/number_helpers.h"
#include "codelists/species_tables.h"
#include "platform/db/db.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

double barkFactor(std::string_view code) {
    return IsConiferSpecies(code) ? kBarkConifer : kBarkBroadleaf;
}

struct GrowthCurve {
    int lowest = 0; // site-index range, even numbers
    int highest = 0;
    bool hasCoefficients = false;
    double a[6] = {}; // c5 ... c0
    double b[6] = {};
    double c[6] = {};
};

// Growth curves by growth group 0 ... 12. Coefficients are known for SM and BK only; the other
// groups borrow their shape (curveShape).
const GrowthCurve kCurves[13] = {
    {
        14,
        38,
        true,
        {-2.304044e-08, -3.298132e-05, 0.003637155, -0.1307877, 3.066846, -11.53434},
        {6.613055e-10, -5.04623e-08, 5.442134e-07, 7.075253e-05, -0.004124547, 0.09686884},
        {4.50891e-08, -8.505454e-06, 0.0005286943, -0.01380787, 0.1783321, -0.7748832},
    },
    {12, 34, false, {}, {}, {}},
    {14, 40, false, {}, {}, {}},
    {18, 40, false, {}, {}, {}},
    {12, 34, false, {}, {}, {}},
    {
        16,
        38,
        true,
        {-1.928343e-06, 0.0001657751, -0.003880168, -0.01169429, 2.648134, -16.19054},
        {8.048343e-09, -8.539291e-07, 2.844903e-05, -7.853354e-05, -0.01367818, 0.2303669},
        {-4.031396e-08, 9.4399e-07, 7.461541e-05, -0.001929691, 0.03163752, -0.2354654},
    },
    {18, 34, false, {}, {}, {}},
    {12, 30, false, {}, {}, {}},
    {16, 30, false, {}, {}, {}},
    {16, 30, false, {}, {}, {}},
    {10, 22, false, {}, {}, {}},
    {10, 24, false, {}, {}, {}},
    {26, 40, false, {}, {}, {}},
};

// The curve shape of a group whose own coefficients are not known: the conifers take that of SM,
// the broadleaves that of BK. The borrowed polynomials are read at the site index held within the
// range they were fitted on, where they stay well-formed; every curve still passes through S at age
// 100, and a higher S still gives a higher curve.
const GrowthCurve& curveShape(int group) {
    if (kCurves[group].hasCoefficients) return kCurves[group];
    bool conifer = group < GroupDB || group == GroupDG;
    return kCurves[conifer ? GroupSM : GroupBK];
}

double polynomial5(const double (&k)[6], double x) {
    return ((((k[0] * x + k[1]) * x + k[2]) * x + k[3]) * x + k[4]) * x + k[5];
}

// Site-class constants K of the decree formula, groups 0 ... 12.
constexpr int kSiteClassConstant[13] = {36, 32, 34, 38, 32, 36, 34, 30, 30, 32, 24, 26, 40};

// Relative site classes: rows by group and age, columns by the absolute site index
// (column 1 for 10 or 11 ... column 16 for 40 or 41).
constexpr uint8_t kRelativeSiteClass[25][16] = {
    {9, 9, 9, 7, 7, 6, 5, 4, 3, 3, 2, 1, 1, 1, 1, 1}, // 1 SM, age ≤ 60
    {9, 9, 9, 8, 7, 6, 5, 5, 4, 3, 2, 1, 1, 1, 1, 1}, // 2 SM, 61 … 80
    {9, 9, 9, 8, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1}, // 3 SM, > 80
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1}, // 4 BO, ≤ 60
    {9, 9, 8, 7, 7, 6, 5, 3, 2, 1, 1, 1, 1, 1, 1, 1}, // 5 BO, 61 … 80
    {9, 9, 8, 8, 7, 6, 5, 4, 3, 1, 1, 1, 1, 1, 1, 1}, // 6 BO, > 80
    {9, 9, 9, 9, 7, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1}, // 7 JD, ≤ 50
    {9, 9, 9, 9, 8, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1}, // 8 JD, > 50
    {9, 9, 8, 7, 6, 6, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1}, // 9 MD, ≤ 50
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1}, // 10 MD, > 50
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 3}, // 11 DG
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1}, // 12 BK, ≤ 80
    {9, 9, 9, 8, 7, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1}, // 13 BK, > 80
    {9, 8, 7, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1}, // 14 DB, ≤ 60
    {9, 9, 8, 7, 6, 5, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1}, // 15 DB, 61 … 80
    {9, 9, 8, 7, 7, 6, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1}, // 16 DB, > 80
    {3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 1, 1}, // 17 JS
    {5, 5, 5, 5, 5, 5, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1}, // 18 OL
    {3, 3, 3, 3, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // 19 BR, and the species OS
    {3, 3, 3, 3, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // 20 (not used)
    {9, 9, 9, 8, 7, 7, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // 21 AK, ≤ 50
    {9, 8, 8, 7, 6, 6, 5, 4, 1, 1, 1, 1, 1, 1, 1, 1}, // 22 AK, > 50
    {9, 9, 9, 9, 9, 9, 9, 9, 8, 7, 6, 1, 1, 1, 1, 1}, // 23 TP
    {9, 9, 8, 7, 6, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // 24 HB, ≤ 50
    {9, 9, 8, 6, 5, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, // 25 HB, > 50
};

// Row 1 ... 25 of the relative site-class table for a group and age; 0 when none.
int relativeSiteClassRow(int group, int age) {
    switch (group) {
    case GroupSM:
        return age <= 60 ? 1 : age <= 80 ? 2 : 3;
    case GroupBO:
        return age <= 60 ? 4 : age <= 80 ? 5 : 6;
    case GroupJD:
        return age <= 50 ? 7 : 8;
    case GroupMD:
        return age <= 50 ? 9 : 10;
    case GroupDG:
        return 11;
    case GroupBK:
        return age <= 80 ? 12 : 13;
    case GroupDB:
        return age <= 60 ? 14 : age <= 80 ? 15 : 16;
    case GroupJS:
        return 17;
    case GroupOL:
        return 18;
    case GroupBR:
        return 19;
    case GroupAK:
        return age <= 50 ? 21 : 22;
    case GroupTP:
        return 23;
    case GroupHB:
        return age <= 50 ? 24 : 25;
    default:
        return 0;
    }
}

// A volume over bark can exceed every integer that its field holds (a stock read from a file near
// the top of the range): such a value is refused, as an integer field refuses it.
int roundToInt(double x) {
    return checkedInt32(roundHalfEvenInt(x));
}

} // namespace

int ToDebarkedVolume(int volume, std::string_view code) {
    return roundToInt(volume * barkFactor(code));
}

double ToDebarkedVolumeFloat(std::string_view code, double volume) {
    return volume * barkFactor(code);
}

int FromDebarkedVolume(int volume, std::string_view code) {
    return roundToInt(volume / barkFactor(code));
}

bool SiteIndexRangeOfGroup(int group, int& lowest, int& highest) {
    if (group < 0 || group > 12) return false;
    lowest = kCurves[group].lowest;
    highest = kCurves[group].highest;
    return true;
}

int AbsoluteSiteIndexFromHeight(std::string_view code, int age, int height, double& bestDifference) {
    int g = GrowthGroupOfSpecies(code);
    if (g == GroupKR || g == GroupXXX || age < 16) return 0;
    const GrowthCurve& curve = kCurves[g];
    const GrowthCurve& shape = curveShape(g);
    bestDifference = 1e20;
    int result = 0;
    for (int s = curve.lowest; s <= curve.highest; s += 2) {
        double x = std::clamp<double>(s, shape.lowest, shape.highest);
        double b = polynomial5(shape.b, x);
        double c = polynomial5(shape.c, x);
        double ratio = (1 - std::exp(-b * age)) / (1 - std::exp(-100 * b));
        double h = s * RealPower(ratio, 1 / c);
        double diff = std::fabs(h - height);
        if (diff < bestDifference) {
            bestDifference = diff;
            result = s;
        }
    }
    return result;
}

double RelativeSiteClassByDecree(int group, double absSiteIndex) {
    if (group < 0 || group > 12) return 0;
    double r = (kSiteClassConstant[group] - absSiteIndex) / 2;
    return std::clamp(r, 1.0, 9.0);
}

double AbsoluteSiteIndexByDecree(int group, double siteClass) {
    if (group < 0 || group > 12) return 0;
    return kSiteClassConstant[group] - 2 * siteClass;
}

int RelativeSiteClassFromTable(std::string_view code, int age, int absSiteIndex) {
    int g = GrowthGroupOfSpecies(code);
    if (g == GroupKR || g == GroupXXX) return 0;
    size_t from = 0, to = code.size();
    while (from < to && static_cast<unsigned char>(code[from]) <= ' ') ++from;
    while (to > from && static_cast<unsigned char>(code[to - 1]) <= ' ') --to;
    if (code.substr(from, to - from) == "OS") g = GroupBR;
    int row = relativeSiteClassRow(g, age);
    int column = (absSiteIndex - 8) / 2;
    if (row == 0 || column < 1 || column > 16) return 0;
    return kRelativeSiteClass[row - 1][column - 1];
}

GrowthTableRows::GrowthTableRows(std::vector<Row> rows) : rows_(std::move(rows)) {
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        return std::tie(a.groupName, a.siteIndex, a.age, a.fourthKey) <
               std::tie(b.groupName, b.siteIndex, b.age, b.fourthKey);
    });
}

GrowthTableRecord GrowthTableRows::findNearest(const std::string& groupName, int siteIndex, int age,
                                               int fourthKey) {
    if (rows_.empty()) return {};
    auto key = std::tie(groupName, siteIndex, age, fourthKey);
    for (const Row& r : rows_)
        if (std::tie(r.groupName, r.siteIndex, r.age, r.fourthKey) >= key) return r.record;
    return rows_.back().record;
}

void DbGrowthTable::open() {
    if (!table_.active()) table_.open();
}

GrowthTableRecord DbGrowthTable::findNearest(const std::string& groupName, int siteIndex, int age,
                                             int fourthKey) {
    table_.findNearest({groupName, int64_t{siteIndex}, int64_t{age}, int64_t{fourthKey}});
    GrowthTableRecord r;
    r.BEZNPRIR = static_cast<int>(table_.field("BEZNPRIR").asInteger());
    r.Z_HR_H = static_cast<int>(table_.field("Z_HR_H").asInteger());
    r.CELKPROD = static_cast<int>(table_.field("CELKPROD").asInteger());
    return r;
}

void GrowthTableIncrements(GrowthTable& table, std::string_view code, int age, int siteIndex, int rotation,
                           bool debark, int& currentIncrement, int& meanHeightIncrement,
                           int& meanTotalProduction) {
    table.open();
    std::string name = trimRight(GrowthGroupName(ClassToGrowthTableGroup(SpeciesClassOf(code))));
    int ageDecade = std::min((age / 10) * 10, 120);
    int rotationStep = std::min((rotation / 5) * 5, 130);
    currentIncrement = table.findNearest(name, siteIndex, ageDecade, ageDecade + 5).BEZNPRIR;
    ageDecade = std::max(ageDecade, 40);
    GrowthTableRecord mean = table.findNearest(name, siteIndex, ageDecade, rotationStep);
    if (rotationStep <= 0) {
        meanHeightIncrement = 0;
        meanTotalProduction = 0;
    } else {
        meanHeightIncrement = roundToInt(static_cast<double>(mean.Z_HR_H) / rotationStep);
        meanTotalProduction = roundToInt(static_cast<double>(mean.CELKPROD) / rotationStep);
    }
    if (debark) {
        currentIncrement = ToDebarkedVolume(currentIncrement, code);
        meanHeightIncrement = ToDebarkedVolume(meanHeightIncrement, code);
        meanTotalProduction = ToDebarkedVolume(meanTotalProduction, code);
    }
}

} // namespace ruxa
