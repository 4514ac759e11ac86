#pragma once
// The ranges that the numeric properties of the stand model declare where outside input sets them
// (the loaders of field data, exchange-standard files, plan records and the databases), in one
// list: each row names the class that declares the property, the property and its range; the
// comments of value_ranges.cpp say which result-table fields and header sums each range holds.
// Every loader leaves a value outside its property's range out and tells it with its place.

#include <cstdint>
#include <span>

#include "framework/class_info.h"

namespace ruxa {

// The largest area in hectares: an area is carried in hundredths of a hectare in a 32-bit integer
// (the exchange form and the plan records), so (2^31 - 1) / 100.
inline constexpr double kMostHectares = 21474836.47;
// The highest stocking in tenths that a storey holds: an overstocked storey has more than full
// stocking, 10 (the plan records hold it in two digits); the thinning tables and the felling
// estimates take at most full stocking.
inline constexpr int kMostStocking = 99;
// The most interventions of one kind in a storey within a plan's validity.
inline constexpr int kMostInterventions = 99;
// The highest absolute site index (metres at age 100): above it no growth group has a relative
// site class.
inline constexpr int kMostSiteIndex = 50;
// The largest stock per hectare in cubic metres (the plan records hold it in four digits).
inline constexpr int kMostCubicMetresPerHectare = 9999;
// The largest mean diameter (cm) or height (m) of a species row.
inline constexpr int kMostTreeMeasure = 999;

struct PropertyRange {
    const char* className;
    const char* property;
    ValueRange range;
};

// The whole list, in the order of the classes.
std::span<const PropertyRange> PropertyRanges();

// Declares on the properties that the class being built has declared so far the ranges that the
// list gives them; called at the end of each listed class's DeclareProperties.
void DeclareListedRanges(ClassBuilder& b);

} // namespace ruxa
