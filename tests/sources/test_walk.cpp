// The compartment walk over fake loaders: the padded list, the order, the end, the restart, the
// owner transformation after each step, and the 160-character records split over files.

#include <fstream>

#include "codelists/number_helpers.h"
#include "framework/small_tools.h"
#include "framework/string_lists.h"
#include "model/model_settings.h"
#include "model/unit_levels.h"
#include "sources/forest_unit.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"
#include "sources_test_support.h"

namespace ruxa {
// A transformation row as the owner-transformation file holds them.
class TTestOwnerRow : public TObecnyLesniPrvek {
    // This macro goes with RUXA_DEFINE_CLASS and DeclareProperties below, which together give the
    // class its published properties.
    RUXA_CLASS(TTestOwnerRow)
    int32_t ODD = 0;
    std::string DIL, POR, MAJ_KOD;
    int32_t MAJ_DRUH = 0;
};
RUXA_DEFINE_CLASS(TTestOwnerRow, TObecnyLesniPrvek, "SourcesTests")
void TTestOwnerRow::DeclareProperties(ClassBuilder& b) {
    using T = TTestOwnerRow;
    // The class is known to this test alone, so code elsewhere can reach these fields only through
    // the names published here. Keep the names as they are when a field is renamed.
    b.Integer("ODD", &T::ODD);
    b.String("DIL", &T::DIL);
    b.String("POR", &T::POR);
    b.Integer("MAJ_DRUH", &T::MAJ_DRUH);
    b.String("MAJ_KOD", &T::MAJ_KOD);
}
} // namespace ruxa

using namespace ruxa;
using namespace ruxa::testing;

namespace {

// A compartment with one sub-compartment "1" per given stand code.
std::unique_ptr<TOddeleni> makeCompartment(int number, const std::vector<std::string>& stands) {
    // Builds the tree from the top down: the compartment, a sub-compartment for each code, and in
    // each of those a single stand "a". The codes become DIL values, so {"1", "2"} later reads as
    // "[1,2]".
    auto odd = std::make_unique<TOddeleniMoje>();
    odd->SetName(std::to_string(number));
    odd->SetODD(number);
    for (const std::string& code : stands) {
        TDilecMN* dilce = odd->GetDilecMN();
        dilce->SetNovyPrvek(code);
        // Relies on SetNovyPrvek having made the new element the current one. With another call on
        // the set in between, the cast could pick up a different sub-compartment.
        auto* dil = static_cast<TDilec*>(dilce->AktualniPrvek());
        dil->SetDIL(code);
        dil->GetPorostMN()->SetNovyPrvek("a");
        dil->GetPorost()->SetPOR("a");
    }
    return odd;
}

// A field-data loader over a compartment table in memory, in table order.
class FakeTableReader : public SourceReader {
public:
    // The rows are kept as given, unsorted and with repeats, so any sorting or merging that a test
    // sees was done by the unit.
    explicit FakeTableReader(int k, std::vector<int> rows) : kind_(k), rows_(std::move(rows)) {}
    int kind() const override { return kind_; }
    bool loadHeader(TLesniCelek&) override {
        ++headers;
        return true;
    }
    // Gives bare numbers such as "5" and "101", one for each row, repeats included. Padding and
    // sorting are left to the caller.
    std::vector<std::string> compartmentNumbers(TLesniCelek&) override {
        std::vector<std::string> out;
        for (int r : rows_) out.push_back(std::to_string(r));
        return out;
    }
    // Going back to row 0 is what lets a test restart the walk on the same reader, even after its
    // end.
    FirstStep loadFirstCompartment(TLesniCelek&) override {
        pos_ = 0;
        return loadNext();
    }
    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek&, bool) override { return loadNext(); }
    // True as soon as the last row has been handed out, not one step later. A walk must therefore
    // use the compartment it has before it asks for the end.
    bool isEndOfData(TLesniCelek&) override { return pos_ >= rows_.size(); }
    int headers = 0;

private:
    // Past the last row it returns null and leaves the position alone, so further calls keep
    // returning null.
    std::unique_ptr<TOddeleni> loadNext() {
        if (pos_ >= rows_.size()) return nullptr;
        return makeCompartment(rows_[pos_++], {"1", "2"});
    }
    int kind_;
    std::vector<int> rows_;
    size_t pos_ = 0;
};

// Record files whose lines are "D7 rest": each record becomes a sub-compartment named by its rest.
class FakeRecordCursor : public PlanRecordCursor {
public:
    bool open(const std::string& path) override {
        // Emptied before the file is tried, so after a failed open the cursor is at its end
        // instead of still showing the records of the previous file.
        lines_.clear();
        std::ifstream in(path);
        if (!in) return false;
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
        pos_ = 0;
        return true;
    }
    // The position is not reset, but with no lines left eof() holds for any position.
    void close() override { lines_.clear(); }
    void first() override { pos_ = 0; }
    void next() override { ++pos_; }
    bool eof() const override { return pos_ >= lines_.size(); }
    long recordsPassed() const override { return static_cast<long>(pos_); }
    // The three characters are returned with their padding, "  7" for compartment 7. The cursor
    // must not be at its end, since the line is read without a check.
    std::string compartmentField() const override { return lines_[pos_].substr(0, 3); }
    bool readHeader(TLHC& header, bool) override {
        // The text starts at index 4, after three characters of number and one space: "  5 a"
        // gives "a".
        header.LHC_NAZ = lines_[pos_].substr(4);
        return true;
    }
    // Gathers the run of neighbouring records with the same number and stops on the first record
    // of the next compartment or at the end. From "  2 b" and "  2 c" comes one compartment 2 with
    // b and c. Records of that number further on are not joined. Call it only when a record is
    // there to read.
    std::unique_ptr<TOddeleni> readCompartment() override {
        const std::string d7 = compartmentField();
        std::vector<std::string> records;
        for (; !eof() && compartmentField() == d7; next()) records.push_back(lines_[pos_].substr(4));
        return makeCompartment(DigitsToInt(d7), records);
    }
    // Searches from the first record wherever the cursor stood. On success it rests on the first
    // record of that compartment, ready for readMoreOfCompartment; otherwise it is left at the
    // end.
    bool seekCompartment(int32_t number) override {
        for (pos_ = 0; !eof(); next())
            if (DigitsToInt(compartmentField()) == number) return true;
        return false;
    }
    // Reads the records through readCompartment, so the cursor moves past them as well. Only the
    // sub-compartment codes are carried over, without stands, and the temporary compartment is
    // freed on return. A compartment holding b that meets "  7 c" ends as [b,c].
    void readMoreOfCompartment(TOddeleni& compartment) override {
        std::unique_ptr<TOddeleni> more = readCompartment();
        for (TElement* e : more->GetDilecMN()->Elements()) {
            const std::string code = static_cast<TDilec*>(e)->GetDIL();
            compartment.GetDilecMN()->SetNovyPrvek(code);
            static_cast<TDilec*>(compartment.GetDilecMN()->AktualniPrvek())->SetDIL(code);
        }
    }

private:
    std::vector<std::string> lines_;
    size_t pos_ = 0;
};

// Supplies just an empty header step and the cursor. Finding the files, joining split compartments
// and stepping are left to PlanRecordReader, so the record tests exercise that class and not a
// fake of it.
class FakeRecordReader : public PlanRecordReader {
public:
    bool loadHeader(TLesniCelek&) override { return true; }
    std::unique_ptr<PlanRecordCursor> createCursor() override { return std::make_unique<FakeRecordCursor>(); }
};

class Walk : public SourcesTest {
protected:
    // The fakes stand in for the registered loaders of these kinds.
    void SetUp() override {
        SourcesTest::SetUp();
        // The registry refuses a second loader of a kind, so these kinds must be free before a
        // test can add its fake.
        for (int k : {0, 1, 2, 5}) sourceReaders().remove(k);
    }
    // The registry outlives the single test, so a fake left in it would be met by the next one. It
    // is cleared before the base fixture is taken down.
    void TearDown() override {
        for (int k : {0, 1, 2, 5}) sourceReaders().remove(k);
        SourcesTest::TearDown();
    }
    // "5[1,2] 12[1,2] ...": the compartments in walk order with their sub-compartments, "|" at the end.
    static std::string current(TLesniCelek& unit) {
        // A unit that has loaded no compartment gives "-", which keeps it apart from a compartment
        // without sub-compartments, such as "5[]".
        TOddeleni* odd = unit.GetLHC()->GetOddeleni();
        if (!odd) return "-";
        std::string s = std::to_string(odd->GetODD()) + "[";
        for (TElement* e : odd->GetDilecMN()->Elements())
            s += (s.back() == '[' ? "" : ",") + static_cast<TDilec*>(e)->GetDIL();
        return s + "]";
    }
    // The restart already loads the first compartment, so that one is noted before the loop and
    // each pass loads one more. The guard stops after 50 steps, so a walk that never reports its
    // end fails the comparison instead of hanging the test.
    static std::string walk(TLesniCelek& unit) {
        unit.RestartLoading();
        std::string s = current(unit);
        for (int guard = 0; !unit.IsEndOfData() && guard < 50; ++guard) {
            unit.LoadNextCompartment(false);
            s += " " + current(unit);
        }
        return s;
    }
};

TEST_F(Walk, CompartmentsComeInTableOrderFromAPaddedSortedList) {
    // Compartment 12 is in the table twice, and not next to itself, to show that the walk and the
    // list treat repeats differently.
    ASSERT_TRUE(sourceReaders().add(std::make_unique<FakeTableReader>(1, std::vector<int>{5, 12, 101, 12})));
    TLesniCelek unit;
    unit.SetDataKind(DataKindFieldData97);
    EXPECT_EQ(unit.GetstareOddeleni(), -1); // no header yet
    EXPECT_EQ(walk(unit), "5[1,2] 12[1,2] 101[1,2] 12[1,2]");
    // The list names 12 once although the walk visits it twice. Padding to three characters makes
    // text order agree with number order; without it "101" would sort before "12" and "5".
    EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  5", " 12", "101"}));
    EXPECT_TRUE(unit.IsEndOfData());
    // Past the end nothing changes; a restart begins again, and the unit holds one compartment.
    unit.LoadNextCompartment(false);
    EXPECT_EQ(current(unit), "12[1,2]");
    EXPECT_EQ(walk(unit), "5[1,2] 12[1,2] 101[1,2] 12[1,2]");
    // Each step replaces the compartment before it, so after two walks of four steps the set still
    // holds one.
    EXPECT_EQ(unit.GetLHC()->GetOddeleniMN()->GetCount(), 1);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(Walk, StareOddeleniIsTheCompartmentTheLastStepReplacedAndEachStepIsTold) {
    const struct {
        int kind;
        int structure; // that the status text names
    } cases[] = {{1, 97}, {2, 98}, {5, 98}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        sourceReaders().remove(c.kind);
        ASSERT_TRUE(
            sourceReaders().add(std::make_unique<FakeTableReader>(c.kind, std::vector<int>{5, 12, 101})));
        // Made anew for each case, so the status texts gathered below belong to this kind alone.
        ScriptedDialogs steps;
        TLesniCelek unit;
        unit.SetDataKind(c.kind);
        std::vector<int> replaced;
        unit.RestartLoading();
        replaced.push_back(unit.GetstareOddeleni()); // "PrvekNeni": nothing replaced yet
        unit.LoadNextCompartment(false);
        // The unit now holds 12, and the value is 5, the compartment that had to make room for it.
        replaced.push_back(unit.GetstareOddeleni());
        unit.LoadNextCompartment(false);
        replaced.push_back(unit.GetstareOddeleni());
        EXPECT_EQ(replaced, (std::vector<int>{-1, 5, 12}));
        EXPECT_EQ(current(unit), "101[1,2]");
        // The set keeps its own record of the add, which names the new compartment.
        EXPECT_EQ(unit.GetLHC()->GetOddeleniMN()->JmenoStarehoPrvku, "101");
        std::vector<std::string> status;
        // rfind with position 0 matches only at the start of the text. Status texts of other steps
        // are passed over and do not upset the exact comparison below.
        for (const auto& e : steps.events)
            if (e.kind == "status" && e.text.rfind("Z vunu", 0) == 0) status.push_back(e.text);
        const std::string text = "Z vunu " + std::to_string(c.structure) + " načteno oddělení ";
        EXPECT_EQ(status, (std::vector<std::string>{text + "5", text + "12", text + "101"}));
        // A restart replaces the last compartment of the walk before.
        unit.RestartLoading();
        EXPECT_EQ(unit.GetstareOddeleni(), 101);
        sourceReaders().remove(c.kind);
    }
}

TEST_F(Walk, TheDatabaseSourcesWalkEveryCompartment) {
    // A loader registered under kind 5 is the one that serves DataKindAliasDatabase.
    ASSERT_TRUE(sourceReaders().add(std::make_unique<FakeTableReader>(5, std::vector<int>{3, 4})));
    TLesniCelek unit;
    unit.SetDataKind(DataKindAliasDatabase);
    EXPECT_EQ(walk(unit), "3[1,2] 4[1,2]");
}

TEST_F(Walk, TheOwnerTransformationRunsAfterEachStepWhenItsModeIsOn) {
    ASSERT_TRUE(sourceReaders().add(std::make_unique<FakeTableReader>(2, std::vector<int>{5, 7})));
    auto rows = std::make_unique<TLesniMnozina>();
    // Each row names one stand by compartment, sub-compartment and stand, where "a" is the stand
    // makeCompartment creates. Compartment 5 has a row for "2" but none for "1", so a match on the
    // compartment alone would show.
    for (auto [odd, dil, kod] :
         std::vector<std::tuple<int, const char*, const char*>>{{5, "2", "00012"}, {7, "1", "00077"}}) {
        auto* row = new TTestOwnerRow;
        row->ODD = odd;
        row->DIL = dil;
        row->POR = "a";
        row->MAJ_DRUH = 3;
        // The code is text, so its leading zeros must reach the stand unchanged.
        row->MAJ_KOD = kod;
        rows->SetNextElement(row);
    }
    TLesniCelek unit;
    unit.SetDataKind(DataKindFieldData98);
    // The rows are handed over here, and the local pointer is empty afterwards.
    unit.SetOwnerTransformations(std::move(rows));
    // Looks the stand up anew on each call, because a step replaces the compartment and a kept
    // pointer would go stale. The names asked for must exist, as the chain has no null checks.
    auto ownerOf = [&](const std::string& dil) {
        return unit.GetLHC()->GetOddeleni()->DilecJmenem(dil)->PorostJmenem("a")->MAJ_KOD;
    };
    unit.RestartLoading();
    EXPECT_EQ(ownerOf("2"), ""); // the mode is off

    // The rows were already set during the first restart and changed nothing. The same unit now
    // applies them, so the mode is looked at on each step and not when the rows are handed over.
    modelSettings().OwnerTransformationMode = true;
    unit.RestartLoading();
    EXPECT_EQ(ownerOf("1"), "");
    EXPECT_EQ(ownerOf("2"), "00012");
    // This step brings compartment 7, where the second row applies to sub-compartment "1".
    unit.LoadNextCompartment(false);
    EXPECT_EQ(ownerOf("1"), "00077");
    // After a step every set below the compartment starts at its first element.
    EXPECT_EQ(unit.GetLHC()->GetOddeleni()->GetDilec()->GetDIL(), "1");
}

TEST_F(Walk, RecordFilesSplitACompartmentAndSkipMissingNumbers) {
    ASSERT_TRUE(sourceReaders().add(std::make_unique<FakeRecordReader>()));
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string walk;
        std::vector<std::string> list;
    };
    // In the first case 7 ends one file and begins the next: it is loaded once as [b,c] and the
    // walk goes on with 9. In the second it is completed as [a,d] on the first visit, so the "  7
    // d" met later gives no new step. The third has no 02V, and that gap must not end the search
    // for files. In the last, "0123" counts as 123 while the file of 124 is left out.
    const std::vector<Case> cases = {
        {"compartment 7 over two files, loaded once",
         {{"123.01V", "  5 a\n  7 b\n"}, {"123.02V", "  7 c\n  9 d\n"}},
         "5[a] 7[b,c] 9[d]",
         {"  5", "  7", "  9"}},
        {"compartment 7 at the head of the second file, after it",
         {{"123.01V", "  7 a\n  5 b\n"}, {"123.02V", "  9 c\n  7 d\n"}},
         "7[a,d] 5[b] 9[c]",
         {"  5", "  7", "  9"}},
        {"01V and 03V",
         {{"123.01V", "  1 a\n"}, {"123.03V", "  2 b\n  2 c\n"}},
         "1[a] 2[b,c]",
         {"  1", "  2"}},
        {"leading zeros",
         {{"0123.01V", "  4 a\n"}, {"0123.02V", "  6 b\n"}, {"124.01V", "  8 x\n"}},
         "4[a] 6[b]",
         {"  4", "  6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so the files of one case cannot be picked up by the
        // next.
        std::string dir = folder(c.name);
        for (const auto& [name, text] : c.files) writeText(dir, name, text);
        TLesniCelek unit;
        unit.SetDataKind(DataKindPlanRecords);
        unit.adresarObecnychDatLHP = dir;
        // This number decides which files belong to the unit and must be set before the walk
        // starts.
        unit.GetLHC()->LHC_KOD = 123;
        EXPECT_EQ(walk(unit), c.walk);
        EXPECT_EQ(unit.GetCompartmentList(), c.list);
        EXPECT_EQ(unit.JakBylNacten, "LHP160");
        // Index 4 of the first file's text is the rest of its first record, "a" in all the cases.
        // The fake loadHeader sets nothing, so the name must have come through the cursor's
        // readHeader.
        EXPECT_EQ(unit.GetLHC()->LHC_NAZ,
                  c.files.front().second.substr(4, 1)); // header from the first record
        EXPECT_TRUE(unit.IsEndOfData());
        // The second walk must join the split compartments again, so nothing from the first may
        // mark them as already loaded.
        EXPECT_EQ(walk(unit), c.walk); // a restart after the end
    }
    // The first step takes the split compartment from both files: the walk is then at its end.
    std::string dir = folder("split");
    // Compartment 7 is the only one here and lies in both files. If the second part were left for
    // a later step, the end would not yet be reported after the restart.
    writeText(dir, "123.01V", "  7 b\n");
    writeText(dir, "123.02V", "  7 c\n");
    TLesniCelek unit;
    unit.SetDataKind(DataKindPlanRecords);
    unit.adresarObecnychDatLHP = dir;
    unit.GetLHC()->LHC_KOD = 123;
    unit.RestartLoading();
    EXPECT_TRUE(unit.IsEndOfData());
    EXPECT_NE(unit.ElementByName("SeznamLHP160_elem"), nullptr);
}

TEST_F(Walk, KindsWithoutSourceOrLoaderLoadNothing) {
    // A unit on which SetDataKind was never called.
    TLesniCelek none;
    EXPECT_EQ(none.StoredDataKind(), DataKindNone);
    none.LoadLHCHeader();
    none.LoadNextCompartment(false);
    EXPECT_TRUE(none.IsEndOfData());
    // Checked before the list is asked for, because loading without a source is silent and the
    // request for the list is what brings the message.
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_TRUE(none.GetCompartmentList().empty());
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{sources_messages::NoCompartmentList()}));

    // A detected kind whose loader is not there says so once.
    dialogs.events.clear();
    TLesniCelek unit;
    unit.SetDataKind(DataKindFieldData98);
    // Three calls in a row need the loader that is not there, yet the texts below must hold the
    // message a single time.
    unit.LoadLHCHeader();
    unit.RestartLoading();
    unit.LoadNextCompartment(false);
    EXPECT_TRUE(unit.IsEndOfData());
    EXPECT_EQ(unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{sources_messages::NoLoaderForKind(2)}));
}

TEST_F(Walk, PublishedTextsAndStandardListsByName) {
    TLesniCelek unit;
    unit.AdresarStandardu = "D:\\IS";
    struct Row {
        int kind;
        const char* loadedAs;
        const char* property;
        std::string expected;
    };
    // The value itself contains an equals sign: DATA holds "PATH=/data/zdroj", and the rows below
    // expect the folder without "PATH=".
    writeText((root / "prog").string(), "qev.ini", "[DATABASE]\nDATA=PATH=/data/zdroj\n");
    const std::vector<Row> rows = {
        {0, "LHP160", "ZdrojNazev", "Pěkná blbost"},
        {0, "LHP160", "AdresarTabulky_TBSepMaj", ""},
        {0, "LHP160", "PHSNazev", ""},
        {0, "LHP160", "AdresarIshulu", "D:\\IS\\ISHUL"},
        {2, "Vun98-Paradox", "ZdrojNazev", "/data/zdroj"},
        {2, "Vun98-Paradox", "AdresarTabulky_TBSepMaj", "/data/zdroj/TBSepMaj.DB"},
        {2, "Vun98-Paradox", "PHSNazev", "/data/PHS"},
        {2, "Vun98-Paradox", "stareOddeleni", "-1"},
    };
    for (const Row& r : rows) {
        // One unit serves all the rows, so both the kind and the way of loading are set again each
        // time; otherwise a row would depend on the one before it.
        unit.SetDataKind(static_cast<uint8_t>(r.kind));
        unit.JakBylNacten = r.loadedAs;
        // Read by published name and as text, so the integer stareOddeleni comes back as "-1".
        EXPECT_EQ(unit.GetPropertyAsString(r.property), r.expected) << r.loadedAs << " " << r.property;
    }
    // Lists of a unit that was not loaded from Paradox: none, some with the message every time.
    unit.JakBylNacten = "LHP160";
    EXPECT_EQ(unit.GetSeznamStandardBZL_FST(), nullptr);
    EXPECT_TRUE(dialogs.texts().empty());
    // Asked twice on purpose: the vector below holds two equal texts, one for each call, so the
    // message is not held back after the first.
    EXPECT_EQ(unit.GetSeznamStandardPP_FST(), nullptr);
    EXPECT_EQ(unit.GetSeznamStandardPP_FST(), nullptr);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>(2, sources_messages::UnknownLoadWay())));
    // From a Paradox unit the list is read once from its ini section and kept.
    dialogs.events.clear();
    // The section name ends in the same JP_FST as the list asked for, and its one key gives the
    // one item counted below.
    writeText((root / "prog").string(), "std.ini", "[PolozkyStandarduJP_FST]\nODD=ANO\n");
    unit.JakBylNacten = "Vun98-Paradox";
    unit.AdrStandardIniFile = (root / "prog" / "std.ini").string();
    TLesniStringListElement* list = unit.GetSeznamStandardJP_FST();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "SeznamStandardJP_FST");
    // The same pointer on the second call shows that the list was kept and not built again.
    EXPECT_EQ(unit.GetSeznamStandardJP_FST(), list);
    ASSERT_NE(list->GetStringListElement(), nullptr);
    EXPECT_EQ(list->GetStringListElement()->GetCount(), 1);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(Walk, TheRegistryRefusesASecondLoaderOfAKind) {
    // The two loaders differ in their single row, 1 against 2, so the walk below tells which of
    // them is in use.
    EXPECT_TRUE(sourceReaders().add(std::make_unique<FakeTableReader>(2, std::vector<int>{1})));
    EXPECT_FALSE(sourceReaders().add(std::make_unique<FakeTableReader>(2, std::vector<int>{2})));
    EXPECT_FALSE(sourceReaders().add(nullptr));
    TLesniCelek unit;
    unit.SetDataKind(DataKindFieldData98);
    unit.RestartLoading();
    // Compartment 1 belongs to the first loader: the refused one has not taken its place.
    EXPECT_EQ(current(unit), "1[1,2]");
}

} // namespace
