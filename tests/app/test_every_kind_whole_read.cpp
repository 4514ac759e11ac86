// A file of the unit that is there and does not read whole (its header spoilt, cut, empty, fewer
// records than its header announces) refuses the computation, met at the start or after a clean
// run: one box names the file, its folder and what is wrong, with the run's stop sentence; no unit
// is recorded and no table is written. Once the file reads again, the next run, without a restart,
// equals a fresh start's, the unit's header included.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "every_kind_runs.h"
#include "every_kind_support.h"
#include "forms_application.h"
#include "generators/exchange_file_generator.h"
#include "import/import_messages.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/sources_messages.h"
#include "state/computed_unit_record.h"

namespace ruxa {
namespace {

namespace fs = std::filesystem;
namespace msg = import_messages;

// The unit the last run recorded for table 1: its code, name and validity.
std::string recordedUnit() {
    namespace record = computed_record;
    IniFile ini(RuxaIniPath());
    std::string unit;
    for (const char* key : record::kIdentity)
        unit += ini.readString(record::kSection, std::string(record::kTable1) + key) + "|";
    return unit;
}

// An IS 98 folder with the code list of the first organisation level, of two records.
std::string writeFolderWithCodeList(const std::string& dir) {
    test::exchangeFolder(true, "1998")(dir);
    testing::writeBytes(
        dir, "Cis_052.FST",
        testing::exchangeCodeList("ORGUR1", {"KOD", "POPIS"}, {{"1", "Polesí"}, {"2", "Hájovna"}}));
    return dir;
}

void garbageHeader(std::string& bytes) {
    std::fill_n(bytes.begin(), std::min<size_t>(bytes.size(), 40), 'x');
}
void cutInHalf(std::string& bytes) {
    bytes.resize(bytes.size() / 2);
}
void emptied(std::string& bytes) {
    bytes.clear();
}
// The last record's line left out, the header's count kept.
void withoutLastRecord(std::string& bytes) {
    bytes.resize(bytes.rfind("\r\n", bytes.size() - 3) + 2);
}
// The header names a column more than its rows hold.
void columnMore(std::string& bytes) {
    const size_t at = bytes.find("\r\nODD\r\n");
    const size_t count = bytes.rfind("\r\n", at - 1) + 2;
    const int columns = std::stoi(bytes.substr(count, at - count));
    bytes.replace(count, at - count, std::to_string(columns + 1) + "\r\nNAVIC");
}

TEST(EveryKindWholeRead, AFileThatDoesNotReadWholeRefusesTheRunUntilItReadsAgain) {
    testing::application();
    struct Case {
        std::string name;
        std::function<std::string(const std::string&)> write;
        const char* file;
        std::function<void(std::string&)> change;
        std::string what = {}; // what the box says is wrong; empty: only that it names the file
        bool afterRun = true;  // also spoilt after a clean run (a code list is read once)
    };
    const std::string is97 = "exchange 97, ", is98 = "exchange 98, ", is2000 = "exchange 2000, ",
                      generated = "exchange 98 of the generator, ";
    const auto folder97 = test::exchangeFolder(false, nullptr), folder98 = test::exchangeFolder(true, "1998"),
               folder2000 = test::exchangeFolder(true, "2000");
    const std::vector<Case> cases = {
        {is97 + "PP.FST with a garbage header", folder97, "PP.FST", garbageHeader},
        {is97 + "JP.FST empty", folder97, "JP.FST", emptied, msg::FileEmpty()},
        {is98 + "LHC.FST with a garbage header", folder98, "LHC.FST", garbageHeader},
        {is98 + "LHC.FST empty", folder98, "LHC.FST", emptied, msg::FileEmpty()},
        // Detection cannot tell the kind from it: the kind is detected again once it reads.
        {is98 + "JP.FST with a garbage header", folder98, "JP.FST", garbageHeader},
        {is98 + "PP.FST without its last record", folder98, "PP.FST", withoutLastRecord,
         msg::FewerRecordsThanAnnounced(1, 2)},
        {is98 + "PP.FST whose header names a column more than its rows hold", folder98, "PP.FST", columnMore},
        {is98 + "PP.FST whose rows hold a value more than its header names columns", folder98, "PP.FST",
         [](std::string& bytes) {
             bytes.replace(bytes.find("\r\n11\r\nODD"), 6, "\r\n10\r\n");
             bytes.erase(bytes.find("ZAST\r\n"), 6);
         },
         msg::MoreValuesThanColumns(15, 10)},
        {is2000 + "LHC.FST cut in half", folder2000, "LHC.FST", cutInHalf},
        {generated + "PP.FST cut in half", test::writeGeneratedExchangeUnit, "PP.FST", cutInHalf},
        {generated + "BZL.FST cut in half", test::writeGeneratedExchangeUnit, "BZL.FST", cutInHalf},
        {generated + "JP.FST cut in half", test::writeGeneratedExchangeUnit, "JP.FST", cutInHalf},
        {generated + "JP.FST without its last record", test::writeGeneratedExchangeUnit, "JP.FST",
         withoutLastRecord},
        {is98 + "its code list empty", writeFolderWithCodeList, "Cis_052.FST", emptied, msg::FileEmpty(),
         false},
        {is98 + "its code list without its last record", writeFolderWithCodeList, "Cis_052.FST",
         withoutLastRecord, msg::FewerRecordsThanAnnounced(1, 2), false},
        {"plan records, the record file empty", test::writePlanRecords, "12345.01V", emptied,
         msg::NoRecord()},
        {"plan records, the record file cut inside its last record", test::writePlanRecords, "12345.01V",
         [](std::string& bytes) { bytes.resize(bytes.size() - 100); }, msg::CutLastRecord(2, 24, 65)},
        // Its first line end lost: the second record runs on in the first one's line (told without
        // the blank that ends a record).
        {"plan records, two records on one line", test::writePlanRecords, "12345.01V",
         [](std::string& bytes) { bytes.erase(bytes.find("\r\n"), 2); },
         msg::LineLongerThanRecord(1, 319, 160)},
        {"plan records, records parted by a bare CR", test::writePlanRecords, "12345.01V",
         [](std::string& bytes) { bytes.erase(bytes.find("\r\n") + 1, 1); },
         msg::LineLongerThanRecord(1, 320, 160)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RunResult fresh;
        {
            test::Started start(c.write);
            ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
            start.dialogs.events.clear();
            fresh = {start.compute(), recordedUnit(), test::resultTableRows(start.work())};
            ASSERT_FALSE(test::Started::recorded().empty());
            ASSERT_FALSE(fresh.tables.empty());
        }
        for (const bool atStart : {true, false}) {
            if (!atStart && !c.afterRun) continue;
            SCOPED_TRACE(atStart ? "spoilt at the start" : "spoilt after a clean run");
            const test::Spoil spoil = test::rewritten(c.file, c.change);
            test::Started start(c.write, atStart ? spoil.spoil : nullptr);
            ASSERT_TRUE(start.started) << ::testing::PrintToString(start.dialogs.texts());
            if (!atStart) {
                EXPECT_EQ(start.compute(), fresh.told);
                spoil.spoil(start.source);
            }
            for (const std::string& name : listFolder(start.work()))
                if (sameText(extractFileExt(name), ".DB") || sameText(extractFileExt(name), ".PX"))
                    fs::remove(joinPath(start.work(), name));
            start.dialogs.events.clear();
            const std::string before = recordedUnit();
            const std::vector<std::string> refused = start.compute();
            ASSERT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
            const std::string path = test::pathIn(start.source, c.file);
            if (!c.what.empty()) {
                EXPECT_EQ(refused[0], sources_messages::DataFileNotWhole(path, c.what, true));
            } else {
                const std::string head =
                    "Soubor " + extractFileName(path) + " ve složce \"" + start.source + "\"";
                EXPECT_EQ(refused[0].substr(0, head.size()), head) << refused[0];
            }
            const std::string stop = sources_messages::RunStoppedNotRecorded();
            EXPECT_TRUE(refused[0].size() > stop.size() &&
                        refused[0].compare(refused[0].size() - stop.size(), stop.size(), stop) == 0)
                << refused[0];
            EXPECT_EQ(recordedUnit(), before);
            EXPECT_TRUE(test::resultTableRows(start.work()).empty());

            IniFile(RuxaIniPath()).writeString("Vypoctene LHC", "A1_LHC_KOD", "");
            spoil.mend(start.source);
            test::RunResult mended;
            mended.told = start.compute();
            mended.recorded = recordedUnit();
            mended.tables = test::resultTableRows(start.work());
            test::expectSameRun(mended, fresh);
        }
    }
}

} // namespace
} // namespace ruxa
