#pragma once
// The loaders of the forest unit, one per source kind, behind one small interface; a registry keyed
// by source kind holds them and refuses a second loader for a kind. The loaders' libraries register
// from their registration function, which the program calls at start; nothing else names a
// concrete loader. The registry owns what is registered. Each loader type says which kind it reads
// and how detection recognises a folder as its kind; detection asks the registered loaders. A
// loader fills the model only through its own operations and talks to the user only through
// dialogs().

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/unit_levels.h"

namespace ruxa {

class TLesniCelek;
class IniFile;
class SourceDetection;
enum class HeaderWrite; // forest_unit.h

// The folder being detected and what detection has found of it so far.
struct DetectedFolder {
    TLesniCelek& unit;      // learns what a test reads (the unit code, the standard folder)
    const std::string& dir; // the folder chosen, without a trailing separator
    IniFile& ini;           // qev.ini, where detection writes
    bool writeManagerNe;    // the field-data structures write MANAGER=NE rather than keep the data
                            // modules from their folder dialog
    bool skipCompatCheck;   // the field-data structures skip the check of the storey table
};

// One test of the detection of a data folder, for the kinds of one loader type. Detection runs
// the tests of the registered loaders in their order, each once, and the last kind a test names
// decides (a test may also name DataKindNone: a folder it recognises but cannot read).
class SourceDetection {
public:
    virtual ~SourceDetection() = default;
    // The place of the test in the detection; lower runs first.
    virtual int order() const = 0;
    // The kind the folder is of by this test; nullopt when the test does not recognise it. The
    // test tells the user what it finds wrong (through dialogs()).
    virtual std::optional<int> recognise(DetectedFolder& folder) const = 0;
};

// The places of the tests, in the order detection runs them.
enum DetectionOrder : int {
    DetectAliasDatabase = 10,
    DetectEnterpriseDatabase = 20,
    DetectPlanRecords = 30,
    DetectExchangeStandard = 40,
    DetectFieldData = 50,
};

// The state of a unit's data as its loader reads them, to tell later whether they changed under a
// walk: one entry per data file (its full path, its stamp on disk) or per database (its name, what
// the walk's query tells of the unit).
struct SourceDataState {
    struct Entry {
        std::string name;
        bool database = false;
        std::string stamp;
        // Why the file's state could not be read (the system's reason); empty when it could.
        std::string unreadable;
    };
    std::vector<Entry> entries;
};

// The first entry of `now` whose state could not be read, else the first that differs between two
// states of a unit's data: one kept whose stamp changed or that is gone, else one added; nullopt
// when they agree.
std::optional<SourceDataState::Entry> FirstDataChange(const SourceDataState& kept,
                                                      const SourceDataState& now);

// The entry of a data file (found case-insensitively): fileStamp's device, inode, size,
// modification and change time; an empty stamp when it does not exist, and the reason when its
// state cannot be read.
SourceDataState::Entry DataFileEntry(const std::string& path);

// What a walk's first step gives: the first compartment (nil when the unit has none), or that the
// walk is refused (the loader told why), so that a computation stops; the unit then has the loader
// forget what it holds of the attempt.
struct FirstStep {
    FirstStep(std::unique_ptr<TOddeleni> first) : compartment(std::move(first)) {}
    FirstStep(std::nullptr_t = nullptr) {}
    static FirstStep Refused() {
        FirstStep step;
        step.refused = true;
        return step;
    }
    std::unique_ptr<TOddeleni> compartment;
    bool refused = false;
};

class SourceReader {
public:
    virtual ~SourceReader() = default;
    // The source kind this loader reads (a DataKind value).
    virtual int kind() const = 0;
    // How a folder is recognised as this loader's kind: the test that loaders of one type share
    // (not owned; it lives as long as the program); nil when detection never chooses the loader.
    virtual const SourceDetection* detection() const { return nullptr; }
    // Reads the unit header of the detected source into the unit's TLHC; false after a failure,
    // whose sentence lastError() gives.
    virtual bool loadHeader(TLesniCelek& unit) = 0;
    // Writes the unit header back into the source (the 98 structure only); false after a failure,
    // whose sentence lastError() gives in the words of what was written.
    virtual bool saveHeader(TLesniCelek&, HeaderWrite) { return true; }
    // The compartment numbers of the unit, in the order the walk yields them (each as text; the
    // unit pads them to 3 characters).
    virtual std::vector<std::string> compartmentNumbers(TLesniCelek& unit) = 0;
    // Positions on the first compartment and returns it (nil when the unit has none), or refuses
    // the walk.
    virtual FirstStep loadFirstCompartment(TLesniCelek& unit) = 0;
    // The compartment after the last one returned; nil at the end. ShowProgress is for the
    // exchange-standard merge.
    virtual std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool showProgress) = 0;
    // True when no further compartment can be loaded.
    virtual bool isEndOfData(TLesniCelek& unit) = 0;
    // The reason of the last failure, as a sentence; empty when there was none.
    virtual std::string lastError() const { return {}; }
    // Drops what the loader holds of the unit's data where another program changed them since it
    // read them, so that the next walk reads them as they stand (a computation's first walk).
    virtual void readAfresh(TLesniCelek& unit) { (void)unit; }
    // The state of the unit's data as this loader reads them now; no entry when it can tell
    // nothing.
    virtual SourceDataState dataState(TLesniCelek& unit) {
        (void)unit;
        return {};
    }
    // Ends the snapshot in which a database loader read the walks of a computation
    // (TLesniCelek::OneSnapshot); nothing for the other kinds.
    virtual void endSnapshot(TLesniCelek& unit) { (void)unit; }
    // Forgets what it holds of the unit's data after a walk that was refused or failed (open
    // files and their readers, indexes, a data module), so that the next walk opens the unit's
    // files afresh and, once the cause is gone, reads them as a fresh start would. What the planner
    // chose (a database unit's pick) stays.
    virtual void forgetWalk(TLesniCelek& unit) { (void)unit; }
};

// What a loader keeps of one unit's walk between its steps. The unit owns it (it goes with the
// unit) and hands it to the loader of its kind.
class SourceWalkState {
public:
    virtual ~SourceWalkState() = default;
};

// A data form that a unit holds for as long as it lives: the connection of a database source and
// its queries (the enterprise database's, kind 9). Freeing it closes the connection.
class SourceDataForm {
public:
    virtual ~SourceDataForm() = default;
};

// The cursor over the 160-character plan records that the kind-0 loader drives: one file at a
// time, one record per line.
class PlanRecordCursor {
public:
    virtual ~PlanRecordCursor() = default;
    // Opens a record file (full path); false when it cannot be read.
    virtual bool open(const std::string& path) = 0;
    virtual void close() = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The records before the current one since first() (all of them at the end of the file).
    virtual long recordsPassed() const = 0;
    // What is wrong with the open file when it does not read whole (no record, its last one cut),
    // as a Czech phrase; empty when it reads whole.
    virtual std::string notWhole() const { return {}; }
    // The compartment field D7 of the current record (3 characters).
    virtual std::string compartmentField() const = 0;
    // The unit header from the current record; false when the unit list that completes it could
    // not be read, which is told only with `tell`.
    virtual bool readHeader(TLHC& header, bool tell) = 0;
    // The compartment of the current record with every following record of the same D7; the cursor
    // stands after them. A file gives all the records of a compartment together, in the order in
    // which each compartment first comes in it.
    virtual std::unique_ptr<TOddeleni> readCompartment() = 0;
    // Moves to the first record of the compartment (the number of D7); false when the file has
    // none.
    virtual bool seekCompartment(int32_t number) = 0;
    // Loads the records of the compartment that begin at the cursor into it (a compartment that
    // an earlier file began); the cursor stands after them.
    virtual void readMoreOfCompartment(TOddeleni& compartment) = 0;
    // Merges the compartment's stand groups as the map block's table P0110.DBF groups them (a
    // unit linked to a unit-list item); throws when the table cannot be read.
    virtual void mergeMapBlockGroups(const std::string& p0110Path, TOddeleni& compartment) {
        (void)p0110Path;
        (void)compartment;
    }
};

// The loader of kind 0, the 160-character plan records (plan_records_walk.cpp): the walk over
// the unit's record files <unit>.<nn>V in the order of their numbers, with the index of the file
// in which each compartment begins; the header load and the first step read the unit header from
// the first record, and the first step gives the unit its compartment list. The records are read
// through the cursor that the concrete loader makes; the walk's place is the unit's walk state.
class PlanRecordReader : public SourceReader {
public:
    int kind() const override;
    virtual std::unique_ptr<PlanRecordCursor> createCursor() = 0;
    // The unit header from the first record of the lowest record file.
    bool loadHeader(TLesniCelek& unit) override;
    // The unit lists the compartments of the records as the first step indexed them: never asked.
    std::vector<std::string> compartmentNumbers(TLesniCelek&) override { return {}; }
    FirstStep loadFirstCompartment(TLesniCelek& unit) override;
    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool showProgress) override;
    bool isEndOfData(TLesniCelek& unit) override;
    // The unit's record files in its folder, by their stamps on disk.
    SourceDataState dataState(TLesniCelek& unit) override;
    // Closes the walk's record files; the next first step lists and indexes them afresh.
    void forgetWalk(TLesniCelek& unit) override;
    // Record files <digits>.<digits>V; the first file's code is the unit's.
    const SourceDetection* detection() const override;
};

// The databases reached through a name, not a folder: the plan database of a database alias
// (kind 5, the chooser's answer "ALIAS") and the database of the state forest enterprise (kind 9,
// a name holding "Qst-Oracle"). import/ reads them.
class AliasDatabaseReader : public SourceReader {
public:
    int kind() const override;
    const SourceDetection* detection() const override;
};
class EnterpriseDatabaseReader : public SourceReader {
public:
    int kind() const override;
    const SourceDetection* detection() const override;
    // A new data form of the enterprise database: its connection, not yet open, and its queries.
    // The unit asks for it once and keeps it (TLesniCelek::GetOraQstForm).
    virtual std::unique_ptr<SourceDataForm> CreateOraQstForm() = 0;
};

class SourceReaderRegistry {
public:
    // Takes the loader; false (the loader dropped) when its kind already has one or it is nil.
    bool add(std::unique_ptr<SourceReader> reader);
    // The loader of a kind, nil when none is registered (not owned).
    SourceReader* find(int kind) const;
    // Drops the loader of a kind (tests).
    void remove(int kind);
    // The detection tests of the registered loaders, each once, in their order (not owned).
    std::vector<const SourceDetection*> detections() const;

private:
    std::map<int, std::unique_ptr<SourceReader>> readers_;
};

// The program's registry.
SourceReaderRegistry& sourceReaders();

} // namespace ruxa
