#pragma once
// The Czech texts of the stand accessors (stand_accessors.h), one function each, used by the code
// and by the tests that assert them.

#include <string>

namespace ruxa::model_messages {

// Increments.
std::string CbpTooLarge(const std::string& speciesDesignation);
// Felling areas of a stand group from the felling map; `group` is the group's full designation.
std::string RenewalFellingInSeveralStoreys(const std::string& group);
std::string NoTendingInFieldData(const std::string& group);
std::string TendingInSeveralStoreys(const std::string& group);
std::string NoCleaningInFieldData(const std::string& group);
std::string CleaningInSeveralStoreys(const std::string& group);
std::string CombinedCleaningAndThinning(const std::string& group);
std::string LocalReconstruction(const std::string& group);
// A storey whose felling area `field` ("TO_P", "TV_P") is marked on two species rows.
std::string FellingAreaOnTwoSpecies(const std::string& storey, const std::string& field);
// The exchange code of the unit is missing from the translation table.
std::string ExchangeUnitCodeMissing();
// An owner text that is not six characters long.
std::string OwnerNotSixCharacters(const std::string& stand, const std::string& text);

} // namespace ruxa::model_messages
