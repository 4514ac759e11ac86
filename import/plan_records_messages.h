#pragma once
// The Czech texts of the 160-character plan records: the record reader, the compartment loaders
// and the unit header. Code and tests call these, so a text is written once.

#include <string>

namespace ruxa::plan_records_messages {

// Reader.
std::string CannotOpenRecordFile(const std::string& path);      // "Nemohu otevřít soubor LHP160 "..."
std::string CannotOpenDescriptionFile(const std::string& path); // "Nemohu otevřít textový soubor "..."
std::string DescriptionReadFailed();                            // "Nešel načíst popis file"
// A description file with fewer records than the sub-compartments of its data file (told once).
std::string ShortDescriptionFile(const std::string& path);
std::string ReaderStepFailed(int stage); // "chyba TUnivStareLHP.Next " + stage

// Status texts of the loaders (followed by the element's designation).
std::string LoadingCompartment(const std::string& d7);
std::string LoadingStand(const std::string& designation);
std::string LoadingStandGroup(const std::string& designation);
std::string LoadingStorey(const std::string& designation);
std::string LoadingSpecies(const std::string& designation);
std::string LoadingAfforestation(const std::string& designation);
std::string LoadingDamage(int pair, const std::string& designation); // pair 1 or 2

// Failures of the loaders.
std::string SubCompartmentFailed();   // " Bacha Bacha"
std::string RepeatedSubCompartment(); // "nelze přidat stejný dílec"
std::string StandNotCreated();        // " bacha tvorba dilec NactiPorost_LHP"
std::string StandMissing();           // " bacha porost je nil"
std::string StandTextsFailed();       // " bacha plnění textu dle TLH."
std::string StandFailed();            // " bacha plnění NactiPorost_LHP"
std::string StandLoopFailed();        // " bacha cyklus NactiPorost_LHP"
std::string DuplicateStandGroup(const std::string& stand, const std::string& d16);
std::string StandGroupFailed();       // " bacha NactiEtazSkupina"
std::string SpeciesFailed(int stage); // " bacha NactiDrevinaZalesneni chyb=" + stage

// Unit header.
std::string UnitHeaderNotCompleted(); // "Nebudou načteny položky LHP_OD,LHP_DO,LHC_NAZ z číselníku LHC"

} // namespace ruxa::plan_records_messages
