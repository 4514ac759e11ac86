// Typed sets: prefix naming and the creation rules, the cursor, one-element mode, the set-wide
// property operations, the halving searches and the insertion sort.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/walkers.h"
#include "model/forest_set.h"
#include "model_test_classes.h"
#include "platform/dialogs.h"

namespace ruxa::testing {
namespace {

// Tests the typed set, which holds elements of one class, names them with its prefix and keeps a
// cursor on the current one. Creation, selection by name and sorting can all move that cursor, so
// many tests compare names and cursor together through describe. The row builders make sets of
// known values with an empty cursor, on which the property operations, searches and sorts run. The
// halving searches rely on ascending values, so their inputs are written or sorted that way first.
class ForestSet : public ::testing::Test {
protected:
    void SetUp() override { registerModelTestClasses(); }
    ScriptedDialogs dialogs;
};

// "names @current": the elements' names in order, then the index of the current element ("-"
// when there is none, "?" when it is not held).
std::string describe(const TLesniMnozina& set) {
    std::string out;
    for (TElement* e : set.Elements()) out += (out.empty() ? "" : ",") + e->GetName();
    TElement* current = set.AktualniPrvek();
    out += " @";
    // The question mark is reachable because a set accepts a current element that it does not
    // hold.
    out += !current ? "-" : set.IndexOf(current) < 0 ? "?" : std::to_string(set.IndexOf(current));
    return out;
}

// Rows with a PSK text, an ODD integer and a ZAST number each.
struct Row {
    std::string psk;
    int32_t odd = 0;
    double zast = 0;
};
// Elements are named 0, 1, 2 and so on by their original position, so after a sort the names alone
// tell where each row came from. The always-new creation is used so that no row can be dropped as
// a duplicate.
std::unique_ptr<TTestRadekMN> rows(const std::vector<Row>& values) {
    auto set = std::make_unique<TTestRadekMN>();
    int n = 0;
    for (const Row& r : values) {
        set->SetNovyPrvekVzdy(std::to_string(n++));
        auto* row = static_cast<TTestRadek*>(set->AktualniPrvek());
        row->PSK = r.psk;
        row->ODD = r.odd;
        row->ZAST = r.zast;
    }
    // Each creation leaves the cursor on the newest row; clearing it means that a cursor seen
    // later was set by the operation under test.
    set->SetAktualniPrvek(nullptr);
    return set;
}
std::unique_ptr<TTestRadekMN> intRows(const std::vector<int32_t>& values) {
    std::vector<Row> r;
    for (int32_t v : values) r.push_back({"", v, 0});
    return rows(r);
}

// For a name already held, NovyPrvek does nothing and does not even select it,
// NovyNeboAktualniPrvek selects it, and NovyPrvekVzdy adds a second one. A prefix already given is
// not doubled: DIL 7 stays DIL 7. Selecting through JmenoAktualnihoPrvku takes the short name
// only, so dil 12 finds nothing, and an unknown name leaves the cursor empty.
TEST_F(ForestSet, CreationRulesNameElementsWithThePrefixOnce) {
    struct Case {
        const char* property;
        const char* value;
        const char* expected; // starting from a set that holds DIL 12 with no current element
        const char* replaced; // JmenoStarehoPrvku afterwards
    } cases[] = {
        {"NovyPrvek", "12", "DIL 12 @-", "PrvekNeni"},
        {"NovyPrvek", "7", "DIL 12,DIL 7 @1", "7"},
        {"NovyNeboAktualniPrvek", "12", "DIL 12 @0", "PrvekNeni"},
        {"NovyNeboAktualniPrvek", "8", "DIL 12,DIL 8 @1", "8"},
        {"NovyPrvekVzdy", "12", "DIL 12,DIL 12 @1", "12"},
        {"NovyPrvekVzdy", "DIL 7", "DIL 12,DIL 7 @1", "7"},
        {"JmenoAktualnihoPrvku", "12", "DIL 12 @0", "PrvekNeni"},
        {"JmenoAktualnihoPrvku", "dil 12", "DIL 12 @-", "PrvekNeni"},
        {"JmenoAktualnihoPrvku", "99", "DIL 12 @-", "PrvekNeni"},
    };
    for (const Case& c : cases) {
        TTestDilecMN set;
        set.SetNovyPrvek("12");
        set.SetAktualniPrvek(nullptr);
        // Going through the property by name lets one table drive four different setters.
        set.SetPropertyAsString(c.property, c.value);
        EXPECT_EQ(describe(set), c.expected) << c.property << " " << c.value;
        // After a creation this is the new element's own short name, here 7 or 8. Selecting a held
        // element from an empty cursor leaves PrvekNeni.
        EXPECT_EQ(set.JmenoStarehoPrvku, c.replaced) << c.property << " " << c.value;
    }
    // Twice always-new gives two elements of one name; an unnamed element gets its class name.
    TTestDilecMN set;
    set.SetNovyPrvekVzdy("12");
    set.SetNovyPrvekVzdy("12");
    set.SetNextElement(new TTestDilec);
    EXPECT_EQ(describe(set), "DIL 12,DIL 12,DIL TTestDilec @2");
    EXPECT_EQ(set.GetPocetPrvku(), 3);
    EXPECT_EQ(set.GetJmenoAktualnihoPrvku(), "TTestDilec");
}

TEST_F(ForestSet, TheShortNameDropsThePrefixAndTheBlankByCharacters) {
    struct Case {
        const char* prefix;
        const char* name; // the current element's name, given after it was added
        const char* expected;
    } cases[] = {
        {"DIL", "DIL 12", "12"}, {"DIL", "DIL ž1", "ž1"}, {"DÍL", "DÍL 5", "5"}, {"DÍL", "ŘÍL 5", "5"},
        {"DIL", "DIL", ""},      {"DIL", "Ž", ""},        {"DIL", "ŽIL 3", "3"},
    };
    for (const Case& c : cases) {
        TTestDilecMN set;
        set.PredponaName = c.prefix;
        set.SetNovyPrvekVzdy("1");
        // The name is overwritten after the adding, so it reaches the getter without the prefix
        // rules of creation.
        set.AktualniPrvek()->SetName(c.name);
        // The getter cuts as many characters as the prefix has plus one, without comparing them:
        // under DÍL the name ŘÍL 5 still gives 5. The count must be in characters, as Ž takes two
        // bytes in UTF-8 and a cut of four bytes would leave a blank before the 3 of ŽIL 3. A name
        // shorter than the cut gives an empty text.
        EXPECT_EQ(set.GetJmenoAktualnihoPrvku(), c.expected) << c.prefix << " / " << c.name;
    }
}

TEST_F(ForestSet, AnElementOfAnotherClassIsRefusedAndStaysTheCallers) {
    TTestDilecMN set;
    set.SetNovyPrvek("1");
    auto storey = std::make_unique<TTestEtaz>();
    storey->SetName("ETAZ 1");
    // The pointer is lent and not released: after the refusal the unique_ptr still has to free the
    // storey.
    set.SetNextElement(storey.get());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Prvek \"ETAZ 1\" neni typem pro mnozinu \"TTestDilecMN\""});
    EXPECT_EQ(describe(set), "DIL 1 @0");
    EXPECT_EQ(storey->GetOwnersCount(), 0);
    // The name has no DIL prefix, so a refused element is left unrenamed.
    EXPECT_EQ(storey->GetName(), "ETAZ 1");
}

TEST_F(ForestSet, OneElementModeFreesThePreviousElement) {
    int before = gLiveTestElements;
    {
        TTestDilecMN set;
        set.NechavatJenJedenPrvek = true;
        for (const char* code : {"1", "2", "3"}) {
            set.SetNovyPrvek(code);
            EXPECT_EQ(describe(set), std::string("DIL ") + code + " @0");
            // The count of live elements shows that the previous one is destroyed and not merely
            // taken out of the set.
            EXPECT_EQ(gLiveTestElements - before, 1) << code;
        }
        // An always-new element replaces the held one too.
        set.SetNovyPrvekVzdy("4");
        EXPECT_EQ(set.GetCount(), 1);
    }
    EXPECT_EQ(gLiveTestElements, before);
}

TEST_F(ForestSet, TheCursorGettersCreateOnlyWhereTheyMay) {
    TTestDilecMN set;
    EXPECT_EQ(set.GetAktualniPrvekKdyzJe(), nullptr);
    EXPECT_EQ(describe(set), " @-");
    // Zero does not prove that there is a current element: an empty set answers 0 as well.
    EXPECT_EQ(set.GetPoradiAktualnihoPrvku(), 0);
    ASSERT_NE(set.GetAktualniPrvekVzdy(), nullptr);
    // On an empty set this getter makes an element, named Vzdy, and selects it.
    EXPECT_EQ(describe(set), "DIL Vzdy @0");

    set.SetNovyPrvek("2");
    set.SetNovyPrvek("3");
    set.SetAktualniPrvek(nullptr);
    // With elements but no cursor the getters part ways: this one picks the last element, index 2,
    // while the two Vzdy getters below pick the first.
    EXPECT_EQ(set.GetAktualniPrvekKdyzJe(), set.GetElement(2));
    set.SetAktualniPrvek(nullptr);
    // A marker text, to show that GetAktualniPrvekVzdyN picks an element without rewriting this
    // name.
    set.JmenoStarehoPrvku = "stare";
    EXPECT_EQ(set.GetAktualniPrvekVzdyN(), set.GetElement(0));
    EXPECT_EQ(set.JmenoStarehoPrvku, "stare");
    EXPECT_EQ(set.GetAktualniPrvekVzdy(), set.GetElement(0));

    // The cursor walks forward and stops at the last element.
    set.NextAktualniPrvek();
    set.NextAktualniPrvek();
    // The steps go from 0 to 1 and from 1 to 2, and this third call has nowhere to go. The
    // remembered name stays 2, that of the element left by the second step.
    set.NextAktualniPrvek();
    EXPECT_EQ(describe(set), "DIL Vzdy,DIL 2,DIL 3 @2");
    EXPECT_EQ(set.JmenoStarehoPrvku, "2");
    EXPECT_EQ(set.GetPoradiAktualnihoPrvku(), 2);
}

TEST_F(ForestSet, ACurrentElementFromElsewhereOrFreedIsNoCurrentName) {
    TTestDilecMN a, b;
    b.SetNovyPrvek("5");
    a.SetAktualniPrvek(b.AktualniPrvek());
    EXPECT_EQ(a.GetJmenoAktualnihoPrvku(), "PrvekNeni");
    EXPECT_FALSE(a.HoldsCurrent());
    // A current element that the set does not hold gives -1, unlike the 0 of an empty set.
    EXPECT_EQ(a.GetPoradiAktualnihoPrvku(), -1);
    // The element goes; the cursor that pointed at it reads as none.
    b.Clear();
    EXPECT_EQ(a.AktualniPrvek(), nullptr);
    EXPECT_EQ(b.AktualniPrvek(), nullptr);
    EXPECT_EQ(b.GetCount(), 0);
}

TEST_F(ForestSet, FirstElementsBecomeCurrentDownTheTree) {
    TTestDilecMN outer;
    outer.SetNovyPrvek("1");
    auto* inner = new TTestRadekMN;
    static_cast<TEntity*>(outer.GetElement(0))->TEntity::SetNextElement(inner);
    inner->SetNovyPrvek("a");
    inner->SetNovyPrvek("b");
    outer.SetAktualniPrvek(nullptr);
    // The inner cursor stands on b after the two creations, so the walk also has to move cursors
    // that are already set, not only fill empty ones.
    TLesniMnozina::SetFirstCurrentRecursive(&outer);
    EXPECT_EQ(describe(outer), "DIL 1 @0");
    EXPECT_EQ(describe(*inner), "RAD a,RAD b @0");
}

TEST_F(ForestSet, PropertyOperationsAcrossTheSet) {
    auto set = rows({{"1A", 1, 5}, {" 1a ", 2, 7}, {"2", 3, 7}});
    // This search compares the text exactly, blanks and case included, so 1A and blank 1a blank
    // are two different values here.
    EXPECT_EQ(set->PrvekPodleHodnotyProperty("PSK", " 1a "), set->GetElement(1));
    set->SetAktualniPrvek(set->GetElement(0));
    EXPECT_EQ(set->PrvekPodleHodnotyProperty("PSK", "1A"), set->GetElement(0));
    EXPECT_TRUE(set->HasPropertyValue("psk", "2"));
    EXPECT_FALSE(set->HasPropertyValue("PSK", "3"));
    // Counting ignores case and outer blanks, so the first two rows both match.
    EXPECT_EQ(set->CountPropertyValue("PSK", "1a"), 2);
    // Rows 1 and 2 both have 7; the first of them wins.
    EXPECT_EQ(set->ElementWithMaxValue("ZAST"), set->GetElement(1));
    EXPECT_DOUBLE_EQ(set->SumProperty("ZAST"), 19);
    // The comparison is the loose one again and the last match answers: rows 0 and 1 both fit 1A,
    // and the result is the ODD of row 1.
    EXPECT_EQ(set->LookupPropertyValue("PSK", "1A", "ODD"), "2");
    EXPECT_EQ(set->LookupPropertyValue("PSK", "9", "ODD"), "*");
    // The two failures differ: one star for a value not found, star and zero for a set without
    // elements.
    EXPECT_EQ(TTestRadekMN().LookupPropertyValue("PSK", "1A", "ODD"), "*0");
    EXPECT_EQ(TTestRadekMN().ElementWithMaxValue("ZAST"), nullptr);

    auto join = rows({{"1"}, {" "}, {"2"}});
    // The blank value is left out together with its separator, so no empty piece appears between 1
    // and 2.
    EXPECT_EQ(join->JoinPropertyValues("PSK", "$"), "1$2");
    EXPECT_EQ(join->JoinPropertyValues("NIC", "$"), "");
    // A value that is no number is the conversion error of the caller.
    EXPECT_THROW(join->SumProperty("PSK"), EConvertError);

    set->SetPropertyOfAll("ODD", "4");
    EXPECT_EQ(set->LookupPropertyValue("PSK", "2", "ODD"), "4");
}

TEST_F(ForestSet, ListsFillTheSetPieceByPiece) {
    struct Case {
        const char* property;
        const char* list;
        const char* expected; // names, then the PSK values
    } cases[] = {
        {"PSK", "a$b$c", "RAD TTestRadek,RAD TTestRadek,RAD TTestRadek|a,b,c"},
        {"PSK", "a$$b$", "RAD TTestRadek,RAD TTestRadek,RAD TTestRadek|a,,b"},
        {"name", "1$2", "RAD 1,RAD 2|,"},
        {"PSK", "", "|"},
    };
    for (const Case& c : cases) {
        // An empty piece in the middle makes an element with an empty value, but a separator at
        // the end adds none: a$$b$ gives three elements, not four. An empty list gives no elements
        // at all.
        TTestRadekMN set;
        set.SetPropertyFromList(c.property, c.list, '$');
        std::string names, values;
        for (TElement* e : set.Elements()) {
            names += (names.empty() ? "" : ",") + e->GetName();
            // The comma depends on the position and not on the text so far, since the first value
            // may be empty: two empty values must show as a single comma.
            values += (e == set.GetElement(0) ? "" : ",") + e->GetPropertyAsString("PSK");
        }
        EXPECT_EQ(names + "|" + values, c.expected) << c.list;
    }
    TTestRadekMN set;
    set.SetNovyPrvek("x");
    set.SetNamesFromList("7$8", '$');
    // The list replaces what the set held, so x is gone, and the cursor ends on the last new
    // element.
    EXPECT_EQ(describe(set), "RAD 7,RAD 8 @1");
}

// The position is the index of the last value not above the key, or 0 when all are above it. In 1,
// 2, 2, 2, 5 the key 2 gives position 3 and a run of 3 from index 1; the key 3 also gives position
// 3, but with a count of 0, so only the count tells a hit from a miss. An empty set answers -1.
TEST_F(ForestSet, HalvingSearchesFindRunsOfEqualValues) {
    struct Case {
        std::vector<int32_t> values;
        int32_t key;
        int32_t position, first, count;
    } cases[] = {
        {{1, 2, 2, 2, 5}, 2, 3, 1, 3},
        {{1, 2, 2, 2, 5}, 0, 0, 0, 0},
        {{1, 2, 2, 2, 5}, 9, 4, 4, 0},
        {{1, 2, 2, 2, 5}, 5, 4, 4, 1},
        {{1, 2, 2, 2, 5}, 3, 3, 3, 0},
        {{1, 2, 2, 2, 5}, 1, 0, 0, 1},
        {{7, 7, 7, 7, 7, 7, 7}, 7, 6, 0, 7},
        {{4}, 4, 0, 0, 1},
        {{}, 1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        auto set = intRows(c.values);
        // Neither output can come out as -9 in this table, so an output left unwritten would show.
        int32_t first = -9, count = -9;
        set->FindIntRange("ODD", c.key, first, count);
        EXPECT_EQ(set->FindIntPosition("ODD", c.key), c.position) << c.key;
        EXPECT_EQ(first, c.first) << c.key;
        EXPECT_EQ(count, c.count) << c.key;
    }
}

TEST_F(ForestSet, HalvingSearchAgreesWithALinearScan) {
    // The fixed seed gives the same value lists on each run, so a failing n and key can be
    // repeated.
    std::mt19937 rng(17);
    for (int n = 1; n <= 40; ++n) {
        std::vector<int32_t> values(static_cast<size_t>(n));
        // Only twelve different values, 0 to 11, so longer lists must contain runs of equal ones.
        // The keys below reach one step past both ends.
        for (int32_t& v : values) v = static_cast<int32_t>(rng() % 12);
        std::sort(values.begin(), values.end());
        auto set = intRows(values);
        for (int32_t key = -1; key <= 12; ++key) {
            // Starting at 0 matches the search's answer for a key below all values.
            int32_t expected = 0;
            for (int i = 0; i < n; ++i)
                if (values[static_cast<size_t>(i)] <= key) expected = i;
            ASSERT_EQ(set->FindIntPosition("ODD", key), expected) << "n=" << n << " key=" << key;
        }
    }
}

TEST_F(ForestSet, TextSearchesIgnoreDiacriticsAndCollectTheRun) {
    auto names = rows({{"Cerna"}, {"cesta"}, {"dub"}});
    // Compared without marks and case, dama falls between cesta and dub, so the answer is 1. In
    // the same way cerpadlo falls between cerna and cesta, and zito comes after all three.
    EXPECT_EQ(names->FindTextPosition("PSK", "dáma "), 1);
    EXPECT_EQ(names->FindTextPosition("PSK", "Čerpadlo"), 0);
    EXPECT_EQ(names->FindTextPosition("PSK", "žito"), 2);

    auto set = rows({{"a"}, {"b "}, {" b"}, {"b"}, {"c"}});
    TTestRadekMN target;
    set->CollectEqualRun("PSK", " b ", target);
    ASSERT_EQ(target.GetCount(), 3);
    // The target receives the very same elements and no copies, so they now stand in both sets.
    EXPECT_EQ(target.GetElement(0), set->GetElement(1));
    EXPECT_EQ(target.GetElement(2), set->GetElement(3));
    TTestRadekMN none;
    // The value bb would belong between b and c; a place without an equal value must add nothing.
    set->CollectEqualRun("PSK", "bb", none);
    TTestRadekMN().CollectEqualRun("PSK", "b", none);
    EXPECT_EQ(none.GetCount(), 0);
}

// With ODD 2, 1, 2, 1 the ascending order is 3, 1, 2, 0: each pair of equal values comes out
// reversed. Descending gives 0, 2, 1, 3, where equal values keep their order. In the text case A
// and a are not reversed, so they do not count as equal.
TEST_F(ForestSet, InsertionSortReversesEqualValuesWhenAscending) {
    struct Case {
        std::vector<Row> values; // the element names are their original positions 0, 1, ...
        bool byText;
        bool ascending;
        const char* expected;
    } cases[] = {
        {{{"", 3}, {"", 1}, {"", 2}}, false, true, "RAD 1,RAD 2,RAD 0 @2"},
        {{{"", 3}, {"", 1}, {"", 2}}, false, false, "RAD 0,RAD 2,RAD 1 @2"},
        {{{"", 2}, {"", 1}, {"", 2}, {"", 1}}, false, true, "RAD 3,RAD 1,RAD 2,RAD 0 @3"},
        {{{"", 2}, {"", 1}, {"", 2}, {"", 1}}, false, false, "RAD 0,RAD 2,RAD 1,RAD 3 @3"},
        {{{"b"}, {"A"}, {"a"}}, true, true, "RAD 1,RAD 2,RAD 0 @2"},
        {{{"ž"}, {"z"}, {"a"}}, true, true, "RAD 2,RAD 1,RAD 0 @2"},
        {{}, true, true, " @-"},
    };
    for (const Case& c : cases) {
        auto set = rows(c.values);
        if (c.byText)
            set->SortByTextProperty("PSK", c.ascending);
        else
            set->SortByIntProperty("ODD", c.ascending);
        // A sort leaves the cursor on the last element of the new order, and an empty set keeps
        // none.
        EXPECT_EQ(describe(*set), c.expected);
    }
    EXPECT_TRUE(dialogs.texts().empty());
    auto set = intRows({2, 1});
    set->SortByIntProperty("XX", true);
    EXPECT_EQ(dialogs.lastText(), "V prvcích množiny TTestRadekMN není properta \"XX\"");
    // An unknown property changes neither the order nor the cursor, which a completed sort would
    // have left on index 1.
    EXPECT_EQ(describe(*set), "RAD 0,RAD 1 @-");
}

TEST_F(ForestSet, ClearFreesEveryElementAndCountsOnlyTheElementClass) {
    int before = gLiveTestElements;
    TTestDilecMN set;
    set.SetNovyPrvek("1");
    set.SetNovyPrvek("2");
    static_cast<TTestDilec*>(set.GetElement(1))->Zobrazovat = false;
    // Going through TEntity skips the class check, so the set holds three children while its own
    // count below sees only the two of its element class.
    set.TEntity::SetNextElement(new TTestEtaz);
    EXPECT_EQ(set.GetPocetPrvku(), 2);
    EXPECT_EQ(set.CountDisplayed(), 2);
    EXPECT_TRUE(set.Contains(set.GetElement(0)));
    set.Clear();
    EXPECT_EQ(describe(set), " @-");
    // Checked while the set is still alive, so the freeing is the work of Clear and not of the
    // destructor. The storey of another class has to go as well.
    EXPECT_EQ(gLiveTestElements, before);
}

} // namespace
} // namespace ruxa::testing
