#pragma once
// The forest unit as the shell and the views use it: its header fields, the calls of the start-up,
// and the factory that makes one. sources/forest_unit_shell.cpp implements it over one TLesniCelek
// and sets the factory at the program's start; a test sets its own or none.

#include <functional>
#include <memory>
#include <string>

#include "sources/source_kinds.h"

namespace ruxa {

class TLesniCelek;

// The header fields of the unit's root element that the shell reads.
struct LhcHeaderFields {
    int LHC_KOD = 0;
    std::string LHC_NAZ;
    std::string LHP_OD;
    std::string LHP_DO;
    std::string LHO;
    int ETAT = 0, ETAT_TO = 0, ETAT_TV = 0; // maximum fellings: total, final, pre-final
    // The indicators the felling-totals dialog shows.
    int TEZ_PROC = 0, NOR_PAS = 0, LHC_IND = 0, LHC_IND_TO = 0, LHC_IND_TV = 0, LHC_MAX = 0, ETAT_TVYB = 0;
    double MVYCH_DO40 = 0;
};

// The forest unit being worked on, as the shell's start-up uses it.
class ForestUnitServices {
public:
    virtual ~ForestUnitServices() = default;
    // Finds the data folder (a folder dialog when DataDir is empty) and the kind of its source;
    // records the folder in qev.ini [DATABASE] DATA_OBECNE and, for field data, DATA.
    virtual void DetectDataSource(bool ShowNewDirButton, const std::string& DataDir, bool WriteManagerNe,
                                  bool SkipCompatCheck) = 0;
    // The detected source kind (DataKindNone when nothing usable was chosen).
    virtual int GetDataKind() const = 0;
    // The unit's root element: its header fields, and the outline flag written back.
    virtual LhcHeaderFields GetLHC() = 0;
    virtual void SetLHO(const std::string& value) = 0;
    // Points the unit's code-list holder at the tables of the 1998 field-data module; the unit
    // counts as read from that module from here on (its header loader may say otherwise).
    virtual void SetCodeListTablesOvr98() = 0;
    // The folder of the unit's PHS database.
    virtual std::string GetPHSNazev() = 0;
    // Replaces the management-set code lists of the unit's code-list root from the model files in Folder.
    virtual void LoadPhsFiles(const std::string& Folder) = 0;
    // Fills the still empty sets of the code-list root from the 1998 field-data module's tables.
    virtual void FillCiselKadexFromOvr98() = 0;
    // Loads the unit header according to the source kind.
    virtual void LoadLHCHeader() = 0;
    // False when the last header load failed (its box said why): there is no validity to take.
    virtual bool HeaderLoaded() { return true; }
    // False for a database unit not picked yet (its login or pick was cancelled, or the database
    // holds none): there is no unit header to take.
    virtual bool UnitChosen() { return true; }
    // Called when a request after the start picked the database unit and read its header.
    virtual void SetUnitPickedHandler(std::function<void()> handler) { (void)handler; }
    // Called when a computation's first walk has read the header again.
    virtual void SetHeaderReadAgainHandler(std::function<void()> handler) { (void)handler; }
    // Shows what the load has collected so far in one message box (nothing when there is none).
    virtual void ShowLoadMessages() {}
    // The maximum fellings entered by the planner, into the header in memory.
    virtual void SetMaxFellings(int ETAT_TO, int ETAT_TV, int LHC_MAX, int ETAT) {
        (void)ETAT_TO, (void)ETAT_TV, (void)LHC_MAX, (void)ETAT;
    }
    // Stores the header back into the data source; only the newer field-data structure
    // (DataKindFieldData98) can hold it, for every other kind nothing is stored. False when
    // nothing was stored (a failure is told).
    virtual bool SaveLHCHeader() { return false; }
    // Reads the header again as it stands in the source, also where another program rewrote it
    // since the unit read it.
    virtual void ReadLHCHeaderAsStored() { LoadLHCHeader(); }
    // The forest unit itself, for the computation's walk; nil when there is none.
    virtual TLesniCelek* LesniCelek() { return nullptr; }
};

// Creates the forest unit (its virtual constructor). A port: the unit's registration
// (registerForestUnit) sets it; the shell and the views create the unit through it.
using ForestUnitFactory = std::function<std::unique_ptr<ForestUnitServices>()>;
void setForestUnitFactory(ForestUnitFactory factory);
const ForestUnitFactory& forestUnitFactory();

} // namespace ruxa
