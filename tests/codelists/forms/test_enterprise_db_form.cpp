#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/stat.h>

#include "codelists/forms/enterprise_db_form.h"
#include "fixtures/temp_dir.h"
#include "platform/dialogs.h"

namespace ruxa {
namespace {

// Qt's plugins (the SQL drivers) want an application object; the forms of this executable want
// a widget application.
void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_codelists_forms";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// An SQLite file with the enterprise code tables the name lookups read and one data table.
std::string makeEnterpriseDatabase(const testing::TempDir& dir) {
    ensureApplication();
    std::string path = dir.file("qst.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
        db.setDatabaseName(QString::fromStdString(path));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : {
                 "create table C_054 (LHC_ID integer, KOD varchar(10), JMENO varchar(60))",
                 "create table C_MAJ (LHC_ID integer, MAJ_KOD varchar(10), MAJ_DRUH varchar(2), MAJ_NAZ "
                 "varchar(60))",
                 "create table C_ORG_UR (KOD varchar(10), LHC_ID integer, PORADI varchar(1), POPIS "
                 "varchar(60))",
                 "create table C_KU (KOD varchar(10), POPIS varchar(60))",
                 "create table T_ODD (LHC_ID integer, ODD integer)",
                 "insert into C_054 values (7, '12', 'Novák Jan')",
                 "insert into C_054 values (8, '12', 'Jiný hajný')",
                 "insert into C_MAJ values (7, '101', '1', 'Lesy obce Dolní Lhota')",
                 "insert into C_MAJ values (7, '101', '2', 'Soukromý vlastník')",
                 "insert into C_ORG_UR values ('3', 7, '1', 'Lesní správa Žďár')",
                 "insert into C_ORG_UR values ('3', 7, '2', 'Polesí Řečice')",
                 "insert into C_KU values ('612345', 'Křižanov')",
                 "insert into T_ODD values (7, 0)",
                 "insert into T_ODD values (7, 1)",
                 "insert into T_ODD values (7, 2)",
                 "insert into T_ODD values (8, 1)",
             })
            EXPECT_TRUE(q.exec(sql)) << sql;
    }
    QSqlDatabase::removeDatabase("setup");
    return path;
}

EnterpriseDbSettings sqliteSettings(const std::string& path) {
    EnterpriseDbSettings s;
    s.driver = "QSQLITE";
    s.database = path;
    return s;
}

TEST(EnterpriseDbForm, NameLookupsAgainstTheCodeTables) {
    testing::TempDir dir;
    TFOraQst form(sqliteSettings(makeEnterpriseDatabase(dir)));
    EXPECT_EQ(form.caption(), "FOraQst");
    ASSERT_TRUE(form.Connect()) << form.lastError().toStdString();
    EXPECT_EQ(form.Qst_Database().connectionName(), "Qst_ORAC");
    EXPECT_TRUE(form.Qst_Database().isOpen());
    form.LHC_ID = "7";
    EXPECT_EQ(form.LookupForestManager("12"), "Novák Jan");
    EXPECT_EQ(form.LookupForestManager("13"), "-13-");
    EXPECT_EQ(form.LookupOwner("101", "2"), "Soukromý vlastník");
    EXPECT_EQ(form.LookupOwner("101", "3"), "-101-");
    EXPECT_EQ(form.LookupOrgUnit("3", "1"), "Lesní správa Žďár");
    EXPECT_EQ(form.LookupOrgUnit("3", "2"), "Polesí Řečice");
    EXPECT_EQ(form.LookupCadastre("612345"), "Křižanov");
    EXPECT_EQ(form.LookupCadastre("O'Brien"), "-O'Brien-"); // a parameter, not spliced into the text
    EXPECT_FALSE(form.Qu_Cisel.isActive());
    form.LHC_ID = "8";
    EXPECT_EQ(form.LookupForestManager("12"), "Jiný hajný");
    EXPECT_EQ(form.LookupOwner("101", "1"), "-101-");
}

TEST(EnterpriseDbForm, QueriesRunOnTheNamedConnection) {
    testing::TempDir dir;
    TFOraQst form(sqliteSettings(makeEnterpriseDatabase(dir)));
    EXPECT_EQ(form.QU_DREVINA.sql(), "select * from DREVINA");
    EXPECT_EQ(form.QuNact.databaseName(), "LHP_ORAC");
    // Before connecting the query has no database.
    form.Qu_ODD.setSql("select * from T_ODD where LHC_ID = ? and ODD <> 0 order by ODD");
    EXPECT_FALSE(form.Qu_ODD.open({QString("7")}));
    ASSERT_TRUE(form.Connect());
    ASSERT_TRUE(form.Qu_ODD.open({QString("7")})) << form.Qu_ODD.lastError().toStdString();
    std::vector<int> compartments;
    while (form.Qu_ODD.next()) compartments.push_back(form.Qu_ODD.value("ODD").toInt());
    EXPECT_EQ(compartments, (std::vector<int>{1, 2}));
    form.Qu_DIL.setSql("select * from T_NEEXISTUJE");
    EXPECT_FALSE(form.Qu_DIL.open());
    EXPECT_FALSE(form.Qu_DIL.lastError().isEmpty());
    form.Disconnect();
    EXPECT_FALSE(form.connected());
    EXPECT_FALSE(form.Qu_ODD.open({QString("7")}));
}

TEST(EnterpriseDbForm, ConnectionFailuresKeepThePasswordOut) {
    testing::TempDir dir;
    ensureApplication();
    ScriptedDialogs dialogs;
    EnterpriseDbSettings s;
    s.driver = "QNEEXISTUJE";
    TFOraQst missingDriver(s);
    EXPECT_FALSE(missingDriver.Connect());
    EXPECT_NE(missingDriver.lastError().indexOf("QNEEXISTUJE"), -1);

    // A server that refuses: the password comes from the protected file and stays out of the error.
    std::string passwordFile = dir.write("qst.pwd", "TajneHeslo42\n");
    ::chmod(passwordFile.c_str(), 0600);
    s.driver = "QPSQL";
    s.host = "127.0.0.1";
    s.port = 1;
    s.database = "qst";
    s.passwordFile = passwordFile;
    TFOraQst refused(s);
    if (QSqlDatabase::isDriverAvailable("QPSQL")) {
        EXPECT_FALSE(refused.Connect());
        EXPECT_FALSE(refused.lastError().isEmpty());
        EXPECT_EQ(refused.lastError().indexOf("TajneHeslo42"), -1);
    }
    // Without a password file the password is asked for; cancelling does not connect.
    s.passwordFile.clear();
    TFOraQst asked(s);
    if (QSqlDatabase::isDriverAvailable("QPSQL")) {
        EXPECT_FALSE(asked.Connect());
        ASSERT_FALSE(dialogs.events.empty());
        EXPECT_EQ(dialogs.events.back().kind, "password");
        EXPECT_NE(asked.lastError().indexOf("zrušeno"), -1);
    }
}

} // namespace
} // namespace ruxa
