#include <gtest/gtest.h>

#include <sys/stat.h>

#include "codelists/enterprise_db.h"
#include "fixtures/temp_dir.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"

namespace ruxa {
namespace {

TEST(EnterpriseDb, SettingsFromTheAliasFile) {
    testing::TempDir dir;
    IniFile empty(dir.file("none.ini"));
    EnterpriseDbSettings d = ReadEnterpriseDbSettings(empty);
    EXPECT_EQ(d.alias, "Qst");
    EXPECT_EQ(d.databaseName, "Qst_ORAC");
    EXPECT_EQ(d.driver, "QODBC");
    EXPECT_EQ(d.userName, "LHP");
    EXPECT_TRUE(d.passwordFile.empty());

    dir.write("aliases.ini", "[qst]\r\nDriver=QPSQL\r\nDatabase=lhp\r\nHost=db.example\r\nPort=5433\r\n"
                             "user=LHP2\r\nPasswordFile=/home/u/.qst\r\nPassword=tajne\r\n");
    IniFile aliases(dir.file("aliases.ini"));
    EnterpriseDbSettings s = ReadEnterpriseDbSettings(aliases);
    EXPECT_EQ(s.driver, "QPSQL");
    EXPECT_EQ(s.database, "lhp");
    EXPECT_EQ(s.host, "db.example");
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.userName, "LHP2");
    EXPECT_EQ(s.passwordFile, "/home/u/.qst");
}

TEST(EnterpriseDb, PasswordOnlyFromAFileOfItsOwner) {
    testing::TempDir dir;
    std::string path = dir.write("qst.pwd", "Heslo1\r\n");
    ::chmod(path.c_str(), 0600);
    std::string error;
    EXPECT_EQ(ReadProtectedPassword(path, &error), "Heslo1");
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(ReadProtectedPassword(path, &error), std::nullopt);
    EXPECT_NE(error.find("vlastník"), std::string::npos);
    EXPECT_EQ(error.find("Heslo1"), std::string::npos);
    EXPECT_EQ(ReadProtectedPassword(dir.file("none.pwd"), &error), std::nullopt);

    ScriptedDialogs dialogs;
    EnterpriseDbSettings s;
    s.passwordFile = path; // still readable by the group: refused and reported
    EXPECT_EQ(EnterpriseDbPassword(s), std::nullopt);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.lastText().find("Heslo1"), std::string::npos);

    s.passwordFile.clear(); // asked for
    dialogs.inputAnswers.push_back("Zadane");
    EXPECT_EQ(EnterpriseDbPassword(s), "Zadane");
    EXPECT_EQ(EnterpriseDbPassword(s), std::nullopt);  // cancelled
    EXPECT_EQ(dialogs.events.back().kind, "password"); // typed into a masked field
}

TEST(EnterpriseDb, LookupStatements) {
    EXPECT_EQ(EnterpriseLookupSql(ForestManagerLookup("7", "12")),
              "select * from C_054 where LHC_ID = ? and KOD = ?");
    EXPECT_EQ(EnterpriseLookupSql(OwnerLookup("7", "101", "1")),
              "select * from C_MAJ where LHC_ID = ? and MAJ_KOD = ? and MAJ_DRUH = ?");
    EnterpriseNameLookup org = OrgUnitLookup("3", "7", "2");
    EXPECT_EQ(EnterpriseLookupSql(org), "select * from C_ORG_UR where KOD = ? and LHC_ID = ? and PORADI = ?");
    EXPECT_EQ(org.keys[2].second, "2");
    EXPECT_EQ(org.nameColumn, "POPIS");
    EXPECT_EQ(EnterpriseLookupSql(CadastreLookup("612345")), "select * from C_KU where KOD = ?");
    EXPECT_EQ(EnterpriseMissingName("612345"), "-612345-");
}

} // namespace
} // namespace ruxa
