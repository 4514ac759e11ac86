// The loader of kind 0 (the 160-character plan records) behind the forest unit's loader interface:
// the walk over the unit's record files, one file at a time, with the index of the file in which
// each compartment begins, over the record cursor of the concrete loader (import/). What the walk
// keeps between its steps (the cursor, the index, the unit code of the file names) is the unit's
// walk state. A compartment loads once, with its records from every record file: where the walk
// first meets it, the records of it in the other files join it through cursors of their own, and
// the walk's cursor passes over them when it comes to them.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "codelists/number_helpers.h"
#include "framework/string_lists.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/directory_chooser.h"
#include "sources/forest_unit.h"
#include "sources/load_messages.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {

constexpr const char* kIndexElementName = "SeznamLHP160_elem";

std::string pad2(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

std::string compartmentOfRecord(const std::string& d7) {
    return PaddedCompartment(std::to_string(DigitsToInt(d7)));
}

// The walk of one unit over its record files.
struct PlanRecordWalk : SourceWalkState {
    std::vector<std::string> index; // "  7=01", sorted
    std::unique_ptr<PlanRecordCursor> cursor;
    std::string cursorFile;
    PlanRecordReader* reader = nullptr; // makes the cursors
    // The cursors that read a compartment's records in the other files, by the upper-cased name.
    std::map<std::string, std::unique_ptr<PlanRecordCursor>> otherFiles;
    std::set<int32_t> loaded; // the compartments this walk loaded
    int recordFilesCode = -1; // the unit code of the record files, fixed when the walk starts
    int headerCode = -1;      // the unit code the last header read from the records gave
    // Per record file (in the order indexed; keyed by the upper-cased name, as the walk may reach a
    // file by another spelling), the records of each compartment that the index met and that the
    // walk fed.
    std::vector<std::string> files;
    std::map<std::string, RecordsByCompartment> indexed, fed;
    bool endTold = false;      // the end of the walk was looked at
    bool fileOpen = false;     // the cursor stands in a record file; the walk ends when none is
    bool unitListTold = false; // the unit list that completes the header was missing, told once
};

PlanRecordWalk* walkOf(TLesniCelek& unit) {
    return dynamic_cast<PlanRecordWalk*>(unit.WalkState());
}

// The steps of the walk over the unit's record files.
class RecordFiles {
public:
    RecordFiles(TLesniCelek& unit, PlanRecordWalk& walk) : unit_(unit), walk_(walk) {}

    // The unit's record files that parse, in the order of their numbers; `unreadable`, when given,
    // receives those whose state cannot be read (left out).
    std::vector<std::string> names(std::vector<UnreadableEntry>* unreadable = nullptr) const {
        std::vector<std::string> files;
        const int unitCode = code();
        // The detection's rule: a name part of digits whose value is the unit code, written with
        // leading zeros or not.
        auto ofUnit = [&](const std::string& name) {
            int fileCode = 0, number = 0;
            return ParseLHP160FileName(name, fileCode, number) && fileCode == unitCode;
        };
        std::vector<UnreadableEntry> unstated;
        for (const std::string& name : listFolder(unit_.adresarObecnychDatLHP, "*.*V", false, &unstated))
            if (ofUnit(name)) files.push_back(name);
        if (unreadable)
            for (UnreadableEntry& e : unstated)
                if (ofUnit(e.name)) unreadable->push_back(std::move(e));
        std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
            int ca, na, cb, nb;
            ParseLHP160FileName(a, ca, na);
            ParseLHP160FileName(b, cb, nb);
            return na != nb ? na < nb : a < b;
        });
        return files;
    }

    // The header read from the first record may give the unit another code than the file names:
    // the walk keeps to the files it indexed.
    int code() const { return walk_.recordFilesCode >= 0 ? walk_.recordFilesCode : unit_.GetLHC()->LHC_KOD; }

    bool open(const std::string& path) {
        if (!walk_.cursor) return false;
        walk_.cursor->close();
        walk_.cursorFile = path;
        walk_.fileOpen = walk_.cursor->open(path);
        if (!walk_.fileOpen) return false;
        walk_.cursor->first();
        return true;
    }

    // Opens the lowest record file of the unit that opens (one that does not is told by the
    // cursor and passed over); false when none does.
    bool openFirst() {
        for (const std::string& name : names())
            if (open(joinPath(unit_.adresarObecnychDatLHP, name))) return true;
        return false;
    }

    std::string nextName() const { return nameAfter(extractFileName(toNativeSeparators(walk_.cursorFile))); }

    // The record file that the walk reads after the one named.
    std::string nameAfter(const std::string& current) const {
        int fileCode = 0, n = 0;
        if (!ParseLHP160FileName(current, fileCode, n)) return {};
        const std::string following = current.substr(0, current.find('.')) + "." + pad2(n + 1) + "V";
        if (fileExists(joinPath(unit_.adresarObecnychDatLHP, following))) return following;
        for (const std::string& name : names()) { // in ascending order of their numbers
            int c, m;
            ParseLHP160FileName(name, c, m);
            if (m > n) return name;
        }
        return {};
    }

    // The cursor stands at the end of its file and the folder holds no record file of the unit
    // after it (whatever files went since the walk started) with a compartment that the walk has
    // not loaded (a file the index did not read may hold any).
    bool atLastRecord() const {
        if (!walk_.cursor->eof()) return false;
        for (std::string name = nextName(); !name.empty(); name = nameAfter(name)) {
            auto records = walk_.indexed.find(upperCase(name));
            if (records == walk_.indexed.end()) return false;
            for (const auto& entry : records->second)
                if (!walk_.loaded.count(entry.first)) return false;
        }
        return true;
    }

    // Indexes the files, counting the records of each compartment per file; the padded
    // compartments found, sorted by their numbers. `notWhole` receives the sentence of the first
    // file that does not read whole.
    std::vector<std::string> buildIndex(std::optional<std::string>& notWhole) {
        std::vector<std::string> compartments;
        walk_.index.clear();
        walk_.files.clear();
        walk_.indexed.clear();
        walk_.fed.clear();
        walk_.otherFiles.clear();
        walk_.loaded.clear();
        PlanRecordCursor& cursor = *walk_.cursor;
        for (const std::string& name : names()) {
            int fileCode, number;
            ParseLHP160FileName(name, fileCode, number);
            const std::string ext = name.substr(name.find('.') + 1);
            const std::string sequence = ext.substr(0, ext.size() - 1);
            const std::string path = joinPath(unit_.adresarObecnychDatLHP, name);
            if (!open(path)) continue;
            if (std::string what = cursor.notWhole(); !what.empty() && !notWhole)
                notWhole = sources_messages::DataFileNotWhole(path, what, loadMessages().held());
            walk_.files.push_back(name);
            RecordsByCompartment& records = walk_.indexed[upperCase(name)];
            std::string previous;
            while (!cursor.eof()) {
                std::string compartment = compartmentOfRecord(cursor.compartmentField());
                if (compartment != previous) {
                    AddUniqueString(compartments, compartment);
                    AddUniqueNameValue(walk_.index, compartment, sequence);
                    previous = compartment;
                }
                ++records[DigitsToInt(compartment)];
                cursor.next();
            }
            cursor.close();
            walk_.fileOpen = false;
        }
        SortCompartmentNumbers(compartments);
        std::stable_sort(
            walk_.index.begin(), walk_.index.end(), [](const std::string& a, const std::string& b) {
                return DigitsToInt(a.substr(0, a.find('='))) < DigitsToInt(b.substr(0, b.find('=')));
            });
        // A copy of the index as a child element of the unit; the copy of an earlier build is
        // replaced.
        if (TElement* old = unit_.ElementByName(kIndexElementName)) unit_.FreeElement(old);
        std::unique_ptr<TStringListElement> copy = StringListToElement(&walk_.index);
        copy->SetName(kIndexElementName);
        unit_.SetNextElement(copy.release());
        return compartments;
    }

    // The compartment at the cursor, from the next file when this one is read to its end, with its
    // records in the other files.
    std::unique_ptr<TOddeleni> compartment() {
        if (!walk_.cursor) return nullptr;
        PlanRecordCursor& cursor = *walk_.cursor;
        if (!passLoaded(true)) return nullptr;
        const int32_t number = DigitsToInt(cursor.compartmentField());
        const std::string file = upperCase(extractFileName(toNativeSeparators(walk_.cursorFile)));
        const long before = cursor.recordsPassed();
        std::unique_ptr<TOddeleni> compartment = cursor.readCompartment();
        walk_.fed[file][number] += cursor.recordsPassed() - before;
        walk_.loaded.insert(number);
        if (compartment) readOtherFiles(file, number, *compartment);
        // The map-block stand groups, for a unit linked to a unit-list item.
        if (compartment && unit_.HasMapBlockLink()) {
            const std::string block = unit_.BlockFolderOfCompartment(compartment->GetODD());
            if (!block.empty()) {
                const std::string table = joinPath(block, "DET.BLK", "P0110.DBF");
                try {
                    cursor.mergeMapBlockGroups(table, *compartment);
                } catch (const std::exception& e) {
                    dialogs().showMessage(sources_messages::MapBlockGroupsFailed(table, e.what()));
                }
            }
        }
        passLoaded(false);
        return compartment;
    }

private:
    // Moves the cursor to the next compartment this walk has not loaded; with `nextFiles`, from
    // the next file of the unit that opens and holds records when this one is read to its end.
    // False, with no file open, when there is none.
    bool passLoaded(bool nextFiles) {
        PlanRecordCursor& cursor = *walk_.cursor;
        for (;;) {
            if (!walk_.fileOpen || cursor.eof()) {
                if (!nextFiles) return false;
                const std::string next = nextName();
                if (next.empty()) {
                    cursor.close();
                    walk_.fileOpen = false;
                    return false;
                }
                open(joinPath(unit_.adresarObecnychDatLHP, next));
                continue;
            }
            const int32_t number = DigitsToInt(cursor.compartmentField());
            if (!walk_.loaded.count(number)) return true;
            // Fed with the compartment from the file that began it.
            while (!cursor.eof() && DigitsToInt(cursor.compartmentField()) == number) cursor.next();
        }
    }

    // The records of the compartment in the record files other than the one that began it.
    void readOtherFiles(const std::string& begun, int32_t number, TOddeleni& compartment) {
        for (const std::string& name : walk_.files) {
            const std::string file = upperCase(name);
            auto records = walk_.indexed.find(file);
            if (file == begun || records == walk_.indexed.end() || !records->second.count(number)) continue;
            std::unique_ptr<PlanRecordCursor>& other = walk_.otherFiles[file];
            if (!other && walk_.reader) {
                other = walk_.reader->createCursor();
                if (other && !other->open(joinPath(unit_.adresarObecnychDatLHP, name))) other.reset();
            }
            if (!other || !other->seekCompartment(number)) continue;
            const long before = other->recordsPassed();
            other->readMoreOfCompartment(compartment);
            walk_.fed[file][number] += other->recordsPassed() - before;
        }
    }

    TLesniCelek& unit_;
    PlanRecordWalk& walk_;
};

} // namespace

namespace {
// At the end of a walk, once, per record file: the compartments of which the walk fed fewer
// records than the index met (a file changed under the walk), at the head of the walk's box.
void tellEndOfWalk(PlanRecordReader& reader, TLesniCelek& unit, PlanRecordWalk& walk) {
    if (walk.endTold || !reader.isEndOfData(unit)) return;
    walk.endTold = true;
    for (const std::string& file : walk.files)
        if (TellCompartmentsNotFed(joinPath(unit.adresarObecnychDatLHP, file), walk.indexed[upperCase(file)],
                                   walk.fed[upperCase(file)]))
            unit.WalkIncomplete = true;
}
} // namespace

int PlanRecordReader::kind() const {
    return DataKindPlanRecords;
}

namespace {
PlanRecordWalk& walkMadeFor(TLesniCelek& unit) {
    if (PlanRecordWalk* walk = walkOf(unit)) return *walk;
    auto made = std::make_unique<PlanRecordWalk>();
    PlanRecordWalk& walk = *made;
    unit.SetWalkState(std::move(made));
    return walk;
}

// The code of the file names, unless the unit code is still the one the last header gave.
void fixRecordFilesCode(PlanRecordWalk& walk, const TLHC& header) {
    if (walk.recordFilesCode < 0 || header.LHC_KOD != walk.headerCode) walk.recordFilesCode = header.LHC_KOD;
}

// The unit header from the first record of the lowest file that opens, on the walk's cursor; false
// when no file of the unit opens. A unit list missing is told once per unit (`told`).
bool readFirstHeader(RecordFiles& files, PlanRecordWalk& walk, TLHC& header, bool& told) {
    if (!files.openFirst()) return false;
    if (!walk.cursor->eof() && !walk.cursor->readHeader(header, !told)) told = true;
    walk.headerCode = header.LHC_KOD;
    return true;
}
} // namespace

bool PlanRecordReader::loadHeader(TLesniCelek& unit) {
    TLHC& header = *unit.GetLHC();
    PlanRecordWalk& walk = walkMadeFor(unit);
    fixRecordFilesCode(walk, header);
    // A cursor of its own: a walk under way keeps its place.
    PlanRecordWalk probe;
    probe.recordFilesCode = walk.recordFilesCode;
    probe.cursor = createCursor();
    if (!probe.cursor) return true;
    RecordFiles files(unit, probe);
    if (readFirstHeader(files, probe, header, walk.unitListTold)) {
        probe.cursor->close();
        walk.headerCode = probe.headerCode;
    }
    return true;
}

FirstStep PlanRecordReader::loadFirstCompartment(TLesniCelek& unit) {
    TLHC* header = unit.GetLHC();
    unit.JakBylNacten = "LHP160";
    header->VerzeProPark1 = header->VerzeProLorvik = header->VerzeProBresk = header->VerzeProTormanov = false;
    PlanRecordWalk* walk = &walkMadeFor(unit);
    walk->reader = this;
    walk->cursor = createCursor();
    if (!walk->cursor) return nullptr;
    fixRecordFilesCode(*walk, *header);
    RecordFiles files(unit, *walk);
    // A record file whose state cannot be read, or that is there and does not open, would be left
    // out of the walk: the walk is refused, told also by a walk whose messages are muted.
    std::vector<UnreadableEntry> unreadable;
    for (const std::string& name : files.names(&unreadable)) {
        int error = 0;
        const std::string path = joinPath(unit.adresarObecnychDatLHP, name);
        if (std::FILE* f = openFileForRead(resolvePath(path).value_or(path), error))
            std::fclose(f);
        else if (error != ENOENT)
            unreadable.push_back({name, error});
    }
    if (!unreadable.empty()) {
        loadMessages().addLeadNotice(sources_messages::DataFileNotRead(
            joinPath(unit.adresarObecnychDatLHP, unreadable.front().name),
            systemErrorReason(unreadable.front().error), loadMessages().held()));
        return FirstStep::Refused();
    }
    std::optional<std::string> notWhole;
    const std::vector<std::string>& compartments = unit.SetCompartmentListOfWalk(files.buildIndex(notWhole));
    // A record file that is there and does not read whole would give a part of its records, or the
    // header of a unit read before: the walk is refused as for one that does not open.
    if (notWhole) {
        loadMessages().addLeadNotice(*notWhole);
        return FirstStep::Refused();
    }
    walk->endTold = false;
    // Without a record file of the unit that opens there is nothing to walk: the walk is refused,
    // so that a computation stops instead of completing empty.
    if (!readFirstHeader(files, *walk, *header, walk->unitListTold)) {
        // Told also by a walk whose messages are muted (a computation's second).
        loadMessages().addLeadNotice(
            sources_messages::NoPlanRecordFileOpened(unit.adresarObecnychDatLHP, files.code()));
        return FirstStep::Refused();
    }
    if (compartments.empty()) return nullptr;
    // The walk starts at the first record of the lowest file, whatever compartment the list sorts
    // first: one whose number reads as 0 takes no records of those before it.
    std::unique_ptr<TOddeleni> first = files.compartment();
    tellEndOfWalk(*this, unit, *walk);
    return first;
}

std::unique_ptr<TOddeleni> PlanRecordReader::loadNextCompartment(TLesniCelek& unit, bool) {
    PlanRecordWalk* walk = walkOf(unit);
    if (!walk) return nullptr;
    std::unique_ptr<TOddeleni> next = RecordFiles(unit, *walk).compartment();
    tellEndOfWalk(*this, unit, *walk);
    return next;
}

bool PlanRecordReader::isEndOfData(TLesniCelek& unit) {
    PlanRecordWalk* walk = walkOf(unit);
    return !walk || !walk->cursor || !walk->fileOpen || RecordFiles(unit, *walk).atLastRecord();
}

void PlanRecordReader::forgetWalk(TLesniCelek& unit) {
    PlanRecordWalk* walk = walkOf(unit);
    if (!walk) return;
    walk->otherFiles.clear();
    walk->cursor.reset();
    walk->cursorFile.clear();
    walk->fileOpen = false;
}

SourceDataState PlanRecordReader::dataState(TLesniCelek& unit) {
    SourceDataState state;
    PlanRecordWalk* walk = walkOf(unit);
    if (!walk) return state;
    std::vector<UnreadableEntry> unreadable;
    for (const std::string& name : RecordFiles(unit, *walk).names(&unreadable))
        state.entries.push_back(DataFileEntry(joinPath(unit.adresarObecnychDatLHP, name)));
    for (const UnreadableEntry& e : unreadable)
        state.entries.push_back(
            {joinPath(unit.adresarObecnychDatLHP, e.name), false, {}, systemErrorReason(e.error)});
    return state;
}

namespace {

class PlanRecordDetection : public SourceDetection {
public:
    int order() const override { return DetectPlanRecords; }
    std::optional<int> recognise(DetectedFolder& folder) const override {
        if (folder.dir == kNothingChosen || !directoryExists(folder.dir)) return std::nullopt;
        std::optional<int> kind;
        bool haveReference = false;
        int reference = 0;
        for (const std::string& name : listFolder(folder.dir, "*.*V")) {
            int code = 0, number = 0;
            if (!ParseLHP160FileName(name, code, number)) continue;
            if (!haveReference) {
                haveReference = true;
                reference = code;
                folder.unit.GetLHC()->LHC_KOD = code;
            } else if (code != reference) {
                dialogs().showMessage(sources_messages::TwoUnitCodes(folder.dir, reference, code));
            }
            kind = DataKindPlanRecords;
        }
        return kind;
    }
};

} // namespace

const SourceDetection* PlanRecordReader::detection() const {
    static const PlanRecordDetection detection;
    return &detection;
}

} // namespace ruxa
