#include "codelists/stand_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "codelists/number_helpers.h"
#include "codelists/species_tables.h"
#include "platform/format.h"

namespace ruxa {

namespace {

// Regeneration felling: rows by the age relative to the rotation, columns by the regeneration
// period in decades 1 ... 6.
constexpr int kRegenerationFelling[8][6] = {
    {0, 0, 0, 0, 0, 0},           {0, 0, 0, 0, 2, 8},
    {0, 0, 4, 12, 18, 18},        {12, 25, 30, 29, 25, 22},
    {86, 67, 50, 40, 33, 29},     {100, 100, 88, 67, 50, 40},
    {100, 100, 100, 100, 88, 67}, {100, 100, 100, 100, 100, 100},
};

// Felling by decade: rows by the planned decade minus the age decade (-7 ... +7), columns by
// the rotation in decades 1 ... 14.
constexpr int kFellingByDecade[15][14] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4},                             // -7
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 7, 7},                             // -6
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 8, 9, 8, 8},                             // -5
    {0, 0, 0, 0, 0, 0, 2, 6, 10, 11, 10, 10, 9, 9},                         // -4
    {0, 0, 0, 0, 2, 8, 13, 13, 13, 12, 11, 11, 10, 10},                     // -3
    {0, 0, 4, 12, 18, 18, 17, 15, 14, 13, 13, 12, 11, 11},                  // -2
    {12, 25, 30, 29, 25, 22, 20, 18, 17, 15, 14, 13, 13, 12},               // -1
    {86, 67, 50, 40, 33, 29, 25, 22, 20, 18, 17, 15, 14, 13},               // 0
    {100, 100, 88, 67, 50, 40, 33, 29, 25, 22, 20, 18, 17, 15},             // +1
    {100, 100, 100, 100, 88, 67, 50, 40, 33, 29, 25, 22, 20, 18},           // +2
    {100, 100, 100, 100, 100, 100, 88, 67, 50, 40, 33, 29, 25, 22},         // +3
    {100, 100, 100, 100, 100, 100, 100, 100, 88, 67, 50, 40, 33, 29},       // +4
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 88, 67, 50, 40},     // +5
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 88, 67},   // +6
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}, // +7
};

// The model's thinning table: rows 1 smk, 2 sm, 3 bo, 4 bk, 5 db; stocking 7 ... 10; ages 20 ... 100.
constexpr int8_t kModelThinning[5][4][9] = {
    {
        {0, 1, 2, 2, 2, 2, 2, 2, 2},    // row 1 stocking 7
        {0, 2, 3, 3, 2, 2, 2, 2, 2},    // row 1 stocking 8
        {0, 7, 4, 3, 3, 3, 3, 2, 2},    // row 1 stocking 9
        {0, 14, 12, 11, 9, 8, 7, 6, 6}, // row 1 stocking 10
    },
    {
        {10, 4, 4, 4, 3, 2, 2, 2, 2},     // row 2 stocking 7
        {29, 4, 4, 4, 4, 3, 3, 3, 2},     // row 2 stocking 8
        {38, 16, 7, 5, 4, 4, 3, 3, 3},    // row 2 stocking 9
        {47, 24, 17, 12, 10, 8, 7, 6, 6}, // row 2 stocking 10
    },
    {
        {4, 4, 5, 5, 4, 3, 3, 3, 2},       // row 3 stocking 7
        {6, 4, 6, 6, 5, 4, 3, 3, 3},       // row 3 stocking 8
        {14, 7, 7, 6, 6, 5, 4, 3, 3},      // row 3 stocking 9
        {19, 15, 14, 12, 11, 10, 9, 8, 8}, // row 3 stocking 10
    },
    {
        {0, 2, 1, 2, 2, 2, 1, 1, 1},        // row 4 stocking 7
        {0, 10, 4, 2, 2, 2, 2, 1, 1},       // row 4 stocking 8
        {0, 16, 13, 10, 6, 4, 2, 1, 1},     // row 4 stocking 9
        {0, 21, 21, 18, 16, 13, 11, 10, 9}, // row 4 stocking 10
    },
    {
        {0, 3, 3, 3, 3, 2, 2, 2, 2},     // row 5 stocking 7
        {0, 8, 3, 4, 3, 3, 2, 2, 2},     // row 5 stocking 8
        {0, 17, 9, 3, 3, 3, 2, 2, 2},    // row 5 stocking 9
        {0, 26, 17, 12, 10, 8, 7, 6, 6}, // row 5 stocking 10
    },
};

// The computation's thinning table: groups hol, smk, sm, bo, bk, db, ker; stocking 6 ... 10;
// ages 10 ... 100. The age-10 column only ever enters with weight 0.
constexpr int kComputationThinning[7][5][10] = {
    {{0}, {0}, {0}, {0}, {0}},
    {
        {0},
        {0, 1, 1, 2, 2, 2, 2, 2, 2, 2},     // smk stocking 7
        {0, 2, 2, 3, 3, 2, 2, 2, 2, 2},     // smk stocking 8
        {0, 7, 7, 4, 3, 3, 3, 3, 2, 2},     // smk stocking 9
        {0, 14, 14, 12, 11, 9, 8, 7, 6, 6}, // smk stocking 10
    },
    {
        {0},
        {0, 10, 4, 4, 4, 3, 2, 2, 2, 2},     // sm stocking 7
        {0, 29, 4, 4, 4, 4, 3, 3, 3, 2},     // sm stocking 8
        {0, 38, 16, 7, 5, 4, 4, 3, 3, 3},    // sm stocking 9
        {0, 47, 24, 17, 12, 10, 8, 7, 6, 6}, // sm stocking 10
    },
    {
        {0},
        {0, 4, 4, 5, 5, 4, 3, 3, 3, 2},       // bo stocking 7
        {0, 6, 4, 6, 6, 5, 4, 3, 3, 3},       // bo stocking 8
        {0, 14, 7, 7, 6, 6, 5, 4, 3, 3},      // bo stocking 9
        {0, 19, 15, 14, 12, 11, 10, 9, 8, 8}, // bo stocking 10
    },
    {
        {0},
        {0, 2, 2, 1, 2, 2, 2, 1, 1, 1},         // bk stocking 7
        {0, 10, 10, 4, 2, 2, 2, 2, 1, 1},       // bk stocking 8
        {0, 16, 16, 13, 10, 6, 4, 2, 1, 1},     // bk stocking 9
        {0, 21, 21, 21, 18, 16, 13, 11, 10, 9}, // bk stocking 10
    },
    {
        {0},
        {0, 3, 3, 3, 3, 3, 2, 2, 2, 2},      // db stocking 7
        {0, 8, 8, 3, 4, 3, 3, 2, 2, 2},      // db stocking 8
        {0, 17, 17, 9, 3, 3, 3, 2, 2, 2},    // db stocking 9
        {0, 26, 26, 17, 12, 10, 8, 7, 6, 6}, // db stocking 10
    },
    {{99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
     {99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
     {99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
     {99, 99, 99, 99, 99, 99, 99, 99, 99, 99},
     {99, 99, 99, 99, 99, 99, 99, 99, 99, 99}},
};

constexpr const char* kComputationGroupNames[7] = {"hol", "smk", "sm", "bo", "bk", "db", "ker"};

// The computation's species index 1 ... 83 to a species class, and the class to a group.
constexpr int kIndexClass[83] = {1, 1, 1, 1, 1, 1, 1, 1, 1,  4, 4, 4, 4, 4, 4, 4, 4, 13, 0, 2, 2,
                                 2, 2, 2, 2, 2, 2, 2, 2, 3,  3, 0, 1, 0, 1, 0, 0, 1, 1,  5, 5, 5,
                                 5, 5, 5, 5, 5, 5, 0, 6, 11, 6, 6, 6, 6, 6, 7, 7, 7, 5,  5, 5, 12,
                                 8, 8, 8, 8, 8, 0, 5, 5, 6,  0, 6, 6, 6, 6, 6, 6, 6, 6,  6, 9};
constexpr int kClassGroup[15] = {0, 1, 3, 3, 1, 5, 4, 4, 4, 4, 4, 4, 5, 1, 6};

// Stock polynomials by growth group 0 ... 12 (k5 ... k0), with the cap height and the slope per
// metre above it (cap 0: none).
struct StockPolynomial {
    double k[6];
    double cap;
    double slope;
};
constexpr StockPolynomial kStock[13] = {
    {{-3.337858e-06, 0.0002611765, -0.007342272, 0.4725315, 11.43678, -9.9649}, 45, 38},  // 0 SM
    {{-6.23041e-06, 0.0006255685, -0.02900866, 0.9274968, 5.29123, -3.323526}, 40, 23},   // 1 BO
    {{-8.223272e-06, 0.000770277, -0.03002448, 0.8720092, 7.304262, -5.010821}, 0, 0},    // 2 MD
    {{-7.245857e-06, 0.001006349, -0.05159644, 1.436948, 6.483743, -4.664736}, 0, 0},     // 3 JD
    {{4.280925e-06, -0.0007935021, 0.04154725, -0.5505593, 14.23112, -13.42907}, 40, 23}, // 4 DB
    {{-1.764446e-05, 0.001914963, -0.07104336, 1.314453, 3.622401, 0.6558711}, 40, 32},   // 5 BK
    {{-9.034502e-06, 0.0008566892, -0.03115062, 0.6900244, 4.16648, -4.790424}, 0, 0},    // 6 JS
    {{-7.095541e-07, 0.0002476178, -0.01391729, 0.5784896, 3.660323, -1.603128}, 0, 0},   // 7 BR
    {{3.148896e-05, -0.002171724, 0.03740009, 0.3607632, 1.149221, 0.1822508}, 0, 0},     // 8 OL
    {{-7.142145e-06, 0.0003077536, 0.004553574, 0.2697607, 1.128143, 0.7945997}, 0, 0},   // 9 TP
    {{-1.669336e-05, 0.001945142, -0.06856329, 1.239956, 1.17912, -1.810632}, 0, 0},      // 10 HB
    {{-9.559409e-06, 0.0005978408, -0.009466462, 0.3806145, 3.173368, 4.506102}, 0, 0},   // 11 AK
    {{-6.289606e-07, -5.065974e-05, 0.004575053, 0.1702549, 13.8955, 0.4598147}, 0, 0},   // 12 DG
};

constexpr double kPiVolume = 3.1415926;
constexpr double kPiBasalArea = 3.14159;

double stockOf(int group, double h) {
    const StockPolynomial& p = kStock[group];
    double x = (p.cap > 0 && h > p.cap) ? p.cap : h;
    double s = ((((p.k[0] * x + p.k[1]) * x + p.k[2]) * x + p.k[3]) * x + p.k[4]) * x + p.k[5];
    if (p.cap > 0 && h > p.cap) s += p.slope * (h - p.cap);
    return s;
}

// AK's volume model (HB uses it with the diameter scaled by 4/3).
void volumesAK(double d, double h, double& v1, double& v2) {
    v2 = RealPower(h, 1.229) *
         (0.691360261 * std::exp(-39.274379004076735 * RealPower(d + 12, -0.62254676)) - 0.0002);
    v1 = (h - 3) * (1948936330 * std::exp(-34.444916539252056 * RealPower(d + 6, -0.09480205)) - 0.0025);
}

void meanTreeVolumes(int group, double d, double h, double& v1, double& v2) {
    const double base = kPiVolume / 40000 * d * d * h;
    switch (group) {
    case GroupSM:
        v2 = 4.01384e-05 * RealPower(d + 1, 1.821816) * RealPower(h, 1.132062);
        v1 = v2 - 0.00928540767 * RealPower(d + 1, -1.02037409) * RealPower(h, 0.896100664);
        break;
    case GroupBO:
        v2 = 3.034274e-05 * RealPower(d + 1, 2.0752378 - 0.0124923 * std::log10(d + 1)) *
             RealPower(h, 0.9610277);
        v1 = v2 - 0.071975247126 * RealPower(d + 1, -2.12448503) * RealPower(h, 1.37259082);
        break;
    case GroupMD:
        v2 = (5.219852e-05 * RealPower(d, 1.734207) + 0.000297247) * RealPower(h, 1.159614);
        v1 = v2 - 0.01667506 * RealPower(h, 1.083725) * RealPower(d + 1, -1.440381);
        break;
    case GroupJD:
    case GroupDG:
        v2 = 4.48581e-05 * RealPower(d + 1, 1.8401) * RealPower(h, 1.10613);
        v1 = v2 - 0.0299553985 * RealPower(d + 1, -1.30154794) * RealPower(h, 0.739959);
        break;
    case GroupDB: {
        double f2 = 0.462072828 + 0.431461468 / d + 0.74623908 / (d * d) - 0.906163094 / (d * d * d) +
                    0.000995857017 * h - 6.72924823e-06 * d * h - 9.81844892e-07 * d * d * h +
                    7.7539933e-09 * d * d * d * h;
        double f1a = 0.446734203 + 5.98292446 / h - 2.08602528 / (h * h) - 14.9126481 / d +
                     0.0869829035 * h / d + 0.00105976318 * h * h / d;
        double f1b = -26.8673666 / (d * d) + 16.7799101 * h / (d * d) - 0.221473958 * h * h / (d * d) +
                     223.051911 / (d * d * d) - 53.892038 * h / (d * d * d) -
                     1.01188892 * h * h / (d * d * d);
        v2 = base * f2;
        v1 = base * (f1a + f1b);
        break;
    }
    case GroupBK: {
        double f2 = 0.676631311 - 0.0142524815 * d + 0.000291806808 * d * d - 2.11296852e-06 * d * d * d -
                    0.00312671449 * h + 0.000266625592 * d * h - 5.91398197e-06 * d * d * h +
                    4.18813634e-08 * d * d * d * h;
        double f1 = 0.564707688 - 2.32565273 / d + 39.259493 / (d * d) - 233.762065 / (d * d * d) -
                    0.00141540405 * h - 1.82856747e-06 * d * h + 6.20653033e-07 * d * d * h -
                    4.76942633e-09 * d * d * d * h;
        v2 = base * f2;
        v1 = base * f1;
        break;
    }
    case GroupJS: {
        double e = d + 0.8;
        v2 = 3.09165768e-05 * e * e * h + 2.3670006e-07 * e * e * h * h - 1.70369517e-07 * e * e * e * h;
        if (v2 <= 0) v2 = 0.00001;
        double f = d - 1, g = h - 2;
        v1 = 4.54715242e-05 * f * f * g - 0.0002 - 3.93837738e-08 * f * f * g * g -
             7.78230466e-08 * f * f * f * g;
        break;
    }
    case GroupBR:
        v2 = RealPower(h, 1.315372) *
             (64.34456 * std::exp(-20.41107 * RealPower(d + 8, -0.2318491)) - 0.00023);
        // The power of H - 4.5 is defined only above 4.5 m; lower trees get no shown volume.
        v1 = h > 4.5 ? RealPower(h - 4.5, 1.08471) *
                           (31152.38 * std::exp(-23.18602 * RealPower(d + 5.5, -0.1425706)) - 0.00115)
                     : 0;
        break;
    case GroupOL:
        v2 = 2.9878649e-05 * RealPower(d + 1, 2.25569529 - 0.064301769 * std::log(d + 1)) *
             RealPower(h, 0.771934004 + 0.063258505 * std::log(h));
        v1 = v2 > 0.011 ? 1.00849912 * RealPower(v2 - 0.011, 0.9928) : 0;
        break;
    case GroupTP:
        v2 = 2.3284e-05 * RealPower(d + 1, 1.8703 - 0.0068 * std::log(d + 1)) *
             RealPower(h, 1.1769 + 0.0346 * std::log(h));
        v1 = v2 > 0.01 ? 1.066333 * RealPower(v2 - 0.01, 1.027266) : 0;
        break;
    case GroupHB:
        volumesAK(4 * d / 3, h, v1, v2);
        break;
    case GroupAK:
        volumesAK(d, h, v1, v2);
        break;
    default:
        v1 = v2 = 0;
    }
}

int speciesRowOfGroup(int group, int siteIndex, char typeLetter) {
    switch (group) {
    case GroupSM:
    case GroupJD:
    case GroupDG:
        if (siteIndex != 0) return siteIndex <= 23 ? 1 : 2;
        return std::string_view("BDGHLOPQRSTV").find(typeLetter) != std::string_view::npos ? 2 : 1;
    case GroupBO:
    case GroupMD:
        return 3;
    case GroupBK:
    case GroupJS:
    case GroupBR:
    case GroupOL:
    case GroupTP:
    case GroupHB:
        return 4;
    case GroupDB:
    case GroupAK:
        return 5;
    default:
        return 0;
    }
}

int modelThinning(int row, int stocking, int column) {
    if (stocking < 7) return 0;
    return kModelThinning[row - 1][stocking - 7][std::min(column, 9) - 1];
}

bool inList(std::string_view code, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

} // namespace

int RegenerationFellingPercent(int age, int rotation, int regenerationPeriod) {
    int column = static_cast<int>(roundHalfEvenInt(regenerationPeriod / 10.0));
    if (column < 1 || column > 6) return 0;
    int row = static_cast<int>(std::clamp<int64_t>((int64_t{age} - rotation + 49) / 10, 0, 7));
    return kRegenerationFelling[row][column - 1];
}

int AgeDecade(int age) {
    // (age + 9) / 10 without the sum, which the highest ages would overflow.
    return age > 0 ? age / 10 + (age % 10 != 0 ? 1 : 0) : 0;
}

double FellingPercentByDecade(int age, int rotation, int decade) {
    int ad = AgeDecade(age);
    if (rotation == 99) rotation = 2 * age - 20;
    int rd = (std::min(rotation, 140) + 9) / 10;
    int k = decade - ad;
    if (k < -7 || k > 7 || rd < 1 || rd > 14) return decade > ad ? 100 : 0;
    return kFellingByDecade[k + 7][rd - 1];
}

int YearOfDate(double date) {
    return yearOf(date);
}

int ThinningIntensityPercent(std::string_view code, int stocking, int age, int share, int restShare,
                             int siteIndex, char typeLetter, bool flag) {
    int group = SpeciesGroupOf(code);
    int result = 99;
    int row = speciesRowOfGroup(group, siteIndex, typeLetter);
    if (row != 0) {
        int d = age / 10 - 1;
        int m = age % 10;
        stocking = std::min(stocking, 10);
        if (d > 9) {
            d = 9;
            m = 10;
        }
        if (d < 1) {
            d = 1;
            m = 0;
        }
        result = static_cast<int>(roundHalfEvenInt(
            (modelThinning(row, stocking, d) * (10 - m) + modelThinning(row, stocking, d + 1) * m) / 10.0));
    }
    if (result > 0 && share < 25 && restShare > 75) {
        std::string c;
        for (char ch : code)
            if (ch != ' ' && c.size() < 3) c += UpCaseAscii(ch);
        if (inList(c, {"SM",  "SMP", "SMC", "SMS", "SMO", "SME", "SMX", "JD", "JDO",
                       "JDJ", "JDK", "JDV", "JDX", "DG",  "BO",  "BOC", "VJ", "LMB",
                       "BOP", "BOX", "BL",  "MD",  "MDX", "JX",  "OR",  "ORC"})) {
            if (flag) result /= 3;
        } else if (inList(c, {"DB",  "DBS", "DBZ", "DBC", "DBP", "DBB", "DBX", "CER", "BK", "HB",
                              "JV",  "KL",  "BB",  "JVJ", "JVX", "JS",  "JSA", "JSU", "JL", "JLH",
                              "JLV", "LTX", "LP",  "LPV", "LPS", "OL",  "OLS", "OLZ", "TP", "TPC"})) {
            if (flag) result /= 2;
        } else if (inList(c, {"AK", "BR", "BRP", "JR", "BRK", "MK", "TR", "STR", "HR", "JB", "OS", "JIV",
                              "VR"})) {
            result *= 2;
        }
    }
    return std::min(result, 100);
}

double TabulatedPercentByStocking(int speciesIndex, int age, int stocking, int siteIndex, unsigned char,
                                  std::string& groupName) {
    age = std::clamp(age, 20, 100);
    stocking = std::min(stocking, 10);
    if (stocking < 6 || speciesIndex < 1 || speciesIndex > 83) return 0;
    int group = kClassGroup[kIndexClass[speciesIndex - 1]];
    if (group == 1 && siteIndex > 26) group = 2;
    int d = AgeDecade(age) - 1;
    const int* t = kComputationThinning[group][stocking - 6];
    // Column c holds age 10 * (c + 1).
    double low = t[d - 1];
    double high = t[d];
    groupName = kComputationGroupNames[group];
    return low + (high - low) * (age - 10 * d) / 10.0;
}

void TabularStandFromHeightDiameter(std::string_view code, double& v1, double& v2, double d, double h,
                                    double& tableStock, double& stock) {
    v1 = v2 = tableStock = stock = 0;
    if (!((d >= 6 && h >= 6) || (d >= 10 && h >= 4))) return;
    int group = GrowthGroupOfSpecies(code);
    if (group == GroupKR || group == GroupXXX) return;
    meanTreeVolumes(group, d, h, v1, v2);
    stock = stockOf(group, h);
    tableStock = v2 != 0 ? stock * v1 / v2 : 0;
    if (group == GroupSM && tableStock < 5) tableStock = 0;
    if (v1 < 0) v1 = 0;
    if (tableStock < 0) tableStock = 0;
}

double TabularBasalArea(std::string_view code, double d, double h) {
    double v1, v2, tableStock, stock;
    TabularStandFromHeightDiameter(code, v1, v2, d, h, tableStock, stock);
    if (v1 <= 0.0001) return 0;
    return stock / v2 * d * d / 40000 * kPiBasalArea;
}

} // namespace ruxa
