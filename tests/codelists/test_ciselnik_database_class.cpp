// The database-class adapter over the keyed code-list table of the fixture.

#include <gtest/gtest.h>

#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "framework/database_class.h"
#include "framework/kadex_classes.h"
#include "platform/dialogs.h"

using namespace ruxa;
namespace rt = ruxa::testing;

namespace {

class DatabaseClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders = rt::writeCiselnikFixture(dir.path());
        adapter.SetDataSourcePath(folders.ciselnik);
        adapter.SetDataSource("Kategori.db");
        adapter.SetAdressField("KOD");
        adapter.SetNameField("KOD");
    }
    std::string nameAt(int i) { return adapter.GetElement(i)->GetName(); }

    rt::TempDir dir;
    rt::CiselnikFolders folders;
    TDatabaseClass adapter;
};

} // namespace

TEST(DatabaseClass, KeyFieldAt) {
    struct Case {
        const char* text;
        int n;
        const char* field;
    } cases[] = {{"a;b;c;", 2, "b"}, {"a;b;c;", 3, "c"}, {"a;b;c;", 4, ""}, {"abc", 1, "abc"}, {"abc", 2, ""},
                 {"a;b", 2, "b"},    {"a;;c", 2, ""},    {"", 1, ""},       {"a;", 0, ""}};
    for (auto& c : cases) EXPECT_EQ(KeyFieldAt(c.text, c.n), c.field) << c.text << " " << c.n;
}

TEST_F(DatabaseClassTest, CountsFetchesAndSearches) {
    ScriptedDialogs ui;
    EXPECT_EQ(adapter.GetCount(), 10);
    EXPECT_FALSE(adapter.IsEmpty());
    auto* e0 = static_cast<TVirtualElement*>(adapter.GetElement(0));
    ASSERT_NE(e0, nullptr);
    EXPECT_EQ(e0->GetName(), "10");
    EXPECT_EQ(e0->GetElementAdress(), "10;");

    // Fetch 3, search by name, fetch 4: still record 4.
    EXPECT_EQ(nameAt(3), "21c");
    EXPECT_EQ(adapter.ElementByName("32a")->GetName(), "32a");
    EXPECT_EQ(nameAt(4), "31a");
    EXPECT_EQ(nameAt(5), "32a");
    EXPECT_EQ(nameAt(2), "21b");
    // A search finds a record before the current one, ignoring case.
    EXPECT_EQ(nameAt(8), "32e");
    EXPECT_EQ(adapter.ElementByName("21B")->GetName(), "21b");
    EXPECT_EQ(adapter.ElementByName("99"), nullptr);

    TElement* e7 = adapter.GetElement(7);
    EXPECT_EQ(adapter.IndexOf(e7), 7);
    EXPECT_EQ(adapter.IndexOf(nullptr), -1);
    EXPECT_EQ(adapter.GetElement(10), nullptr);
    EXPECT_EQ(adapter.GetElement(-1), nullptr);
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(DatabaseClassTest, FieldValuesSizesAndProperties) {
    auto* e = static_cast<TVirtualElement*>(adapter.GetElement(6));
    EXPECT_EQ(e->GetPropertyAsString("POPIS"), "Les na území lázní");
    EXPECT_EQ(e->GetPropertyAsString("kod"), "32b");
    EXPECT_EQ(e->GetPropertyAsString("ElementAdress"), "32b;");
    EXPECT_EQ(e->GetPropertyAsString("PropertyCount"), "2");
    adapter.GetElement(0); // the next fetch renames and re-addresses the unowned element
    EXPECT_EQ(e->GetName(), "10");
    EXPECT_EQ(e->GetPropertyAsString("POPIS"), "Les hospodářský");

    std::string text;
    adapter.GetFieldValue("POPIS", "32c;", text);
    EXPECT_EQ(text, "Příměstský a rekreační les");
    adapter.GetFieldValue("POPIS", "33;", text);
    EXPECT_EQ(text, "");

    EXPECT_EQ(adapter.GetPropertyCount(), 2);
    EXPECT_EQ(adapter.GetRecordSize(), (3 + 1) + (60 + 1));
    EXPECT_EQ(adapter.GetWholeSize(), 10 * 65);
    EXPECT_EQ(e->GetSize(), 65);
    EXPECT_EQ(adapter.GetPropertyAsString("RecordSize"), "65");
    EXPECT_EQ(adapter.GetPropertyAsString("DataSourceType"), "dstTable");
    EXPECT_TRUE(adapter.HasField("popis"));
    EXPECT_FALSE(adapter.HasField("NAZEV"));

    // Without a key the sequential path compares the address exactly.
    TDatabaseClass unkeyed;
    unkeyed.SetDataSourcePath(folders.ciselnik);
    unkeyed.SetDataSource("CIS_DREV.DB");
    unkeyed.SetAdressField("CKOD");
    unkeyed.GetFieldValue("POPIS_CS", "JD ;", text);
    EXPECT_EQ(text, "Jedle bělokorá");
    unkeyed.GetFieldValue("POPIS_CS", "jd ;", text);
    EXPECT_EQ(text, "");

    registerDatabaseClasses();
    EXPECT_EQ(FindKadexClass("tdatabaseclass"), TDatabaseClass::StaticClass());
}

TEST_F(DatabaseClassTest, TheFetchedElementIsReusedUntilSomebodyOwnsIt) {
    TElement* a = adapter.GetElement(0);
    EXPECT_EQ(adapter.GetElement(1), a);
    EXPECT_EQ(a->GetName(), "21a");
    auto* holder = new TOwnerEntity;
    holder->SetNextElement(a);
    TElement* b = adapter.GetElement(2);
    EXPECT_NE(b, a);
    EXPECT_EQ(a->GetName(), "21a");
    EXPECT_EQ(b->GetName(), "21b");
    {
        TDatabaseClass other;
        other.SetDataSourcePath(folders.ciselnik);
        other.SetDataSource("Kategori.db");
        other.SetAdressField("KOD");
        other.SetNameField("KOD");
        holder->SetNextElement(other.GetElement(4));
    }
    // An owned element outlives its adapter, unlinked.
    EXPECT_EQ(holder->GetElement(1)->GetName(), "31a");
    EXPECT_EQ(holder->GetElement(1)->GetPropertyAsString("POPIS"), "");
    delete holder;
}

TEST_F(DatabaseClassTest, SourcesThatCannotBeOpened) {
    ScriptedDialogs ui;
    TDatabaseClass missing;
    missing.SetDataSourcePath(folders.ciselnik);
    missing.SetDataSource("Nic.db");
    EXPECT_EQ(missing.GetCount(), 0);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(missing.GetElement(0), nullptr);
    EXPECT_EQ(missing.ElementByName("10"), nullptr);
    EXPECT_EQ(missing.GetPropertyCount(), 0);
    EXPECT_EQ(missing.GetRecordSize(), 0);
    int before = ui.beeps;
    missing.GetElement(0);
    EXPECT_EQ(ui.beeps, before + 1); // one beep per attempt

    // A text-driver source has no data set here; a QBE source answers no without a beep.
    adapter.SetDataSourceType(dstText);
    before = ui.beeps;
    EXPECT_EQ(adapter.GetCount(), 0);
    EXPECT_EQ(ui.beeps, before + 1);
    adapter.SetDataSourceType(dstQBE);
    EXPECT_FALSE(adapter.OpenDataSource());
    EXPECT_EQ(ui.beeps, before + 1);
}

TEST_F(DatabaseClassTest, SqlSource) {
    adapter.SetDataSourceType(dstSQL);
    adapter.SQL().push_back("SELECT KOD, POPIS FROM Kategori");
    adapter.SQL().push_back("WHERE KOD LIKE '3%' ORDER BY KOD");
    EXPECT_EQ(adapter.GetCount(), 6);
    EXPECT_EQ(nameAt(0), "31a");
    EXPECT_EQ(adapter.GetElement(5)->GetPropertyAsString("POPIS"), "Les se zvýšenou funkcí půdoochrannou");
}
