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
// The caption of the progress window while the compartment list of a field-data unit is built
// (structure 97 or 98).
std::string CompartmentListCaption(int structure);
// The status text after a step of the walk: structure 97 or 98 and the compartment's number.
std::string CompartmentLoaded(int structure, int number);
// A standard-field list read while the source is not a Paradox one.
std::string UnknownLoadWay();
// A detected kind whose loader this program does not have.
std::string NoLoaderForKind(int kind);
// The readable name of a source kind.
std::string KindName(int kind);
// A table of the field-data databases that must open did not: the loading of the unit stops.
std::string FieldDataTableNotOpened(const std::string& table, const std::string& error);
// Tables of a field-data folder that carry secondary index files and so were left without the
// columns they lack (the status line).
std::string TablesWithSecondaryIndexes(const std::string& tables);

// The data module of the 97 structure.
std::string FolderDialogCaption97(); // "Vyhledej adresář dat vunu97."
std::string FolderNotChosen97();     // "Neuspěšné otevření souboru s údaji."
// A data table without some declared fields or with some in a type that cannot carry them (the
// lists are names joined by ", ", either may be empty).
std::string DeclaredFieldsLacking97(const std::string& table, const std::string& missing,
                                    const std::string& mistyped);
// The repairs: a column was added and the user is asked to fill it.
std::string FillNonForestUse97();
std::string FillOtherLandUse97();
std::string FillOtherLandCategory97();
std::string FillOtherAreaUse97();

// The directory chooser.
std::string ChooserCaption();   // "Vyhledávání souboru"
std::string DetectionCaption(); // "Obecné hledání"
std::string NewFolderCaption(); // "Vyhledání řetězce"
std::string NewFolderPrompt();  // "Zadej název nového adresáře:"
std::string OverwriteCaption(); // "Dotaz na přepsání zdroje"
std::string OverwriteLine1(const std::string& folder);
std::string OverwriteLine2(); // "Mám je přepsat ?"
std::string PhsChooserCaption();
std::string FolderNotCreated(const std::string& folder);

// The map-block index.
std::string CompartmentInTwoBlocks(const std::string& oddeleni, const std::string& folder,
                                   const std::string& recorded);
std::string BlockTableUnreadable(); // "Nelze otevrit P0110."
std::string MapBlockGroupsFailed(const std::string& table, const std::string& error);

} // namespace ruxa::sources_messages
