#pragma once
// Three small system elements: the memory status of the moment the element was made
// (TMemoryElement, read from the kernel's meminfo file), a millisecond interval alarm
// (TTickElement) and a time-of-day stopwatch with an alarm interval written as text
// (TTimeElement). Both timers read one process-wide clock, which tests may replace.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/element.h"
#include "platform/format.h"

namespace ruxa {

// The memory figures in bytes, each clamped to 32 bits; MemoryLoad is the share of physical
// memory in use, in per cent.
struct MemoryStatus {
    uint32_t MemoryLoad = 0;
    uint32_t TotalPhys = 0, AvailPhys = 0;
    uint32_t TotalPageFile = 0, AvailPageFile = 0;
    uint32_t TotalVirtual = 0, AvailVirtual = 0;
};
// The figures of a meminfo text: physical memory from MemTotal and MemAvailable (MemFree when
// there is no MemAvailable), the page file from SwapTotal and SwapFree. The address space is
// what the kernel will still commit: where it enforces its commit limit, CommitLimit and
// CommitLimit - Committed_AS (0 when more is committed than the limit); elsewhere the limit
// means nothing (it can be exceeded at will), and the physical figures stand for it.
MemoryStatus ParseMemInfo(const std::string& text, bool commitLimitEnforced = true);
// The kernel enforces its commit limit: overcommit mode 2 in the text of the overcommit file.
// Any other mode, and an empty or unreadable text, is heuristic or unlimited overcommit.
bool CommitLimitEnforced(const std::string& overcommitModeText);
// The meminfo file the elements read: "/proc/meminfo" unless a test names another.
std::string& memInfoFile();
// The overcommit mode file the elements read: "/proc/sys/vm/overcommit_memory" unless a test
// names another.
std::string& overcommitModeFile();

class TMemoryElement : public TOwnerElement {
    RUXA_CLASS(TMemoryElement)
    // Named "Memory status"; reads the memory status (and the overcommit mode) once.
    TMemoryElement();

    uint32_t GetMemoryLoad() const { return Status.MemoryLoad; }
    uint32_t GetTotalPhys() const { return Status.TotalPhys; }
    uint32_t GetAvailPhys() const { return Status.AvailPhys; }
    uint32_t GetTotalPageFile() const { return Status.TotalPageFile; }
    uint32_t GetAvailPageFile() const { return Status.AvailPageFile; }
    uint32_t GetTotalVirtual() const { return Status.TotalVirtual; }
    uint32_t GetAvailVirtual() const { return Status.AvailVirtual; }
    uint32_t GetAvailMemory() const { return Status.AvailVirtual; }
    uint32_t GetAlocatedMemory() const { return Status.TotalVirtual - Status.AvailVirtual; }

    MemoryStatus Status;
};

// The clock of the timer elements: a millisecond tick counter and the local time of day as a
// fraction of a day.
struct TimerClock {
    std::function<int64_t()> tickMs;
    std::function<DateTime()> timeOfDay;
};
// The process-wide clock (the system's by default). Tests may replace its functions.
TimerClock& timerClock();

// Alarms once more than Interval milliseconds have passed since the previous alarm or the restart.
class TTickElement : public TOwnerElement {
    RUXA_CLASS(TTickElement)
    // Both ticks := now; the pause ends.
    void Restart();
    // False while paused or while Interval has not yet passed; else the alarm tick moves to now.
    bool GetAlarm();

    uint32_t Interval = 0;
    int64_t LastAlarmTick = 0;
    int64_t RestartTick = 0;
    bool Pause = false;
};

class TTimeElement : public TOwnerElement {
    RUXA_CLASS(TTimeElement)
    // Start and last check := now; the alarm count starts again.
    void Restart();
    void SetStart(bool value) {
        if (value) Restart();
    }
    // True marks the time of the last check.
    void SetStop(bool value);
    // hours:minutes:seconds.milliseconds, plain integers.
    std::string GetTimeStr() const;
    std::string GetInterval() const;
    // h:m:s.ms, m:s.ms or s.ms; a part that is no integer leaves it and the later parts 0, and
    // what is no valid time of day gives 0.
    void SetInterval(const std::string& text);
    // Every reading is a check: true when more than the interval has passed since the previous
    // one. With MultiAlarm the intervals passed beyond the one reported are counted.
    bool GetAlarm();
    int32_t GetAlarmCount() const { return AlarmCount; }

    DateTime StartTime = 0;
    DateTime LastCheck = 0;
    DateTime IntervalTime = 0;
    int32_t AlarmCount = 0;
    bool MultiAlarm = false;
};

} // namespace ruxa
