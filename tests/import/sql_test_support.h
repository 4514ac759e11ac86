#pragma once
// What the SQL tests share: the Qt application the drivers need, the two back ends (an SQLite
// file, and a database of its own on the PostgreSQL server that the test command starts), tables
// written at test time through the connection layer, the login and chooser ports scripted, and
// the dump of a walked unit.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QThread>
#ifdef RUXA_WITH_FORMS
#include <QApplication>
#endif

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "import/sql_connection.h"
#include "import/sql_loaders.h"
#include "model/model_classes.h"
#include "model/model_test_support.h"
#include "model/unit_levels.h"
#include "sources/forest_unit.h"
#include "support/golden_file.h"

namespace ruxa::testing {

inline void ensureQtApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_import_sql";
    static char* argv[] = {name, nullptr};
#ifdef RUXA_WITH_FORMS
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
#else
    new QCoreApplication(argc, argv);
#endif
}

enum class Backend { SQLite, PostgreSQL };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// The server the test command started, from the file its script wrote into the info folder of
// this run (RUXA_PG_INFO, or the run's folder below RUXA_PG_BASE: ctest is the parent of the
// script and of the tests). A test run without the server (neither variable set, or a ctest run
// that left the server's start out) and a machine without PostgreSQL skip the tests; a server
// that was meant to run and does not fails them, and so does a test that asks for the server but
// is not among those that ctest gives it (RUXA_PG_UNLABELLED).
struct PgServer {
    std::string host, user, password, skipReason, failure;
    int port = 0;
    static std::string infoDir() {
        if (const char* dir = std::getenv("RUXA_PG_INFO")) return dir;
        if (const char* base = std::getenv("RUXA_PG_BASE"))
            return std::string(base) + "/run-" + std::to_string(::getppid());
        return {};
    }
    static PgServer fromEnvironment() {
        PgServer s;
        if (std::getenv("RUXA_PG_UNLABELLED")) {
            s.failure = s.skipReason =
                "this test uses the PostgreSQL server, which ctest gives only the "
                "tests that SERVER_TESTS of their program names (tests/*/CMakeLists.txt)";
            return s;
        }
        const std::string dir = infoDir();
        if (dir.empty()) {
            s.skipReason = "neither RUXA_PG_INFO nor RUXA_PG_BASE is set: run the tests through ctest, which "
                           "starts the server";
            return s;
        }
        // The start script makes the folder before anything else: without it no start ran.
        if (!std::filesystem::is_directory(dir)) {
            s.skipReason = "the PostgreSQL server of the tests was not started for this run (no " + dir +
                           "): ctest starts it for the tests labelled pg";
            return s;
        }
        std::ifstream env(dir + "/server.env");
        if (!env) {
            const std::string unavailable = slurp(dir + "/unavailable");
            if (!unavailable.empty()) {
                s.skipReason = "PostgreSQL is not there: " + unavailable;
                return s;
            }
            const std::string failed = slurp(dir + "/failed");
            s.failure = "the PostgreSQL server of the tests is not running: " +
                        (failed.empty() ? "no server.env in " + dir : failed);
            s.skipReason = s.failure;
            return s;
        }
        std::string line;
        while (std::getline(env, line)) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "RUXA_PG_HOST") s.host = value;
            if (key == "RUXA_PG_PORT") s.port = std::atoi(value.c_str());
            if (key == "RUXA_PG_USER") s.user = value;
            if (key == "RUXA_PG_PASSWORD") s.password = value;
        }
        return s;
    }
};

// One test's database in a back end, with the alias file in a per-user folder of its own.
class SqlFixture {
public:
    SqlFixture(Backend backend, const std::string& alias) : backend_(backend) {
        ensureQtApplication();
        registerModelClasses();
        registerSqlLoaders();
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old) oldXdg_ = old;
        hadXdg_ = old != nullptr;
        ::setenv("XDG_DATA_HOME", dir_.file("user").c_str(), 1);
        alias_.name = alias;
        if (backend == Backend::SQLite) {
            alias_.driver = "QSQLITE";
            alias_.databaseName = dir_.file("plan.sqlite");
            password_ = "sqlite-heslo-7";
            user_ = "planovac";
        } else {
            server_ = PgServer::fromEnvironment();
            if (!server_.failure.empty()) ADD_FAILURE() << server_.failure;
            if (!server_.skipReason.empty()) return;
            static int counter = 0;
            dbName_ = "ruxa_t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
            admin(server_.password, "CREATE DATABASE " + dbName_);
            alias_.driver = "QPSQL";
            alias_.databaseName = dbName_;
            alias_.hostName = server_.host;
            alias_.port = server_.port;
            password_ = server_.password;
            user_ = server_.user;
        }
        alias_.userName = user_;
        writeAlias(alias_);
        writer_ = SqlConnection::open(alias_, user_, password_, SqliteFile::MayCreate);
    }

    ~SqlFixture() {
        writer_.reset();
        if (!dbName_.empty()) {
            try {
                admin(server_.password, "DROP DATABASE IF EXISTS " + dbName_ + " WITH (FORCE)");
            } catch (const std::exception&) {
            }
        }
        if (hadXdg_)
            ::setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    // Why the test goes no further: the back end is not there (a failure is already recorded
    // when it should have been).
    const std::string& skipReason() const { return server_.skipReason; }
    const std::string& password() const { return password_; }
    const std::string& user() const { return user_; }
    const SqlAlias& alias() const { return alias_; }
    const TempDir& dir() const { return dir_; }
    SqlConnection& writer() { return *writer_; }

    // CREATE TABLE with "NAME type" columns; "int", "dec" and "text" as the schema names them.
    void table(const std::string& name, const std::vector<std::string>& columns) {
        std::string sql = "CREATE TABLE " + name + " (";
        for (size_t i = 0; i < columns.size(); ++i) {
            std::string c = columns[i];
            const size_t sp = c.find(' ');
            const std::string type = c.substr(sp + 1);
            sql += (i ? ", " : "") + c.substr(0, sp) + " " +
                   (type == "int"   ? "INTEGER"
                    : type == "dec" ? "DOUBLE PRECISION"
                                    : "VARCHAR(120)");
        }
        writer_->run(sql + ")");
    }

    // One row; the columns not named are NULL.
    void row(const std::string& table, const std::vector<std::pair<std::string, SqlValue>>& values) {
        std::string names, marks;
        std::vector<SqlValue> bound;
        for (const auto& [name, value] : values) {
            names += (names.empty() ? "" : ", ") + name;
            marks += marks.empty() ? "?" : ", ?";
            bound.push_back(value);
        }
        writer_->run("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", bound);
    }

    // True when no file below the test's folders holds the password.
    bool passwordInNoFile() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (!entry.is_regular_file()) continue;
            if (slurp(entry.path().string()).find(password_) != std::string::npos) {
                ADD_FAILURE() << "the password stands in " << entry.path();
                return false;
            }
        }
        return true;
    }

private:
    void admin(const std::string& password, const std::string& sql) {
        SqlAlias a;
        a.name = "admin";
        a.driver = "QPSQL";
        a.databaseName = "postgres";
        a.hostName = server_.host;
        a.port = server_.port;
        std::unique_ptr<SqlConnection> c = SqlConnection::open(a, server_.user, password);
        c->run(sql);
    }

    Backend backend_;
    TempDir dir_;
    PgServer server_;
    SqlAlias alias_;
    std::string user_, password_, dbName_;
    std::string oldXdg_;
    bool hadXdg_ = false;
    std::unique_ptr<SqlConnection> writer_;
};

// Ends every other connection to the fixture's database on the PostgreSQL server, as a server
// that drops them does, and waits until they are gone.
inline void dropOtherConnections(SqlFixture& f) {
    const std::string others =
        " FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()";
    f.writer().run("SELECT pg_terminate_backend(pid)" + others);
    for (int i = 0; i < 500; ++i) {
        QSqlQuery left = f.writer().run("SELECT COUNT(*)" + others);
        if (left.next() && left.value(0).toInt() == 0) break;
        QThread::msleep(10);
    }
}

// The login dialog answered from a script: the first `cancelled` attempts cancel, then each
// attempt takes the next entries (the alias and user kept when a scripted one is empty); an
// exhausted script cancels. Every call is counted.
class ScriptedLogin {
public:
    explicit ScriptedLogin(std::vector<LoginEntries> answers, size_t cancelled = 0)
        : answers_(std::move(answers)) {
        setLoginDialog([this, cancelled](LoginEntries& e) {
            offered.push_back(e);
            if (offered.size() <= cancelled || next_ >= answers_.size()) return false;
            const LoginEntries& a = answers_[next_++];
            if (!a.alias.empty()) e.alias = a.alias;
            if (!a.userName.empty()) e.userName = a.userName;
            e.password = a.password;
            return true;
        });
    }
    ~ScriptedLogin() { setLoginDialog({}); }
    std::vector<LoginEntries> offered; // what the dialog was shown with, attempt by attempt

private:
    std::vector<LoginEntries> answers_;
    size_t next_ = 0;
};

// The unit lists of both databases answered from a script: each showing takes the next key; an
// exhausted script chooses nothing. Every showing is counted.
class ScriptedUnitLists {
public:
    explicit ScriptedUnitLists(std::vector<SqlUnitKey> answers) : answers_(std::move(answers)) {
        setSqlUnitChooser([this](SqlPlanDatabase&) { return next(); });
        setEnterpriseUnitChooser([this](SqlConnection&) { return next(); });
    }
    ~ScriptedUnitLists() {
        setSqlUnitChooser({});
        setEnterpriseUnitChooser({});
    }
    int shown = 0;

private:
    std::optional<SqlUnitKey> next() {
        ++shown;
        if (next_ >= answers_.size()) return std::nullopt;
        return answers_[next_++];
    }
    std::vector<SqlUnitKey> answers_;
    size_t next_ = 0;
};

// The walked unit: the header after the first compartment, then each compartment as it was
// loaded, with the stands' text lines.
inline std::string dumpWalk(TLesniCelek& unit, int maxSteps = 50) {
    std::string out;
    auto dumpCurrent = [&] {
        TOddeleni* c = unit.GetLHC()->GetOddeleni();
        if (!c) return;
        out += dumpTree(*c);
        for (TElement* d : c->GetDilecMN()->Elements())
            if (auto* dil = dynamic_cast<TDilec*>(d))
                for (TElement* p : dil->GetPorostMN()->Elements())
                    if (auto* stand = dynamic_cast<TPorost*>(p))
                        for (const std::string& line : stand->POR_TEXT)
                            out += "POR_TEXT " + stand->GetCeleOznaceni() + ": \"" + line + "\"\n";
    };
    unit.LoadFirstCompartment();
    const TLHC& h = *unit.GetLHC();
    out += "header " + std::to_string(h.LHC_KOD) + "/" + std::to_string(h.LHC_KOD_ID) + " \"" + h.LHC_NAZ +
           "\" " + h.LHP_OD + "-" + h.LHP_DO + " ETAT_TO=" + std::to_string(h.ETAT_TO) +
           " ETAT_TV=" + std::to_string(h.ETAT_TV) + "\n";
    dumpCurrent();
    for (int i = 0; i < maxSteps && !unit.IsEndOfData(); ++i) {
        unit.LoadNextCompartment(false);
        dumpCurrent();
    }
    return out;
}

// Compares with the golden file beside the fixture's description (RUXA_UPDATE_GOLDEN=1 rewrites it).
inline void expectSqlGolden(const std::string& actual, const std::string& relative) {
    EXPECT_TRUE(
        matchesGoldenFile(actual, std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/import/" + relative));
}

} // namespace ruxa::testing
