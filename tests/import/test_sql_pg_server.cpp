// The start of the tests' PostgreSQL server: a server that does not come up fails the start and
// the tests that need it; a machine without PostgreSQL skips them.

#include <gtest/gtest-spi.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/import/sql_test_support.h"

namespace ruxa::testing {
namespace {

// Runs the server script with the PostgreSQL binaries of `bindir`; its exit code. The script is
// this process's child, so its run folder is <base>/run-<our pid>.
int runServerScript(const std::string& command, const std::string& base, const std::string& bindir) {
    const std::string script = std::string(RUXA_SOURCE_DIR) + "/tests/import/pg_test_server.sh";
    const std::string line = "export RUXA_PG_BINDIR='" + bindir + "'; exec bash '" + script + "' " + command +
                             " '" + base + "' >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PgTestServer, AServerThatDoesNotStartFailsTheTestsAndNoPostgreSQLSkipsThem) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755); // the stand-in runs as "postgres" when the tests run as root
    const std::string bindir = dir.mkdir("bin");
    ::chmod(bindir.c_str(), 0755);
    const std::string initdb = dir.write("bin/initdb", "#!/bin/sh\nexit 0\n");
    const std::string pgCtl = dir.write("bin/pg_ctl", "#!/bin/sh\necho 'stand-in: no server' >&2\nexit 1\n");
    ::chmod(initdb.c_str(), 0755);
    ::chmod(pgCtl.c_str(), 0755);
    const std::string base = dir.file("pg");
    const std::string info = base + "/run-" + std::to_string(::getpid());

    EXPECT_EQ(runServerScript("start", base, bindir), 1);
    EXPECT_FALSE(std::filesystem::exists(info + "/server.env"));
    EXPECT_EQ(slurp(info + "/failed"), "the server did not start: \n");
    {
        EnvironmentVariable env("RUXA_PG_INFO", info);
        EXPECT_NONFATAL_FAILURE(SqlFixture(Backend::PostgreSQL, "LHP"), "the server did not start");
    }
    EXPECT_EQ(runServerScript("stop", base, bindir), 0);
    EXPECT_FALSE(std::filesystem::exists(info));

    // Without PostgreSQL the start succeeds and the tests skip without a failure.
    EXPECT_EQ(runServerScript("start", base, dir.file("nothing")), 0);
    EXPECT_FALSE(std::filesystem::exists(info + "/failed"));
    EnvironmentVariable env("RUXA_PG_INFO", info);
    SqlFixture f(Backend::PostgreSQL, "LHP");
    EXPECT_NE(f.skipReason().find("PostgreSQL is not there"), std::string::npos) << f.skipReason();
    EXPECT_EQ(runServerScript("stop", base, dir.file("nothing")), 0);
}

} // namespace
} // namespace ruxa::testing
