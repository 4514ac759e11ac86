// Rewrites of files and groups of files under failing system calls, killed writers and read-only
// files: the old files stay, or the new ones are all in place, and nothing else is left.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include "fixtures/processes.h"
#include "fixtures/temp_dir.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/platform_messages.h"
#include "platform/text.h"

using namespace ruxa;
using file_faults::Op;
using ruxa::testing::slurp;
using ruxa::testing::TempDir;

namespace {

struct Fault {
    Op op;
    int error;
    const char* reason; // as the message gives it
};
const Fault kFaults[] = {
    {Op::Write, ENOSPC, "na disku není dost místa"},
    {Op::Sync, EIO, "chyba čtení nebo zápisu na disk"},
    {Op::Close, EIO, "chyba čtení nebo zápisu na disk"},
    {Op::Rename, EIO, "chyba čtení nebo zápisu na disk"},
};

// Every file of the folder with its content: "T.DB=db1 T.PX=px1".
std::string folderState(const TempDir& t) {
    std::string out;
    for (const std::string& name : listFolder(t.path())) out += name + "=" + slurp(t.file(name)) + " ";
    return out;
}

// A rewrite to try at every step: the files before, the call, and the files after it.
struct Rewrite {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;
    std::function<void(const TempDir&)> run;
    std::string after;
    std::string subject; // the file that messages name
    FileKind kind;
};

std::vector<Rewrite> rewrites() {
    return {
        {"one file",
         {{"Ruxa.ini", "old"}},
         [](const TempDir& t) { writeFileAtomic(t.file("ruxa.INI"), "new"); },
         "Ruxa.ini=new ",
         "Ruxa.ini",
         FileKind::File},
        {"table group",
         {{"T.DB", "db1"}, {"T.MB", "mb1"}, {"T.PX", "px1"}},
         [](const TempDir& t) {
             replaceFileGroup(
                 {{t.file("T.DB"), "db2"}, {t.file("T.PX"), "px2"}, {t.file("T.MB"), std::nullopt}},
                 FileKind::Table);
         },
         "T.DB=db2 T.PX=px2 ",
         "T.DB",
         FileKind::Table},
        {"staged file",
         {{"Report.rtf", "old"}},
         [](const TempDir& t) {
             StagedFile f(t.file("report.RTF"));
             f.write("new");
             f.commit();
         },
         "Report.rtf=new ",
         "Report.rtf",
         FileKind::File},
    };
}

void prepare(const TempDir& t, const Rewrite& r) {
    for (const auto& [name, content] : r.before) t.write(name, content);
}

} // namespace

TEST(FileFaults, AFailingSystemCallAtAnyStepKeepsTheOldFilesAndNamesTheFileAndReason) {
    for (const Rewrite& r : rewrites()) {
        for (const Fault& f : kFaults) {
            int failed = 0;
            for (int nth = 1; nth < 40; ++nth) {
                SCOPED_TRACE(std::string(r.name) + ", " + f.reason + ", call " + std::to_string(nth));
                TempDir t;
                prepare(t, r);
                const std::string before = folderState(t);
                file_faults::failNth(f.op, nth, f.error);
                std::string message;
                try {
                    r.run(t);
                } catch (const FileError& e) {
                    message = e.what();
                }
                const bool fired = !file_faults::pending();
                file_faults::reset();
                if (!fired) break; // past the last call of that kind
                if (message.empty()) {
                    // Only the folder sync after the renames may fail without an error: the new files
                    // are in place by then.
                    EXPECT_EQ(f.op, Op::Sync);
                    EXPECT_EQ(folderState(t), r.after);
                } else {
                    ++failed;
                    EXPECT_EQ(folderState(t), before);
                    EXPECT_EQ(message, std::string(r.kind == FileKind::Table ? "Tabulku " : "Soubor ") +
                                           t.file(r.subject) + " nelze zapsat: " + f.reason + ".");
                }
            }
            EXPECT_GT(failed, 0) << r.name << ": " << f.reason;
        }
    }
}

TEST(FileFaults, AWriterKilledAtAnyStepLeavesTheOldOrTheNewFilesAfterRecovery) {
    for (const Rewrite& r : rewrites()) {
        bool sawOld = false, sawNew = false;
        for (Op op : {Op::Write, Op::Sync, Op::Close, Op::Rename}) {
            for (int nth = 1; nth < 40; ++nth) {
                SCOPED_TRACE(std::string(r.name) + ", op " + std::to_string(int(op)) + ", call " +
                             std::to_string(nth));
                TempDir t;
                prepare(t, r);
                const std::string before = folderState(t);
                pid_t child = ruxa::testing::spawn([&] {
                    file_faults::failNth(op, nth, 0);
                    r.run(t);
                    return 0;
                });
                int code = ruxa::testing::exitCode(child);
                if (code == 0) break; // the writer got past the last call of that kind
                ASSERT_EQ(code, 86);
                // What the next open does before it reads.
                const std::string first = t.file(r.subject);
                recoverFileGroup(first, r.kind);
                removeLeftoverTemporaries({first, t.file("T.PX"), t.file("T.MB")});
                std::string now = folderState(t);
                if (now == before)
                    sawOld = true;
                else if (now == r.after)
                    sawNew = true;
                else
                    ADD_FAILURE() << "mixed files: " << now;
            }
        }
        EXPECT_TRUE(sawOld) << r.name;
        EXPECT_TRUE(sawNew) << r.name;
    }
}

TEST(FileFaults, ReadOnlyFilesAreRefusedAndOthersKeepTheirPermissions) {
    TempDir t;
    std::string ini = t.write("qev.ini", "[A]\r\n"), db = t.write("T.DB", "db1"), px = t.write("T.PX", "px1");
    ::chmod(ini.c_str(), 0444);
    ::chmod(px.c_str(), 0444);
    struct Case {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[&] { writeFileAtomic(ini, "x"); }, "Soubor " + ini + " je jen pro čtení, nelze jej změnit."},
        {[&] {
             replaceFileGroup({{db, "db2"}, {px, "px2"}}, FileKind::Table);
         },
         platform_messages::TableReadOnly(db)},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << "not refused: " << c.message;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(folderState(t), "qev.ini=[A]\r\n T.DB=db1 T.PX=px1 ");

    std::string shared = t.write("sdilena.ini", "a");
    ::chmod(shared.c_str(), 0640);
    writeFileAtomic(shared, "b");
    struct stat st;
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Without hard links the old files cannot be put back: a failed rename is retried for the whole
// group at once; where that fails too, the journal stays and the next open finishes the group.
TEST(FileFaults, WithoutHardLinksAFailedRenameFinishesTheGroupNowOrAtTheNextOpen) {
    const Rewrite r = rewrites()[1];
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent);
        TempDir t;
        prepare(t, r);
        file_faults::failFromNth(Op::Link, 1, EPERM); // the folder takes no hard links
        // The journal, the index, then the table itself.
        if (persistent)
            file_faults::failFromNth(Op::Rename, 3, EIO);
        else
            file_faults::failNth(Op::Rename, 3, EIO);
        if (persistent) {
            EXPECT_THROW(r.run(t), FileError);
        } else {
            EXPECT_NO_THROW(r.run(t));
        }
        EXPECT_FALSE(file_faults::pending());
        file_faults::reset();
        EXPECT_EQ(fileGroupInterrupted(t.file("T.DB")), persistent);
        EXPECT_EQ(fileGroupPendingContent(t.file("T.DB")).empty(), !persistent);
        if (persistent) {
            EXPECT_EQ(slurp(fileGroupPendingContent(t.file("T.DB"))), "db2");
            EXPECT_TRUE(recoverFileGroup(t.file("T.DB"), FileKind::Table));
        }
        EXPECT_EQ(folderState(t), r.after);
    }
}

// A writer of a staged file removes the temporaries that killed writers of the file left, also
// with the folder spelt in another case than on disk, and keeps the one a live writer holds.
TEST(FileFaults, AStagedFileRemovesWhatKilledWritersLeftAndKeepsALiveWritersTemporary) {
    TempDir t;
    t.mkdir("Tabulky");
    const std::string target = t.write("Tabulky/SMelDr.rtf", "old");
    for (Op op : {Op::Sync, Op::Rename}) {
        pid_t child = ruxa::testing::spawn([&] {
            file_faults::failNth(op, 1, 0);
            StagedFile f(target);
            f.write("killed");
            f.commit();
            return 0;
        });
        ASSERT_EQ(ruxa::testing::exitCode(child), 86);
    }
    // The second writer removed what the first left before it was killed in turn.
    ASSERT_EQ(listFolder(t.file("Tabulky")).size(), 2u);
    {
        StagedFile live(target);
        live.write("live");
        const std::string liveName = extractFileName(live.temporary());
        StagedFile next(upperAscii(t.path()) + "/TABULKY/smeldr.RTF");
        next.write("new");
        next.commit();
        EXPECT_EQ(listFolder(t.file("Tabulky")), (std::vector<std::string>{"SMelDr.rtf", liveName}));
    }
    EXPECT_EQ(listFolder(t.file("Tabulky")), std::vector<std::string>{"SMelDr.rtf"});
    EXPECT_EQ(slurp(target), "new");
}
