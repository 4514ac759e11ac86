#pragma once
// The messages of a load: every loader (field data, plan records, exchange-standard files) and the
// start report into one collection, which is shown in one box, with the count, the lines that say
// what was not loaded and the first ten others.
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
//   a collection of its own) before the loaders'.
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

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sources/sources_messages.h"

namespace ruxa {

// The messages collected while a unit loads. A computation run holds the collection over its
// walks: the loader's flushes then keep everything, and the run shows it, with its own messages,
// in one box at its end.
class LoadMessages {
public:
    static constexpr size_t kExamples = 10;
    void add(const std::string& text);
    // The same with the text made only when it is kept (one of the first examples): the texts
    // name the element, which costs a walk up its owners.
    template <class MakeText>
    requires std::is_invocable_r_v<std::string, MakeText>
    void add(MakeText&& text) {
        if (muted_) return;
        if (examples_.size() < kExamples)
            add(std::string(text()));
        else
            ++count_;
    }
    // A line that says what was not loaded: it stands at the head of the box, whatever the number
    // of the other messages.
    void addLead(const std::string& text);
    // A line that leads the box and is kept while muted too: a refusal that a muted walk meets.
    void addLeadNotice(const std::string& text);
    // A notice that a read of the tables gives only once (a table left unchanged, a column that
    // cannot be added): kept while muted too.
    void addNotice(const std::string& text);
    // Takes over another collection's messages after its own.
    void append(const LoadMessages& other);
    // While muted, messages are dropped: a walk that reads again what an earlier walk of the same
    // hold read gives the same messages once more.
    void mute(bool on) { muted_ = on; }
    size_t count() const { return count_; }
    const std::vector<std::string>& examples() const { return examples_; }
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
    size_t count_ = 0;
    std::vector<std::string> examples_;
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
