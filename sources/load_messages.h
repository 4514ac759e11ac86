#pragma once
// The messages of a load: every loader (field data, plan records, exchange-standard files) and the
// start report into one collection, which is shown in one box: the count, the lines that say what
// was not loaded, then the messages by kind, each kind with its first few and its count, the kinds
// that tell what was not stored, loaded, counted or written first.
//
// The collection is the program's one object (loadMessages()); nobody owns a copy of it. Its
// messages show only at these moments, each a flush:
// - the unit's walk: before and after its first step (what an interrupted walk left, then what
//   the restart told) and after its last step; the exchange-standard loader likewise before and
//   after it opens a folder for the compartment list;
// - the start, once its header load and the check of the model files are done; a view that loads
//   the header for itself (table 1, the felling indicators), likewise; the unit after its header is
//   written back;
// - a computation run: it holds the collection from its start (showing first what was left),
//   so that every flush of its walks keeps the messages; mutes it for the second walk, which reads
//   what the first read; and at its end releases it, with its own messages (which it collects in
//   a collection of its own) before the loaders' of the same kind.
// Apart from the collection, some messages show in boxes of their own at once:
// - a failure that ends a load: a missing exchange-standard folder, field-data tables that cannot
//   be read or are not compatible, no 97 folder chosen, a compartment the field-data loader cannot
//   read at all, no compartment list, no loader for the unit's kind, a header the reader did not
//   load, a header column missing when the header is written back;
// - messages a load carries on after: a repair of a 97 table, a 98 table that could not be opened
//   or made, the code lists of a 98 folder not read, an unreadable catalogue of an
//   exchange-standard folder, two units' codes in one folder of plan records, map-block stand
//   groups not merged, a compartment in two map blocks, an unreadable block table, a standard-field
//   list asked of a unit loaded in no known way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sources/sources_messages.h"

namespace ruxa {

// What a message tells, by the family of texts that make it. The kinds up to FirstRemark tell what
// was not stored, loaded, counted or written as the data say (a failed write, a value refused, a row
// or a repeat left out, a value cut); they stand first in the box. Other holds every message given
// without a kind.
enum class NoteKind : uint8_t {
    HeaderNotWritten, // the run's totals or the entries not written into LHC.DB
    ValueRefused,     // a value out of its range or not a number, not loaded as it stands
    ValueCut,         // a value longer than its column holds, cut
    RecordNotLoaded,  // a record, row or compartment that the loader left out in whole or part
    CompartmentZero,  // a record without a compartment number, loaded into compartment 0
    RepeatedStand,    // the repeats of a level left out (or loaded once)
    RepeatedGroup,
    RepeatedStorey,
    RepeatedSpecies,
    RepeatedDamage,
    RepeatedCategory,
    RepeatedSpecialStatus,
    RepeatedAfforestation,
    RepeatedRow,            // a database row whose key an earlier row has
    SpeciesNotCounted,      // species the code list does not hold: their rows are not counted
    SpeciesGroupOutOfRange, // species whose group has no row of table 3
    CadastreCodeCut,        // a cadastral code longer than the area tables hold
    FirstRemark,
    Other = FirstRemark,       // a message given without its kind
    BadRotation,               // a storey's rotation below 1, counted as 100
    FellingSpeciesMissing,     // a felling proposed for a species the storey lacks
    SpeciesSharesAboveHundred, // a storey whose species shares sum to more than 100
    Count
};

// The messages collected while a unit loads. A computation run holds the collection over its
// walks: the loader's flushes then keep everything, and the run shows it, with its own messages,
// in one box at its end.
class LoadMessages {
public:
    // How many messages of a kind the box lists, with the count of the kind when more came: the
    // first ten of what was not stored, loaded, counted or written, and of those given without a
    // kind; the first five of any other kind (a frequent remark gives its first places).
    static constexpr size_t kExamples = 10;
    static constexpr size_t kPlaces = 5;
    static constexpr size_t listedOf(NoteKind kind) {
        return kind < NoteKind::FirstRemark || kind == NoteKind::Other ? kExamples : kPlaces;
    }
    void add(const std::string& text) { add(NoteKind::Other, text); }
    void add(NoteKind kind, const std::string& text);
    // The same with the text made only when it is kept (one of the first of its kind): the texts
    // name the element, which costs a walk up its owners.
    template <class MakeText>
    requires std::is_invocable_r_v<std::string, MakeText>
    void add(MakeText&& text) { add(NoteKind::Other, std::forward<MakeText>(text)); }
    template <class MakeText>
    requires std::is_invocable_r_v<std::string, MakeText>
    void add(NoteKind kind, MakeText&& text) {
        if (muted_) return;
        if (counted(kind)) keep(kind, std::string(text()));
    }
    // A line that says what was not loaded: it stands at the head of the box, whatever the number
    // of the other messages.
    void addLead(const std::string& text);
    // A line that leads the box and is kept while muted too: a refusal that a muted walk meets.
    void addLeadNotice(const std::string& text);
    // A notice that a read of the tables gives only once (a table left unchanged, a column that
    // cannot be added): kept while muted too.
    void addNotice(const std::string& text) { addNotice(NoteKind::Other, text); }
    void addNotice(NoteKind kind, const std::string& text);
    // Takes over another collection's messages after its own.
    void append(const LoadMessages& other);
    // While muted, messages are dropped: a walk that reads again what an earlier walk of the same
    // hold read gives the same messages once more.
    void mute(bool on) { muted_ = on; }
    size_t count() const { return count_; }
    // The messages kept besides the leads, in the order they came.
    const std::vector<std::string>& examples() const { return examples_; }
    // How many messages of a kind came.
    size_t count(NoteKind kind) const { return kinds_[static_cast<size_t>(kind)].count; }
    const std::vector<std::string>& leads() const { return leads_; }
    // The one text shown for the collected messages, opening with what they arose in (a single
    // message stands alone); empty when there are none.
    std::string summary(std::string_view during = sources_messages::DuringLoad()) const;
    // Shows the summary (one message box) and starts a new collection; nothing while held.
    void flush();
    void clear();
    // Shows what an earlier walk left, then keeps every message until release.
    void hold();
    // Ends the hold (and a mute) and shows the summary of what was collected since.
    void release(std::string_view during);
    bool held() const { return held_; }

private:
    struct Kind {
        size_t count = 0, kept = 0;
        bool ordered = false; // in order_
    };
    void order(NoteKind kind);
    // Counts a message of the kind; true when its text is to be kept.
    bool counted(NoteKind kind);
    void keep(NoteKind kind, std::string text);

    size_t count_ = 0;
    std::vector<std::string> examples_;
    std::vector<NoteKind> exampleKinds_; // the kind of each example
    std::array<Kind, static_cast<size_t>(NoteKind::Count)> kinds_{};
    std::vector<NoteKind> order_; // the kinds in the order of their first message
    std::vector<std::string> leads_;
    bool held_ = false, muted_ = false;
};

// The program's one collection.
LoadMessages& loadMessages();

// Records per compartment number.
using RecordsByCompartment = std::map<int32_t, int64_t>;
// At the end of a walk, for one file (its full path): leads the collection with the compartments of
// which the walk fed no record, and those of which it fed fewer records than the file's index met,
// also while it is muted (a computation's second walk stops on them); true when there were any.
bool TellCompartmentsNotFed(const std::string& path, const RecordsByCompartment& indexed,
                            const RecordsByCompartment& fed);

} // namespace ruxa
