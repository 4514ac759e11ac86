#pragma once
// The current elements of a unit, from the unit down. The creating chain takes each level's
// current element with AktualniPrvekVzdy, so it always gives an element (making the "Vzdy"
// placeholders that are missing); the if-present chain stops at the first empty level and gives
// nil, making no element (only the empty sets on the way).

#include "model/management_records.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"

namespace ruxa {

TOddeleni* CurrentCompartmentOfUnit(TLHC& unit);
TDilec* CurrentSubCompartmentOfUnit(TLHC& unit);
TPorost* CurrentStandOfUnit(TLHC& unit);
TPorostniSkupina* CurrentStandGroupOfUnit(TLHC& unit);
TEtaz* CurrentStoreyOfUnit(TLHC& unit);
TDrevina* CurrentSpeciesOfUnit(TLHC& unit);
TDrevina* CurrentSpeciesOfUnitN(TLHC& unit); // the first row when none is current
TPoskozeni* CurrentDamageOfUnit(TLHC& unit);
TZalesneni* CurrentAfforestationOfUnit(TLHC& unit);
TZalesneni* CurrentAfforestationOfUnitN(TLHC& unit);
// Nil while the unit has no management-record set.
TRadekLHEvidence* CurrentRecordRowOfUnit(TLHC& unit);
TJinyPozemek* CurrentOtherLandOfUnit(TLHC& unit);
TOstatni* CurrentOtherAreaOfUnit(TLHC& unit);
TBezlesi* CurrentNonForestOfUnit(TLHC& unit);

TPorost* CurrentStandIfPresent(TLHC& unit);
TPorostniSkupina* CurrentStandGroupIfPresent(TLHC& unit);
TEtaz* CurrentStoreyIfPresent(TLHC& unit);
TDrevina* CurrentSpeciesIfPresent(TLHC& unit);
TPoskozeni* CurrentDamageIfPresent(TLHC& unit);
TZalesneni* CurrentAfforestationIfPresent(TLHC& unit);
TJinyPozemek* CurrentOtherLandIfPresent(TLHC& unit);
TOstatni* CurrentOtherAreaIfPresent(TLHC& unit);
TBezlesi* CurrentNonForestIfPresent(TLHC& unit);

} // namespace ruxa
