#include <gtest/gtest.h>

#include "codelists/ciselnik.h"
#include "codelists/sequential_find.h"
#include "fixtures/ciselnik_fixture.h"
#include "fixtures/temp_dir.h"
#include "framework/property_access.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace ruxa;
namespace rt = ruxa::testing;

namespace {

class CiselnikTest : public ::testing::Test {
protected:
    void SetUp() override {
        folders = rt::writeCiselnikFixture(dir.path());
        setProgramDir(folders.programDir + "/");
    }

    // A loader's table: a table of the data folder handed over to the holder.
    db::Table* handOver(tciselnik& c, CodeTable id, const std::string& name) {
        auto t = std::make_unique<db::Table>(folders.data, name);
        t->open();
        c.SetTable(id, std::move(t));
        return c.Table(id);
    }

    rt::TempDir dir;
    rt::CiselnikFolders folders;
};

Value s(const char* text) {
    return *text ? Value(std::string(text)) : Value(Null{});
}

} // namespace

TEST_F(CiselnikTest, TablesOpenOnFirstUseAndAreTriedOnce) {
    tciselnik c;
    EXPECT_FALSE(c.Tried(CodeTable::Tb_Ktg));
    db::Table* ktg = c.Table(CodeTable::Tb_Ktg);
    ASSERT_NE(ktg, nullptr);
    EXPECT_TRUE(ktg->active());
    EXPECT_EQ(ktg->recordCount(), 10);
    EXPECT_EQ(c.Table(CodeTable::Tb_Ktg), ktg);
    EXPECT_EQ(c.TableByName("TB_KTG"), ktg);

    // Cis_LT.db is missing: nil now and later, even once the file exists.
    EXPECT_EQ(c.Table(CodeTable::Tb_LT), nullptr);
    EXPECT_TRUE(c.Tried(CodeTable::Tb_LT));
    rt::writeTable(folders.ciselnik, "Cis_LT.db", {{"KOD", FieldType::Alpha, 3}}, 1, {{s("1A1")}});
    EXPECT_EQ(c.Table(CodeTable::Tb_LT), nullptr);
    EXPECT_EQ(LookupCodeText(c.Table(CodeTable::Tb_LT), "KOD", "1A1", "KOD", false), "*zz1*1A1");
    EXPECT_NE(tciselnik().Table(CodeTable::Tb_LT), nullptr); // a new holder tries again

    // The loaders' tables have no file of their own.
    EXPECT_EQ(c.Table(CodeTable::Tb_PorKtg1), nullptr);
    EXPECT_FALSE(c.Tried(CodeTable::Tb_PorKtg1));
    db::Table* por = handOver(c, CodeTable::Tb_PorKtg1, "PorKtg1.DB");
    EXPECT_NE(por, nullptr);
    EXPECT_EQ(c.TableByName("Tb_PorKtg1"), por);
    EXPECT_EQ(c.TableByName("Tb_Nothing"), nullptr);
}

TEST_F(CiselnikTest, AbbreviatedStatutesFallBackToTheFullTable) {
    {
        tciselnik c;
        db::Table* t = c.Table(CodeTable::tb_ZVL_StatZkr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(upperCase(extractFileName(t->path())), "ZVL_STAT.DB");
        EXPECT_EQ(LookupCodeText(t, "KOD", "2", "POPIS", false), "Chráněná krajinná oblast");
    }
    rt::writeTable(folders.ciselnik, "ZVL_St_Zkr.DB",
                   {{"KOD", FieldType::Alpha, 2}, {"POPIS", FieldType::Alpha, 10}}, 1, {{s("2"), s("CHKO")}});
    tciselnik c;
    EXPECT_EQ(LookupCodeText(c.Table(CodeTable::tb_ZVL_StatZkr), "KOD", "2", "POPIS", false), "CHKO");
}

TEST_F(CiselnikTest, LookupCodeTextAndItsMarkers) {
    tciselnik c;
    db::Table* ktg = c.Table(CodeTable::Tb_Ktg);
    struct Case {
        db::Table* table;
        const char* keyField;
        const char* key;
        const char* resultField;
        bool caseSensitive;
        const char* text;
    } cases[] = {
        {ktg, "KOD", "21a", "POPIS", false, "Les ochranný – mimořádně nepříznivé stanoviště"},
        {ktg, "KOD", "32F", "POPIS", false, "Les se zvýšenou funkcí půdoochrannou"},
        {ktg, "KOD", "32F", "POPIS", true, "*zz2*32F"},
        {ktg, "KOD", "99", "POPIS", false, "*zz2*99"},
        {ktg, "KOD", "10", "NAZEV", false, "i2*zz3*10"},
        {ktg, "NEEXISTUJE", "10", "POPIS", false, "*zz2*10"},
        {nullptr, "KOD", "10", "POPIS", false, "*zz1*10"},
        {c.Table(CodeTable::tb_DrevCis), "CKOD", "bk ", "POPIS_CS", false, "Buk lesní"},
    };
    for (auto& k : cases)
        EXPECT_EQ(LookupCodeText(k.table, k.keyField, k.key, k.resultField, k.caseSensitive), k.text)
            << k.key;

    // Every lookup scans from the first record and leaves the cursor on the found one.
    ktg->last();
    EXPECT_EQ(LookupCodeText(ktg, "KOD", "10", "POPIS", false), "Les hospodářský");
    EXPECT_EQ(ktg->field("KOD").asString(), "10");

    // A closed data set is opened; one that cannot be opened reaches the caller.
    db::Table closed(folders.ciselnik, "Kategori.db");
    EXPECT_EQ(LookupCodeText(&closed, "KOD", "32b", "POPIS", false), "Les na území lázní");
    db::Table missing(folders.ciselnik, "Nic.db");
    EXPECT_THROW(LookupCodeText(&missing, "KOD", "1", "POPIS", false), db::DbError);
}

// The holder's indexed lookup answers as the scan does, and follows every change of the table.
TEST_F(CiselnikTest, CodeTextAnswersAsTheScanAndFollowsChanges) {
    tciselnik c;
    db::Table* ktg = c.Table(CodeTable::Tb_Ktg);
    ASSERT_NE(ktg, nullptr);
    auto same = [&](const char* keyField, const std::string& key, const char* resultField) {
        const std::string indexed = c.CodeText(CodeTable::Tb_Ktg, keyField, key, resultField);
        const Value at = ktg->field("KOD").value();
        EXPECT_EQ(indexed, LookupCodeText(ktg, keyField, key, resultField, false)) << key;
        EXPECT_EQ(at, ktg->field("KOD").value()) << key; // the cursor where the scan leaves it
        return indexed;
    };
    for (const char* key : {"21a", "32F", "99", "10", ""}) same("KOD", key, "POPIS");
    same("KOD", "10", "NAZEV");
    same("NEEXISTUJE", "10", "POPIS");
    EXPECT_EQ(c.CodeText(CodeTable::Tb_LT, "KOD", "1A1", "KOD"), "*zz1*1A1");

    // A changed text, a changed key and a key held twice.
    ASSERT_TRUE(ktg->findKey({Value(std::string("10"))}));
    ktg->edit();
    ktg->field("POPIS").setString("Les hospodářský změněný");
    ktg->post();
    EXPECT_EQ(same("KOD", "10", "POPIS"), "Les hospodářský změněný");
    ASSERT_TRUE(ktg->findKey({Value(std::string("21a"))}));
    ktg->edit();
    ktg->field("KOD").setString("29");
    ktg->post();
    EXPECT_EQ(same("KOD", "21a", "POPIS"), "*zz2*21a");
    EXPECT_EQ(same("KOD", "29", "POPIS"), "Les ochranný – mimořádně nepříznivé stanoviště");
    for (const char* key : {"29", "10"}) {
        ASSERT_TRUE(ktg->findKey({Value(std::string(key))}));
        ktg->edit();
        ktg->field("POPIS").setString("Stejný");
        ktg->post();
    }
    EXPECT_EQ(same("POPIS", "STEJNÝ", "KOD"), "10");
    ktg->append();
    ktg->field("KOD").setString("33");
    ktg->field("POPIS").setString("Nový");
    ktg->post();
    EXPECT_EQ(same("KOD", "33", "POPIS"), "Nový");

    // A table handed over replaces the one indexed.
    rt::writeTable(folders.data, "Ktg2.DB", {{"KOD", FieldType::Alpha, 3}, {"POPIS", FieldType::Alpha, 20}},
                   1, {{s("10"), s("Jiný")}});
    handOver(c, CodeTable::Tb_Ktg, "Ktg2.DB");
    EXPECT_EQ(c.CodeText(CodeTable::Tb_Ktg, "KOD", "10", "POPIS"), "Jiný");
    EXPECT_EQ(c.CodeText(CodeTable::Tb_Ktg, "KOD", "33", "POPIS"), "*zz2*33");
}

TEST_F(CiselnikTest, IsCodeInTable) {
    tciselnik c;
    db::Table* drev = c.Table(CodeTable::tb_DrevCis);
    EXPECT_TRUE(IsCodeInTable(drev, "CKOD", "SM ", true, false));
    EXPECT_FALSE(IsCodeInTable(drev, "CKOD", "sm ", true, false));
    EXPECT_TRUE(IsCodeInTable(drev, "CKOD", "sm ", false, false));
    EXPECT_FALSE(IsCodeInTable(drev, "CKOD", "DB ", true, false));
    // An empty value answers EmptyResult without touching the table (this one cannot be opened).
    db::Table missing(folders.ciselnik, "Nic.db");
    EXPECT_TRUE(IsCodeInTable(&missing, "CKOD", "", true, true));
    EXPECT_FALSE(IsCodeInTable(&missing, "CKOD", "", true, false));
    EXPECT_FALSE(missing.active());
    EXPECT_FALSE(IsCodeInTable(nullptr, "CKOD", "SM ", true, true));
}

TEST_F(CiselnikTest, SequentialFind) {
    tciselnik c;
    db::Table* ktg = c.Table(CodeTable::Tb_Ktg);
    TKSekvenFind f;
    f.DataSource = ktg;
    f.DataField = "KOD";

    // FromNext at the beginning searches from the first record itself, elsewhere from the next.
    ktg->first();
    f.FindStyle = FromNext;
    EXPECT_TRUE(f.Find("10", true));
    ktg->next();
    EXPECT_FALSE(f.Find("21a", true));
    EXPECT_EQ(ktg->field("KOD").asString(), "21b"); // back at the record the search started from
    EXPECT_TRUE(f.Find("21c", true));

    // FromCurrent finds forward only; ToBack returns after a match.
    ktg->first();
    ktg->moveBy(5);
    f.FindStyle = FromCurrent;
    EXPECT_FALSE(f.Find("21b", true));
    EXPECT_EQ(ktg->field("KOD").asString(), "32a");
    f.ToBack = true;
    EXPECT_TRUE(f.Find("32E", false));
    EXPECT_EQ(ktg->field("KOD").asString(), "32a");
    f.ToBack = false;
    f.FindStyle = FromTop;
    EXPECT_TRUE(f.Find("21B", false));
    EXPECT_EQ(ktg->field("KOD").asString(), "21b");

    EXPECT_EQ(f.Count("21b"), 1);
    EXPECT_EQ(f.Count("21B"), 0); // exact
    EXPECT_EQ(ktg->field("KOD").asString(), "21b");

    f.DataField = "NIC";
    EXPECT_FALSE(f.Find("10", false));
    EXPECT_EQ(f.Count("10"), 0);
    TKSekvenFind none;
    EXPECT_FALSE(none.Find("10", false));
}

TEST(CodeLists, CategoryCodeToInt) {
    struct Case {
        const char* code;
        int value;
    } cases[] = {{"21a", 211}, {"10", 100}, {"32F", 326}, {"ab", 0}, {"xyc", 3}, {"", 0}, {"1", 10}};
    for (auto& c : cases) EXPECT_EQ(CategoryCodeToInt(c.code), c.value) << c.code;
}

TEST_F(CiselnikTest, ForestTypeGroupPicksTheBestLevel) {
    // More forest types: only compound LT fields for 7K1.
    rt::writeTable(
        folders.data, "PLT2.DB",
        {{"LT", FieldType::Alpha, 10}, {"PLO", FieldType::Alpha, 10}, {"PLT", FieldType::Alpha, 10}}, 0,
        {{s("7K1 7K2"), s("16"), s("M3")},
         {s("7K1"), s("15,16"), s("M2")},
         {s("7K1 7K2"), s("16a"), s("M4")}});
    tciselnik c;
    db::Table* plt = handOver(c, CodeTable::tb_PLT_LT, "PLT_LT.DB");
    db::Table plt2(folders.data, "PLT2.DB");
    struct Case {
        db::Table* table;
        const char *type, *region, *subRegion, *plt;
    } cases[] = {
        {plt, "5 k1", " 16", "16A", "L6"}, // exact type and sub-region
        {plt, "5K1", "16", "", "L5"},      // exact type and region
        {plt, "5K1", "18", "", "L2b"},     // region in the list; the later record of the level
        {plt, "5K1", "1", "", "X"},        // every 5K1 record lists "1": the last one wins
        {plt, "5K1", "14", "", "L1"},      // type in a compound LT, region in the list
        {&plt2, "7K1", "16", "16a", "M4"}, // type in a compound LT with the sub-region
        {&plt2, "7K1", "16", "", "M3"},    // ... with the region, above the exact type in a list
        {plt, "5K1", "", "16a", ""},       // no region: nothing
        {plt, "", "16", "16a", ""},        {plt, "9Z9", "16", "16a", ""}, {nullptr, "5K1", "16", "16a", ""},
    };
    for (auto& k : cases) {
        std::string result = "old";
        FindPltForForestType(k.type, k.region, k.subRegion, k.table, result);
        EXPECT_EQ(result, k.plt) << k.type << " " << k.region << " " << k.subRegion;
    }
    db::Table missing(folders.data, "Nic.db");
    std::string result = "old";
    FindPltForForestType("5K1", "16", "16a", &missing, result);
    EXPECT_EQ(result, "");
}

TEST_F(CiselnikTest, StandCategoryReadersFallBackToLargerUnits) {
    tciselnik c;
    db::Table* t = handOver(c, CodeTable::Tb_PorKtg1, "PorKtg1.DB");
    struct Case {
        const char *odd, *dil, *por;
        const char *categories, *texts, *statuses;
    } cases[] = {
        {"1", "a", "1", "32a/32c", "Ochranné pásmo;Rekreace;", "NPR"}, // the stand's rows
        {"1", "b", "7", "21b", "Dílec b;", "PR"},                      // its sub-compartment's
        {"1", "x", "1", "31a", "Celé oddělení;", ""},                  // its compartment's
        {"3", "a", "1", "32b", "Celý LHC;", "EVL"},                    // no rows at all: the unit's
        {"2", "a", "1", "32b", "Celý LHC;", "EVL"},                    // the compartment's rows are others'
    };
    for (auto& k : cases) {
        std::string r;
        StandCategoriesFromTable(k.odd, k.dil, k.por, t, r);
        EXPECT_EQ(r, k.categories) << k.odd << k.dil << k.por;
        StandCategoryTextsFromTable(k.odd, k.dil, k.por, t, r);
        EXPECT_EQ(r, k.texts) << k.odd << k.dil << k.por;
        StandSpecialStatusesFromTable(k.odd, k.dil, k.por, t, r);
        EXPECT_EQ(r, k.statuses) << k.odd << k.dil << k.por;
    }

    // Without unit rows the categories default to "10", the others to empty.
    rt::writeTable(folders.data, "PorKtg2.DB",
                   {{"ODD", FieldType::Alpha, 4},
                    {"DIL", FieldType::Alpha, 1},
                    {"POR", FieldType::Alpha, 2},
                    {"ID", FieldType::Long, 0},
                    {"Kategorie", FieldType::Alpha, 5},
                    {"Org_Uroven2", FieldType::Alpha, 10}},
                   0, {{s("5"), s("a"), s("1"), Value(int64_t{1}), s("0"), s("0")}});
    db::Table t2(folders.data, "PorKtg2.DB");
    std::string r;
    StandCategoriesFromTable("3", "a", "1", &t2, r);
    EXPECT_EQ(r, "10");
    StandCategoriesFromTable("5", "a", "1", &t2, r); // only "0" found
    EXPECT_EQ(r, "10");
    StandSpecialStatusesFromTable("5", "a", "1", &t2, r);
    EXPECT_EQ(r, "");
    StandCategoryTextsFromTable("5", "a", "1", &t2, r); // no Poznamka field
    EXPECT_EQ(r, "");
    StandCategoriesFromTable("1", "a", "1", nullptr, r);
    EXPECT_EQ(r, "10");
}

TEST_F(CiselnikTest, WrappersAreMadeOnFirstReadAndOwned) {
    tciselnik c;
    TDatabaseClass* ktg = c.Wrapper(CodeWrapper::Tb_KTGClass);
    ASSERT_NE(ktg, nullptr);
    EXPECT_EQ(c.Wrapper(CodeWrapper::Tb_KTGClass), ktg);
    EXPECT_EQ(GetObjectProperty(c, "tb_ktgclass"), ktg);
    EXPECT_EQ(c.GetPropertyAsString("Tb_KTGClass"), std::to_string(ktg->Handle()));
    EXPECT_EQ(ktg->GetName(), "KATEGORIE");
    EXPECT_EQ(ktg->GetAdressField(), "KOD");
    EXPECT_EQ(ktg->GetNameField(), "KOD");
    EXPECT_EQ(ktg->GetDataSourceType(), dstTable);
    EXPECT_TRUE(ktg->HasOwner(&c));
    EXPECT_EQ(c.GetCount(), 1);
    EXPECT_EQ(ktg->GetCount(), 10);
    EXPECT_EQ(ktg->GetElement(1)->GetName(), "21a");

    // No table, no wrapper (the missing Cis_LT.db).
    EXPECT_EQ(c.Wrapper(CodeWrapper::Tb_LTClass), nullptr);
    EXPECT_EQ(GetObjectProperty(c, "Tb_LTClass"), nullptr);

    TDatabaseClass* drev = c.WrapperByName("Tb_DrevCisClass");
    ASSERT_NE(drev, nullptr);
    EXPECT_EQ(drev->GetAdressField(), "");
    EXPECT_EQ(drev->GetName(), "DREVINY");
    auto* e = static_cast<TVirtualElement*>(drev->GetElement(0));
    EXPECT_EQ(e->GetName(), "BK ");
    EXPECT_EQ(e->GetElementAdress(), "");

    // The statute wrappers share their element name.
    EXPECT_EQ(c.Wrapper(CodeWrapper::Tb_ZVL_StatClass)->GetName(), "ZVL_STATUT");
    EXPECT_EQ(c.Wrapper(CodeWrapper::Tb_ZVL_StatZkrClass)->GetName(), "ZVL_STATUT");
    EXPECT_EQ(c.GetCount(), 4);
}

TEST_F(CiselnikTest, SoilImprovingSpeciesTexts) {
    std::vector<FieldDef> fields{{"Cislo_HS", FieldType::Alpha, 3}};
    for (int i = 1; i <= 10; ++i) fields.push_back({"Mel_DR" + std::to_string(i), FieldType::Alpha, 3});
    fields.push_back({"LT", FieldType::Alpha, 40});
    rt::writeTable(
        folders.data, "MelDrev.DB", fields, 1,
        {{s("01"), s("BK"), s("JD"), s(" "), s("KL"), s(""), s(""), s(""), s(""), s(""), s(""),
          s(" 1A  2B   3C; ")},
         {s("02"), s("DB"), s(""), s(""), s(""), s(""), s(""), s(""), s(""), s(""), s("LP"), s("4K")},
         {s("03"), s("BK"), s(""), s(""), s(""), s(""), s(""), s(""), s(""), s(""), s(""), s("5S 6Š")}});
    tciselnik c;
    EXPECT_EQ(c.Wrapper(CodeWrapper::Tb_Mel_DrevClass), nullptr); // not handed over yet
    handOver(c, CodeTable::TB_Mel_Drev, "MelDrev.DB");
    auto* mel = dynamic_cast<TDatabaseMel_DrevClass*>(c.Wrapper(CodeWrapper::Tb_Mel_DrevClass));
    ASSERT_NE(mel, nullptr);
    EXPECT_EQ(mel->GetName(), "Mel_Drev");
    TElement* e = mel->GetElement(0);
    EXPECT_EQ(e->GetName(), "01");
    EXPECT_EQ(mel->GetPropertyAsString("DR_ZKR"), "BK&JD&KL");
    EXPECT_EQ(mel->GetPropertyAsString("LT_SLT"), "1A&2B&3C");
    mel->GetElement(1);
    EXPECT_EQ(mel->GetDR_ZKR(), "DB&LP");
    EXPECT_EQ(mel->GetLT_SLT(), "4");
    mel->GetElement(2);
    EXPECT_EQ(mel->GetLT_SLT(), "5S&6"); // a letter of two bytes goes whole
}
