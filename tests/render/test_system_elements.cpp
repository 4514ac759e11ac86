// The memory status from a meminfo text, the tick alarm and the time-of-day stopwatch on a clock
// the tests turn by hand, registration and model files.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "fixtures/temp_dir.h"
#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/model_file_test_support.h"
#include "render/render_classes.h"
#include "render/system_elements.h"

namespace ruxa {
namespace {

// Puts each outside source of the system elements under the test's control: the status texts are
// passed as strings or written to a temporary folder, and the clock functions are exchanged by a
// fixture. The file paths and the clock are shared by the whole process, so whoever changes them
// puts them back. Timers measure from the moment they are started, and reading an alarm changes
// their state, so the order of clock moves and readings is part of each test.
constexpr const char* kMemInfo = "MemTotal:        8000000 kB\n"
                                 "MemFree:          100000 kB\n"
                                 "MemAvailable:    2000000 kB\n"
                                 "SwapTotal:       1000000 kB\n"
                                 "SwapFree:         250000 kB\n"
                                 "CommitLimit:     3000000 kB\n"
                                 "Committed_AS:    1000000 kB\n"
                                 "HugePages_Total:       0\n";

// Each figure is kB times 1024, cut off at the largest 32-bit value. The load is the share of
// memory not available: (8000000 - 2000000) / 8000000 = 75 percent. The virtual figures come from
// the commit limit: 3000000 - 1000000 kB remain, which is 2048000000 bytes.
TEST(MemoryStatus, ComesFromMeminfoClampedTo32Bits) {
    const MemoryStatus s = ParseMemInfo(kMemInfo);
    EXPECT_EQ(s.MemoryLoad, 75u);
    EXPECT_EQ(s.TotalPhys, 4294967295u); // 8,192,000,000 bytes
    EXPECT_EQ(s.AvailPhys, 2048000000u);
    EXPECT_EQ(s.TotalPageFile, 1024000000u);
    EXPECT_EQ(s.AvailPageFile, 256000000u);
    EXPECT_EQ(s.TotalVirtual, 3072000000u);
    EXPECT_EQ(s.AvailVirtual, 2048000000u);

    // More committed than the limit leaves nothing available; without MemAvailable the free
    // memory counts; an empty text gives zeros.
    const MemoryStatus over = ParseMemInfo("MemTotal: 1000 kB\nMemFree: 250 kB\nCommitLimit: 100 kB\n"
                                           "Committed_AS: 300 kB\n");
    // 100 - 300 is negative and would wrap to a huge unsigned number if it were not held at 0.
    EXPECT_EQ(over.AvailVirtual, 0u);
    EXPECT_EQ(over.AvailPhys, 256000u);
    EXPECT_EQ(over.MemoryLoad, 75u);
    EXPECT_EQ(ParseMemInfo("").TotalPhys, 0u);

    // Where the commit limit is not enforced, the physical figures stand for the address space.
    const MemoryStatus free = ParseMemInfo("MemTotal: 1000 kB\nMemAvailable: 600 kB\nCommitLimit: 100 kB\n"
                                           "Committed_AS: 300 kB\n",
                                           false);
    // The false argument says that the limit is not enforced, so 1000 kB and 600 kB of physical
    // memory are used and the commit lines ignored.
    EXPECT_EQ(free.TotalVirtual, 1024000u);
    EXPECT_EQ(free.AvailVirtual, 614400u);
}

// The line break at the end is optional, and an empty or unreadable text counts as not enforced.
TEST(MemoryStatus, OnlyOvercommitModeTwoEnforcesTheCommitLimit) {
    const std::pair<const char*, bool> cases[] = {{"2\n", true},  {"2", true}, {"0\n", false},
                                                  {"1\n", false}, {"", false}, {"x", false}};
    for (auto [text, enforced] : cases) EXPECT_EQ(CommitLimitEnforced(text), enforced) << text;
}

// The files are read in the constructor. Each rewrite below therefore affects only elements
// created after it, and the two elements differ in the overcommit mode alone.
TEST(MemoryStatus, TheElementKeepsTheFiguresOfItsCreation) {
    testing::TempDir dir;
    const std::string saved = memInfoFile(), savedMode = overcommitModeFile();
    memInfoFile() = dir.write("meminfo", kMemInfo);
    overcommitModeFile() = dir.write("overcommit_memory", "2\n");
    TMemoryElement memory;
    dir.write("overcommit_memory", "0\n");
    TMemoryElement heuristic;
    // Neither element may see this text: a getter that read the file again would report 1024 bytes
    // in total.
    dir.write("meminfo", "MemTotal: 1 kB\n");
    // Both paths go back once the elements exist, before anything is checked.
    memInfoFile() = saved;
    overcommitModeFile() = savedMode;
    EXPECT_EQ(memory.GetName(), "Memory status");
    EXPECT_EQ(memory.GetPropertyAsString("MemoryLoad"), "75");
    EXPECT_EQ(memory.GetPropertyAsString("TotalPhys"), "4294967295");
    EXPECT_EQ(memory.GetPropertyAsString("AvailMemory"), "2048000000");
    EXPECT_EQ(memory.GetPropertyAsString("AvailVirtual"), "2048000000");
    // Allocated is total minus available virtual memory: 3072000000 - 2048000000.
    EXPECT_EQ(memory.GetPropertyAsString("AlocatedMemory"), "1024000000");
    EXPECT_EQ(memory.GetPropertyAsString("AvailPageFile"), "256000000");
    // Heuristic overcommit: the memory available (MemAvailable) out of all there is.
    EXPECT_EQ(heuristic.GetPropertyAsString("TotalVirtual"), "4294967295");
    EXPECT_EQ(heuristic.GetPropertyAsString("AvailMemory"), "2048000000");
    // The total was already cut to 32 bits, so this is 4294967295 - 2048000000 and not the true
    // difference.
    EXPECT_EQ(heuristic.GetPropertyAsString("AlocatedMemory"), "2246967295");
}

// The timers read a clock that the test turns.
class Timers : public ::testing::Test {
protected:
    // The two clocks are moved separately: tick serves the tick alarm, ms the time of day, which
    // starts at 10:00. Both functions hold a pointer to the fixture.
    void SetUp() override {
        saved = timerClock();
        timerClock().tickMs = [this] { return tick; };
        timerClock().timeOfDay = [this] {
            const double t = encodeTime(10, 0, 0) + ms / 86400000.0;
            // Keeps only the fraction of the day, so the time falls back to 0 at midnight as a
            // real time of day does.
            return t - std::floor(t);
        };
    }
    // Has to run before the fixture goes, since the installed functions read its members.
    void TearDown() override { timerClock() = saved; }
    TimerClock saved;
    int64_t tick = 1000;
    double ms = 0;
};

// The alarm needs strictly more than the interval: after 150 and 200 ms there is none, after 250
// there is. Reporting it begins a new wait, so an immediate second reading is false and another
// 201 ms are enough.
TEST_F(Timers, TheTickAlarmComesAfterTheInterval) {
    TTickElement t;
    t.SetPropertyAsString("Interval", "200");
    t.Restart();
    tick += 150;
    EXPECT_FALSE(t.GetPropertyAsBoolean("Alarm"));
    tick += 50; // exactly the interval: not yet
    EXPECT_FALSE(t.GetAlarm());
    tick += 50;
    EXPECT_TRUE(t.GetAlarm());
    EXPECT_FALSE(t.GetAlarm()); // read again at once
    tick += 201;
    EXPECT_TRUE(t.GetAlarm());

    t.Pause = true;
    tick += 1000;
    // Time that passes during a pause raises no alarm, and Restart both ends the pause and starts
    // a fresh interval.
    EXPECT_FALSE(t.GetAlarm());
    t.Restart();
    EXPECT_FALSE(t.Pause);
    tick += 201;
    EXPECT_TRUE(t.GetAlarm());
}

// Parts are assigned from the right, so a lone number is seconds and two are minutes and seconds.
// The digits after the point are a whole number of milliseconds, not a decimal fraction: "3.4" is
// 3 s and 4 ms. A text that gives no valid time sets the interval to zero.
TEST_F(Timers, IntervalTextsReadAsHoursMinutesSecondsAndMilliseconds) {
    struct Case {
        const char* text;
        const char* back;
    };
    const Case cases[] = {
        {"1:2:3.4", "1:2:3.4"}, {"2:30", "0:2:30.0"},  {"5", "0:0:5.0"},  {"0:0:1.500", "0:0:1.500"},
        {"9:1:2:3", "1:2:3.0"}, // with three colons the first part is lost
        {"1:x:3", "1:0:0.0"},   // a part that is no integer stops the reading
        {"0:61", "0:0:0.0"},    {"24:0:0", "0:0:0.0"}, {"-1", "0:0:0.0"}, // no valid time
        {"", "0:0:0.0"},
    };
    for (const Case& c : cases) {
        TTimeElement t;
        t.SetPropertyAsString("Interval", c.text);
        EXPECT_EQ(t.GetPropertyAsString("Interval"), c.back) << c.text;
    }
}

TEST_F(Timers, TheStopwatchMeasuresFromStartToStop) {
    TTimeElement t;
    t.SetPropertyAsBoolean("Start", true);
    ms += 65500;
    t.SetPropertyAsBoolean("Stop", false); // does nothing
    // The elapsed time is fixed only by a Stop set to true; until then the text stays at zero.
    EXPECT_EQ(t.GetPropertyAsString("TimeStr"), "0:0:0.0");
    t.SetPropertyAsBoolean("Stop", true);
    EXPECT_EQ(t.GetPropertyAsString("TimeStr"), "0:1:5.500");
    // Over midnight it goes on counting.
    ms = 14 * 3600 * 1000 - 1000; // 23:59:59
    t.Restart();
    ms += 3000;
    t.SetStop(true);
    // The clock went from 23:59:59 to 0:00:02, so the plain difference is negative and a day has
    // to be added to get 3 s.
    EXPECT_EQ(t.GetTimeStr(), "0:0:3.0");
}

// A reading that finds no alarm also restarts the wait. Five readings 600 ms apart cover 3 s with
// an interval of 1 s and still raise nothing; a single gap of 1001 ms does.
TEST_F(Timers, EveryReadingOfTheAlarmIsACheck) {
    TTimeElement t;
    t.SetInterval("1");
    t.Restart();
    for (int i = 0; i < 5; ++i) {
        ms += 600;
        EXPECT_FALSE(t.GetAlarm()) << i;
    }
    ms += 1001;
    EXPECT_TRUE(t.GetAlarm());
    EXPECT_EQ(t.AlarmCount, 0);

    // With MultiAlarm the intervals passed beyond the one reported are counted.
    t.MultiAlarm = true;
    ms += 3200;
    EXPECT_TRUE(t.GetPropertyAsBoolean("Alarm"));
    // 3200 ms are 3.2 intervals, rounded to 3; one is the alarm reported, so 2 are counted.
    EXPECT_EQ(t.GetPropertyAsInteger("AlarmCount"), 2);
    ms += 1600; // 1.6 intervals round to 2
    EXPECT_TRUE(t.GetAlarm());
    // The count accumulates: 2 rounded intervals less the one reported add 1 to the earlier 2.
    EXPECT_EQ(t.AlarmCount, 3);
    t.Restart();
    EXPECT_EQ(t.AlarmCount, 0);
}

// Registration comes first because the loader finds classes by name. The tick element is not in
// the registry.
TEST(SystemElementClasses, RegisterAndRoundTripThroughAModelFile) {
    registerFrameworkClasses();
    registerRenderClasses();
    EXPECT_TRUE(FindKadexClass("TMemoryElement"));
    EXPECT_TRUE(FindKadexClass("TTimeElement"));
    EXPECT_EQ(FindKadexClass("TTickElement"), nullptr);

    testing::TempDir dir;
    TOwnerEntity root;
    root.SetNextElement(new TMemoryElement);
    auto* timer = new TTimeElement;
    timer->SetName("stopky");
    timer->SetInterval("0:0:1.500");
    timer->MultiAlarm = true;
    root.SetNextElement(timer);
    std::vector<std::string> posted;
    std::unique_ptr<TElement> back(testing::loadFile(testing::saveToFile(dir, "casy.kdx", &root, &posted)));
    // Messages posted while saving are collected here; there must be none.
    EXPECT_TRUE(posted.empty());
    ASSERT_TRUE(back);
    // Of the memory element only the name appears, so its figures do not travel with the model,
    // while the timer's settings do.
    EXPECT_EQ(testing::TreePicture()(back.get()),
              "TOwnerEntity\n"
              "  TMemoryElement Name=Memory status\n"
              "  TTimeElement Name=stopky MultiAlarm=True Interval=0:0:1.500\n");
}

} // namespace
} // namespace ruxa
