#include "model/value_ranges.h"

#include <cstdint>
#include <string_view>

#include "codelists/forestry_functions.h"
#include "codelists/stand_model.h"
#include "model/storey_rows.h"

namespace ruxa {

namespace {

// An area in hectares: tables 1 to 6 and the list tables add it into their float fields, the
// header's minimum tending area (MVYCH_DO40) is one, and the exchange form writes it in hundredths.
constexpr ValueRange kArea{0, kMostHectares, false};
// A stand group's area: its setter keeps only areas above 0.001 ha.
constexpr ValueRange kGroupArea{0.001, kMostHectares, true};
// A volume in cubic metres, stored as a 32-bit integer. Table 1's stock and fellings and tables 2,
// 3 and E add it into float fields; the header's sums of the run (TEZ_PROC, LHC_IND, ETAT_TVYB,
// NOR_PAS) are 32-bit integers, which the run leaves as they were when a sum does not fit.
constexpr ValueRange kVolume{0, INT32_MAX, false};
// A volume that the debarked mode converts over bark (and the field-data loaders from under bark):
// as large as its volume over bark may be and still fit the field.
constexpr ValueRange kConvertedVolume{0, kMostVolumeUnderBark, false};
// A volume per hectare: the stocks and fellings per hectare of the species rows, from which the
// total stocks are computed.
constexpr ValueRange kVolumePerHectare{0, kMostCubicMetresPerHectare, false};
// A percentage of an area or of a stock.
constexpr ValueRange kPercent{0, 100, false};
// Table 4 keys its rows by the rotation in three characters; the regeneration period is years of
// the same rotation. 0 is a rotation not given, which the computation tells.
constexpr ValueRange kRotation{0, kMostRotationYears, false};
// An age of 0 is a clearing; the age decade, (age + 9) div 10, must be an integer.
constexpr ValueRange kAge{0, kHighestAgeWithDecade, false};
// A stocking in tenths, which an overstocked storey takes above full stocking (10); the thinning
// tables and the felling estimates take it at most at full stocking.
constexpr ValueRange kStocking{0, kMostStocking, false};
// The number of interventions: table 1's thinning and cleaning areas count each storey's area
// that many times, and the list table of tending holds it (PocZas).
constexpr ValueRange kInterventions{0, kMostInterventions, false};
// Table 3's mean absolute site index (Bonita). The stored relative site class (BON_R) declares
// none: the class that the tables read is computed from the absolute index.
constexpr ValueRange kSiteIndex{0, kMostSiteIndex, false};
// The mean diameter and height of a species row, from which its stem volume and stocks follow.
constexpr ValueRange kTreeMeasure{0, kMostTreeMeasure, false};
// A number of stems, a 32-bit integer.
constexpr ValueRange kCount{0, INT32_MAX, false};
// The unit's maximum fellings in cubic metres, 32-bit integers of the header: the felling dialog
// shows them, table 1 and the title sheet print them, and the plan database derives the thinning
// felling as the difference of two of its columns.
constexpr ValueRange kFelling{0, INT32_MAX, false};
// A cadastral territory's code (0: none given); the code lists are looked up with it.
constexpr ValueRange kCode{0, INT32_MAX, false};

constexpr PropertyRange kRanges[] = {
    {"TLHC", "MVYCH_DO40", kArea},
    {"TLHC", "ETAT", kFelling},
    {"TLHC", "ETAT_TO", kFelling},
    {"TLHC", "ETAT_TV", kFelling},
    {"TLHC", "ETAT_TVYB", kFelling},
    {"TLHC", "LHC_MAX", kFelling},

    {"TLesniPlosnyPrvek", "KU_KOD", kCode},

    {"TPorostniSkupina", "PSK_P0", kArea},
    {"TPorostniSkupina", "PSK_V", kArea},
    {"TPorostniSkupina", "PSK_P", kGroupArea},

    {"TEtaz", "ETAZ_PP", kArea},
    {"TEtaz", "ETAZ_PS", kArea},
    {"TEtaz", "PRO_P", kArea},
    {"TEtaz", "TV_P", kArea},
    {"TEtaz", "TO_P", kArea},
    {"TEtaz", "TVYB_P", kArea},
    {"TEtaz", "ZAL_P", kArea},
    {"TEtaz", "OBMYTI", kRotation},
    {"TEtaz", "OBN_DOBA", kRotation},
    {"TEtaz", "VEK", kAge},
    {"TEtaz", "ZAKM", kStocking},
    {"TEtaz", "PRO_POC", kInterventions},
    {"TEtaz", "TV_POC", kInterventions},

    {"TDrevina", "ZAST", kPercent},
    {"TDrevina", "TLOUSTKA", kTreeMeasure},
    {"TDrevina", "VYSKA", kTreeMeasure},
    {"TDrevina", "BON_A", kSiteIndex},
    {"TDrevina", "ZAS_TAB_HA", kVolumePerHectare},
    {"TDrevina", "DR_ZAS_TAB", kVolumePerHectare},
    {"TDrevina", "DR_ZAS_HA", kVolumePerHectare},
    {"TDrevina", "DR_ZAS_CEL", kConvertedVolume},
    {"TDrevina", "POCET_KMENU", kCount},
    {"TDrevina", "PROC_SOUS", kPercent},
    {"TDrevina", "PLOCHA_DREVINY", kArea},
    {"TDrevina", "DR_TV", kConvertedVolume},
    {"TDrevina", "N_ProcentoTV", kPercent},
    {"TDrevina", "N_ObjemHaTV", kVolumePerHectare},
    {"TDrevina", "DR_TO", kConvertedVolume},
    {"TDrevina", "DR_TVYB", kVolume},

    {"TZalesneni", "ZAL_P", kArea},
    {"TZalesneni", "ZAL_DR_P", kPercent},

    {"TBezlesi", "BZL_P0", kArea},
    {"TBezlesi", "BZL_V", kArea},
    {"TBezlesi", "BZL_P", kArea},
    {"TJinyPozemek", "JP_P0", kArea},
    {"TJinyPozemek", "JP_V", kArea},
    {"TJinyPozemek", "JP_P", kArea},
    {"TOstatni", "OP_P0", kArea},
    {"TOstatni", "OST_P0", kArea},
    {"TOstatni", "OP_V", kArea},
    {"TOstatni", "OST_V", kArea},
    {"TOstatni", "OP_P", kArea},
    {"TOstatni", "OST_P", kArea},
};

} // namespace

std::span<const PropertyRange> PropertyRanges() {
    return kRanges;
}

void DeclareListedRanges(ClassBuilder& b) {
    for (const PropertyRange& r : kRanges)
        if (b.ClassName() == r.className)
            if (PropInfo* p = b.OwnProperty(r.property)) p->range = r.range;
}

} // namespace ruxa
