/*
 * Finds the current element at a chosen depth below a unit by walking down nested sets, one level
 * at a time. A function asks its counterpart one level up for the owner, takes the matching set
 * from it and lets a small template fetch that set's current element. Nothing is cached here, so
 * asking for a species walks compartment, sub-compartment, stand, stand group and storey again.
 * The creating and the if-present functions form two separate chains that never call each other; a
 * new function must build on its own chain to keep its promise about making elements.
 */
#include "model/unit_navigation.h"

#include "model/forest_entries.h"

namespace ruxa {

namespace {
// One level of each chain: the current element of the set as its class.
template <class E, class S> E* always(S* set) {
    // S is deduced from the getter's result, while the caller names E. The cast is unchecked, so E
    // must be the class that the set really holds: another class of the same base would still
    // compile.
    return set ? static_cast<E*>(set->GetAktualniPrvekVzdy()) : nullptr;
}
template <class E, class S> E* alwaysN(S* set) {
    return set ? static_cast<E*>(set->GetAktualniPrvekVzdyN()) : nullptr;
}
template <class E, class S> E* ifPresent(S* set) {
    // The only fetch the if-present chain may use; a single call of always among its steps could
    // make placeholders while the caller merely looks.
    return set ? static_cast<E*>(set->GetAktualniPrvekKdyzJe()) : nullptr;
}
} // namespace

TOddeleni* CurrentCompartmentOfUnit(TLHC& unit) {
    return always<TOddeleni>(unit.GetOddeleniMN());
}
TDilec* CurrentSubCompartmentOfUnit(TLHC& unit) {
    TOddeleni* compartment = CurrentCompartmentOfUnit(unit);
    return compartment ? always<TDilec>(compartment->GetDilecMN()) : nullptr;
}
TPorost* CurrentStandOfUnit(TLHC& unit) {
    TDilec* dilec = CurrentSubCompartmentOfUnit(unit);
    return dilec ? always<TPorost>(dilec->GetPorostMN()) : nullptr;
}
TPorostniSkupina* CurrentStandGroupOfUnit(TLHC& unit) {
    TPorost* stand = CurrentStandOfUnit(unit);
    return stand ? always<TPorostniSkupina>(stand->GetPorostniSkupinaMN()) : nullptr;
}
TEtaz* CurrentStoreyOfUnit(TLHC& unit) {
    TPorostniSkupina* group = CurrentStandGroupOfUnit(unit);
    return group ? always<TEtaz>(group->GetEtazMN()) : nullptr;
}
TDrevina* CurrentSpeciesOfUnit(TLHC& unit) {
    TEtaz* storey = CurrentStoreyOfUnit(unit);
    return storey ? always<TDrevina>(storey->GetDrevinaMN()) : nullptr;
}
// Only the last step uses the N call. The storey still comes from the creating chain, so
// placeholders above the species can be made here as well.
TDrevina* CurrentSpeciesOfUnitN(TLHC& unit) {
    TEtaz* storey = CurrentStoreyOfUnit(unit);
    return storey ? alwaysN<TDrevina>(storey->GetDrevinaMN()) : nullptr;
}
TPoskozeni* CurrentDamageOfUnit(TLHC& unit) {
    TDrevina* species = CurrentSpeciesOfUnit(unit);
    return species ? always<TPoskozeni>(species->GetPoskozeniMN()) : nullptr;
}
TZalesneni* CurrentAfforestationOfUnit(TLHC& unit) {
    TEtaz* storey = CurrentStoreyOfUnit(unit);
    return storey ? always<TZalesneni>(storey->GetZalesneniMN()) : nullptr;
}
TZalesneni* CurrentAfforestationOfUnitN(TLHC& unit) {
    TEtaz* storey = CurrentStoreyOfUnit(unit);
    return storey ? alwaysN<TZalesneni>(storey->GetZalesneniMN()) : nullptr;
}
// A storey that returns no set gives nullptr through the test inside always, so callers must check
// the result although this is the creating chain.
TRadekLHEvidence* CurrentRecordRowOfUnit(TLHC& unit) {
    TEtaz* storey = CurrentStoreyOfUnit(unit);
    return storey ? always<TRadekLHEvidence>(storey->GetRadekLHEvidenceMN()) : nullptr;
}
// Branches off at the stand, beside the stand groups, so the walk neither needs nor makes a group
// or storey.
TJinyPozemek* CurrentOtherLandOfUnit(TLHC& unit) {
    TPorost* stand = CurrentStandOfUnit(unit);
    return stand ? always<TJinyPozemek>(stand->GetJinyPozemekMN()) : nullptr;
}
TOstatni* CurrentOtherAreaOfUnit(TLHC& unit) {
    TPorost* stand = CurrentStandOfUnit(unit);
    return stand ? always<TOstatni>(stand->GetOstatniMN()) : nullptr;
}
TBezlesi* CurrentNonForestOfUnit(TLHC& unit) {
    TPorost* stand = CurrentStandOfUnit(unit);
    return stand ? always<TBezlesi>(stand->GetBezlesiMN()) : nullptr;
}

namespace {

TOddeleni* CurrentCompartmentIfPresent(TLHC& unit) {
    return ifPresent<TOddeleni>(unit.GetOddeleniMN());
}
TDilec* CurrentSubCompartmentIfPresent(TLHC& unit) {
    TOddeleni* compartment = CurrentCompartmentIfPresent(unit);
    return compartment ? ifPresent<TDilec>(compartment->GetDilecMN()) : nullptr;
}
} // namespace

// The first empty level ends the walk: with no current sub-compartment, dilec is null and no stand
// set is asked for. The nullptr does not tell which level was empty.
TPorost* CurrentStandIfPresent(TLHC& unit) {
    TDilec* dilec = CurrentSubCompartmentIfPresent(unit);
    return dilec ? ifPresent<TPorost>(dilec->GetPorostMN()) : nullptr;
}
TPorostniSkupina* CurrentStandGroupIfPresent(TLHC& unit) {
    TPorost* stand = CurrentStandIfPresent(unit);
    return stand ? ifPresent<TPorostniSkupina>(stand->GetPorostniSkupinaMN()) : nullptr;
}
TEtaz* CurrentStoreyIfPresent(TLHC& unit) {
    TPorostniSkupina* group = CurrentStandGroupIfPresent(unit);
    return group ? ifPresent<TEtaz>(group->GetEtazMN()) : nullptr;
}
TDrevina* CurrentSpeciesIfPresent(TLHC& unit) {
    TEtaz* storey = CurrentStoreyIfPresent(unit);
    return storey ? ifPresent<TDrevina>(storey->GetDrevinaMN()) : nullptr;
}
TPoskozeni* CurrentDamageIfPresent(TLHC& unit) {
    TDrevina* species = CurrentSpeciesIfPresent(unit);
    return species ? ifPresent<TPoskozeni>(species->GetPoskozeniMN()) : nullptr;
}
// Hangs on the storey beside the species rows, so a storey without a current species can still
// give its afforestation.
TZalesneni* CurrentAfforestationIfPresent(TLHC& unit) {
    TEtaz* storey = CurrentStoreyIfPresent(unit);
    return storey ? ifPresent<TZalesneni>(storey->GetZalesneniMN()) : nullptr;
}
TJinyPozemek* CurrentOtherLandIfPresent(TLHC& unit) {
    TPorost* stand = CurrentStandIfPresent(unit);
    return stand ? ifPresent<TJinyPozemek>(stand->GetJinyPozemekMN()) : nullptr;
}
TOstatni* CurrentOtherAreaIfPresent(TLHC& unit) {
    TPorost* stand = CurrentStandIfPresent(unit);
    return stand ? ifPresent<TOstatni>(stand->GetOstatniMN()) : nullptr;
}
TBezlesi* CurrentNonForestIfPresent(TLHC& unit) {
    TPorost* stand = CurrentStandIfPresent(unit);
    return stand ? ifPresent<TBezlesi>(stand->GetBezlesiMN()) : nullptr;
}

} // namespace ruxa
