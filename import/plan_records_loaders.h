#pragma once
// The loaders that turn the 160-character plan records of one compartment into forest elements:
// compartment, sub-compartments, stands split by owner, stand groups with their storey, species
// rows with their damages, afforestation rows and the stand texts of the description file; the
// unit header from the first record; and the stand groups merged as the map blocks group them.
// The routines nest and advance the reader themselves: each leaves it on the first record that
// no longer belongs to it. Each level reports its own failures (loadMessages) and lets the level
// above go on; the caller owns the compartment returned.

#include <memory>
#include <string>

namespace ruxa {

class TUnivStareLHP;
class TLHC;
class TOddeleni;
class TDilec;

// A new compartment from the reader's current record and every following record of the same D7.
std::unique_ptr<TOddeleni> NactiOddeleni_LHP(TUnivStareLHP& reader);
// The reader's current record and every following record of the compartment's number, into the
// compartment (records of it in another record file).
void NactiDalsiZaznamyOddeleni_LHP(TOddeleni& compartment, TUnivStareLHP& reader);

// The unit header from the reader's current record, completed from the unit list SEZLHC00.DB
// of the program's "ciselnik" folder; false when that table cannot be read, which is told with
// `tell`.
bool NactiLHC_LHP(TLHC& header, TUnivStareLHP& reader, bool tell = true);
// That unit list: the path of SEZLHC00.DB in the program's "ciselnik" folder.
std::string UnitListPath();

// Merges the stand groups of every sub-compartment of the compartment as the map block's table
// P0110.DBF at filePath lists them (rows of ODDELENI and POROST, else DILEC, by SKUPINA).
// Throws db::DbError when the table cannot be read.
void LoadMapBlockGroups(const std::string& filePath, TOddeleni& compartment);

} // namespace ruxa
