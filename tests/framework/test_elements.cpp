// Elements, entities and ownership.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "framework/component_stream.h"
#include "framework/element.h"
#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "platform/dialogs.h"
#include "sample_classes.h"

namespace ruxa {
namespace {

using testing::TProbe;
using testing::TProbeEntity;

// Both counters are static and outlive a test, so they are zeroed before each one. Otherwise an
// expectation such as "destroyed is 1" would also count the deletions of earlier tests.
class Ownership : public ::testing::Test {
protected:
    void SetUp() override {
        TProbe::destroyed = 0;
        TProbeEntity::destroyed = 0;
    }
    // Records the messages raised and the calls to the message loop, so a test can also state that
    // freeing raised nothing.
    ScriptedDialogs dialogs;
};

// Each entity that takes the element adds itself to the element's owner list. Deleting an entity
// withdraws that entry and frees the element only when no other is left: here the count goes 2, 1,
// freed.
TEST_F(Ownership, SharedElementIsFreedOnlyByItsLastOwner) {
    auto* a = new TOwnerEntity;
    auto* b = new TOwnerEntity;
    auto* x = new TProbe;
    a->SetNextElement(x);
    b->SetNextElement(x);
    ASSERT_EQ(x->GetOwnersCount(), 2);

    delete a; // lets go only
    EXPECT_EQ(TProbe::destroyed, 0);
    EXPECT_EQ(x->GetOwnersCount(), 1);
    EXPECT_EQ(x->GetOwner(0), b);
    EXPECT_EQ(b->GetCount(), 1);

    delete b; // the last owner frees it
    EXPECT_EQ(TProbe::destroyed, 1);
    EXPECT_TRUE(dialogs.events.empty());
}

// FreeElement gives up one ownership per call and deletes the element when that was the last. The
// three ownerships go 3, 2, 1, freed, whichever entity gives them up.
TEST_F(Ownership, FreeElementOnSharedElementOnlyDetaches) {
    TOwnerEntity a, b;
    auto* x = new TProbe;
    a.SetNextElement(x);
    a.SetNextElement(x); // twice in the same entity: two ownerships
    b.SetNextElement(x);
    ASSERT_EQ(x->GetOwnersCount(), 3);

    a.FreeElement(x);
    EXPECT_EQ(TProbe::destroyed, 0);
    // Only one of the two entries in this entity goes; the other keeps its own ownership until the
    // last call.
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(x->GetOwnersCount(), 2);

    b.FreeElement(x);
    EXPECT_EQ(TProbe::destroyed, 0);
    EXPECT_EQ(x->GetOwnersCount(), 1);

    a.FreeElement(x);
    EXPECT_EQ(TProbe::destroyed, 1);
    EXPECT_EQ(a.GetCount(), 0);
}

// The element's destructor has to clear every entry in every owner, repeated ones included. An
// entry left behind would be a dangling pointer that the entity would use again when it goes out
// of scope.
TEST_F(Ownership, DestroyingAnElementRemovesItFromEveryOwner) {
    TOwnerEntity a, b;
    auto* x = new TProbe;
    auto* y = new TProbe;
    a.SetNextElement(x);
    a.SetNextElement(y);
    a.SetNextElement(x);
    b.SetNextElement(x);
    delete x;
    ASSERT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetElement(0), y);
    EXPECT_EQ(b.GetCount(), 0);

    // An entity destroyed directly leaves its owners too, then frees what it alone holds.
    auto* sub = new TProbeEntity;
    auto* leaf = new TProbe;
    sub->SetNextElement(leaf);
    a.SetNextElement(sub);
    b.SetNextElement(sub);
    delete sub;
    EXPECT_EQ(a.IndexOf(sub), -1);
    EXPECT_EQ(b.GetCount(), 0);
    // The two are x and leaf. Element y is still held by a, and sub is counted by its own class.
    EXPECT_EQ(TProbe::destroyed, 2);
}

TEST_F(Ownership, EntityFreesWhatItAloneHolds) {
    TOwnerEntity other;
    auto* e = new TOwnerEntity;
    auto* alone = new TProbe;
    auto* shared = new TProbe;
    auto* plain = new TElement; // keeps no owner list: any holder may free it
    e->SetNextElement(alone);
    e->SetNextElement(shared);
    e->SetNextElement(plain);
    other.SetNextElement(shared);
    // The handle is taken before the deletion, because afterwards the pointer may not be used,
    // while a handle can still be looked up and gives nil once its object is gone.
    int32_t plainHandle = plain->Handle();

    delete e;
    EXPECT_EQ(TProbe::destroyed, 1);
    EXPECT_EQ(ObjectFromHandle(plainHandle), nullptr);
    EXPECT_EQ(shared->GetOwnersCount(), 1);
    EXPECT_EQ(shared->GetOwner(0), &other);
}

// A position past the end is treated in two ways: an entity that has no list yet ignores the call
// without a word, while one with a list throws. In both cases the element gains no owner, so the
// caller still has to place or free it.
TEST_F(Ownership, InsertPastTheEnd) {
    TOwnerEntity e;
    auto* x = new TProbe;
    e.InsertElement(3, x);
    EXPECT_FALSE(e.HasList());
    EXPECT_EQ(x->GetOwnersCount(), 0);
    e.InsertElement(0, x);
    EXPECT_EQ(e.GetCount(), 1);
    EXPECT_EQ(x->GetOwnersCount(), 1);
    auto* y = new TProbe;
    EXPECT_THROW(e.InsertElement(2, y), std::out_of_range); // past the end of a list of one
    EXPECT_EQ(e.GetCount(), 1);
    // The refused insertion must not leave an owner entry, or y would name an entity that does not
    // list it.
    EXPECT_EQ(y->GetOwnersCount(), 0);
    e.InsertElement(0, y);
    EXPECT_EQ(e.GetElement(0), y);
    EXPECT_THROW(e.GetElement(5), std::out_of_range);
}

TEST_F(Ownership, FreeingManyElementsLetsTheMessageLoopRunOnce) {
    // The two sizes lie on either side of the limit: freeing 200 elements makes no call to the
    // message loop, freeing 201 makes exactly one.
    for (int n : {200, 201}) {
        // The dialogs object lives through both rounds, so its counter has to start again from
        // zero in each.
        dialogs.processMessagesCalls = 0;
        TProbe::destroyed = 0;
        TOwnerEntity e;
        for (int i = 0; i < n; ++i) e.SetNextElement(new TProbe);
        e.FreeAll();
        EXPECT_EQ(dialogs.processMessagesCalls, n > 200 ? 1 : 0) << n;
        EXPECT_EQ(TProbe::destroyed, n);
        EXPECT_EQ(e.GetCount(), 0);
    }
}

// A quick entity lists the element but does not enter itself as an owner. Neither clearing it nor
// destroying it may therefore free or detach what it lists.
TEST_F(Ownership, QuickEntityHoldsWithoutOwning) {
    TOwnerEntity owner;
    auto* x = new TProbe;
    owner.SetNextElement(x);
    {
        // The inner block ends before the last checks, so they also cover the destructor of the
        // quick entity.
        TQuickEntity q;
        q.SetNextElement(x);
        EXPECT_EQ(x->GetOwnersCount(), 1);
        EXPECT_FALSE(x->HasOwner(&q));
        // Setting this property acts as a command: it empties the list, and the returned true says
        // that the name was accepted.
        EXPECT_TRUE(q.SetPropertyAsString("ClearIt", "True"));
        EXPECT_EQ(q.GetCount(), 0);
    }
    EXPECT_EQ(TProbe::destroyed, 0);
    EXPECT_EQ(owner.GetCount(), 1);
}

// Both ways of removing drop the list entry and the ownership together, yet never delete, even
// when the last owner lets go. Whoever removes an element must then hold it elsewhere or delete
// it, as the end of this test does.
TEST_F(Ownership, RemoveNeverFrees) {
    TOwnerEntity e;
    auto* x = new TProbe;
    e.SetNextElement(x);
    e.SetElementToRemove(x);
    EXPECT_EQ(e.GetCount(), 0);
    EXPECT_EQ(x->GetOwnersCount(), 0);
    e.SetNextElement(x);
    e.RemoveAt(0);
    e.RemoveAt(4); // outside: nothing
    EXPECT_EQ(x->GetOwnersCount(), 0);
    EXPECT_EQ(TProbe::destroyed, 0);
    // An element this entity does not hold is not freed by it.
    e.FreeElement(x);
    EXPECT_EQ(TProbe::destroyed, 0);
    delete x;
}

// The handle table keeps its objects in pages of consecutive serials and gives a page back when
// its objects have gone: survivors scattered over many pages stay reachable, the freed are nil.
// The owner list against a plain vector that removes the first occurrence: short and long lists,
// repeated owners, removals at both ends and in between, insertions at the front.
TEST_F(Ownership, OwnerListsKeepTheOrderOfAPlainListUnderEveryKindOfChange) {
    // The lists under test store bare pointers, so the pool keeps all owners alive through every
    // round.
    std::vector<std::unique_ptr<TOwnerEntity>> pool;
    for (int i = 0; i < 80; ++i) pool.push_back(std::make_unique<TOwnerEntity>());
    // The fixed seed gives the same sequence in each run, so the round and step printed by a
    // failure lead back to the same change.
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        OwnerList list;
        std::vector<TElement*> plain;
        const size_t owners = round % 2 ? 8 : pool.size(); // repeats are certain in the short rounds
        for (int step = 0; step < 600; ++step) {
            TElement* o = pool[rng() % owners].get();
            // Of five equally likely values, two append, one inserts and two remove. A list thus
            // gains at least 0.2 entries a step on average, about 120 over the 600 steps, and
            // passes through short and long states.
            switch (rng() % 5) {
            case 0:
            case 1:
                list.add(o);
                plain.push_back(o);
                break;
            case 2: {
                // The position may equal the size, so inserting at the very end is covered too; an
                // empty list allows only 0.
                int at = plain.empty() ? 0 : int(rng() % (plain.size() + 1));
                if (rng() % 2) at = 0;
                list.insert(at, o);
                plain.insert(plain.begin() + at, o);
                break;
            }
            default: {
                // Mostly an owner at one end, as freeing a tree gives them.
                if (!plain.empty() && rng() % 3) o = rng() % 2 ? plain.front() : plain.back();
                // The owner may be absent from the list, and the call must then change nothing.
                // When it occurs several times, only the first occurrence goes.
                list.remove(o);
                if (auto it = std::find(plain.begin(), plain.end(), o); it != plain.end()) plain.erase(it);
            }
            }
            ASSERT_EQ(list.count(), int(plain.size())) << "round " << round << " step " << step;
            // Given both ends of both ranges, std::equal compares the lengths as well as the
            // order.
            ASSERT_TRUE(std::equal(plain.begin(), plain.end(), list.items().begin(), list.items().end()))
                << "round " << round << " step " << step;
            // After a removal the same owner may still occur further on, and then it must still be
            // found.
            ASSERT_EQ(list.has(o), std::find(plain.begin(), plain.end(), o) != plain.end());
        }
    }
}

TEST(Elements, HandlesSurviveTheFreeingOfTheirNeighbours) {
    // Other objects may already be registered, so the counts are taken relative to this figure.
    const size_t liveBefore = LiveHandleCount();
    std::vector<std::unique_ptr<TElement>> elements;
    std::vector<int32_t> handles;
    for (int i = 0; i < 1000; ++i) {
        elements.push_back(std::make_unique<TElement>());
        handles.push_back(elements.back()->Handle());
    }
    EXPECT_EQ(LiveHandleCount(), liveBefore + 1000);
    for (int i = 999; i >= 0; --i) // from the last: the page being given from empties too
        if (i % 300 != 7) elements[size_t(i)].reset();
    EXPECT_EQ(LiveHandleCount(), liveBefore + 4);
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(ObjectFromHandle(handles[size_t(i)]), elements[size_t(i)].get()) << i;
    // New handles go on upwards and never name a freed object.
    TElement fresh;
    // The new number lies above the last one given even though 996 objects were freed, so an old
    // handle cannot come to name a new object.
    EXPECT_GT(fresh.Handle(), handles.back());
    EXPECT_EQ(ObjectFromHandle(fresh.Handle()), &fresh);
    EXPECT_EQ(ObjectFromHandle(handles[999]), nullptr);
}

TEST(Elements, NamesAndLookups) {
    TOwnerEntity e;
    // Without a name of its own the entity answers with its class name, and that fallback does not
    // count as stored.
    EXPECT_EQ(e.GetName(), "TOwnerEntity");
    EXPECT_FALSE(e.IsNameStored());
    e.SetName("Celek");
    auto* x = new TOwnerElement;
    x->SetName("ABC");
    e.SetNextElement(x);
    // The search among held elements ignores case, unlike the search among owners below.
    EXPECT_EQ(e.ElementByName("abc"), x);
    EXPECT_EQ(e.ElementByName("abd"), nullptr);
    EXPECT_EQ(x->OwnerByName("Celek"), &e);
    EXPECT_EQ(x->OwnerByName("celek"), nullptr); // exact match
    EXPECT_EQ(x->OwnerOfClass(TEntity::StaticClass()), &e);
    EXPECT_EQ(x->FindUp(TNameEntity::StaticClass()), &e);
    // The upward search begins with the element itself, so x is its own answer here.
    EXPECT_EQ(x->FindUpOwnedBy(TOwnerElement::StaticClass(), &e), x);
    // A class matches its descendants too: x is a TOwnerElement and is found as a TNameElement.
    EXPECT_EQ(e.FirstOfClass(TNameElement::StaticClass()), x);
    EXPECT_EQ(e.CountOfClass(TEntity::StaticClass()), 0);

    // The lookup ignores case here as well, so "abc" returns the existing ABC. Only a name not
    // found creates an element, names it and adds it, which brings the count to 2.
    TElement* same = e.ElementByNameOrNew(TOwnerElement::StaticClass(), "abc");
    TElement* fresh = e.ElementByNameOrNew(TOwnerElement::StaticClass(), "Nový");
    EXPECT_EQ(same, x);
    EXPECT_EQ(fresh->GetName(), "Nový");
    EXPECT_EQ(e.GetCount(), 2);
}

TEST(Elements, WholeCountCountsEveryReachedEntityOnce) {
    TOwnerEntity top;
    auto* sub = new TOwnerEntity;
    for (int i = 0; i < 3; ++i) sub->SetNextElement(new TOwnerElement);
    top.SetNextElement(sub);
    // Three elements plus the sub-entity itself; the entity asked is not counted.
    EXPECT_EQ(top.WholeCount(), 4);
    // An element held at both levels is counted at each level that holds it.
    top.SetNextElement(sub->GetElement(0));
    EXPECT_EQ(top.WholeCount(), 5);
    // A sub-entity held twice is entered once.
    top.SetNextElement(sub);
    // The second entry adds only itself, 5 + 1; entering it again would add its three elements as
    // well and give 9.
    EXPECT_EQ(top.WholeCount(), 6);
}

TEST(Elements, VisitMarksAvoidReservedValues) {
    int32_t previous = NewVisitMark();
    for (int i = 0; i < 2000; ++i) {
        int32_t m = NewVisitMark();
        EXPECT_LT(m, 0);
        EXPECT_NE(m, -1);
        EXPECT_NE(m, -2);
        // Compared with its direct predecessor only: the test does not claim that a mark can never
        // come back later.
        EXPECT_NE(m, previous);
        previous = m;
    }
}

TEST(Elements, SizeCountsSharedElementsOnce) {
    TOwnerEntity top;
    auto* x = new TOwnerElement;
    top.SetNextElement(x);
    int32_t once = top.GetWholeSize();
    top.SetNextElement(x);
    EXPECT_EQ(top.GetWholeSize(), once);
    x->SetName("abcd");
    // A name of four characters adds five. The element is held twice here, yet the growth is 5 and
    // not 10.
    EXPECT_EQ(top.GetWholeSize(), once + 5);
}

TEST(Elements, AliasesReplaceAndReleaseTheOldElement) {
    ScriptedDialogs dialogs;
    // This test does not use the fixture, so it has to reset the static counter itself.
    TProbe::destroyed = 0;
    TOwnerEntity tool;
    auto* first = new TProbe;
    auto* second = new TProbe;
    SetAliased(tool, "Output", first);
    EXPECT_EQ(FindAliased(tool, "output"), first);
    // The tool is the only owner, so releasing the old element without first comparing it with the
    // new one would free the very element being set.
    SetAliased(tool, "Output", first); // the same element again changes nothing
    EXPECT_EQ(TProbe::destroyed, 0);
    SetAliased(tool, "Output", second);
    EXPECT_EQ(TProbe::destroyed, 1);
    EXPECT_EQ(FindAliased(tool, "Output"), second);
    SetAliased(tool, "Output", nullptr); // no alias is left pointing at a freed element
    EXPECT_EQ(TProbe::destroyed, 2);
    EXPECT_EQ(FindAliased(tool, "Output"), nullptr);
}

TEST(Elements, EnvelopePassesSearchesToItsHolder) {
    TOwnerEntity holder;
    holder.SetName("Holder");
    auto* env = new TEnvelopeEntity;
    holder.SetNextElement(env);
    auto* item = new TOwnerEntity;
    env->SetNextElement(item);
    // The envelope knows its holder although its owner count stays 0, so the link is kept apart
    // from the owner list.
    EXPECT_EQ(env->Holder(), &holder);
    EXPECT_EQ(env->GetOwnersCount(), 0);
    // The search that starts at the item goes through the envelope and ends at the holder.
    EXPECT_EQ(item->OwnerOfClass(TOwnerEntity::StaticClass()), &holder);
    EXPECT_EQ(item->OwnerByName("Holder"), &holder);
}

TEST(Elements, AddNewCreatesThroughTheRegistry) {
    // AddNew finds the class by its name in the registry, so the classes must be registered first.
    registerFrameworkClasses();
    TOwnerEntity e;
    // The class name is matched without regard to case; the created element reports the declared
    // spelling.
    TElement* s = e.AddNew("tstringelement", "Klíč");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ClassName(), "TStringElement");
    EXPECT_EQ(s->GetName(), "Klíč");
    EXPECT_TRUE(s->HasOwner(&e));
    // An unknown class gives nil and leaves the entity as it was, hence the count of 1 below.
    EXPECT_EQ(e.AddNew("TNeznama", "x"), nullptr);
    EXPECT_EQ(e.GetCount(), 1);
}

// Records what an element writes and plays it back to the reading side.
struct TapeStream : TWriter, TReader {
    std::vector<std::string> tape;
    size_t pos = 0;
    void WriteString(std::string_view v) override { tape.push_back("s:" + std::string(v)); }
    void WriteInteger(int32_t v) override { tape.push_back("i:" + std::to_string(v)); }
    void WriteListBegin() override { tape.push_back("["); }
    void WriteListEnd() override { tape.push_back("]"); }
    // Cuts off the two-character kind mark without checking it; reading past the end of the tape
    // throws.
    std::string ReadString() override { return tape.at(pos++).substr(2); }
    int32_t ReadInteger() override { return std::stoi(tape.at(pos++).substr(2)); }
    void ReadListBegin() override { EXPECT_EQ(tape.at(pos++), "["); }
    void ReadListEnd() override { EXPECT_EQ(tape.at(pos++), "]"); }
    // Only looks at the entry and does not advance, so ReadListEnd still finds the bracket. A
    // string "]" is taped as "s:]" and cannot be mistaken for it.
    bool EndOfList() override { return tape.at(pos) == "]"; }
};

TEST(Elements, StreamingHooksWriteAndReadHeldElementsByRecordNumber) {
    TOwnerEntity loaded; // every element read so far, by record number
    for (int i = 0; i < 3; ++i) loaded.SetNextElement(new TOwnerElement);
    TOwnerEntity source;
    source.SetName("Zdroj");
    source.ID = 7;
    source.SetNextElement(loaded.GetElement(2));
    source.SetNextElement(loaded.GetElement(0));
    // An ID must equal the element's position in the loaded list, since the held elements are
    // written as IDs and looked up by that number when read.
    loaded.GetElement(0)->ID = 0;
    loaded.GetElement(2)->ID = 2;

    TapeStream tape;
    source.WriteData(tape);
    // The held elements appear as bare numbers in the order held, 2 before 0, and the name follows
    // the list.
    EXPECT_EQ(tape.tape,
              (std::vector<std::string>{"s:TOwnerEntity", "i:7", "[", "i:2", "i:0", "]", "s:Zdroj"}));

    TOwnerEntity copy;
    tape.pos = 1; // the reader has consumed the class name
    copy.ReadData(tape, loaded);
    EXPECT_EQ(copy.ID, 7);
    EXPECT_EQ(copy.GetName(), "Zdroj");
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetElement(0), loaded.GetElement(2));
    EXPECT_EQ(copy.GetElement(1), loaded.GetElement(0));
    // The three owners are loaded, source and copy: reading enters the copy as an owner of the
    // existing element and makes no duplicate.
    EXPECT_EQ(loaded.GetElement(2)->GetOwnersCount(), 3);
}

TEST(Elements, OwnerThatIsNoEntityIsReported) {
    ScriptedDialogs dialogs;
    TElement plain;
    {
        // The block ends while the dialogs object still exists, so the message raised by the
        // destructor is recorded and can be checked after it.
        TOwnerEntity e;
        e.SetName("Porost");
        e.InsertOwner(0, &plain);
        // An owner that is not an entity is answered with nil, and the message names the class,
        // the element and the method.
        EXPECT_EQ(e.GetOwner(0), nullptr);
        EXPECT_EQ(dialogs.lastText(), "TOwnerEntity(Porost).GetOwner: Objekt vlastníka není TEntity");
    }
    EXPECT_EQ(dialogs.lastText(), "TOwnerEntity.Destroy: Špatný vlastník");
}

} // namespace
} // namespace ruxa
