#pragma once
// The Czech texts that the forest unit, the detection, the walk and the chooser show, in one place;
// code and tests call the same functions.

#include <string>

namespace ruxa::sources_messages {

// Record files of two unit codes in one folder.
std::string TwoUnitCodes(const std::string& folder, int reference, int other);
// A field-data database without the storey column PODIL_ET.
std::string NotCompatible();
// KATALOG.FST missing or unreadable while JP.FST has the column POR.
std::string CatalogueUnreadable(const std::string& file);
// LHC.DB or ETAZ.DB of a field-data folder could not be read.
std::string TableUnreadable(const std::string& error);
// The compartment list of a kind without a source.
std::string NoCompartmentList();
// A standard-field list read while the source is not a Paradox one.
std::string UnknownLoadWay();
// A detected kind whose loader this program does not have.
std::string NoLoaderForKind(int kind);
// The readable name of a source kind.
std::string KindName(int kind);
// A table of the field-data databases that must open did not: the loading of the unit stops.
std::string FieldDataTableNotOpened(const std::string& table, const std::string& error);

// The directory chooser.
std::string ChooserCaption();     // "Vyhledávání souboru"
std::string DetectionCaption();   // "Obecné hledání"
std::string NewFolderCaption();   // "Vyhledání řetězce"
std::string NewFolderPrompt();    // "Zadej název nového adresáře:"
std::string OverwriteCaption();   // "Dotaz na přepsání zdroje"
std::string OverwriteLine1(const std::string& folder);
std::string OverwriteLine2();     // "Mám je přepsat ?"
std::string PhsChooserCaption();
std::string FolderNotCreated(const std::string& folder);

// The map-block index.
std::string CompartmentInTwoBlocks(const std::string& oddeleni, const std::string& folder,
                                   const std::string& recorded);
std::string BlockTableUnreadable(); // "Nelze otevrit P0110."
std::string MapBlockGroupsFailed(const std::string& table, const std::string& error);

} // namespace ruxa::sources_messages
