#pragma once
// The tabular stand model (mean-tree volume, table stock and basal area from height and diameter)
// and the percentage tables of regeneration felling, felling by decade and thinning.

#include <climits>
#include <string>
#include <string_view>

namespace ruxa {

// Percentage of regeneration felling by the age relative to the rotation and the regeneration
// period (years); 0 for a period outside 10 ... 60 (rounded to decades).
int RegenerationFellingPercent(int age, int rotation, int regenerationPeriod);
// Percentage felled by the planned decade (in age decades); a rotation of 99 (not given) is taken
// as twice the age minus 20.
double FellingPercentByDecade(int age, int rotation, int decade);
// 1 for ages 1 ... 10, 2 for 11 ... 20 ...; 0 for ages of 0 or less.
int AgeDecade(int age);
// The highest age whose decade the plan's rule, (age + 9) div 10, computes in an integer: a higher
// one is refused where it is read.
inline constexpr int kHighestAgeWithDecade = INT32_MAX - 9;
// The calendar year of a date-time value (day number).
int YearOfDate(double date);

// Thinning intensity in percent by species group, stocking (tenths) and age, interpolated between
// age decades, reduced or raised for a species of a small share. 99 for shrubs and unknown species.
int ThinningIntensityPercent(std::string_view code, int stocking, int age, int share, int restShare,
                             int siteIndex, char typeLetter, bool flag);
// The computation's thinning percentage by its species index 1 ... 83, age and stocking; sets the
// group name ("hol", "smk", "sm", "bo", "bk", "db", "ker"). 0 with the name unchanged for a stocking
// outside 6 ... 10 or an index outside 1 ... 83. `option` is not read.
double TabulatedPercentByStocking(int speciesIndex, int age, int stocking, int siteIndex,
                                  unsigned char option, std::string& groupName);

// Mean-tree volumes V1 (shown) and V2 (base of the stock), table stock and stock per hectare from
// the diameter D (cm) and height H (m). All zero outside the model's range and for groups 13, 14.
void TabularStandFromHeightDiameter(std::string_view code, double& v1, double& v2, double d, double h,
                                    double& tableStock, double& stock);
// Basal area per hectare (m2) of the tabular stand.
double TabularBasalArea(std::string_view code, double d, double h);

} // namespace ruxa
