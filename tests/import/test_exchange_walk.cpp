// An IS 98 folder made in code (PP, BZL, JP, LHC, the catalogue, the code lists and the owners)
// walked through the forest unit: the index, the merge order with its ties, and every loaded
// compartment against the golden dump tests/fixtures/import/exchange_unit/expected.txt
// (RUXA_UPDATE_GOLDEN=1 rewrites it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "framework/property_access.h"
#include "generators/exchange_file_generator.h"
#include "import/exchange_importer.h"
#include "import/import_messages.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/owner_register.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "platform/ini_file.h"
#include "sources/directory_chooser.h"
#include "sources/exchange_standard_walk.h"
#include "sources/forest_unit.h"
#include "sources/load_messages.h"
#include "sources/sources_messages.h"
#include "sources/sources_test_support.h"
#include "support/element_dump.h"
#include "support/golden_file.h"

namespace ruxa::testing {
namespace {

class ExchangeWalkTest : public SourcesTest {
public:
    void SetUp() override {
        SourcesTest::SetUp();
        registerExchangeStandardImport();
        // The program's decision types, which the unit's code-list root reads when it is made.
        writeTable(folder("prog/ciselnik"), "CisDokum.DB",
                   {{"Typ_Dokum", FieldType::Alpha, 2},
                    {"Kod", FieldType::Alpha, 4},
                    {"Popis", FieldType::Alpha, 40}},
                   {"S", "12", "Souhlas"});
        dir = folder("ishul");
        writeBytes(dir, "PP.FST",
                   exchangeDataFile({"LHC_KOD",   "ODD",    "DIL",   "POR",      "KATEGORIE", "MAJ_KOD",
                                     "MAJ_DRUH",  "PSK",    "PSK_P", "LT",       "PSK_TEXT",  "ETAZ",
                                     "ETAZ_TEXT", "HS",     "VEK",   "MZD",      "ZAL_DR",    "ZAL_DR_P",
                                     "ZAL_P",     "DR_ZKR", "ZAST",  "POSKOZ_D", "POSKOZ_R",  "NEZNAMY"},
                                    {
                                        {"123",   "4",     "a",      "1",  "10$21a",  "7",   "1",   "1",
                                         "2.5",   "5k1",   "Bučina", "1",  "mlazina", "133", "80",  "",
                                         "BK$SM", "60$40", "0.8",    "BK", "60",      "1$4", "3$5", "x"},
                                        {"123",   "4",     "a",      "1",  "10$21a",  "7",   "1",  "1",
                                         "2.5",   "5k1",   "Bučina", "1",  "mlazina", "133", "85", "",
                                         "BK$SM", "60$40", "0.8",    "SM", "40",      "",    "",   "x"},
                                        {"123", "4",   "a",  "1", "10", "7", "1", "2", "1.25", "3s", "", "1",
                                         "",    "245", "x5", "3", "",   "",  "",  "",  "",     "",   "", ""},
                                        {"123", "7",   "a",  "1", "10", "8", "2", "1",  "3",   "5k1", "", "1",
                                         "",    "133", "40", "",  "",   "",  "",  "SM", "100", "",    "", ""},
                                        {"123", "8",   "b",  "2", "10", "8", "2", "1",  "4",   "5k1", "", "1",
                                         "",    "133", "30", "",  "",   "",  "",  "BO", "100", "",    "", ""},
                                        {"123", "7",   "c",  "1", "10", "8", "2", "1",  "1",   "5k1", "", "1",
                                         "",    "133", "50", "",  "",   "",  "",  "DB", "100", "",    "", ""},
                                    }));
        writeBytes(dir, "BZL.FST",
                   exchangeDataFile({"ODD", "DIL", "POR", "BZL", "BZL_P", "BZL_DRUH", "KVAL_P", "MAJ_KOD"},
                                    {{"5", "a", "1", "1", "0.3", "Cesta přes les", "2", "9"}}));
        writeBytes(
            dir, "JP.FST",
            exchangeDataFile({"ODD", "DIL", "POR", "JP", "JP_P", "JP_DRUH", "DRUH_POZ", "KVAL_P", "MAJ_KOD"},
                             {{"4", "", "", "2", "0,2", "Louka u potoka", "10", "1", "5"}}));
        writeBytes(
            dir, "LHC.FST",
            exchangeDataFile({"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO", "ETAT_TV", "TEZ_PROC", "KVAL_P"},
                             {{"123", "Lesy Žďár", "1.1.2020", "31.12.2029", "1 500", "12", "3"}}));
        writeBytes(dir, "KATALOG.FST", "1998\r\n");
        writeBytes(
            dir, "Cis_051.FST",
            exchangeCodeList("HS", {"CISLO_HS", "NAZEV_HS"}, {{"133", "Živné polohy"}, {"245", "Kyselé"}}));
        writeBytes(dir, "Cis_052.FST", exchangeCodeList("OU1", {"KOD", "POPIS"}, {{"1", "Polesí Čeřovka"}}));
        writeBytes(dir, "Cis_053.FST", exchangeCodeList("OU2", {"KOD", "POPIS"}, {{"2", "Úsek 2"}}));
        writeBytes(dir, "Cis_054.FST", exchangeCodeList("OLH", {"KOD", "JMENO"}, {{"3", "Ing. Říha"}}));
        writeBytes(dir, "Cis_055.FST", exchangeCodeList("KU", {"KOD", "POPIS"}, {{"600001", "Šluknov"}}));
        writeBytes(dir, "Maj.FST",
                   exchangeDataFile({"MAJ_KOD", "MAJ_NAZ", "MAJ_DRUH"}, {{"7", "Obec Štěpánov", "1"}}));
    }

    std::string dir;
};

TEST_F(ExchangeWalkTest, TheUnitIsIndexedMergedAndLoadedAsTheGoldenDumpShows) {
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    ASSERT_EQ(unit.StoredDataKind(), DataKindExchange2);
    unit.LoadLHCHeader();

    std::string out = "kind " + std::to_string(unit.StoredDataKind()) + "\n";
    auto* loader = dynamic_cast<ExchangeStandardLoader*>(unit.Reader());
    ASSERT_NE(loader, nullptr);
    for (const char* f : {"PP.FST", "BZL.FST", "JP.FST"}) {
        out += std::string("index ") + f + ":";
        for (const std::string& e : loader->Index(f)) out += " [" + e + "]";
        out += "\n";
    }
    out += "compartments:";
    for (const std::string& c : unit.GetCompartmentList()) out += " [" + c + "]";
    out += "\n";
    TLHC* h = unit.GetLHC();
    out += "header LHC_KOD=" + std::to_string(h->LHC_KOD) + " LHC_NAZ=" + h->LHC_NAZ +
           " LHP_OD=" + h->LHP_OD + " LHP_DO=" + h->LHP_DO + " ETAT_TV=" + std::to_string(h->ETAT_TV) +
           " TEZ_PROC=" + std::to_string(h->TEZ_PROC) + " PUVOD_DAT=" + h->PUVOD_DAT + "\n";
    TCiselKadex* root = unit.GetciselKadexOwnEnt();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTypRozhodnutiMN()->GetCount(), 1);
    for (TLesniMnozina* set :
         std::initializer_list<TLesniMnozina*>{root->GetCisHsMN(), root->GetOrgUr1MN(), root->GetOrgUr2MN(),
                                               root->GetOLHMN(), root->GetkatastryMN(), root->GetmajetkyMN()})
        dumpLoaded(*set, 0, out);

    // The walk: the compartment of the header load, then the next ones to the end.
    int guard = 0;
    do {
        out += "-- compartment\n";
        if (TOddeleni* c = h->GetOddeleni()) dumpLoaded(*c, 0, out);
        if (unit.IsEndOfData()) break;
        unit.LoadNextCompartment(false);
    } while (++guard < 10);
    out += "messages:\n";
    for (const std::string& t : dialogs.texts()) out += "  " + t + "\n";

    EXPECT_TRUE(matchesGoldenFile(out, std::string(RUXA_SOURCE_DIR) +
                                           "/tests/fixtures/import/exchange_unit/expected.txt"));
}

TEST_F(ExchangeWalkTest, TheIndexAndAMergeAskedToShowItAreShownInProgressWindows) {
    RecordedProgressWindows windows;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.LoadLHCHeader();
    // The index pass over the six stand records, then the merge of the first compartment.
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"Načítám seznam oddělení v ISHUL|6|-1|-1", "closed",
                                        "Načítám  z ISHUL98 oddělení 4|1000|200|200", "closed"}));
    windows.log.clear();
    unit.LoadNextCompartment(true);
    EXPECT_EQ(windows.log,
              (std::vector<std::string>{"Načítám  z ISHUL98 oddělení 5|1000|200|200", "closed"}));
    windows.log.clear();
    unit.LoadNextCompartment(false);
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(ExchangeWalkTest, ARestartRereadsTheFilesAndStartsAtTheFirstCompartment) {
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.LoadLHCHeader();
    while (!unit.IsEndOfData()) unit.LoadNextCompartment(false);
    // A compartment 3 appears before the restart.
    writeBytes(dir, "BZL.FST",
               exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, {{"3", "a", "1", "1"}, {"5", "a", "1", "1"}}));
    unit.RestartLoading();
    EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  3", "  4", "  5", "  7", "  8"}));
    ASSERT_NE(unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(unit.GetLHC()->GetOddeleni()->GetODD(), 3);
    std::vector<int> walked = {3};
    while (!unit.IsEndOfData()) {
        unit.LoadNextCompartment(false);
        walked.push_back(unit.GetLHC()->GetOddeleni()->GetODD());
    }
    EXPECT_EQ(walked, (std::vector<int>{3, 4, 5, 7, 8}));
}

TEST_F(ExchangeWalkTest, ABadCodeListAndABadDamageDegreeAreToldAndTheRestLoads) {
    writeBytes(dir, "Cis_051.FST", "HS\r\nx\r\n");
    writeBytes(dir, "Cis_053.FST", "OU2\r\n1000\r\nKOD\r\n");
    writeBytes(
        dir, "PP.FST",
        exchangeDataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "POSKOZ_D", "POSKOZ_R", "ZAST"},
                         {{"4", "a", "1", "1", "1", "BK", "1$2", "3$x", "70"}}));
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.LoadLHCHeader();
    loadMessages().flush(); // as the start shows the messages of its load
    // The first code list that does not read is told with its folder; the walk would be refused.
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{
                  "Při načítání dat se vyskytlo 2 hlášení:\n" +
                  sources_messages::DataFileNotWhole(joinPath(dir, "Cis_051.FST"),
                                                     "počet sloupců není celé číslo („x“)", false) +
                  "\n" + import_messages::DamageDegreeFailed("PP.FST", 14, "3$x")}));
    EXPECT_EQ(unit.GetciselKadexOwnEnt()->GetOrgUr1MN()->GetCount(), 1);
    TDrevina* bk = CurrentSpeciesOfUnit(*unit.GetLHC());
    ASSERT_NE(bk, nullptr);
    EXPECT_EQ(bk->ZAST, 70);
    ASSERT_EQ(bk->GetPoskozeniMN()->GetCount(), 2);
    // The readable degree is stored; the unreadable one leaves its row as it was.
    EXPECT_EQ(bk->GetPoskozeniMN()->GetElement(0)->GetPropertyAsInteger("POSKOZ_R"), 30);
    EXPECT_EQ(bk->GetPoskozeniMN()->GetElement(1)->GetPropertyAsInteger("POSKOZ_R"), 0);
}

// A damage degree whose tenfold value does not fit is told and not stored as another number; the
// other degrees of the list are stored.
TEST_F(ExchangeWalkTest, ADamageDegreeThatDoesNotFitIsTold) {
    const std::string long3 = "3" + std::string(2000, '0');
    const struct {
        const char* degrees;
        std::vector<int32_t> stored; // POSKOZ_R of the two damage rows
        bool told;
    } cases[] = {{"2$300000000", {20, 0}, true},
                 {"-214748365$1", {0, 10}, true},
                 {"214748364$-214748364", {2147483640, -2147483640}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        writeBytes(dir, "PP.FST",
                   exchangeDataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "POSKOZ_D", "POSKOZ_R"},
                                    {{"4", "a", "1", "1", "1", "BK", "1$2", c.degrees}}));
        ScriptedDialogs dialogs;
        TLesniCelek unit;
        unit.DetectDataSource(false, dir, false, false);
        unit.LoadLHCHeader();
        loadMessages().flush();
        EXPECT_EQ(dialogs.texts(),
                  c.told
                      ? std::vector<std::string>{import_messages::DamageDegreeFailed("PP.FST", 13, c.degrees)}
                      : std::vector<std::string>{});
        TDrevina* bk = CurrentSpeciesOfUnit(*unit.GetLHC());
        ASSERT_NE(bk, nullptr);
        ASSERT_EQ(bk->GetPoskozeniMN()->GetCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(bk->GetPoskozeniMN()->GetElement(i)->GetPropertyAsInteger("POSKOZ_R"), c.stored[i]);
    }
    // A long value is quoted by its start.
    EXPECT_EQ(import_messages::DamageDegreeFailed("PP.FST", 13, long3),
              "Soubor PP.FST, řádek 13: Chyba při načítání POSKOZ_R10.=\"" + long3.substr(0, 60) +
                  "…\" – stupeň poškození, který není celé číslo, není načten (jeho poškození zůstává bez "
                  "stupně); ostatní stupně záznamu jsou načteny.");
    EXPECT_EQ(import_messages::BadValueEntry("VEK", "ž" + long3), "VEK „ž" + long3.substr(0, 59) + "…“");
}

TEST_F(ExchangeWalkTest, BadNumbersOfTheUnitHeaderAreToldOnce) {
    writeBytes(dir, "LHC.FST",
               exchangeDataFile({"LHC_KOD", "LHC_NAZ", "TEZ_PROC", "NOR_PAS", "LHC_IND"},
                                {{"123", "Lesy Žďár", "12x", "abc", "4"}}));
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.LoadLHCHeader();
    while (!unit.IsEndOfData()) unit.LoadNextCompartment(false);
    const std::string told = "Soubor LHC.FST, řádek 10: hodnota není celé číslo: TEZ_PROC „12x“ (uložena je "
                             "0), NOR_PAS „abc“ (uložena je 0). Ostatní hodnoty záznamu jsou načteny.";
    int times = 0;
    for (const std::string& box : dialogs.texts())
        for (size_t at = box.find(told); at != std::string::npos; at = box.find(told, at + 1)) ++times;
    EXPECT_EQ(times, 1) << ::testing::PrintToString(dialogs.texts());
    const TLHC* h = unit.GetLHC();
    EXPECT_EQ(h->TEZ_PROC, 0);
    EXPECT_EQ(h->LHC_NAZ, "Lesy Žďár");
    EXPECT_EQ(h->LHC_IND, 4);
}

TEST_F(ExchangeWalkTest, AMissingFolderIsToldAndLoadsNothing) {
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.AdresarStandardu = joinPath(root.string(), "jinde");
    unit.LoadLHCHeader();
    EXPECT_EQ(dialogs.lastText(), "Adresář ISHÚL \"" + unit.AdresarStandardu + "\" neexistuje.");
    EXPECT_EQ(unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_TRUE(unit.IsEndOfData());
    EXPECT_TRUE(unit.GetCompartmentList().empty());
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

} // namespace
} // namespace ruxa::testing

namespace ruxa::testing {
namespace {

// An IS 97 folder: JP.FST without POR, no unit-header file and no code lists.
TEST_F(SourcesTest, AnIs97FolderLoadsWithTheOwnerOfOtherLandAndItsOrigin) {
    registerExchangeStandardImport();
    const std::string dir = folder("is97");
    writeBytes(
        dir, "PP.FST",
        exchangeDataFile({"LHC_KOD", "ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "POR_TEXT", "ZVL_STATUT"},
                         {{"77", "2", "a", "1", "1", "1", "SM", "První text", "32a"},
                          {"77", "2", "a", "1", "1", "1", "BK", "Druhý text", "32b"}}));
    writeBytes(dir, "BZL.FST", exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, {}));
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP", "MAJ_KOD"}, {{"2", "b", "1", "6"}}));
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    ASSERT_EQ(unit.StoredDataKind(), DataKindExchange1);
    unit.LoadLHCHeader();
    TLHC* h = unit.GetLHC();
    EXPECT_EQ(h->LHC_KOD, 77);
    EXPECT_EQ(h->PUVOD_DAT, "IS 97");
    TOddeleni* c = h->GetOddeleni();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetODD(), 2);
    TDilec* b = c->DilecJmenem("b");
    ASSERT_NE(b, nullptr);
    // In IS 97 the other-land records carry the owner of their stand, whose code became "-".
    TPorost* p = b->PorostJmenem("-");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->MAJ_KOD, "6");
    EXPECT_EQ(p->GetJinyPozemekMN()->GetCount(), 1);
    EXPECT_TRUE(unit.IsEndOfData());
    EXPECT_EQ(unit.GetciselKadexOwnEnt(), nullptr);
    // The stand keeps its first text; the special status is its first entry, overwritten.
    TPorost* first = c->DilecJmenem("a")->PorostJmenem("1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->POR_TEXT, std::vector<std::string>{"První text"});
    ASSERT_EQ(first->GetZvlStMN()->GetCount(), 1);
    EXPECT_EQ(first->GetZvlStMN()->GetElement(0)->GetPropertyAsString("ZVL_STATUT"), "32b");
}

// A value that runs over a line end (a stand-group text over two lines) with ODD before it and
// with ODD inside the record: the index finds every compartment and no other, and the walk
// loads them all.
TEST_F(SourcesTest, AValueOverALineEndLosesNoCompartmentOfTheWalk) {
    registerExchangeStandardImport();
    struct Case {
        const char* name;
        std::vector<std::string> columns;
        std::vector<ExchangeRow> rows;
    };
    const std::vector<Case> cases = {
        {"ODD first",
         {"ODD", "DIL", "POR", "PSK", "PSK_TEXT", "HS"},
         {{"4", "a", "1", "1", "Bučina\r\nsmrková", "133"},
          {"4", "a", "2", "1", "", "133"},
          {"7", "b", "1", "1", "", "245"}}},
        {"ODD behind the unit code",
         {"LHC_KOD", "ODD", "DIL", "POR", "PSK", "PSK_TEXT", "HS"},
         {{"123", "4", "a", "1", "1", "Bu\r\nk", "133"},
          {"123", "4", "a", "2", "1", "", "133"},
          {"123", "7", "b", "1", "1", "", "245"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = folder(std::string("walk ") + c.name);
        writeBytes(dir, "PP.FST", exchangeDataFile(c.columns, c.rows));
        writeBytes(dir, "BZL.FST", exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, {}));
        writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
        ScriptedDialogs dialogs;
        TLesniCelek unit;
        unit.DetectDataSource(false, dir, false, false);
        unit.LoadLHCHeader();
        EXPECT_EQ(unit.GetCompartmentList(), (std::vector<std::string>{"  4", "  7"}));
        // Each loaded compartment with its stands.
        std::vector<std::string> walked;
        for (int guard = 0; guard < 10; ++guard) {
            TOddeleni* o = unit.GetLHC()->GetOddeleni();
            ASSERT_NE(o, nullptr);
            std::string line = std::to_string(o->GetODD()) + ":";
            for (TElement* d : o->GetDilecMN()->Elements())
                for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Elements())
                    line +=
                        " " + static_cast<TDilec*>(d)->GetDIL() + "/" + static_cast<TPorost*>(p)->GetPOR();
            walked.push_back(line);
            if (unit.IsEndOfData()) break;
            unit.LoadNextCompartment(false);
        }
        EXPECT_EQ(walked, (std::vector<std::string>{"4: a/1 a/2", "7: b/1"}));
        EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    }
}

// The compartments a walk from the header load loads, at most `limit` of them, and whether the walk
// came to its end: a walk that does not end stops at the limit, it does not hang the test.
struct BoundedWalk {
    std::vector<int> loaded;
    bool ended = false;
};
BoundedWalk walkFromHeader(TLesniCelek& unit, int limit = 20) {
    BoundedWalk w;
    unit.LoadLHCHeader();
    loadMessages().flush(); // as the start shows the messages of its load
    for (int steps = 0; steps < limit; ++steps) {
        if (TOddeleni* o = unit.GetLHC()->GetOddeleni()) w.loaded.push_back(o->GetODD());
        if (unit.IsEndOfData()) {
            w.ended = true;
            break;
        }
        unit.LoadNextCompartment(false);
    }
    return w;
}

// Compartment numbers at the limit and above (which the walk takes for a file at its end) are
// refused when the files are indexed, with the file and the line, and stepped over by the walk,
// which ends; the rest of the folder loads.
TEST_F(SourcesTest, ACompartmentAtTheLimitIsRefusedAndTheWalkEnds) {
    registerExchangeStandardImport();
    struct Case {
        const char* name;
        std::vector<ExchangeRow> pp, bzl; // ODD, DIL, POR (BZL: and BZL)
        std::vector<int> loaded;
        std::string told;
    };
    const std::vector<Case> cases = {
        {"in BZL.FST, behind the stand records",
         {{"4", "a", "1"}},
         {{"30500", "a", "1", "1"}},
         {4},
         sources_messages::CompartmentOutOfRange("BZL.FST", 9, 30500, 30000)},
        {"in PP.FST, between two compartments",
         {{"4", "a", "1"}, {"30500", "a", "1"}, {"30500", "b", "1"}, {"7", "a", "1"}},
         {},
         {4, 7},
         sources_messages::CompartmentOutOfRange("PP.FST", 9, 30500, 30000)},
        {"the limit itself, first in PP.FST",
         {{"30000", "a", "1"}, {"5", "a", "1"}},
         {{"6", "a", "1", "1"}},
         {5, 6},
         sources_messages::CompartmentOutOfRange("PP.FST", 8, 30000, 30000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = folder(std::string("limit ") + c.name);
        writeBytes(dir, "PP.FST", exchangeDataFile({"ODD", "DIL", "POR"}, c.pp));
        writeBytes(dir, "BZL.FST", exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, c.bzl));
        ScriptedDialogs dialogs;
        TLesniCelek unit;
        unit.DetectDataSource(false, dir, false, false);
        const BoundedWalk w = walkFromHeader(unit);
        EXPECT_TRUE(w.ended);
        EXPECT_EQ(w.loaded, c.loaded);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.told});
        // A restart walks the same way.
        unit.RestartLoading();
        int steps = 0;
        while (!unit.IsEndOfData() && steps < 20) {
            unit.LoadNextCompartment(false);
            ++steps;
        }
        EXPECT_TRUE(unit.IsEndOfData());
        EXPECT_EQ(steps + 1, static_cast<int>(c.loaded.size()));
    }
}

// A file whose compartment number falls below an earlier one (a cut record runs into the next
// ones, or the file is not sorted) is told with the line; the walk, which starts at each file's
// first record, still loads every record, each compartment once with all its records. Compartment
// numbers are compared with their sign, as the reader reads them.
TEST_F(SourcesTest, ACutOrUnsortedStandFileIsToldWithTheCompartmentsNotLoaded) {
    registerExchangeStandardImport();
    const std::vector<std::string> columns = {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR"};
    struct Case {
        const char* name;
        std::vector<ExchangeRow> pp, bzl;
        std::vector<int> loaded;
        std::vector<std::string> told; // the boxes: the header load's, the walk's end
        bool cut = false; // the cut record's line runs on into the next: the header load's one box says so
    };
    const std::vector<Case> cases = {
        {"a record cut after POR, which takes the next record's values",
         {{"4", "a", "1", "1", "1", "SM"}, {"4", "a", "2"}, {"7", "b", "1", "1", "1", "BK"}},
         {{"4", "a", "3", "1"}, {"7", "b", "2", "1"}},
         {4, 7}, // the leftovers of the last line, which the end of the file cuts, are no record
         {},
         true},
        {"compartment 7 again after 8",
         {{"7", "a", "1", "1", "1", "SM"}, {"8", "a", "1", "1", "1", "SM"}, {"7", "b", "1", "1", "1", "SM"}},
         {},
         {7, 8},
         {sources_messages::CompartmentOutOfOrder("PP.FST", 13, 7, 8)}},
        {"compartment 2 after 3 in the stand records, whose non-forest land is in order",
         {{"1", "a", "1", "1", "1", "SM"}, {"3", "a", "1", "1", "1", "SM"}, {"2", "a", "1", "1", "1", "SM"}},
         {{"2", "a", "1", "1"}},
         {1, 2, 3},
         {sources_messages::CompartmentOutOfOrder("PP.FST", 13, 2, 3)}},
        {"compartment -7 first, before 7",
         {{"-7", "a", "1", "1", "1", "SM"}, {"7", "a", "1", "1", "1", "SM"}},
         {},
         {-7, 7},
         {}},
        {"compartment -1 after 5, loaded",
         {{"5", "a", "1", "1", "1", "SM"}, {"-1", "a", "1", "1", "1", "SM"}},
         {},
         {5, -1},
         {sources_messages::CompartmentOutOfOrder("PP.FST", 12, -1, 5)}},
        {"a compartment with blanks after its number, which the index takes for 0",
         {{" 6 ", "a", "1", "1", "1", "SM"}},
         {},
         {6},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = folder(std::string("order ") + c.name);
        writeBytes(dir, "PP.FST", exchangeDataFile(columns, c.pp));
        if (!c.bzl.empty()) writeBytes(dir, "BZL.FST", exchangeDataFile({"ODD", "DIL", "POR", "BZL"}, c.bzl));
        ScriptedDialogs dialogs;
        TLesniCelek unit;
        unit.DetectDataSource(false, dir, false, false);
        const BoundedWalk w = walkFromHeader(unit);
        EXPECT_TRUE(w.ended);
        EXPECT_EQ(w.loaded, c.loaded);
        EXPECT_EQ(dialogs.texts(),
                  c.cut ? std::vector<std::string>{sources_messages::DataFileNotWhole(
                              joinPath(dir, "PP.FST"), import_messages::MoreValuesThanColumns(12, 6), false)}
                        : c.told);
    }
}

// Data files whose header the reader cannot use (line ends without CR, an empty file): the first is
// told with its folder; the other files load at the header load.
TEST_F(SourcesTest, AnUnreadableHeaderIsToldByTheFileName) {
    registerExchangeStandardImport();
    const std::string dir = folder("headers");
    std::string pp = exchangeDataFile({"ODD", "DIL", "POR"}, {{"4", "a", "1"}});
    for (size_t at = pp.find("\r\n"); at != std::string::npos; at = pp.find("\r\n", at)) pp.erase(at, 1);
    writeBytes(dir, "PP.FST", pp);
    writeBytes(dir, "BZL.FST", "");
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {{"3", "a", "1"}}));
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    ASSERT_EQ(unit.StoredDataKind(), DataKindExchange1);
    const BoundedWalk w = walkFromHeader(unit);
    EXPECT_TRUE(w.ended);
    EXPECT_EQ(w.loaded, std::vector<int>{3});
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{sources_messages::DataFileNotWhole(
                                   joinPath(dir, "PP.FST"), import_messages::HeaderUnreadable(), false)});
}

// The walk of a unit: per loaded compartment its number and its dump with the compartment named
// by its place in the walk (1, 2, ...), so that units numbered otherwise compare.
struct WalkedUnit {
    std::vector<int> numbers;
    std::string dump;
    int speciesRows = 0, nonForest = 0, otherLand = 0;
};
WalkedUnit walkWhole(TLesniCelek& unit) {
    WalkedUnit w;
    unit.LoadLHCHeader();
    loadMessages().flush(); // as the start shows the messages of its load
    for (int steps = 0; steps < 100; ++steps) {
        if (TOddeleni* o = unit.GetLHC()->GetOddeleni()) {
            w.numbers.push_back(o->GetODD());
            for (TElement* d : o->GetDilecMN()->Elements())
                for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Elements()) {
                    auto* stand = static_cast<TPorost*>(p);
                    w.nonForest += stand->GetBezlesiMN()->GetCount();
                    w.otherLand += stand->GetJinyPozemekMN()->GetCount();
                    for (TElement* g : stand->GetPorostniSkupinaMN()->Elements())
                        for (TElement* e : static_cast<TPorostniSkupina*>(g)->GetEtazMN()->Elements())
                            w.speciesRows += static_cast<TEtaz*>(e)->GetDrevinaMN()->GetCount();
                }
            const std::string place = std::to_string(w.numbers.size());
            o->SetODD(static_cast<int32_t>(w.numbers.size()));
            o->SetName(place);
            w.dump += dumpLoaded(*o);
        }
        if (unit.IsEndOfData()) break;
        unit.LoadNextCompartment(false);
    }
    return w;
}

// The synthetic unit's stand, non-forest and other-land records renumbered: compartment n becomes
// n + shift (the records start with the unit code 123 and the compartment).
void shiftCompartments(const std::string& dir, int shift) {
    for (const char* name : {"PP.FST", "BZL.FST", "JP.FST"}) {
        std::ifstream in(joinPath(dir, name), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string out;
        for (size_t at = 0; at < bytes.size();) {
            size_t end = bytes.find("\r\n", at);
            end = end == std::string::npos ? bytes.size() : end + 2;
            std::string line = bytes.substr(at, end - at);
            if (line.rfind("123;", 0) == 0) {
                const size_t to = line.find(';', 4);
                line = "123;" + std::to_string(std::stoi(line.substr(4, to - 4)) + shift) + line.substr(to);
            }
            out += line;
            at = end;
        }
        writeBytes(dir, name, out);
    }
}

// A data file with its record count replaced.
std::string withRecordCount(const std::string& file, int count) {
    size_t at = 0;
    for (int line = 0; line < 2; ++line) at = file.find("\r\n", at) + 2; // the separators
    const size_t columnsEnd = file.find("\r\n", at);
    const int columns = std::stoi(file.substr(at, columnsEnd - at));
    at = columnsEnd + 2;
    for (int line = 0; line < columns; ++line) at = file.find("\r\n", at) + 2;
    const size_t countEnd = file.find("\r\n", at);
    return file.substr(0, at) + std::to_string(count) + file.substr(countEnd);
}

// Compartments numbered past 9, 99 and 999 load every record in the order of their numbers, in
// each kind of the standard, as the same unit numbered 1 to 12 does.
TEST_F(SourcesTest, CompartmentsPastATenfoldLoadAsTheSameUnitNumberedFromOne) {
    registerExchangeStandardImport();
    // The program's decision types, which the unit's code-list root reads when it is made.
    writeTable(
        folder("prog/ciselnik"), "CisDokum.DB",
        {{"Typ_Dokum", FieldType::Alpha, 2}, {"Kod", FieldType::Alpha, 4}, {"Popis", FieldType::Alpha, 40}});
    struct Kind {
        int kind;
        const char* name;
    };
    for (const Kind k : {Kind{DataKindExchange1, "IS 97"}, Kind{DataKindExchange2, "IS 98"},
                         Kind{DataKindExchange3, "IS 2000"}}) {
        auto make = [&](int first) {
            const std::string dir = folder(std::string(k.name) + " from " + std::to_string(first));
            writeSyntheticExchangeUnit(dir, 7, 12);
            shiftCompartments(dir, first - 1);
            if (k.kind == DataKindExchange3) writeBytes(dir, "KATALOG.FST", "2000\r\n");
            if (k.kind == DataKindExchange1) { // other land without POR
                std::ifstream in(joinPath(dir, "JP.FST"), std::ios::binary);
                std::string jp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                jp.replace(jp.find("\r\nPOR\r\n"), 9, "\r\nPRX\r\n");
                writeBytes(dir, "JP.FST", jp);
            }
            return dir;
        };
        auto walk = [&](const std::string& dir) {
            ScriptedDialogs dialogs;
            TLesniCelek unit;
            unit.DetectDataSource(false, dir, false, false);
            EXPECT_EQ(unit.StoredDataKind(), k.kind);
            WalkedUnit w = walkWhole(unit);
            EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
            return w;
        };
        const WalkedUnit reference = walk(make(1));
        EXPECT_EQ(reference.speciesRows, 360);
        EXPECT_EQ(reference.nonForest, 12);
        EXPECT_EQ(reference.otherLand, 12);
        for (const int first : {5, 95, 995}) {
            SCOPED_TRACE(std::string(k.name) + " from " + std::to_string(first));
            const WalkedUnit w = walk(make(first));
            std::vector<int> numbers;
            for (int n = first; n < first + 12; ++n) numbers.push_back(n);
            EXPECT_EQ(w.numbers, numbers);
            EXPECT_EQ(w.speciesRows, reference.speciesRows);
            EXPECT_EQ(w.nonForest, reference.nonForest);
            EXPECT_EQ(w.otherLand, reference.otherLand);
            EXPECT_TRUE(w.dump == reference.dump);
        }
    }
}

// A compartment number that reads as 0 (letters behind its digits, a NUL byte) takes no records
// of the compartments before it: the walk loads every record, the records behind it with the
// compartment of their number. Records behind the header's record count are told by the
// file's name, unless only line ends and an end-of-text mark follow.
TEST_F(SourcesTest, AnUnreadableCompartmentOrRecordsBehindTheCountLoseNoRecordSilently) {
    registerExchangeStandardImport();
    const std::vector<std::string> columns = {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR"};
    auto pp = [&](const std::vector<std::string>& odd, int count) {
        std::vector<ExchangeRow> rows;
        for (size_t i = 0; i < odd.size(); ++i)
            rows.push_back({odd[i], "a", std::to_string(i + 1), "1", "1", "SM"});
        return withRecordCount(exchangeDataFile(columns, rows), count);
    };
    struct Case {
        const char* name;
        std::string pp;
        std::vector<int> loaded;
        int speciesRows;
        std::vector<std::string> told;
        std::string notWhole = {}; // what is wrong with PP.FST, told alone at the header load
    };
    const std::vector<Case> cases = {
        {"letters behind the number inside compartment 3",
         pp({"1", "2", "3", "3x", "3", "4"}, 6),
         {1, 2, 3, 0, 4},
         6,
         {sources_messages::CompartmentOutOfOrder("PP.FST", 14, 0, 3),
          import_messages::NotIntegers("PP.FST", 14, import_messages::BadValueEntry("ODD", "3x"))}},
        {"a NUL byte for the number of compartment 2",
         pp({"1", std::string(1, '\0'), "2", "3"}, 4),
         {1, 0, 2, 3},
         4,
         {sources_messages::CompartmentOutOfOrder("PP.FST", 12, 0, 1),
          import_messages::NotIntegers("PP.FST", 12,
                                       import_messages::BadValueEntry("ODD", std::string(1, '\0')))}},
        {"an end-of-text mark behind the records of a count too large",
         pp({"1", "2", "3"}, 10) + "\r\n\x1a",
         {1, 2, 3},
         3,
         {},
         import_messages::FewerRecordsThanAnnounced(3, 10)},
        {"a count of 0 above three records",
         pp({"1", "2", "3"}, 0),
         {},
         0,
         {import_messages::RecordsBeyondCount("PP.FST", 0)}},
        {"a count of 1 above three records",
         pp({"1", "2", "3"}, 1) + "\x1a",
         {1},
         1,
         {import_messages::RecordsBeyondCount("PP.FST", 1)}},
        {"line ends and an end-of-text mark behind the count",
         pp({"1", "2"}, 2) + "\r\n\r\n\x1a\r\n",
         {1, 2},
         2,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = folder(std::string("unreadable ") + c.name);
        writeBytes(dir, "PP.FST", c.pp);
        writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
        ScriptedDialogs dialogs;
        TLesniCelek unit;
        unit.DetectDataSource(false, dir, false, false);
        const WalkedUnit w = walkWhole(unit);
        EXPECT_EQ(w.numbers, c.loaded);
        EXPECT_EQ(w.speciesRows, c.speciesRows);
        EXPECT_EQ(dialogs.texts(), c.notWhole.empty()
                                       ? c.told
                                       : std::vector<std::string>{sources_messages::DataFileNotWhole(
                                             joinPath(dir, "PP.FST"), c.notWhole, false)});
    }
}

// A file changed under the walk (its records read again as another compartment) is told with the
// compartments whose records the walk fed only in part.
TEST_F(SourcesTest, ACompartmentFedOnlyInPartIsToldAtTheEndOfTheWalk) {
    registerExchangeStandardImport();
    const std::string dir = folder("changed");
    // The records of compartment 2 run past the reader's first block (40,000 bytes), so that its
    // last one is read from the file after it changed.
    std::vector<ExchangeRow> rows = {{"1", "a", "1", "x"}};
    for (int i = 0; i < 30; ++i) rows.push_back({"2", "a", std::to_string(i + 1), std::string(1990, 't')});
    rows.push_back({"2", "b", "1", "x"});
    const std::string bytes = exchangeDataFile({"ODD", "DIL", "POR", "PSK_TEXT"}, rows);
    writeBytes(dir, "PP.FST", bytes);
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.LoadLHCHeader();
    std::string changed = bytes;
    changed.replace(changed.rfind("2;b;1;x"), 7, "8;b;1;x");
    writeBytes(dir, "PP.FST", changed);
    std::vector<int> walked;
    for (int steps = 0; steps < 10 && !unit.IsEndOfData(); ++steps) {
        unit.LoadNextCompartment(false);
        walked.push_back(unit.GetLHC()->GetOddeleni()->GetODD());
    }
    EXPECT_EQ(walked, (std::vector<int>{2, 8}));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{sources_messages::CompartmentsLoadedInPart(
                                   joinPath(dir, "PP.FST"), {2}, 1)});
}

// The lines that say what was not loaded stand at the head of the box, however many other
// messages the load gave.
TEST_F(SourcesTest, WhatWasNotLoadedLeadsABoxOfManyMessages) {
    registerExchangeStandardImport();
    const std::string dir = folder("many");
    std::vector<ExchangeRow> rows;
    // A stand each: a species again in its storey would be told as well.
    for (int i = 0; i < 13; ++i) rows.push_back({"1", "a", std::to_string(i + 1), "1", "1", "SM", "1", "x"});
    writeBytes(
        dir, "PP.FST",
        withRecordCount(
            exchangeDataFile({"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "POSKOZ_D", "POSKOZ_R"}, rows),
            12));
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
    ScriptedDialogs dialogs;
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.LoadLHCHeader();
    loadMessages().flush();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    std::string expected = sources_messages::LoadMessagesHead(sources_messages::DuringLoad(), 13, 11) + "\n" +
                           import_messages::RecordsBeyondCount("PP.FST", 12);
    for (int i = 0; i < 10; ++i)
        expected += "\n" + import_messages::DamageDegreeFailed("PP.FST", 13 + i, "x");
    EXPECT_EQ(dialogs.texts().front(), expected + "\n" + sources_messages::KindListedInPart(12, 10));
}

TEST_F(SourcesTest, ChooseYourselfAsksOnceForTheFolderAndRemembersIt) {
    registerExchangeStandardImport();
    const std::string dir = folder("chosen");
    writeBytes(dir, "PP.FST", exchangeDataFile({"ODD", "DIL", "POR"}, {{"1", "a", "1"}}));
    writeBytes(dir, "JP.FST", exchangeDataFile({"ODD", "DIL", "JP"}, {}));
    std::vector<DirectoryChoice> asked;
    setDirectoryChooser([&](const DirectoryChoice& c) {
        asked.push_back(c);
        return dir;
    });
    TLesniCelek unit;
    unit.DetectDataSource(false, dir, false, false);
    unit.AdresarStandardu = "Vyber si sam.";
    unit.LoadLHCHeader();
    setDirectoryChooser({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Vyhledej adresář IS HÚL .");
    EXPECT_EQ(asked[0].mask, "*.FST");
    EXPECT_EQ(unit.AdresarStandardu, dir);
    EXPECT_EQ(IniFile(qevIniPathForWrite()).readString("DATABASE", "IS_HUL", ""), dir);
    ASSERT_NE(unit.GetLHC()->GetOddeleni(), nullptr);
    EXPECT_EQ(unit.GetLHC()->GetOddeleni()->GetODD(), 1);
}

} // namespace
} // namespace ruxa::testing
