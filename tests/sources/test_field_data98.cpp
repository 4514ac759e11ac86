// The 98 data module over generated field-data folders: the tables open and follow their masters,
// the proposal views, the finders and proposal tests, the phs.ini switches and MelDRVyhl.DB, and
// a table that cannot open stopping the loading.

#include "fixtures/ciselnik_fixture.h"
#include "fixtures/processes.h"
#include "generators/field_data_generator.h"
#include "sources/field_data98.h"
#include "sources_test_support.h"

#include "codelists/management_sets.h"
#include "model/model_settings.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <unistd.h>

#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "sources/field_data98_upgrade.h"
#include "sources/forest_unit.h"
#include "sources/load98.h"
#include "sources/load_messages.h"
#include "sources/source_kinds.h"
#include "sources/sources_messages.h"
#include "sources/table_window.h"

namespace ruxa::testing {
namespace {

// Opens TOvr98, the 98 data module, over folders generated from text descriptions and checks what
// the constructor does to them: it opens the tables, reads phs.ini, creates some missing tables,
// adds the columns an old plan lacks, or throws Ovr98Error. Detail tables follow the current row
// of their masters, while the proposal views change only when SetNavrhRanges is called. The
// switches and the rules for species also reach state outside the module, so write() resets the
// model settings before each unit. Tests that compare files let the module go out of scope first
// and then read the disk.
const char* kUnit = R"(lhc LHC_KOD=0123 LHC_NAZ="Zkušební celek" LHC_PN_PRO=2020
odd 1
  dil a
    por 1
      psk 1
        etaz 1 PODIL_ET=100
          drevina SM
          drevina BK
          navrh 11 N_Zkratka_dreviny=BK
          navrh 11 N_Zkratka_dreviny=" SM"
          navrh 10 N_Zkratka_dreviny=SM
          navrh 12 N_Zkratka_dreviny=SM
          navrh 0 N_Zkratka_dreviny=SM
          navrh 7 N_Zkratka_dreviny=SM
          navrh 8 N_Zkratka_dreviny=SM
          navrh 11 N_Zkratka_dreviny=JD ID=900001
        etaz 2 PODIL_ET=0
          navrh 11 N_Zkratka_dreviny=JD ID=9
        etaz 3 PODIL_ET=0
      psk 2
  dil b
    por 1
odd 2
  dil a
)";

class FieldData98 : public SourcesTest {
protected:
    // The unit is written to memory-backed storage where there is one: the table writer syncs
    // every file, which on a busy disk costs seconds for the seventy tables of a unit.
    FieldDataFolders write(const std::string& description) {
        // The switches of phs.ini end up in the settings shared by all tests, so each unit starts
        // from the defaults and not from the switches of the unit before.
        ResetModelSettings();
        if (unitRoot.empty()) {
            unitRoot = (root / "unit").string();
            if (std::filesystem::is_directory("/dev/shm"))
                unitRoot = "/dev/shm/ruxa_fd98_" + std::to_string(::getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        }
        // Several tests write more than one unit. Clearing the folder keeps a table made or
        // removed in one case from showing in the next.
        std::filesystem::remove_all(unitRoot);
        return writeFieldDataFolders(description, unitRoot);
    }
    void TearDown() override {
        std::error_code ec;
        // Under /dev/shm the unit lies outside the fixture's root, so it is removed here; the
        // error code keeps a failed removal from throwing.
        if (!unitRoot.empty()) std::filesystem::remove_all(unitRoot, ec);
        SourcesTest::TearDown();
    }
    std::string unitRoot;
    // The column's texts over the rows the table shows now.
    static std::vector<std::string> column(db::Table& t, const char* name) {
        // The cursor ends behind the last row, so a caller who goes on to read details has to call
        // first() on this table again.
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) out.push_back(t.field(name).asString());
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(FieldData98, TablesOpenAndDetailsFollowTheirMasters) {
    FieldDataFolders f = write(kUnit);
    TOvr98 m(f.data, f.programDir);
    std::string folder;
    m.GetDataFolder(folder);
    EXPECT_EQ(f.data, folder);
    m.GetPhsFolder(folder);
    EXPECT_EQ(f.phs, folder);
    for (const char* c :
         {"TB_LHC",     "TB_ODD",   "TB_DL",    "TB_Porost", "TB_POR_POZN", "TB_PREKRYV1", "Tb_ZvlSt",
          "Tb_BZL",     "Tb_jine",  "Tb_OST",   "TB_SK",     "TB_PS_POZN",  "TB_ETAZ",     "TB_DR",
          "Tb_Poskoz",  "TB_TEZOB", "TB_NAVRH", "TB_Pror",   "TB_ZAL",      "Tb_navrh1",   "TB_ID",
          "tb_DrevCis", "TB_HS",    "TB_OLH",   "TB_OrgUr1", "TB_MEL_DREV", "Tb_tety1",    "Tb_Zvl_Stat"})
        EXPECT_TRUE(m.table(c).active()) << c;
    EXPECT_TRUE(dialogs.events.empty());

    db::Table& odd = m.table("TB_ODD");
    db::Table& dil = m.table("TB_DL");
    db::Table& por = m.table("TB_Porost");
    odd.first();
    EXPECT_EQ((V{"a", "b"}), column(dil, "DIL"));
    dil.first();
    EXPECT_EQ((V{"1", "2"}), column(m.table("TB_SK"), "PSK"));
    // Compartment 2 has one part and no stands. Moving the top master has to empty the tables two
    // and three levels below it as well, without a call for each level.
    odd.next();
    EXPECT_EQ((V{"a"}), column(dil, "DIL"));
    dil.first();
    EXPECT_TRUE(por.isEmpty());
    EXPECT_TRUE(m.table("TB_SK").isEmpty());
}

TEST_F(FieldData98, ProposalViewsAndTestsFollowTheStorey) {
    FieldDataFolders f = write(kUnit);
    TOvr98 m(f.data, f.programDir);
    m.table("TB_ODD").first();
    m.table("TB_DL").first();
    m.table("TB_Porost").first();
    m.table("TB_SK").first();
    db::Table& storey = m.table("TB_ETAZ");
    storey.first();
    // Has to be called again after each move to another storey, because the ranges are built from
    // the storey's current row. Proposals without an ID are numbered in the order of the
    // description: kinds 11, 11, 10, 12, 0, 7 and 8 get 1 to 7.
    m.SetNavrhRanges();
    // Ordered by (Vazba, N_Druh_vykonu, ID); ID 900001 lies outside every view, kind 8 in none.
    EXPECT_EQ((V{"4"}), column(m.table("TB_Pror"), "ID"));
    EXPECT_EQ((V{"3"}), column(m.table("TB_TEZOB"), "ID"));
    EXPECT_EQ((V{"1", "2"}), column(m.table("TB_NAVRH"), "ID"));
    EXPECT_EQ((V{"5", "6"}), column(m.table("TB_ZAL"), "ID"));
    // The whole list of the storey: seven numbered proposals and the one with ID 900001, including
    // those that no other view shows.
    EXPECT_EQ(8, m.table("Tb_navrh1").recordCount());

    EXPECT_TRUE(m.HasThinningProposal("SM")); // " SM" trimmed
    // The test moves the cursor of TB_NAVRH to the row it found, here ID 2, so its answer is also
    // a position that the caller can read from.
    EXPECT_EQ(2, m.table("TB_NAVRH").field("ID").asInteger());
    EXPECT_TRUE(m.HasThinningProposal("SM")); // found again from the first row
    EXPECT_EQ(2, m.table("TB_NAVRH").field("ID").asInteger());
    // JD does have a proposal of kind 11 in this storey, but its ID 900001 is outside the view. A
    // search that fails leaves the cursor at the end.
    EXPECT_FALSE(m.HasThinningProposal("JD"));
    EXPECT_TRUE(m.table("TB_NAVRH").eof());
    EXPECT_TRUE(m.HasFellingProposal("SM"));
    // BK has only a thinning proposal of kind 11, so the felling test, which finds SM through kind
    // 10, must not find it.
    EXPECT_FALSE(m.HasFellingProposal("BK"));

    EXPECT_TRUE(m.finder("FindDrZkr").Find("BK", false));
    EXPECT_EQ("BK", m.table("TB_DR").field("DR_ZKR").asString());

    // The only proposal of the second storey is a JD of kind 11 with ID 9. It falls within the
    // view's range, so the same species that was not found above is found now.
    storey.next();
    m.SetNavrhRanges();
    EXPECT_EQ((V{"9"}), column(m.table("TB_NAVRH"), "ID"));
    EXPECT_TRUE(m.HasThinningProposal("JD"));
    EXPECT_TRUE(m.table("TB_TEZOB").isEmpty());

    // A storey without proposals empties every view; the first storey's come back.
    storey.next();
    m.SetNavrhRanges();
    for (const char* view : {"TB_Pror", "TB_TEZOB", "TB_NAVRH", "TB_ZAL", "Tb_navrh1"})
        EXPECT_TRUE(m.table(view).isEmpty()) << view;
    storey.first();
    m.SetNavrhRanges();
    EXPECT_EQ((V{"1", "2"}), column(m.table("TB_NAVRH"), "ID"));
    EXPECT_EQ((V{"5", "6"}), column(m.table("TB_ZAL"), "ID"));
    // Goes from a full storey straight to a sparse one, to show that IDs 5 and 6 do not linger in
    // TB_ZAL.
    storey.next();
    m.SetNavrhRanges();
    EXPECT_EQ((V{"9"}), column(m.table("TB_NAVRH"), "ID"));
    EXPECT_TRUE(m.table("TB_ZAL").isEmpty());
}

TEST_F(FieldData98, PhsIniSwitches) {
    // The park switch ignores blanks and letter case, so "a n o" counts as ANO. The other value is
    // taken exactly: "dleMitrenky2011 " with a blank at its end is not recognised and gives
    // normalne, while a missing file gives dleMitrenky2011.
    const struct {
        const char* ini;
        bool park;
        TZpusobVyplneniPovinnehoMZD mzd;
    } cases[] = {
        {"phsini VerzeProNarodniPark=\"a n o\" ZpusobVyplneniPovinnehoMZD=dleDorvany", true, dleDorvany},
        {"phsini VerzeProNarodniPark=\"ANO \" ZpusobVyplneniPovinnehoMZD=\"dleMitrenky2011 \"", true,
         normalne},
        {"phsini VerzeProNarodniPark=NE ZpusobVyplneniPovinnehoMZD=normalne", false, normalne},
        {"", false, dleMitrenky2011},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        FieldDataFolders f = write(std::string(kUnit) + c.ini);
        // The empty case stands for a missing phs.ini, not for a file without keys.
        if (!*c.ini) std::filesystem::remove(f.phs + "/phs.ini");
        TOvr98 m(f.data, f.programDir);
        EXPECT_EQ(c.park, m.Editions.VerzeProNarodniPark);
        EXPECT_EQ(c.mzd, m.Editions.ZpusobVyplneniPovinnehoMZD);
        EXPECT_FALSE(m.Editions.VerzeProLorvik);
        // Defaults of the missing keys; no ZVL_STBzOchr.DB beside the program.
        EXPECT_TRUE(modelSettings().PocitatHSdleTavroxPostaru);
        EXPECT_TRUE(modelSettings().DoplnovatKtgZvlOchrZeSamostTabulek);
        EXPECT_FALSE(modelSettings().CiselnikZvlStBezOchrPrir);
        EXPECT_EQ("dleDat", modelSettings().Katastr6mist9Mist);
        EXPECT_EQ("ZVL_STAT.DB", m.table("Tb_Zvl_Stat").tableName());
    }
}

TEST_F(FieldData98, MelDrVyhlReplacesTheBuiltInRules) {
    FieldDataFolders f = write(kUnit);
    std::vector<FieldDef> fields = {{"oHS", FieldType::Long, 0},
                                    {"LT", FieldType::Alpha, 40},
                                    {"hDR", FieldType::Alpha, 10},
                                    {"p", FieldType::Long, 0},
                                    {"DR", FieldType::Alpha, 40}};
    strlt_MZD rule;
    {
        TOvr98 m(f.data, f.programDir); // no table: the built-in rules
        // The rules are asked for through a free function and not through the module, so the
        // constructor has to place them in shared state. Each block therefore opens a new module
        // after the table has changed.
        ASSERT_TRUE(GetMzdRow(1, rule));
        EXPECT_NE("3K,4B,", rule.LT);
    }
    ruxa::testing::writeTable(f.phs, "MelDRVyhl.DB", fields, 0, {});
    {
        TOvr98 m(f.data, f.programDir); // no rows: still the built-in rules
        ASSERT_TRUE(GetMzdRow(1, rule));
        EXPECT_NE("3K,4B,", rule.LT);
    }
    ruxa::testing::writeTable(
        f.phs, "MelDRVyhl.DB", fields, 0,
        {{int64_t(5), std::string("3K, 4B"), std::string("SM"), int64_t(20), std::string("bk ,jd")},
         {int64_t(6), std::string("PRAZDNY"), Null{}, int64_t(10), std::string("DB")}});
    {
        TOvr98 m(f.data, f.programDir);
        ASSERT_TRUE(GetMzdRow(1, rule));
        // The list is stored without blanks and with a comma after each code: "3K, 4B" becomes
        // "3K,4B,".
        EXPECT_EQ("3K,4B,", rule.LT);
        // The species are put in capitals and get a comma in front as well, so "bk ,jd" becomes
        // ",BK,JD," and each code stands between two commas.
        EXPECT_EQ(",BK,JD,", rule.DR);
        ASSERT_TRUE(GetMzdRow(2, rule));
        EXPECT_EQ("PRAZDNY,", rule.LT);
    }
    SetMzdMarker();
}

TEST_F(FieldData98, MissingTablesStopOrAreMade) {
    FieldDataFolders f = write(kUnit);
    std::filesystem::remove(f.phs + "/ORGUR2.DB");
    std::filesystem::remove(f.phs + "/OLH.DB");
    std::filesystem::remove(f.data + "/ZvlSt.DB");
    // The level code list made empty is shown for filling; what the window enters is kept.
    std::vector<std::string> shown;
    // Stands in for the window in which the user fills a table. The label and row count are noted
    // before the row is added, which is why the expected text ends in (0).
    setTableWindowShower([&](db::Table& t, const std::string& label) {
        shown.push_back(t.tableName() + ": " + label + " (" + std::to_string(t.recordCount()) + ")");
        t.append();
        t.field("KOD").setInteger(3);
        t.field("POPIS").setString("Revír Horní");
        t.post();
    });
    {
        TOvr98 m(f.data, f.programDir);
        EXPECT_EQ(shown, std::vector<std::string>{"ORGUR2.DB: Zapiš čiselník revírů (0)"});
        db::Table& made = m.table("TB_OrgUr2");
        ASSERT_TRUE(made.active());
        EXPECT_EQ(made.fieldDefs()[0].type, FieldType::Long);
        EXPECT_EQ(made.fieldDefs()[1].size, 20);
        EXPECT_EQ(made.keyFieldCount(), 1);
        // Unlike the level code list, OLH.DB is not made when it is missing: its table stays
        // closed, one message is shown and the loading goes on.
        EXPECT_FALSE(m.table("TB_OLH").active());
        // The missing work tables are made empty with their primary keys.
        EXPECT_TRUE(m.table("Tb_ZvlSt").active());
        EXPECT_EQ(2, m.table("Tb_ZvlSt").keyFieldCount());
        EXPECT_TRUE(m.table("Tb_ZvlSt").hasField("ZVL_STATUT_BR"));
        EXPECT_EQ(5, m.table("Tb_PorCHKO").keyFieldCount());
        EXPECT_TRUE(m.table("Tb_PorCHKO").hasField("CHKO_Z_KOD"));
        EXPECT_EQ(1, m.table("Tb_cisSchu").keyFieldCount());
        ASSERT_EQ(1u, dialogs.events.size());
        EXPECT_EQ("Nelze otevřít tabulku OLH", dialogs.events[0].text);
    }
    // The module is gone by now, so the row is read from the file. This shows that what the window
    // entered was stored and not only held in the open table.
    db::Table stored("", f.phs + "/ORGUR2.DB");
    stored.open();
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.field("KOD").asInteger(), 3);
    EXPECT_EQ(stored.field("POPIS").asString(), "Revír Horní");
    stored.close();
    for (const char* file : {"/DATA/ZDROJ/ETAZ.DB", "/PROG/CISELNIK/CIS_LT.DB"}) {
        SCOPED_TRACE(file);
        // Writes a whole unit again, so that each round lacks one table only: a data table first,
        // then a code list of the program. Both stop the loading, unlike OLH.DB above.
        f = write(kUnit);
        std::filesystem::remove(unitRoot + file);
        try {
            TOvr98 m(f.data, f.programDir);
            ADD_FAILURE();
        } catch (const Ovr98Error& e) {
            // The table by its file name, the reason in Czech (no engine text, no path).
            std::string name = std::filesystem::path(file).filename().string();
            EXPECT_EQ(std::string(e.what()),
                      sources_messages::FieldDataTableNotOpened(name, sources_messages::TableFileMissing()));
        }
    }
}

// A table that the system does not let the module open, or a level code list that its folder does
// not take, stops the module with the system's reason in Czech, not as a damaged file and without
// a path: ODDELENI.DB that the planner may not read (read in a child process of another user
// where the tests run as root), ORGUR1.DB missing in a PHS folder that refuses it.
TEST_F(FieldData98, ATableTheSystemRefusesIsToldWithTheSystemsReason) {
    // Turns both outcomes into a text, which the child process below can compare without throwing
    // or using the test's own checks.
    auto refused = [](const FieldDataFolders& f) -> std::string {
        try {
            TOvr98 m(f.data, f.programDir);
        } catch (const Ovr98Error& e) {
            return e.what();
        }
        return "opened";
    };
    FieldDataFolders f = write(kUnit);
    ASSERT_EQ(refused(f), "opened"); // the tables gain their columns: the child only reads
    std::filesystem::permissions(f.data + "/ODDELENI.DB", std::filesystem::perms::none);
    // The child passes the test's folders.
    const std::string top = unitRoot.rfind(root.string(), 0) == 0 ? root.string() : unitRoot;
    // Climbs from the data folder up to the test's top folder and lets other users pass through
    // each one. The parent of the top folder has a shorter path, which ends the loop. Without this
    // the child could fail on a folder and not on ODDELENI.DB.
    for (std::string dir = f.data; dir.size() >= top.size(); dir = extractFileDir(dir))
        std::filesystem::permissions(dir, std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    const std::string expected =
        sources_messages::FieldDataTableNotOpened("ODDELENI.DB", platform_messages::AccessDenied());
    const pid_t child = spawn([&] {
        // Root reads files whatever their permissions, so the child first becomes an ordinary
        // user. Code 98 tells a failed change of user apart from a wrong text, which gives 1.
        if (::geteuid() == 0 && ::setuid(65534) != 0) return 98;
        const std::string got = refused(f);
        // A failed check in the child would not reach the parent's test result, so the text goes
        // to the error output and the verdict into the exit code.
        if (got != expected) std::fprintf(stderr, "child: %s\n", got.c_str());
        return got == expected ? 0 : 1;
    });
    EXPECT_EQ(exitCode(child), 0) << "not " << expected;

    f = write(kUnit);
    std::filesystem::remove(f.phs + "/ORGUR1.DB");
    // From the first write on every write fails, as in a folder that refuses new files. The faults
    // are reset before the checks, so that later writes work again.
    file_faults::failFromNth(file_faults::Op::Write, 1, EACCES);
    const std::string told = refused(f);
    file_faults::reset();
    // The message names the table and only the last part of the folder's path, followed by the
    // system's reason.
    EXPECT_EQ(told, sources_messages::FieldDataTableNotOpened(
                        "ORGUR1.DB", sources_messages::TableFileMissingNotMade(
                                         extractFileName(f.phs), platform_messages::AccessDenied())));
    EXPECT_FALSE(std::filesystem::exists(f.phs + "/ORGUR1.DB"));
}

// An old plan: none of the columns of the newer versions, text columns of 40 characters.
const char* kOldUnit = R"(lhc LHC_KOD=0123 LHC_NAZ="Starý celek"
odd 1
  dil a
    por 1
      psk 1 LT=5K1
        etaz 1 PODIL_ET=100 EKOL_HOD=12
          drevina SM ZAST=100
        etaz 2 PODIL_ET=0
      bzl 1 BZL_VYUZ="louka u potoka"
      jp 1 JP_VYUZ="sklad dřeva"
      ost 1 OST_VYUZ=vodoteč
      zvlst 4
phs KATASTRY KOD=1 POPIS=Horní
phs TAB_HS CISLO_HS=1 NAZEV_HS=smrkové
phsini VerzeProNarodniPark=ANO
phsini VerzeProTormanov=ANO
)";

// Every file of a folder with the size and hash of its bytes.
std::map<std::string, std::string> folderBytes(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string bytes = readFile(e.path().string());
        // Stored under the file name, so comparing two such maps shows files that were added or
        // removed as well as changed bytes.
        out[e.path().filename().string()] =
            std::to_string(bytes.size()) + "/" + std::to_string(std::hash<std::string>{}(bytes));
    }
    return out;
}

// The component of each upgraded data table, and the PHS tables.
const std::pair<const char*, const char*> kUpgraded[] = {
    {"PS.DB", "TB_SK"},         {"ETAZ.DB", "TB_ETAZ"},
    {"POROST.DB", "TB_Porost"}, {"DREVINA.DB", "TB_DR"},
    {"LHC.DB", "TB_LHC"},       {"ZvlSt.DB", "Tb_ZvlSt"},
    {"BEZLESI.DB", "Tb_BZL"},   {"JINE_POZ.DB", "Tb_jine"},
    {"OST_POZ.DB", "Tb_OST"},   {"KATASTRY.DB", "TB_KATAStry"},
    {"TAB_HS.DB", "TB_HS"},
};

TEST_F(FieldData98, AnOldPlanGainsEveryColumnOnceAndKeepsItsRowsEncryptionAndKey) {
    FieldDataFolders f = write(kOldUnit);
    // ETAZ.DB protected by the session password, in the Czech DOS code page.
    const std::string etazPath = f.data + "/ETAZ.DB";
    ParadoxOptions o;
    // Rewrites the generated table as protected and in code page 852, to have something the
    // upgrade could lose. The table's state is read again after this, so before describes the file
    // that the module will find.
    TableData etaz = readParadoxTable(etazPath);
    etaz.encrypted = true;
    etaz.codePage = 852;
    writeParadoxTable(etazPath, etaz, o);
    const ParadoxInfo before = readParadoxInfo(etazPath, o);
    std::map<std::string, TableData> old;
    for (const auto& [file, component] : kUpgraded) {
        (void)component;
        // KATASTRY.DB and TAB_HS.DB lie in the PHS folder, the other tables in the data folder.
        const std::string dir =
            std::string(file).rfind("KATASTRY", 0) == 0 || std::string(file) == "TAB_HS.DB" ? f.phs : f.data;
        old[file] = readParadoxTable(dir + "/" + file, o);
    }
    {
        TOvr98 m(f.data, f.programDir);
        EXPECT_TRUE(m.TablesLeftUnchanged.empty());
        // The expected columns depend on the editions that the module read from phs.ini, which is
        // why the old unit switches two of them on.
        for (const auto& [file, component] : kUpgraded)
            for (const FieldDef& c : UpgradeColumns(file, m.Editions))
                EXPECT_TRUE(m.table(component).hasField(c.name)) << file << " " << c.name;
    }
    auto dirOf = [&](const std::string& file) {
        return file == "KATASTRY.DB" || file == "TAB_HS.DB" ? f.phs : f.data;
    };
    for (const auto& [file, component] : kUpgraded) {
        SCOPED_TRACE(file);
        // Every old column keeps its values row by row; the added ones are empty.
        const TableData& was = old[file];
        const TableData now = readParadoxTable(dirOf(file) + "/" + file, o);
        // Must hold before the rows are compared by number, or the loop would read beyond the
        // shorter table.
        ASSERT_EQ(was.records.size(), now.records.size());
        for (size_t r = 0; r < was.records.size(); ++r) {
            // Old columns are looked up by name, since their position may differ after the
            // upgrade.
            for (size_t c = 0; c < was.fields.size(); ++c)
                EXPECT_EQ(was.records[r][c], now.records[r][size_t(now.fieldIndex(was.fields[c].name))])
                    << was.fields[c].name;
            for (size_t c = 0; c < now.fields.size(); ++c) {
                // STR_VRS is the one added column that may have a value; it is checked on its own
                // below.
                if (was.fieldIndex(now.fields[c].name) < 0 && now.fields[c].name != "STR_VRS") {
                    EXPECT_TRUE(isNull(now.records[r][c])) << now.fields[c].name;
                }
            }
        }
    }
    for (const auto& [file, column, text] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"BEZLESI.DB", "BZL_VYUZ", "louka u potoka"},
             {"JINE_POZ.DB", "JP_VYUZ", "sklad dřeva"},
             {"OST_POZ.DB", "OST_VYUZ", "vodoteč"}}) {
        const TableData now = readParadoxTable(f.data + "/" + file);
        const int c = now.fieldIndex(column);
        // The column had 40 characters in the old plan. It is widened to 70 and keeps its text.
        EXPECT_EQ(70, now.fields[size_t(c)].size);
        EXPECT_EQ(Value(std::string(text)), now.records.at(0)[size_t(c)]);
    }
    const TableData storeys = readParadoxTable(etazPath, o);
    const size_t strVrs = size_t(storeys.fieldIndex("STR_VRS"));
    // The first storey has EKOL_HOD=12, which arrives as the text "12". The second has none, so
    // its new column stays empty.
    EXPECT_EQ(Value(std::string("12")), storeys.records.at(0)[strVrs]); // taken from EKOL_HOD
    EXPECT_TRUE(isNull(storeys.records.at(1)[strVrs]));
    const ParadoxInfo after = readParadoxInfo(etazPath, o);
    // Rewriting the table must keep its protection, code page, sort order and key, and the primary
    // index file has to be there afterwards.
    EXPECT_TRUE(after.schema.encrypted);
    EXPECT_EQ(before.schema.codePage, after.schema.codePage);
    EXPECT_EQ(before.sortOrder, after.sortOrder);
    EXPECT_EQ(1, after.schema.keyFieldCount);
    EXPECT_TRUE(std::filesystem::exists(f.data + "/ETAZ.PX"));

    // A second run changes nothing.
    const auto data = folderBytes(f.data), phs = folderBytes(f.phs);
    { TOvr98 again(f.data, f.programDir); }
    // With all columns present the module must not rewrite anything, in either folder.
    EXPECT_EQ(data, folderBytes(f.data));
    EXPECT_EQ(phs, folderBytes(f.phs));
}

TEST_F(FieldData98, ATableWithSecondaryIndexesIsLeftAsItIs) {
    FieldDataFolders f = write(kOldUnit);
    writeFileAtomic(f.data + "/ETAZ.X02", "index");
    // Written in small letters on purpose: the index files belong to the table whatever the case
    // of their names.
    writeFileAtomic(f.data + "/etaz.Y02", "index");
    std::map<std::string, std::string> etaz;
    for (const auto& [name, bytes] : folderBytes(f.data))
        if (upperCase(name).rfind("ETAZ.", 0) == 0) etaz[name] = bytes;
    {
        TOvr98 m(f.data, f.programDir);
        EXPECT_EQ((V{"ETAZ.DB"}), m.TablesLeftUnchanged);
        // Told with the messages of the load, once.
        EXPECT_EQ(loadMessages().examples(), V{sources_messages::TablesWithSecondaryIndexes("ETAZ.DB")});
        EXPECT_TRUE(dialogs.statusText.empty());
        EXPECT_FALSE(m.table("TB_ETAZ").hasField("KVAL_HS"));
        EXPECT_FALSE(m.table("TB_ETAZ").hasField("STR_VRS"));
        EXPECT_TRUE(m.table("TB_SK").hasField("CISLO_TEL")); // the others are upgraded
        // Opening the tables a second time meets the same index files again, but neither the list
        // nor the messages of the load may grow.
        m.CloseDataTables();
        m.OpenDataTables();
        EXPECT_EQ((V{"ETAZ.DB"}), m.TablesLeftUnchanged); // named once
        EXPECT_EQ(loadMessages().count(), 1u);
    }
    // A file that had disappeared would give an empty text here and fail the comparison too, so
    // all files of the table are covered, the indexes included.
    for (const auto& [name, bytes] : etaz) EXPECT_EQ(bytes, folderBytes(f.data)[name]) << name;
}

TEST_F(FieldData98, AnUpgradeFailingHalfWayLeavesEveryFileAsItWas) {
    using file_faults::Op;
    // The faults strike at different depths, from the very first write to the twelfth rename, so
    // that the upgrade is stopped both before and after some files have been prepared.
    for (auto [op, nth] : std::vector<std::pair<Op, int>>{
             {Op::Write, 1}, {Op::Write, 6}, {Op::Write, 30}, {Op::Rename, 3}, {Op::Rename, 12}}) {
        SCOPED_TRACE(std::to_string(int(op)) + "/" + std::to_string(nth));
        // The PHS tables are upgraded apart, before the data tables; the data folder is compared.
        FieldDataFolders f = write(kOldUnit);
        const auto data = folderBytes(f.data);
        // The private copies go to a temporary folder of the test's own, which must end empty.
        const std::string temp = unitRoot + "/tmp";
        // The folder lies beside the data folder and not in it, so the private copies cannot
        // disturb the comparison of the data files.
        std::filesystem::create_directories(temp);
        const char* oldTemp = std::getenv("TMPDIR");
        // Copied at once, because the pointer from getenv may no longer be valid after setenv.
        const std::string keptTemp = oldTemp ? oldTemp : "";
        ::setenv("TMPDIR", temp.c_str(), 1);
        // Set only after the unit is written and its bytes are taken, so the count starts with the
        // module's own file operations.
        file_faults::failNth(op, nth, EIO);
        try {
            TOvr98 m(f.data, f.programDir);
            ADD_FAILURE() << "no failure";
        } catch (const Ovr98Error& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("zůstaly beze změny")) << e.what();
        }
        file_faults::reset();
        // A variable that was not set before is removed again and not left as an empty text.
        if (oldTemp)
            ::setenv("TMPDIR", keptTemp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        EXPECT_EQ(data, folderBytes(f.data));
        EXPECT_TRUE(std::filesystem::is_empty(temp));
    }
}

TEST_F(FieldData98, TheSampleUnitIsDetectedAsA98UnitAndOpens) {
    FieldDataFolders f = write(readFile(std::string(RUXA_SOURCE_DIR) + "/samples/ukazka98.txt"));
    TLesniCelek unit;
    unit.DetectDataSource(false, f.data, false, false);
    EXPECT_EQ(DataKindFieldData98, unit.StoredDataKind());
    EXPECT_EQ(999, unit.GetLHC()->LHC_KOD);
    // The module is opened by the test itself on the same folder; the unit above only shows that
    // detection chooses kind 98 and code 999.
    TOvr98 m(f.data, f.programDir);
    EXPECT_EQ((V{"1", "2", "3"}), column(m.table("TB_ODD"), "ODD"));
    m.table("TB_ODD").first();
    EXPECT_EQ((V{"a", "b"}), column(m.table("TB_DL"), "DIL"));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
}

} // namespace
} // namespace ruxa::testing
