#pragma once
// The forest unit being worked on: where the plan data of one unit lie, the kind of their source,
// and the walk that brings the unit header and then one compartment at a time into the model.
// The unit owns its header, code-list objects, lists and owner transformations as child elements;
// the loaders are the registry's (source_reader.h) and are reached by the detected kind. A kind
// whose loader is missing is told once in a message and loads nothing. Failures are messages.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/child_sets.h"
#include "model/forest_element.h"
#include "model/forest_set.h"
#include "sources/map_blocks.h"
#include "sources/source_kinds.h"
#include "sources/source_reader.h"

namespace ruxa {

// What a write of the unit header back into its source carries: what the planner entered, or the
// totals a computation worked out (a failure is told in words of its own for each).
enum class HeaderWrite { Entered, ComputedTotals };

class TLHC;
class TLHCMoje;
class TOddeleni;
class TLesniStringListElement;
class TStringListElement;
class SourceReader;
class SourceWalkState;
class SourceDataForm;
class tciselnik;
class TCiselKadex;

class TLesniCelek : public TObecnyLesniPrvek {
    RUXA_CLASS(TLesniCelek)
    TLesniCelek();
    ~TLesniCelek() override;

    // Detection (data_source_detection.cpp), by the tests of the registered loaders.
    void DetectDataSource(bool ShowNewDirButton, const std::string& DataDir, bool WriteManagerNe,
                          bool SkipCompatCheck);

    // Loading by source kind.
    // Loads the header through the kind's loader; HeaderLoaded tells whether it did.
    void LoadLHCHeader();
    bool HeaderLoaded = false;
    // True when the header was stored; a failure is told.
    bool SaveLHCHeader(HeaderWrite what = HeaderWrite::Entered);

    // The walk (compartment_walk.cpp).
    const std::vector<std::string>& GetCompartmentList();
    void RebuildCompartmentList();
    void RestartLoading();
    void LoadFirstCompartment();
    void LoadNextCompartment(bool ShowProgress);
    bool IsEndOfData();

    // Children made on first use.
    TLHC* GetLHC();
    void SetLHC(TLHC* header); // stores the reference only
    tciselnik* GetCiselnik() const override;
    // The code-list root "CiselKadex": made on first call, added as a child and given the decision
    // types of the program's code lists (CisDokum.DB of its "ciselnik" folder). The owner lookup
    // GetciselKadexOwnEnt finds the same object once it is made.
    TCiselKadex* GetCiselKadex();
    TLesniMnozina* GetTransforDleMajiteleMN();
    // The data form of the enterprise database (its one connection and its queries): made by the
    // registered loader of kind 9 on the first call and kept; nil when that loader is missing.
    // The unit closes the connection and frees the form when it is destroyed.
    SourceDataForm* GetOraQstForm();
    // Replaces the owner transformations (the unit owns the set; nil empties them).
    void SetOwnerTransformations(std::unique_ptr<TLesniMnozina> rows);

    // Published texts.
    std::string GetAdresarIshulu() const;
    std::string GetAdresarTabulky_TBSepMaj() const;
    std::string GetZdrojNazev() const;
    std::string GetPHSNazev() const;
    int32_t GetstareOddeleni();
    const std::string& GetAdresarMapy() const { return AdresarMapy; }
    void SetAdresarMapy(const std::string& v) { AdresarMapy = v; }

    // The standard-field lists, read from their ini sections on first use.
    TElement* GetSeznamExportStandard() const override;
    TLesniStringListElement* GetSeznamStandardPP_FST();
    TLesniStringListElement* GetSeznamStandardBZL_FST();
    TLesniStringListElement* GetSeznamStandardCPP_FST();
    TLesniStringListElement* GetSeznamStandardCPB_FST();
    TLesniStringListElement* GetSeznamStandardCPJ_FST();
    TLesniStringListElement* GetSeznamStandardJP_FST();
    TLesniStringListElement* GetSeznamStandardOST_FST();
    TLesniStringListElement* GetSeznamStandardLHC_FST();

    // The loader of the detected kind (kind 8 reads with the IS 98 loader); nil when none is there.
    SourceReader* Reader() const;
    // The loader of the detected kind, or the one message that there is none (once per unit).
    SourceReader* ReaderOrTell();
    // What the loader keeps of the unit's walk between its steps (owned by the unit); nil before
    // a loader set one.
    SourceWalkState* WalkState() const { return walkState_.get(); }
    void SetWalkState(std::unique_ptr<SourceWalkState> state);
    // The compartment list as a loader's first step found it (the plan records index their files
    // then); the list held from now on.
    const std::vector<std::string>& SetCompartmentListOfWalk(std::vector<std::string> list);

    // The map-block index (map_blocks.cpp). Nothing in the program links a unit-list item; without
    // a link both indexes are empty and nothing is built or cached.
    void LinkMapBlocks(std::optional<MapBlockLink> link);
    bool HasMapBlockLink() const { return mapLink_.has_value(); }
    const std::vector<std::string>& GetOddeleniABlokMapy();
    TStringListElement* GetOddeleniABlokMapyElement(); // the copy held as the child "OddeleniABlokMapy_elem"
    TOddDilPorSkABlokMapyMN* GetOddDilPorSkABlokMapy();
    // The block folder of a compartment, looked up as plain text, then padded to 3; empty when none.
    std::string BlockFolderOfCompartment(int number);
    void LoadBlockListCache();
    void BuildBlockList();
    void LoadBlockIndex();
    void BuildBlockIndex();

    // The unit of a database source (kinds 5 and 9) that the planner picked from the database's
    // unit list on the unit's first request (the start's header load, or the first later request
    // when the start's login or pick was cancelled), both keys as the list gives them: kept for
    // the unit's life, so that every walk reads the same unit; asked for only while none is held.
    struct DatabaseUnitPick {
        std::string lhcKod;
        std::string lhcKodId;
    };
    std::optional<DatabaseUnitPick> PickedDatabaseUnit;
    // Called by the loader once a request after the start picked the unit and read its header:
    // the shell takes it as the current unit.
    std::function<void()> UnitPicked;
    void TellUnitPicked() {
        if (UnitPicked) UnitPicked();
    }
    // Called by a computation once its first walk has read the header again from the source: the
    // shell takes a header another program rewrote as the current unit, as its opening takes one.
    std::function<void()> HeaderReadAgain;
    void TellHeaderReadAgain() {
        if (HeaderReadAgain) HeaderReadAgain();
    }
    // Set when the loader refused a walk's first step (no unit picked, the pick not in the
    // database, no connection, a file that does not read whole; FirstStep) or a database loader's
    // step failed (the connection dropped): the walk is not whole, and a computation stops.
    // Cleared at every first step.
    bool WalkRefused = false;
    // Set by the loader when a walk's first step gave no compartment because data files that an
    // earlier opening read records from went or hold none now: their full paths. Cleared at every
    // first step.
    std::vector<std::string> WalkLostFiles;
    // Set by the loader at the end of a walk that did not feed a compartment of its list all the
    // records its files held (told by the loader): the walk is not whole, and a computation stops.
    // Cleared at every first step.
    bool WalkIncomplete = false;
    // The state of the unit's data as its loader reads them, kept at the start of a run (the first
    // entry whose state could not be read is returned); the first entry that differs now (a data
    // file changed, gone, added or its state unreadable, or the database), nullopt when none does or
    // the loader can tell nothing.
    std::optional<SourceDataState::Entry> KeepDataState();
    // Has the loader read afresh, at the next walk, the unit's data that another program changed
    // since it read them: a computation asks it before its first walk.
    void ReadDataAfresh();
    std::optional<SourceDataState::Entry> ChangedData();
    // Has the loader forget what it holds of a walk that was refused or failed, so that the next
    // walk opens the unit's files afresh: a first step that was refused, and a computation that
    // stopped, ask it; once per walk.
    void ForgetFailedWalk();
    // Set by a computation for its walks: a database loader reads them in one snapshot of the
    // database, begun at the first query of the first walk, so that both passes read the data as
    // they stood at the start. EndSnapshot clears it and ends the snapshot.
    bool OneSnapshot = false;
    void EndSnapshot();

    std::string JakBylNacten;
    std::string adresarObecnychDatLHP;
    std::string AdresarStandardu;
    // Set by detection when JP.FST of the exchange-standard folder is there and its header does not
    // read, so that the folder's kind is not known: the loader detects it again at its next opening.
    bool StandardKindUnsettled = false;
    std::string AdrStandardIniFile;
    std::string AdresarMapy;
    bool NenacitatBarvy = true; // the skip-colours flag of the 98 loader

private:
    void buildCompartmentList();
    // Adds the compartment of a step, which replaces the current one; the status text of the step.
    void addCompartment(std::unique_ptr<TOddeleni> compartment);
    // No compartment current after a step that gave none.
    void dropCurrentCompartment();
    void afterStep(bool first);
    TLesniStringListElement* standardList(const char* section, const char* name, bool tell, int slot) const;

    ChildSet<TLHCMoje> lhc_;
    int32_t lhcRef_ = 0; // handle of a header set from outside
    mutable ChildSet<tciselnik> ciselnik_;
    ChildSet<TLesniMnozina> transformations_;
    mutable int32_t lists_[9] = {};

    bool listBuilt_ = false;
    bool walkForgotten_ = false; // the loader forgot the walk since its first step
    // The short name of the compartment the last step replaced ("PrvekNeni" before any was).
    std::string replacedCompartment_ = "PrvekNeni";
    std::vector<std::string> compartmentList_;
    std::unique_ptr<SourceWalkState> walkState_;
    std::unique_ptr<SourceDataForm> oraQstForm_;
    bool toldMissingLoader_ = false;
    SourceDataState keptData_;

    std::optional<MapBlockLink> mapLink_;
    bool blockListLoaded_ = false;
    std::vector<std::string> blockList_; // "12=/maps/B1", sorted
    int64_t blockIndex_ = 0;             // handle of the stand index
};

// Pads a compartment number on the left with blanks to 3 characters ("  7").
std::string PaddedCompartment(const std::string& number);
// Sorts padded compartment numbers by their value (1000 after 999, -7 before 7), each once; a text
// that is no number goes behind the numbers, in text order.
void SortCompartmentNumbers(std::vector<std::string>& list);

// Splits a record file name at its first "."; the name part and the extension without its last
// character, both trimmed, must be digits. False otherwise.
bool ParseLHP160FileName(const std::string& name, int& code, int& number);

} // namespace ruxa
