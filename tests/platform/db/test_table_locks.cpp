// Paradox tables used by several processes at once, written under failing system calls and by
// writers that are killed: no change is lost unannounced and no reader sees half a table.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "db_test_support.h"
#include "fixtures/processes.h"
#include "fixtures/temp_dir.h"
#include "platform/db/paradox_storage.h"
#include "platform/file_lock.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"
#include "platform/platform_messages.h"

using namespace ruxa;
using namespace ruxa::db;
using namespace ruxa::db::testing;
using ruxa::testing::exitCode;
using ruxa::testing::exitCodes;
using ruxa::testing::spawn;

namespace {

constexpr int kChanged = 1; // the child was told "Table has been changed by another program"

struct SharedFolder : ::testing::Test {
    ruxa::testing::TempDir dir;
    std::shared_ptr<TableStorage> previous;
    std::string table; // the .DB file

    void SetUp() override {
        previous = session().storageFor("x.DB");
        session().setStorage(".DB", std::make_shared<ParadoxStorage>());
        session().addDatabase("Sdilena", dir.path());
        // A memo longer than its leader goes to the .MB, so a save replaces three files.
        Table::createTable("Sdilena", "VYKONY",
                           {longField("ID"), longField("KOLO"), FieldDef{"POZN", FieldType::Memo, 10}}, 1);
        table = dir.file("VYKONY.DB");
    }
    void TearDown() override {
        file_faults::reset();
        FileLock::setWaitLimit(std::chrono::milliseconds(10000));
        session().setStorage(".DB", previous);
        session().removeDatabase("Sdilena");
    }

    static std::string memoFor(int64_t round) {
        return "kolo " + std::to_string(round) + std::string(40, '.');
    }

    // Every row: ID, KOLO and the memo matching KOLO.
    static void fill(Table& t, int rows, int64_t round) {
        for (int id = 1; id <= rows; ++id) {
            if (!t.findKey({int64_t(id)})) {
                t.append();
                t.field("ID").setInteger(id);
            } else {
                t.edit();
            }
            t.field("KOLO").setInteger(round);
            t.field("POZN").setString(memoFor(round));
            t.post();
        }
    }

    // "rows x round" when every row holds the same round and its memo, else what is wrong.
    static std::string describe(Table& t) {
        int rows = 0;
        int64_t round = -1;
        for (t.first(); !t.eof(); t.next(), ++rows) {
            int64_t r = t.field("KOLO").asInteger();
            if (round >= 0 && r != round) return "rounds differ";
            if (t.field("POZN").asString() != memoFor(r)) return "memo of another round";
            round = r;
        }
        return std::to_string(rows) + " x " + std::to_string(round);
    }

    // Appends a row and writes the table.
    static void appendAndClose(Table& t, int id) {
        t.append();
        t.field("ID").setInteger(id);
        t.post();
        t.close();
    }
    // The error that posting a new row gives ("" when the row is taken); the insert is cancelled.
    static std::string postRefusal(Table& t, int id) {
        t.append();
        t.field("ID").setInteger(id);
        std::string message;
        try {
            t.post();
        } catch (const DbError& e) {
            message = e.what();
        }
        t.cancel();
        return message;
    }
    static bool toldChanged(const DbError& e) {
        return std::string(e.what()).starts_with("Table has been changed by another program");
    }

    std::string contents() {
        Table t("Sdilena", "VYKONY");
        t.open();
        return describe(t);
    }

    std::vector<std::string> files() const { return listFolder(dir.path()); }
};

TEST_F(SharedFolder, ProcessesSavingAtOnceWriteInTurnOrAreToldTheTableChanged) {
    ruxa::testing::StartLine start;
    std::vector<pid_t> children;
    for (int i = 1; i <= 8; ++i)
        children.push_back(spawn([&, i] {
            Table t("Sdilena", "VYKONY");
            t.open(); // every process reads the empty table first
            start.wait();
            try {
                appendAndClose(t, i);
                return 0;
            } catch (const DbError& e) {
                return toldChanged(e) ? kChanged : 2;
            }
        }));
    start.open();
    std::vector<int> codes = exitCodes(children);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kChanged), 7);
    Table t("Sdilena", "VYKONY");
    t.open();
    EXPECT_EQ(t.recordCount(), 1); // the one that was written, and no more was reported written
}

TEST_F(SharedFolder, ProcessesThatReadAgainAfterTheRefusalLoseNoRow) {
    ruxa::testing::StartLine start;
    std::vector<pid_t> children;
    for (int i = 1; i <= 8; ++i)
        children.push_back(spawn([&, i] {
            start.wait();
            for (int attempt = 0; attempt < 50; ++attempt) {
                Table t("Sdilena", "VYKONY");
                try {
                    t.open();
                    appendAndClose(t, i);
                    return 0;
                } catch (const DbError& e) {
                    if (!toldChanged(e)) return 2;
                }
            }
            return 3;
        }));
    start.open();
    for (int code : exitCodes(children)) EXPECT_EQ(code, 0);
    Table t("Sdilena", "VYKONY");
    t.open();
    EXPECT_EQ(t.recordCount(), 8);
}

TEST_F(SharedFolder, ReadersNeverSeeHalfAWrittenTable) {
    {
        Table t("Sdilena", "VYKONY");
        t.open();
        fill(t, 20, 0);
    }
    ruxa::testing::StartLine start;
    std::vector<pid_t> children;
    children.push_back(spawn([&] {
        start.wait();
        for (int round = 1; round <= 30; ++round) {
            Table t("Sdilena", "VYKONY");
            t.open();
            fill(t, 20, round);
            t.close();
        }
        return 0;
    }));
    for (int reader = 0; reader < 2; ++reader)
        children.push_back(spawn([&] {
            start.wait();
            for (int read = 0; read < 150; ++read) {
                Table t("Sdilena", "VYKONY");
                t.open();
                std::string seen = describe(t);
                if (!seen.starts_with("20 x ")) {
                    std::fprintf(stderr, "reader saw %s\n", seen.c_str());
                    return 1;
                }
            }
            return 0;
        }));
    start.open();
    for (int code : exitCodes(children)) EXPECT_EQ(code, 0);
    EXPECT_EQ(contents(), "20 x 30");
}

// A process's changes not yet written hold up no other process: a change is taken at once, and
// the later write of the two is told that the table changed. Only a write in progress (its
// changes lock) holds a write up, which gives up as busy after the wait limit.
TEST_F(SharedFolder, UnwrittenChangesHoldUpNoOtherProcessAndTheLaterWriteIsToldTheTableChanged) {
    ruxa::testing::Flag changed, written, writing, finish;
    pid_t child = spawn([&] {
        Table t("Sdilena", "VYKONY");
        t.open();
        fill(t, 1, 7);
        changed.raise();
        written.wait();
        t.close();
        // A writer at work on the table, as long as the parent needs.
        auto lock = FileLock::acquire(table, FileLock::Range::Changes, FileLock::Mode::Exclusive,
                                      std::chrono::milliseconds(1000), FileKind::Table);
        writing.raise();
        finish.wait();
        return lock && lock->held() ? 0 : 1;
    });
    changed.wait();
    Table t("Sdilena", "VYKONY");
    t.open();
    const auto start = std::chrono::steady_clock::now();
    t.append();
    t.field("ID").setInteger(2);
    t.post();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    written.raise();
    writing.wait();
    FileLock::setWaitLimit(std::chrono::milliseconds(100));
    try {
        t.flush();
        ADD_FAILURE() << "written while another process writes";
    } catch (const DbError& e) {
        EXPECT_EQ(std::string(e.what()), "Table is busy: " + table);
    }
    finish.raise();
    EXPECT_EQ(exitCode(child), 0);
    try {
        t.close();
        ADD_FAILURE() << "written over the other process's rows";
    } catch (const DbError& e) {
        EXPECT_TRUE(toldChanged(e)) << e.what();
    }
    EXPECT_EQ(contents(), "1 x 7");
}

TEST_F(SharedFolder, ASaveKilledAtAnyStepIsFinishedOrUndoneWhenTheTableIsNextOpened) {
    {
        Table t("Sdilena", "VYKONY");
        t.open();
        fill(t, 5, 1);
    }
    std::set<std::string> outcomes;
    for (file_faults::Op op : {file_faults::Op::Write, file_faults::Op::Sync, file_faults::Op::Rename}) {
        for (int nth = 1; nth < 20; ++nth) {
            pid_t child = spawn([&] {
                Table t("Sdilena", "VYKONY");
                t.open();
                fill(t, 5, 2);
                file_faults::failNth(op, nth, 0);
                t.close();
                return 0;
            });
            if (exitCode(child) == 0) break;
            std::string now = contents();
            outcomes.insert(now);
            EXPECT_TRUE(now == "5 x 1" || now == "5 x 2") << now;
            // Temporaries and the journal are gone.
            EXPECT_EQ(files(), (std::vector<std::string>{"VYKONY.DB", "VYKONY.MB", "VYKONY.PX"}));
            // Back to the first round for the next step.
            Table t("Sdilena", "VYKONY");
            t.open();
            fill(t, 5, 1);
        }
    }
    EXPECT_EQ(outcomes, (std::set<std::string>{"5 x 1", "5 x 2"}));
}

TEST_F(SharedFolder, FailedWritesNameTheTableAndTheReasonAndKeepTheChanges) {
    Table t("Sdilena", "VYKONY");
    t.open();
    fill(t, 3, 1);
    // The second file of the group fails, or the state of the table's file cannot be read (which is
    // no other process's lock).
    auto nth = [](file_faults::Op op, int error) { return [=] { file_faults::failNth(op, 2, error); }; };
    struct Case {
        std::function<void()> arm;
        std::string message;
    } cases[] = {
        {nth(file_faults::Op::Write, ENOSPC),
         "Tabulku " + table + " nelze zapsat: na disku není dost místa."},
        {nth(file_faults::Op::Sync, EIO),
         "Tabulku " + table + " nelze zapsat: chyba čtení nebo zápisu na disk."},
        {nth(file_faults::Op::Close, EDQUOT),
         "Tabulku " + table + " nelze zapsat: byla překročena disková kvóta."},
        {[] { file_faults::failReadsOf(file_faults::ReadOp::Stat, "VYKONY.DB", EIO); },
         "Tabulku " + table + " nelze zapsat: chyba čtení nebo zápisu na disk."},
    };
    for (const Case& c : cases) {
        c.arm();
        try {
            t.flush();
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const DbError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.table, table);
        }
        file_faults::reset();
        EXPECT_EQ(readParadoxTable(table).records.size(), 0u); // the old, empty table
        EXPECT_EQ(files(), (std::vector<std::string>{"VYKONY.DB", "VYKONY.MB", "VYKONY.PX"}));
    }
    t.close(); // the changes stayed with the cursor
    EXPECT_EQ(contents(), "3 x 1");
}

TEST_F(SharedFolder, AReadOnlyTableIsRefusedInCzech) {
    ::chmod(table.c_str(), 0444);
    Table t("Sdilena", "VYKONY");
    t.open(); // reading is allowed
    // Named by its file name, with what to do.
    EXPECT_EQ(postRefusal(t, 1), platform_messages::TableReadOnly(table));
    EXPECT_EQ(platform_messages::TableReadOnly(table).rfind("Tabulka VYKONY.DB je jen pro čtení", 0), 0u);
    t.close();
    EXPECT_THROW(execSql("Sdilena", "ALTER TABLE VYKONY ADD X CHAR(2)"), DbError);
    EXPECT_THROW(Table::deleteTable("Sdilena", "VYKONY"), DbError);
    EXPECT_EQ(readParadoxTable(table).fields.size(), 3u);
}

// The rows of a cursor in its order ("ID:KOLO ..."), and those of the table file on disk.
std::string rowsOf(Table& t) {
    std::string out;
    for (t.first(); !t.eof(); t.next())
        out += (out.empty() ? "" : " ") + t.fieldAt(0).asString() + ":" + t.fieldAt(1).asString();
    return out;
}
void goTo(Table& t, int64_t id) {
    for (t.first(); !t.eof() && t.field("ID").asInteger() != id;) t.next();
    ASSERT_FALSE(t.eof()) << id;
}
std::string rowsOnDisk(const std::string& file) {
    std::string out;
    for (const Record& r : readParadoxTable(file).records)
        out += (out.empty() ? "" : " ") + valueText(r[0], FieldType::Long) + ":" +
               valueText(r[1], FieldType::Long);
    return out;
}

// A write that fails (at the write of a file or at the rename) and is reverted: every cursor over
// the table, in each of its orders, reads the file's records again, and neither a later write nor
// the close carries the changes; in a table without a key the records keep their stored order.
TEST_F(SharedFolder, ARevertAfterAFailedWriteLeavesTheTableAsItsFileHoldsIt) {
    Table::createTable("Sdilena", "PORADI", {longField("ID"), longField("KOLO")}, 0);
    const std::string unkeyed = dir.file("PORADI.DB");
    for (const bool keyed : {true, false}) {
        for (const file_faults::Op op : {file_faults::Op::Write, file_faults::Op::Rename}) {
            SCOPED_TRACE(std::string(keyed ? "keyed" : "without a key") +
                         (op == file_faults::Op::Write ? ", write" : ", rename"));
            const std::string name = keyed ? "VYKONY" : "PORADI";
            const std::string file = keyed ? table : unkeyed;
            // Written by the same cursors, so that the stored order is not the order of the
            // records in memory: 30 is put before the others.
            Table t("Sdilena", name), byRound("Sdilena", name);
            t.open();
            byRound.addIndex({"podle kola", "KOLO", false});
            byRound.setIndexName("podle kola");
            byRound.open();
            while (!t.isEmpty()) t.deleteRecord();
            for (int64_t id : {10, 20, 30}) {
                t.first();
                if (id == 30)
                    t.insert();
                else
                    t.append();
                t.field("ID").setInteger(id);
                t.field("KOLO").setInteger(id / 10);
                t.post();
            }
            t.flush();
            const std::string stored = rowsOf(t), storedByRound = rowsOf(byRound);
            ASSERT_EQ(rowsOnDisk(file), keyed ? "10:1 20:2 30:3" : "30:3 10:1 20:2");
            ASSERT_EQ(stored, rowsOnDisk(file));
            // A changed, a removed, a new and an inserted record.
            goTo(t, 20);
            t.edit();
            t.field("KOLO").setInteger(9);
            t.post();
            t.first();
            t.deleteRecord();
            t.append();
            t.field("ID").setInteger(40);
            t.post();
            t.first();
            t.insert();
            t.field("ID").setInteger(5);
            t.post();
            file_faults::failNth(op, 1, ENOSPC);
            EXPECT_THROW(t.flush(), DbError);
            file_faults::reset();
            EXPECT_TRUE(t.revertToFile());
            EXPECT_FALSE(t.revertToFile()); // nothing left to undo
            EXPECT_EQ(rowsOf(t), stored);
            EXPECT_EQ(rowsOf(byRound), storedByRound);
            // A later change writes itself alone, and the close nothing more.
            goTo(t, 10);
            t.edit();
            t.field("KOLO").setInteger(7);
            t.post();
            t.flush();
            byRound.close();
            t.close();
            EXPECT_EQ(rowsOnDisk(file), keyed ? "10:7 20:2 30:3" : "30:3 10:7 20:2");
        }
    }
}

} // namespace
