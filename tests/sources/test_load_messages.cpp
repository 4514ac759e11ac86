// The collection of a load's and a run's messages: the one text it shows, by kind, and how a run
// puts its own messages and the loader's together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "sources/load_messages.h"
#include "sources/sources_messages.h"

namespace ruxa {
namespace {

using sources_messages::KindListedInPart;

// Adds `count` messages of `kind`, numbered "<name> 1", "<name> 2", ...
void addMany(LoadMessages& m, NoteKind kind, const std::string& name, int count) {
    // Numbering starts at 1, so a count of 6 with "těžba" gives "těžba 1" to "těžba 6", and a
    // count of 0 adds nothing.
    for (int i = 1; i <= count; ++i) m.add(kind, name + " " + std::to_string(i));
}

// Puts a line break between the texts and none after the last, so the result can follow a head and
// one "\n" directly. The break depends on what is already gathered, not on position: an empty
// first text gets none after it.
std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : "\n") + t;
    return out;
}

// Each case fills a fresh collection and compares the whole text, so the order of kinds, the limit
// for each kind and the counts in the head are checked together.
TEST(LoadMessagesBox, ListsEachKindWithItsCountAndWhatWasNotLoadedFirst) {
    struct Case {
        const char* name;
        void (*fill)(LoadMessages&);
        std::vector<std::string> box; // its lines after the head; empty: one message alone
        std::string head;
    };
    // The cases call summary() without an argument, and their heads must then carry this wording.
    const std::string during = sources_messages::DuringLoad();
    const Case cases[] = {
        {"one message stands alone",
         [](LoadMessages& m) { m.add(NoteKind::ValueRefused, "hodnota"); },
         {"hodnota"},
         ""},
        {"all listed",
         [](LoadMessages& m) {
             // The message without a kind is added first but expected last: the box follows the
             // order of kinds, not the order of adding.
             m.add("jiné");
             m.add(NoteKind::RepeatedStand, "porost");
         },
         {"porost", "jiné"},
         sources_messages::LoadMessagesHead(during, 2, 2)},
        {"a frequent kind, then a fault and a lead",
         [](LoadMessages& m) {
             // The head gets 42 messages in all (40 + 1 + 1) and 7 shown (5 + 1 + 1). The line
             // from KindListedInPart is not counted among the shown ones.
             addMany(m, NoteKind::BadRotation, "obmýtí", 40);
             m.addNotice(NoteKind::HeaderNotWritten, "hlavička");
             m.addLead("oddělení");
         },
         {"oddělení", "hlavička", "obmýtí 1", "obmýtí 2", "obmýtí 3", "obmýtí 4", "obmýtí 5",
          KindListedInPart(40, 5)},
         sources_messages::LoadMessagesHead(during, 42, 7)},
        {"ten of what was not loaded and of those without a kind, five of a remark",
         [](LoadMessages& m) {
             // In all 6 + 11 + 12 = 29 messages, of which 5 + 10 + 10 = 25 are shown. The kinds
             // are added in a different order from the one the box expects.
             addMany(m, NoteKind::FellingSpeciesMissing, "těžba", 6);
             addMany(m, NoteKind::Other, "jiné", 11);
             addMany(m, NoteKind::RepeatedSpecies, "dřevina", 12);
         },
         {"dřevina 1",
          "dřevina 2",
          "dřevina 3",
          "dřevina 4",
          "dřevina 5",
          "dřevina 6",
          "dřevina 7",
          "dřevina 8",
          "dřevina 9",
          "dřevina 10",
          KindListedInPart(12, 10),
          "těžba 1",
          "těžba 2",
          "těžba 3",
          "těžba 4",
          "těžba 5",
          KindListedInPart(6, 5),
          "jiné 1",
          "jiné 2",
          "jiné 3",
          "jiné 4",
          "jiné 5",
          "jiné 6",
          "jiné 7",
          "jiné 8",
          "jiné 9",
          "jiné 10",
          KindListedInPart(11, 10)},
         sources_messages::LoadMessagesHead(during, 29, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMessages m;
        c.fill(m);
        // An empty head stands for a box of one message, which has neither a head nor a line break
        // before it.
        EXPECT_EQ(m.summary(), c.head.empty() ? lines(c.box) : c.head + "\n" + lines(c.box));
    }
}

// A run's own messages and the loader's in one box: kind by kind, the run's first in each, each
// kind's count whole; a muted walk adds nothing but notices, and a text beyond those a kind lists
// is not made.
TEST(LoadMessagesBox, ARunsOwnMessagesAndTheLoadersAreOneBoxByKind) {
    // The own collection gets 3 + 1 = 4 messages and the loader's gets 4 + 1 + 12 + 1 = 18, which
    // makes the 22 expected after append().
    LoadMessages own, loader;
    addMany(own, NoteKind::BadRotation, "obmýtí", 3);
    own.add(NoteKind::SpeciesNotCounted, "dřeviny");
    addMany(loader, NoteKind::BadRotation, "načtené obmýtí", 4);
    loader.add(NoteKind::ValueRefused, "hodnota");
    // Counts how often the lambda below really runs. Of the twelve adds only the first ten build a
    // text, yet all twelve must count, as KindListedInPart(12, 10) shows.
    int made = 0;
    for (int i = 0; i < 12; ++i)
        loader.add(NoteKind::RepeatedStorey, [&] { return "etáž " + std::to_string(++made); });
    EXPECT_EQ(made, 10);
    loader.mute(true);
    // Dropped while muted: "hodnota" stays the only refused value in the box, and neither total
    // includes this one.
    loader.add(NoteKind::ValueRefused, "znovu");
    loader.addNotice(NoteKind::HeaderNotWritten, "hlavička");
    loader.mute(false);

    own.append(loader);
    EXPECT_EQ(own.count(), 22u);
    // Three own and four loaded messages. Five are listed, so the box shows all three own ones and
    // then the first two of the loader.
    EXPECT_EQ(own.count(NoteKind::BadRotation), 7u);
    const std::string during = "Při výpočtu";
    // Shown are 1 + 1 + 10 + 1 + 5 = 18 of the 22. The wording passed in takes the place of the
    // default one in the head.
    EXPECT_EQ(own.summary(during), sources_messages::LoadMessagesHead(during, 22, 18) + "\n" +
                                       lines({"dřeviny",
                                              "hodnota",
                                              "etáž 1",
                                              "etáž 2",
                                              "etáž 3",
                                              "etáž 4",
                                              "etáž 5",
                                              "etáž 6",
                                              "etáž 7",
                                              "etáž 8",
                                              "etáž 9",
                                              "etáž 10",
                                              KindListedInPart(12, 10),
                                              "hlavička",
                                              "obmýtí 1",
                                              "obmýtí 2",
                                              "obmýtí 3",
                                              "načtené obmýtí 1",
                                              "načtené obmýtí 2",
                                              KindListedInPart(7, 5)}));
}

} // namespace
} // namespace ruxa
