#pragma once
// What the loaders of the 97 and 98 field-data structures share: the reporting of a reader's
// error, the row identity, the storey's proposals, the stand texts, the letter suffix of repeated
// non-forest land, the dead-wood rule of species, the hand-over of code-list tables and the loader
// of a unit behind the forest unit's loader interface. Messages go to the collection of the load
// (loadMessages), which shows them once.

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codelists/ciselnik.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "model/forest_set.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/field_data_columns.h"
#include "sources/forest_unit.h"
#include "sources/load98_row.h"
#include "sources/load_messages.h"
#include "sources/progress_window.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"

namespace ruxa {

class TBezlesi;
class TDrevina;
class TDrevinaMN;
class TEtaz;
class TPorost;
class tciselnik;

namespace field_data {

// The current element of a set as the class it holds; nil without one.
template <class E> E* current(TLesniMnozina* set) {
    return set ? dynamic_cast<E*>(set->AktualniPrvek()) : nullptr;
}

// The element's designation for a message; empty when even that fails.
std::string DesignationOf(const TLesniPrvek& e);

// Runs a reader's steps; an error is reported with the reader's prefix and the element's
// designation, and what was read before it stays.
template <class F> void guarded(const char* prefix, const TLesniPrvek& e, F&& steps) {
    try {
        steps();
    } catch (const std::exception&) {
        loadMessages().add(NoteKind::RecordNotLoaded, prefix + DesignationOf(e));
    }
}

// The element's ID and VAZBA.
void identity(TObecnyLesniPrvek& e, load98::Row& row);

// The storey's stocking from the row's `column` (kStocking, or kStoreyTableStocking of the newer 98
// tables); one outside its declared range is told and left out.
void ReadStocking(TEtaz& e, load98::Row& row, const RangedColumn& column);

// The cadastral code of an areal element from the row's KU_KOD; one outside its declared range is
// told and left out.
void ReadCadastre(TLesniPlosnyPrvek& e, load98::Row& row);

// The storey's cleaning, tending-felling and regeneration-felling proposals from the first rows of
// the views restricted to it (zeros and empty texts for an empty view); areas rounded to 6
// decimals when `round6`.
void ReadStoreyProposals(TEtaz& e, db::Table& cleaning, db::Table& tending, db::Table& felling, bool round6);
// The same with a view known to show no row given as nil (it is not read).
void ReadStoreyProposals(TEtaz& e, db::Table* cleaning, db::Table* tending, db::Table* felling, bool round6);

// The species' tending-felling and regeneration-felling values from a proposal row, and the values
// of a species without one.
void ReadTendingRow(TDrevina& e, load98::Row& row);
void ClearTending(TDrevina& e);
void ReadFellingRow(TDrevina& e, load98::Row& row);
void ClearFelling(TDrevina& e);

// Appends the `column` text of every row of `rows` to the stand's text lines.
void AppendStandTexts(TPorost& stand, db::Table& rows, const char* column);

// Non-forest land of a stand from its rows: a number 0 is refused with a message; a repeated
// number gets the first free letter after it; `read` fills each new element.
void ReadNonForestRows(TPorost& stand, db::Table& rows, const std::function<void(TBezlesi&)>& read);

// The walk compares a row's code with the names that the setters gave the elements read before
// (whole names, without regard to case): a storey's row names its storey as SetETAZ does, and a
// species row its species as SetDR_ZKR does, so that a code written padded or in lower case finds
// the element of its code.
std::string StoreyName(const std::string& code);

// The columns that name a kind of land without stands: its number and its three areas.
struct LandColumnNames {
    const char* code;
    const char* p0;
    const char* p;
    const char* v;
};
inline constexpr LandColumnNames kNonForestLand{"BZL", "BZL_P0", "BZL_P", "BZL_V"};
inline constexpr LandColumnNames kOtherLand{"JP", "JP_P0", "JP_P", "JP_V"};
inline constexpr LandColumnNames kOtherArea{"OST", "OST_P0", "OST_P", "OST_V"};

// What the three kinds of land share, in the kind's column names: identity, number, the three
// areas, the quality and ownership codes, the parcel group and what only one structure holds;
// `office` reads the office and the cadastre, before the areas in a 97 row and after them in a 98
// one (a row that fails on the way keeps what was read before it).
template <class Office>
void ReadLand(TLesniPlosnyNeporostniPrvekKod& e, load98::Row& row, Structure structure,
              const LandColumnNames& names, Office&& office) {
    identity(e, row);
    ReadColumns(e, row, LandCodeColumns(names.code), structure);
    if (structure == Structure::Vun97) office();
    ReadColumns(e, row, LandAreaColumns(names.p0, names.p, names.v), structure);
    if (structure == Structure::Vun98) office();
}

// A new species of `code` in the storey's set, with the dead-wood rule: a row and a dead-wood row
// (PROC_SOUS 100) of one code give two species. Nil when the code is repeated otherwise.
TDrevina* NewSpecies(TDrevinaMN& set, const std::string& code, int32_t rowShare);

// Hands the code-list holder cursors over the module's tables: each pair names the holder's
// property and the module's component; `table` gives the component (nil when the module has none).
// A component the module holds closed is opened read-only for the holder when its file exists;
// without the file, and for a component the module lacks, the holder keeps what it had.
void HandCodeListTables(tciselnik& codeLists, const std::vector<std::pair<const char*, const char*>>& tables,
                        const std::function<db::Table*(const char*)>& table);

// The whole number in a header column; a text that is none is refused in Czech, naming the table,
// the column and the text.
int32_t HeaderInteger(load98::Row& row, const char* column);
// Whether a header column's value lies in the range that the header property of the column's name
// declares (the maximum fellings); else it is told with the table and the row, and the property
// keeps its value.
bool HeaderValueInRange(const TLHC& header, load98::Row& row, const char* column, int32_t value);

// The detection test of the field-data structures (field_data_detection.cpp): OST_POZ.DB in the
// folder, LHC.DB telling 97 from 98.
const SourceDetection& FieldDataDetectionTest();

// The plan data folder of a field-data unit: qev.ini [DATABASE] DATA ("PATH=<folder>"), else the
// unit's general data folder.
std::string DataFolderOf(const TLesniCelek& unit);

// The loader of a field-data structure behind the forest unit's loader interface: the data module
// made on first use over the unit's data folder (made again when the folder or the program folder
// changes), the header, the compartment numbers and the walk one compartment at a time, with the
// messages of a walk shown once. The structure gives the module, the header and the compartment.
// The steps of a walk use the module its first compartment was read from, without looking up the
// data folder again (see Walk).
template <class Module> class FieldDataReader : public SourceReader {
public:
    Module* module(TLesniCelek& unit) {
        const std::string folder = DataFolderOf(unit);
        const bool sameFolders = sameText(folder, folder_) && programDir() == programDir_;
        if (module_ && sameFolders) {
            moduleGiven(unit);
            return module_.get();
        }
        // A module that could not be made over these folders is not made again before the next run
        // or walk asks afresh (readAfresh, forgetWalk): one attempt asks for the folder and tells
        // why once.
        if (!module_ && failed_ && sameFolders) {
            error_ = failure_;
            return nullptr;
        }
        dropModule(unit);
        moduleMade();
        folder_ = folder;
        programDir_ = programDir();
        try {
            module_ = makeModule(folder_, programDir_);
        } catch (const std::exception& e) {
            error_ = failure_ = e.what();
            failed_ = true;
            return nullptr;
        }
        // A module that let the user choose the folder reads the folder chosen.
        module_->GetDataFolder(folder_);
        moduleGiven(unit);
        return module_.get();
    }

    bool loadHeader(TLesniCelek& unit) override {
        error_.clear();
        Module* m = module(unit);
        if (!m) return false;
        try {
            readHeader(unit, *m);
        } catch (const std::exception& e) {
            error_ = sources_messages::HeaderReadFailed(db::userMessage(e));
            return false;
        }
        return true;
    }

    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override {
        std::vector<std::string> numbers;
        Module* m = module(unit);
        if (!m) return numbers;
        db::Table& t = m->table("TB_ODD");
        const db::Bookmark here = t.bookmark();
        const bool atEnd = t.eof();
        const std::unique_ptr<ProgressWindow> progress =
            ShowProgressWindow({sources_messages::CompartmentListCaption(structure()), t.recordCount()});
        int rows = 0;
        // A number once, as the walk loads it once.
        std::set<std::string> listed;
        for (t.first(); !t.eof(); t.next()) {
            if (std::string n = t.field("ODD").asString(); listed.insert(n).second)
                numbers.push_back(std::move(n));
            if (++rows % 10 == 0) progress->SetProgress(rows);
        }
        if (atEnd || here < 0)
            t.last(), t.next();
        else
            t.gotoBookmark(here);
        return numbers;
    }

    FirstStep loadFirstCompartment(TLesniCelek& unit) override {
        Module* m = module(unit);
        // A unit whose module cannot be made (a table that does not open; the header's load told
        // why) refuses the walk, so that a computation stops instead of computing an empty unit.
        if (!m) return FirstStep::Refused();
        walk_ = Walk::of(unit);
        loaded_.clear();
        m->table("TB_ODD").first();
        return load(*m, unit);
    }

    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool) override {
        Module* m = walkModule(unit);
        if (!m) return nullptr;
        return load(*m, unit);
    }

    bool isEndOfData(TLesniCelek& unit) override {
        Module* m = walkModule(unit);
        return !m || m->table("TB_ODD").eof();
    }

    std::string lastError() const override { return error_; }
    const SourceDetection* detection() const override { return &FieldDataDetectionTest(); }

    // The files of the tables of the unit's walk as they stand on disk, the header's too. The
    // program writes the header back itself (a run's totals, the felling dialog, during a run
    // too): while its file is the one the table layer last read or wrote it stands as held, so
    // that those writes change no state, and one that another program wrote, replaced or removed
    // stands with its stamp.
    SourceDataState dataState(TLesniCelek& unit) override {
        SourceDataState state;
        if (!module_ || !walk_.sameAs(unit)) return state;
        for (const db::Table* t : module_->DataTables()) {
            if (!t->active() ||
                std::any_of(state.entries.begin(), state.entries.end(),
                            [&](const SourceDataState::Entry& e) { return e.name == t->path(); }))
                continue;
            SourceDataState::Entry entry = DataFileEntry(t->path());
            if (entry.unreadable.empty() && sameText(extractFileName(t->path()), "LHC.DB") &&
                !t->changedOnDisk())
                entry.stamp = "held";
            state.entries.push_back(std::move(entry));
        }
        return state;
    }

    // A module whose table files another program changed, replaced or removed since it read them
    // goes, and the next look-up makes it again over the files as they stand; the program's own
    // writes (the header write-back, the grids) leave it, as the table layer knows them. A table
    // whose state cannot be read is no change: the run tells it with the system's reason. A module
    // that could not be made is tried again.
    void readAfresh(TLesniCelek& unit) override {
        failed_ = false;
        if (!module_) return;
        const std::vector<const db::Table*> tables = module_->DataTables();
        for (const db::Table* t : tables)
            if (t->active() && !DataFileEntry(t->path()).unreadable.empty()) return;
        if (std::none_of(tables.begin(), tables.end(),
                         [](const db::Table* t) { return t->active() && t->changedOnDisk(); }))
            return;
        dropModule(unit);
    }

    // After a refused or failed walk the module goes, and the next look-up makes it again over the
    // files as they stand.
    void forgetWalk(TLesniCelek& unit) override {
        failed_ = false;
        dropModule(unit);
    }

protected:
    // The module over the data folder (the 97 structure's may ask for the folder first).
    virtual std::unique_ptr<Module> makeModule(const std::string& folder, const std::string& programDir) {
        return std::make_unique<Module>(folder, programDir);
    }
    // The header and the code-list tables of the unit.
    virtual void readHeader(TLesniCelek& unit, Module& m) = 0;
    // Builds the compartment of the current TB_ODD row and leaves TB_ODD on the next row.
    virtual void readCompartment(std::unique_ptr<TOddeleni>& compartment, Module& m, TLesniCelek& unit) = 0;
    // A new module is being made: what was kept of the last one goes.
    virtual void moduleMade() {}
    // The unit is handed the module (made now or kept from before).
    virtual void moduleGiven(TLesniCelek& unit) { (void)unit; }
    // 97 or 98, as the user texts name the structure.
    virtual int structure() const = 0;

    std::string error_;

private:
    // The walk started by loadFirstCompartment: the unit (by its handle, which no later element
    // gets) with the data kind and general data folder it had then, so that a step neither reads
    // qev.ini nor resolves its path (which, done at every step, was the largest part of the walk's
    // own time). Every walk starts with a full look-up, so a data folder changed in qev.ini or by
    // detection between walks is followed; a change in the middle of a walk is seen by the next
    // one. The walk is dropped when the module is made again (any look-up that finds the data
    // folder or the program folder changed); a step for another unit, or for the unit after its
    // data kind or general data folder changed (as a new detection does), looks the module up in
    // full.
    struct Walk {
        int32_t unit = 0;
        int kind = -1;
        std::string generalFolder;
        static Walk of(TLesniCelek& unit) {
            return {ObjectHandle(&unit), unit.StoredDataKind(), unit.adresarObecnychDatLHP};
        }
        bool sameAs(TLesniCelek& unit) const {
            return this->unit != 0 && this->unit == ObjectHandle(&unit) && kind == unit.StoredDataKind() &&
                   generalFolder == unit.adresarObecnychDatLHP;
        }
    };
    Module* walkModule(TLesniCelek& unit) {
        if (module_ && walk_.sameAs(unit)) return module_.get();
        return module(unit);
    }

    // The module goes, and with it the code-list tables it handed the unit's holder, whose cursors
    // would otherwise keep the files as this module read them.
    void dropModule(TLesniCelek& unit) {
        walk_ = {};
        if (!module_) return;
        module_.reset();
        if (tciselnik* codeLists = unit.GetCiselnik()) codeLists->DropLoaderTables();
    }

    // The compartment of the current TB_ODD row; nil at the end or after an error, which is told
    // (the partly built compartment is dropped and TB_ODD moves on, so a walk cannot stall). A
    // failure of the module's own kind (data the loader cannot read at all) ends the walk.
    std::unique_ptr<TOddeleni> load(Module& m, TLesniCelek& unit) {
        db::Table& odd = m.table("TB_ODD");
        skipRepeatedCompartments(odd);
        if (odd.eof() || odd.isEmpty()) return nullptr;
        loaded_.insert(odd.field("ODD").asString());
        std::unique_ptr<TOddeleni> compartment;
        try {
            readCompartment(compartment, m, unit);
        } catch (const typename Module::Error& e) {
            loadMessages().flush();
            dialogs().showMessage(e.what());
            odd.last();
            odd.next();
            return nullptr;
        } catch (const std::exception& e) {
            std::string which = compartment ? compartment->GetName() : std::string();
            loadMessages().add(NoteKind::RecordNotLoaded,
                               sources_messages::CompartmentNotLoaded(which, e.what()));
            if (!odd.eof()) odd.next();
            return nullptr;
        }
        compartment->SetDataKind(kind());
        // TB_ODD stands on the next row of a number not yet read, so that the end of the data is
        // seen after the last one.
        skipRepeatedCompartments(odd);
        return compartment;
    }

    // A compartment row of a number that the walk has loaded would give its compartment again,
    // counted twice: it is told and passed over, and so is every row of that number after it.
    void skipRepeatedCompartments(db::Table& odd) {
        for (; !odd.eof(); odd.next()) {
            load98::Row row{odd};
            const std::string number = odd.field("ODD").asString();
            if (!loaded_.count(number)) return;
            const bool byId = row.has("ID");
            loadMessages().add(NoteKind::RepeatedRow,
                               sources_messages::CompartmentRepeated(
                                   odd.tableName(), byId, byId ? row.i("ID") : odd.recNo(), number));
        }
    }

    std::unique_ptr<Module> module_;
    std::string folder_, programDir_;
    Walk walk_;
    std::set<std::string> loaded_; // the compartment numbers of the rows the walk has read
    bool failed_ = false;          // the last module made over folder_ and programDir_ failed
    std::string failure_;          // why
};

} // namespace field_data
} // namespace ruxa
