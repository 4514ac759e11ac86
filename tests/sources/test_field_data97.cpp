// The 97 data module over generated folders of the 97 structure: the declared fields, the links
// (other land and other areas under the compartment), the proposal views, the three repairs with
// their messages, refused tables, a table with secondary index files and the folder dialog.

#include "field_data_test_support.h"
#include "fixtures/temp_dir.h"
#include "generators/field_data_generator.h"
#include "sources/field_data97.h"
#include "sources/load_messages.h"
#include "sources_test_support.h"

#include <filesystem>
#include <unistd.h>

#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "sources/directory_chooser.h"
#include "sources/sources_messages.h"

namespace ruxa::testing {
namespace {

// Opens TOvr, the 97 data module, over folders generated from this small text description and
// checks what its constructor does: it opens the tables, adds a few missing columns, or throws
// Ovr97Error. Each test parses the description, changes the set in memory, has write() put it on
// disk and then constructs the module. Detail tables show only the rows of their master's current
// row, so the tests position the masters from the top down before they read a detail. Messages
// reach the test through the scripted dialogs of the base fixture.
const char* kUnit97 = R"(lhc LHC_KOD=0123 LHC_NAZ="Celek 97" LHP_OD=1997 LHP_DO=2006
odd 1
  dil a
    por 1
      bzl 3 BZL_P=0.5
      psk 1
        etaz 1 VEK=40
          drevina SM
          navrh 11 N_Zkratka_dreviny=SM
          navrh 10 N_Zkratka_dreviny=SM
          navrh 12 N_Zkratka_dreviny=SM
          navrh 1 N_Zkratka_dreviny=BK
          navrh 8 N_Zkratka_dreviny=SM
    por 2
  jp 4 JP_P=0.2
  ost 5 OST_P=0.1
odd 2
  dil a
)";

class FieldData97 : public SourcesTest {
protected:
    FieldDataSet set97(const std::string& description = kUnit97) {
        return parseFieldDataDescription(description, FieldDataStructure::V97);
    }
    // Written to memory-backed storage where there is one (the writer syncs every file).
    FieldDataFolders write(const FieldDataSet& set) {
        // The path is chosen once per test, and the process number and test name keep parallel
        // runs apart in the shared /dev/shm. Each later write() clears the folder first, so
        // nothing of an earlier case stays.
        if (unitRoot.empty()) {
            unitRoot = (root / "unit").string();
            if (std::filesystem::is_directory("/dev/shm"))
                unitRoot = "/dev/shm/ruxa_fd97_" + std::to_string(::getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        }
        std::filesystem::remove_all(unitRoot);
        return writeFieldDataSet(set, unitRoot);
    }
    void TearDown() override {
        std::error_code ec;
        // Under /dev/shm the unit lies outside the fixture's root and has to be removed here. With
        // the error code a failed removal does not throw out of TearDown.
        if (!unitRoot.empty()) std::filesystem::remove_all(unitRoot, ec);
        SourcesTest::TearDown();
    }
    // Reads the rows visible now and leaves the cursor behind the last one. Before the details of
    // this table are read, the caller has to put it back on a row.
    static std::vector<std::string> column(db::Table& t, const char* name) {
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) out.push_back(t.field(name).asString());
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& e : dialogs.events)
            if (e.kind == "message") out.push_back(e.text);
        return out;
    }
    using V = std::vector<std::string>;
    std::string unitRoot;
};

TEST_F(FieldData97, TheDeclaredTablesOpenAndOtherLandHangsOnTheCompartment) {
    FieldDataFolders f = write(set97());
    TOvr m(f.data, f.programDir);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(m.TablesLeftUnchanged.empty());
    for (const char* c :
         {"Tb_LHC",      "TB_ODD",    "TB_DL",     "TB_Porost",  "TB_POR_POZN", "TB_PREKRYV", "Tb_BZL",
          "Tb_jine",     "Tb_ost",    "TB_SK",     "TB_PS_POZN", "TB_ETAZ",     "TB_DR",      "Tb_Poskoz",
          "TB_TEZOB",    "TB_NAVRH",  "TB_Pror",   "TB_ZAL",     "Tb_navrh1",   "TB_ID",      "Tb_Nal",
          "Tb_leob",     "Tb_tety",   "tb_imise",  "TB_Majetky", "Tb_katastry", "TB_OLH",     "TB_HS",
          "TB_MEL_DREV", "TB_OrgUr1", "TB_OrgUr2", "Tb_ZP_TEZBY"})
        EXPECT_TRUE(m.table(c).active()) << c;
    // The two cases differ: TB_porKTG is known to the module but stays closed, while Tb_ZvlSt does
    // not exist in it at all.
    EXPECT_FALSE(m.table("TB_porKTG").active());
    EXPECT_FALSE(m.hasTable("Tb_ZvlSt"));

    db::Table& odd = m.table("TB_ODD");
    db::Table& stands = m.table("TB_Porost");
    odd.first();
    EXPECT_EQ((V{"1", "2"}), column(stands, "POR"));
    // Other land and other areas belong to the compartment, whichever stand is current.
    for (stands.first(); !stands.eof(); stands.next()) {
        EXPECT_EQ((V{"4"}), column(m.table("Tb_jine"), "JP"));
        EXPECT_EQ((V{"5"}), column(m.table("Tb_ost"), "OST"));
    }
    stands.first();
    EXPECT_EQ((V{"3"}), column(m.table("Tb_BZL"), "BZL"));
    // The second compartment has no other land, so moving the master alone must empty the detail.
    odd.next();
    EXPECT_TRUE(m.table("Tb_jine").isEmpty());

    // The proposal views of the first storey, set again for each storey row.
    odd.first();
    m.table("TB_SK").first();
    // The views depend on the storey that is current at this call, so the masters are positioned
    // first. The five proposals split by kind: 11, 10, 12 and 1 each fall in one view, and 8
    // appears only in Tb_navrh1, which has all five.
    m.SetNavrhRanges();
    EXPECT_EQ((V{"11"}), column(m.table("TB_NAVRH"), "N_Druh_vykonu"));
    EXPECT_EQ((V{"10"}), column(m.table("TB_TEZOB"), "N_Druh_vykonu"));
    EXPECT_EQ((V{"12"}), column(m.table("TB_Pror"), "N_Druh_vykonu"));
    EXPECT_EQ((V{"1"}), column(m.table("TB_ZAL"), "N_Druh_vykonu"));
    EXPECT_EQ(5u, column(m.table("Tb_navrh1"), "N_Druh_vykonu").size());
    EXPECT_TRUE(m.finder("FindNavrhDrev").Find("SM", true));
    // The only BK proposal is of kind 1 and lies in TB_ZAL, so it cannot be found among the kind
    // 10 rows.
    EXPECT_FALSE(m.finder("FindTezobDrev").Find("BK", true));
}

TEST_F(FieldData97, TheThreeRepairsAddTheirColumnsOnceWithTheirMessages) {
    FieldDataSet set = set97();
    dropColumn(set, "BEZLESI.DB", "Vyuziti");
    dropColumn(set, "JINE_POZ.DB", "Vyuziti");
    dropColumn(set, "JINE_POZ.DB", "Kategorie");
    dropColumn(set, "OST_POZ.DB", "Vyuziti");
    FieldDataFolders f = write(set);
    {
        // The inner block ends the module's life before the files are read from disk. The messages
        // are expected table by table, with the two for JINE_POZ.DB in the order Vyuziti,
        // Kategorie.
        TOvr m(f.data, f.programDir);
        EXPECT_EQ((V{sources_messages::FillNonForestUse97(), sources_messages::FillOtherLandUse97(),
                     sources_messages::FillOtherLandCategory97(), sources_messages::FillOtherAreaUse97()}),
                  messages());
        m.table("TB_ODD").first();
        db::Table& other = m.table("Tb_jine");
        other.first();
        EXPECT_EQ("4", other.field("JP").asString());
        // The description gives 0.2, but the text of the field has a decimal comma. The old values
        // survive the repair, and the added columns are empty.
        EXPECT_EQ("0,2", other.field("JP_P").asString());
        EXPECT_TRUE(other.field("Vyuziti").isNull());
        EXPECT_TRUE(other.field("Kategorie").isNull());
    }
    for (const char* file : {"BEZLESI.DB", "JINE_POZ.DB", "OST_POZ.DB"}) {
        // Read from the file itself, since a column added only in the open table would bring the
        // messages back at the next start.
        const ParadoxInfo info = readParadoxInfo(joinPath(f.data, file));
        EXPECT_GE(info.schema.fieldIndex("Vyuziti"), 0) << file;
    }
    // The next start opens the tables without a message.
    dialogs.events.clear();
    TOvr again(f.data, f.programDir);
    EXPECT_TRUE(messages().empty());
}

TEST_F(FieldData97, OnlyTheMissingRepairColumnIsAddedAndTold) {
    FieldDataSet set = set97();
    dropColumn(set, "JINE_POZ.DB", "Kategorie");
    FieldDataFolders f = write(set);
    TOvr m(f.data, f.programDir);
    // Vyuziti is still in the table, so its message must not appear beside the one for Kategorie.
    EXPECT_EQ((V{sources_messages::FillOtherLandCategory97()}), messages());
}

TEST_F(FieldData97, ATableWithoutADeclaredFieldIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* file;
        const char* drop;     // a column removed
        const char* retype;   // a column given the type of text
        const char* expected; // the error
    } cases[] = {
        {"PS.DB", "LT", "", "Tabulku PS.DB nelze otevřít: chybí sloupce LT. Lesní celek se nenačte."},
        {"ODDELENI.DB", "", "ODD",
         "Tabulku ODDELENI.DB nelze otevřít: nevhodný typ sloupců ODD. Lesní celek se nenačte."},
        // A repaired table that lacks another column is refused as well, and not repaired.
        {"BEZLESI.DB", "BZL_VYUZ", "",
         "Tabulku BEZLESI.DB nelze otevřít: chybí sloupce BZL_VYUZ. Lesní celek se nenačte."},
    };
    for (const Case& c : cases) {
        FieldDataSet set = set97();
        if (*c.drop) dropColumn(set, c.file, c.drop);
        // An empty text in drop or retype means no change of that sort. With a retype the values
        // are replaced too, since the records must fit the new text type when the table is
        // written.
        if (*c.retype) {
            TableData& t = set.folders["DATA"][c.file];
            const int i = t.fieldIndex(c.retype);
            t.fields[size_t(i)] = FieldDef{c.retype, FieldType::Alpha, 3};
            for (Record& r : t.records) r[size_t(i)] = Value(std::string("1"));
        }
        FieldDataFolders f = write(set);
        const std::string before = slurp(joinPath(f.data, c.file));
        try {
            TOvr m(f.data, f.programDir);
            ADD_FAILURE() << c.file << " opened";
        } catch (const Ovr97Error& e) {
            EXPECT_EQ(c.expected, std::string(e.what()));
        }
        // Whatever the reason for the refusal, the file must have the same bytes as before the
        // module touched it.
        EXPECT_EQ(before, slurp(joinPath(f.data, c.file))) << c.file;
    }
    EXPECT_TRUE(messages().empty());
}

// A table that does not open stops the loading, told by its file name with the reason in Czech:
// a code list missing from the program's CISELNIK, a damaged data table.
TEST_F(FieldData97, ATableThatDoesNotOpenIsToldByItsNameWithTheReasonInCzech) {
    const struct {
        bool codeList;
        const char* file;
        // The reason is kept as a function and called only when the texts are compared.
        std::string (*why)();
    } cases[] = {
        {true, "CIS_NALE.DB", sources_messages::TableFileMissing},
        {false, "DILEC.DB", sources_messages::TableFileDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FieldDataFolders f = write(set97());
        const std::string path = joinPath(c.codeList ? f.ciselnik : f.data, c.file);
        if (c.codeList) {
            std::filesystem::remove(path);
        } else {
            std::string bytes = slurp(path);
            // Overwrites the start of the file and keeps its length, so the table is present but
            // its header cannot be read. This must be told as damaged, not as missing.
            std::fill_n(bytes.begin(), 64, 'x');
            writeFileAtomic(path, bytes);
        }
        try {
            TOvr m(f.data, f.programDir);
            ADD_FAILURE() << c.file << " opened";
        } catch (const Ovr97Error& e) {
            EXPECT_EQ(std::string(e.what()), sources_messages::FieldDataTableNotOpened(c.file, c.why()));
        }
    }
}

TEST_F(FieldData97, ATableWithSecondaryIndexFilesOpensWithoutTheColumn) {
    FieldDataSet set = set97();
    dropColumn(set, "BEZLESI.DB", "Vyuziti");
    FieldDataFolders f = write(set);
    const std::string index = joinPath(f.data, "BEZLESI.X02");
    // The content is no real index; the presence of a file with this name is enough to keep the
    // module from rewriting the table.
    writeText(f.data, "BEZLESI.X02", "index of the field-data program");
    const std::string before = slurp(joinPath(f.data, "BEZLESI.DB"));
    TOvr m(f.data, f.programDir);
    EXPECT_EQ(before, slurp(joinPath(f.data, "BEZLESI.DB")));
    EXPECT_EQ((V{"BEZLESI.DB"}), m.TablesLeftUnchanged);
    // The unchanged table is told among the messages of the load and not in a dialog, so
    // messages() stays empty.
    EXPECT_EQ(loadMessages().examples(), V{sources_messages::TablesWithSecondaryIndexes("BEZLESI.DB")});
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(m.table("Tb_BZL").active());
    EXPECT_FALSE(m.table("Tb_BZL").hasField("Vyuziti"));
}

TEST_F(FieldData97, TheFolderDialogIsOfferedUnlessManagerIsNe) {
    FieldDataFolders f = write(set97());
    setProgramDir(f.programDir); // its code lists, and qev.ini beside it
    writeText(f.programDir, "qev.ini", "[DATABASE]\r\nDATA=PATH=" + f.data + "\r\n");
    std::vector<DirectoryChoice> asked;
    std::string answer = kNothingChosen;
    setDirectoryChooser([&](const DirectoryChoice& c) {
        asked.push_back(c);
        return answer;
    });
    // Declared after asked and answer, so it is destroyed before them. The chooser, which refers
    // to both, is thus taken out even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { setDirectoryChooser({}); }
    } restore;
    // The constructor without folders takes them from qev.ini and the dialog. Leaving the dialog
    // ends the loading with one message and the exception.
    EXPECT_THROW(TOvr m, Ovr97Error);
    ASSERT_EQ(1u, asked.size());
    // The dialog opens at the folder from DATA, without the PATH= in front of it.
    EXPECT_EQ(f.data, asked[0].startDir);
    EXPECT_EQ("Vyhledej adresář dat vunu97.", asked[0].caption);
    EXPECT_EQ(1, asked[0].compactMode);
    EXPECT_EQ((V{"Neuspěšné otevření souboru s údaji."}), messages());

    answer = f.data;
    {
        TOvr m;
        std::string folder;
        m.GetDataFolder(folder);
        EXPECT_EQ(f.data, folder);
    }
    EXPECT_EQ("PATH=" + f.data, IniFile(qevIniPathForRead()).readString("DATABASE", "DATA"));

    writeText(f.programDir, "qev.ini", "[DATABASE]\r\nDATA=PATH=" + f.data + "\r\nMANAGER=NE\r\n");
    asked.clear();
    // With MANAGER=NE the module opens from the DATA key alone. The list was cleared before, so an
    // empty list proves that no dialog was asked for.
    TOvr quiet;
    EXPECT_TRUE(asked.empty());
}

} // namespace
} // namespace ruxa::testing
