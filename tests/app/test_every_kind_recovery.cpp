// The open program reads a unit as it stands on disk at every run, as a fresh start would: a table
// that another program changed in place and whose size and times it put back is computed as it is
// now, and a data file that did not open, went or was damaged for one run stops that run only: once
// it reads again, the next run completes, records the unit and writes the tables a fresh start
// writes, without a restart.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app_test_support.h"
#include "compute/compute_messages.h"
#include "every_kind_runs.h"
#include "every_kind_support.h"
#include "forms_application.h"
#include "generators/exchange_file_generator.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/platform_messages.h"
#include "platform/text.h"
#include "shell_wiring.h"
#include "sources/directory_chooser.h"
#include "sources/sources_messages.h"
#include "sources/table_window.h"
#include "state/shell_state.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;

// The read faults a case arms go with it, and with the test.
struct Disarm {
    ~Disarm() { file_faults::reset(); }
};

using test::expectSameRun;
using test::pathIn;
using test::rewritten;
using test::RunResult;
using test::Spoil;
using test::Started;

// The file made unreadable: no permission for anyone, and (as that does not stop root) its opens
// failing with the system's "access denied" through the read seam.
Spoil unreadable(const char* file) {
    return {[=](const std::string& dir) {
                fs::permissions(pathIn(dir, file), fs::perms::none);
                file_faults::failReadsOf(file_faults::ReadOp::Open, file, EACCES);
            },
            [=](const std::string& dir) {
                file_faults::reset();
                fs::permissions(pathIn(dir, file), fs::perms::owner_read | fs::perms::owner_write |
                                                       fs::perms::group_read | fs::perms::others_read);
            }};
}

// The file's state not read (stat fails).
Spoil stateUnreadable(const char* file) {
    return {[=](const std::string&) { file_faults::failReadsOf(file_faults::ReadOp::Stat, file, EIO); },
            [](const std::string&) { file_faults::reset(); }};
}

// An exchange-standard folder of the IS 98 kind with the code list of the first organisation
// level beside its data files.
std::string writeExchangeFolderWithCodeList(const std::string& dir) {
    test::exchangeFolder(true, "1998")(dir);
    testing::writeBytes(dir, "Cis_052.FST", "ORGUR1\r\n2\r\nKOD\r\nPOPIS\r\n,\r\n1\r\n1,Polesi\r\n");
    return dir;
}

TEST(EveryKindRecovery, AFileThatFailedOneRunIsReadAfreshByTheNextAsByAFreshStart) {
    testing::application();
    Disarm disarm;
    struct Case {
        std::string name;
        std::function<std::string(const std::string&)> write; // nil: the sample
        Spoil files;
        // The one box of the refused run, from the unit's folder; nil: not looked at beyond that
        // it is one box.
        std::function<std::string(const std::string&)> told;
        // The files are spoilt before the program starts: the start and the refused run meet them.
        bool beforeStart = false;
    };
    auto notRead = [](const char* file) {
        return [=](const std::string& dir) {
            return sources_messages::DataFileNotRead(pathIn(dir, file), platform_messages::AccessDenied(),
                                                     true);
        };
    };
    auto cutInHalf = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
    auto garbageHeader = [](std::string& bytes) {
        std::fill_n(bytes.begin(), std::min<size_t>(bytes.size(), 40), 'x');
    };
    const std::vector<Case> cases = {
        {"field data 98, PS.DB that does not open", nullptr, unreadable("PS.DB")},
        {"field data 98, ODDELENI.DB whose state cannot be read", nullptr, stateUnreadable("ODDELENI.DB"),
         [](const std::string& dir) {
             return compute_messages::DataStateUnreadable(pathIn(dir, "ODDELENI.DB"),
                                                          platform_messages::DiskIoError());
         }},
        {"field data 98, a cut DILEC.DB", nullptr, rewritten("DILEC.DB", cutInHalf)},
        {"field data 97, DILEC.DB that does not open", test::writeFieldData97, unreadable("DILEC.DB")},
        {"plan records, the record file that does not open", test::writePlanRecords, unreadable("12345.01V"),
         notRead("12345.01V")},
        {"exchange 97, JP.FST that does not open", test::exchangeFolder(false, nullptr), unreadable("JP.FST"),
         notRead("JP.FST")},
        {"exchange 98, PP.FST that does not open", test::exchangeFolder(true, "1998"), unreadable("PP.FST"),
         notRead("PP.FST")},
        {"exchange 2000, LHC.FST that does not open", test::exchangeFolder(true, "2000"),
         unreadable("LHC.FST"), notRead("LHC.FST")},
        {"exchange 98, PP.FST with a garbage header", test::exchangeFolder(true, "1998"),
         rewritten("PP.FST", garbageHeader)},
        {"exchange 98 of the generator, PP.FST removed", test::writeGeneratedExchangeUnit,
         rewritten("PP.FST", nullptr),
         [](const std::string& dir) { return sources_messages::StandRecordsMissing(dir); }},
        {"exchange 98 of the generator, a cut BZL.FST", test::writeGeneratedExchangeUnit,
         rewritten("BZL.FST", cutInHalf)},
        // A code list is read with the folder's first opening.
        {"exchange 98, its code list that does not open", writeExchangeFolderWithCodeList,
         unreadable("Cis_052.FST"), notRead("Cis_052.FST"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        file_faults::reset();
        // A fresh start on the unit as it reads well.
        RunResult fresh;
        {
            Started start(c.write);
            ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
            start.dialogs.events.clear();
            fresh = {start.compute(), Started::recorded(), test::resultTableRows(start.work())};
            ASSERT_FALSE(fresh.tables.empty());
            ASSERT_FALSE(fresh.recorded.empty());
        }

        Started start(c.write, c.beforeStart ? c.files.spoil : nullptr);
        ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
        if (!c.beforeStart) {
            EXPECT_EQ(start.compute(), fresh.told);
            c.files.spoil(start.source);
        }
        start.dialogs.events.clear();
        const std::string before = Started::recorded();
        const std::vector<std::string> refused = start.compute();
        EXPECT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
        if (c.told && !refused.empty()) EXPECT_EQ(refused[0], c.told(start.source));
        EXPECT_EQ(Started::recorded(), before);

        // What the next run writes is its own: no table and no record of a run before stays.
        for (const std::string& name : listFolder(start.work()))
            if (sameText(extractFileExt(name), ".DB") || sameText(extractFileExt(name), ".PX"))
                fs::remove(joinPath(start.work(), name));
        IniFile(RuxaIniPath()).writeString("Vypoctene LHC", "A1_LHC_KOD", "");
        c.files.mend(start.source);
        RunResult mended;
        mended.told = start.compute();
        mended.recorded = Started::recorded();
        mended.tables = test::resultTableRows(start.work());
        expectSameRun(mended, fresh);
    }
}

// One stand group's area written into PS.DB where it stands, the file's size and times put back
// (as `touch -r` does): the next run computes the area as it is now, as a fresh start does.
TEST(EveryKindRecovery, ATableChangedInPlaceWithItsTimesPutBackIsComputedAsItIsNow) {
    testing::application();
    auto changeInPlace = [](const std::string& dir) {
        const std::string path = pathIn(dir, "PS.DB");
        const fs::file_time_type written = fs::last_write_time(path);
        const std::string old = readFile(path);
        // Written by the table layer beside the folder, then its bytes put into the same file.
        const std::string other = joinPath(extractFileDir(dir), "JINY");
        fs::create_directories(other);
        for (const std::string& name : listFolder(dir, "PS.*"))
            fs::copy_file(joinPath(dir, name), joinPath(other, name), fs::copy_options::overwrite_existing);
        {
            db::Table t("", joinPath(other, "PS.DB"));
            t.open();
            t.edit();
            t.field("PSK_P").setFloat(t.field("PSK_P").asFloat() + 36);
            t.post();
            t.close();
        }
        const std::string changed = readFile(joinPath(other, "PS.DB"));
        ASSERT_EQ(changed.size(), old.size());
        ASSERT_NE(changed, old);
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out)
            .write(changed.data(), std::streamsize(changed.size()));
        fs::last_write_time(path, written);
    };
    auto total = [] {
        db::Table t1("RuxaPracovni", "TABULKA1.DB");
        t1.open();
        for (t1.first(); !t1.eof(); t1.next())
            if (trim(t1.field("Kateg").asString()) == "Cel") return t1.field("Plocha").asFloat();
        return 0.0;
    };
    RunResult fresh;
    double freshTotal = 0;
    {
        Started start(nullptr, [&](const std::string& dir) { changeInPlace(dir); });
        ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
        start.dialogs.events.clear();
        fresh = {start.compute(), Started::recorded(), test::resultTableRows(start.work())};
        freshTotal = total();
    }
    EXPECT_NEAR(freshTotal, 16.5 + 36, 1e-9);

    Started start(nullptr);
    ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
    EXPECT_EQ(start.compute(), std::vector<std::string>{});
    EXPECT_NEAR(total(), 16.5, 1e-9);
    changeInPlace(start.source);
    RunResult next;
    next.told = start.compute();
    next.recorded = Started::recorded();
    next.tables = test::resultTableRows(start.work());
    expectSameRun(next, fresh);
    EXPECT_NEAR(total(), 16.5 + 36, 1e-9);
}

// A field-data unit whose PHS table ORGUR1.DB another program removed and whose POROST.DB it
// rewrote while the program runs: the next run makes the level's table anew, as a fresh start on
// the same files does, and computes as that start does (no window or program holds the table).
TEST(EveryKindRecovery, APhsTableRemovedWhileTheProgramRunsIsMadeAgainAsByAFreshStart) {
    testing::application();
    auto removeOrgLevel = [](const std::string& dir) {
        const std::string phs = joinPath(extractFileDir(dir), "PHS");
        for (const std::string& name : listFolder(phs, "ORGUR1.*")) fs::remove(joinPath(phs, name));
    };
    // The level's table made empty is offered for filling, and left empty.
    std::vector<std::string> offered;
    auto offer = [&] {
        setTableWindowShower(
            [&](db::Table& t, const std::string& label) { offered.push_back(t.tableName() + ": " + label); });
    };
    RunResult fresh;
    std::vector<std::string> offeredFresh;
    {
        Started start(nullptr, removeOrgLevel, offer);
        ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
        start.dialogs.events.clear();
        fresh = {start.compute(), Started::recorded(), test::resultTableRows(start.work())};
        ASSERT_FALSE(fresh.recorded.empty());
        offeredFresh = offered;
        ASSERT_EQ(offeredFresh.size(), 1u);
    }
    offered.clear();
    Started start(nullptr, nullptr, offer);
    ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
    EXPECT_EQ(start.compute(), fresh.told);
    EXPECT_TRUE(offered.empty());
    removeOrgLevel(start.source);
    const std::string porost = pathIn(start.source, "POROST.DB");
    testing::writeBytes(start.source, extractFileName(porost), readFile(porost));
    RunResult next;
    next.told = start.compute();
    next.recorded = Started::recorded();
    next.tables = test::resultTableRows(start.work());
    expectSameRun(next, fresh);
    EXPECT_EQ(offered, offeredFresh);
}

// A 97 unit whose qev.ini lets the planner confirm its data folder (no MANAGER=NE) asks for it
// once when a run finds one of its tables unreadable, before the one box that tells why; once the
// table reads again, the next run asks once more and completes.
TEST(EveryKindRecovery, A97UnitThatConfirmsItsFolderIsAskedOnceByARunThatCannotReadATable) {
    testing::application();
    Disarm disarm;
    std::string folder;
    int asked = 0;
    struct Restore {
        ~Restore() { setDirectoryChooser(nullptr); }
    } restore;
    Started start(
        test::writeFieldData97,
        [&](const std::string& dir) {
            folder = dir;
            std::ofstream(joinPath(programDir(), "qev.ini"), std::ios::binary)
                << "[Database]\r\nData=PATH=" + dir + "\r\n";
        },
        [&] {
            setDirectoryChooser([&](const DirectoryChoice& choice) {
                if (choice.caption == sources_messages::FolderDialogCaption97()) ++asked;
                return folder;
            });
        });
    ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
    asked = 0;
    start.dialogs.events.clear();
    const std::vector<std::string> fresh = start.compute();
    const std::string code = Started::recorded();
    ASSERT_FALSE(code.empty());

    const Spoil dilec = unreadable("DILEC.DB");
    dilec.spoil(folder);
    asked = 0;
    EXPECT_EQ(start.compute().size(), 1u);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Started::recorded(), code);

    dilec.mend(folder);
    IniFile(RuxaIniPath()).writeString("Vypoctene LHC", "A1_LHC_KOD", "");
    asked = 0;
    EXPECT_EQ(start.compute(), fresh);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Started::recorded(), code);
}

} // namespace
} // namespace ruxa
