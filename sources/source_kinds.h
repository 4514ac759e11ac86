#pragma once
// The kinds of data source of a forest unit: the byte that detection sets and every element below
// the unit inherits. Header only, so that the shell can name the kinds without linking the loaders.

#include <cstdint>

namespace ruxa {

enum DataKind : int {
    DataKindPlanRecords = 0,      // 160-character plan records, files <unit>.<nn>V
    DataKindFieldData97 = 1,      // field-data Paradox databases "VUN 97"
    DataKindFieldData98 = 2,      // field-data Paradox databases "VUN 98"
    DataKindExchange1 = 3,        // exchange-standard files IS 97
    DataKindExchange2 = 4,        // exchange-standard files IS 98
    DataKindAliasDatabase = 5,    // the SQL plan database through a database alias
    DataKindNeverProduced = 6,    // never produced by detection
    DataKindNone = 7,             // no source
    DataKindExchange3 = 8,        // IS 98 files whose catalogue begins with "2000"
    DataKindEnterpriseOracle = 9, // the Oracle database of the state forest enterprise
};

} // namespace ruxa
