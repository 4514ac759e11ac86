/*
 * Supplies elements that report the machine's memory and measure time. The memory element reads
 * two proc files once, while it is constructed, and keeps the parsed figures, so fresh values need
 * a new element. Both timers take the time from the replaceable timerClock(), one as a running
 * millisecond count and the other as the local time of day. Reading Alarm can move the timer's
 * reference point, so two reads in a row may differ.
 */
#include "render/system_elements.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

namespace ruxa {

namespace {
constexpr const char* kUnit = "SystemElements";
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

// Saturates instead of wrapping: 8 GiB becomes 4294967295, and a negative difference becomes 0.
uint32_t clamp32(int64_t bytes) {
    if (bytes < 0) return 0;
    return bytes > int64_t(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(bytes);
}

// A file that cannot be opened gives an empty text, which the parsers below turn into zero figures
// and a false mode.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The steady clock never runs backwards, so setting the system time does not disturb intervals
// measured with it.
int64_t systemTick() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DateTime systemTimeOfDay() {
    using namespace std::chrono;
    const auto t = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    const int ms = static_cast<int>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    return encodeTime(local.tm_hour, local.tm_min, local.tm_sec, ms);
}

// The time from a to b on the clock of the day; a stopwatch running over midnight goes on counting.
DateTime elapsed(DateTime a, DateTime b) {
    DateTime d = b - a;
    // A DateTime counts in days, so 23:59 to 0:01 gives -1438/1440, and adding 1 makes it two
    // minutes. Whole days that passed are lost, so spans stay below 24 hours.
    return d < 0 ? d + 1 : d;
}

// Fields are not padded, and the part after the dot is a count of milliseconds: "1:2:3.4" ends in
// 4 ms, which SetInterval reads back the same way.
std::string timeText(DateTime t) {
    int h, m, s, ms;
    decodeTime(t, h, m, s, ms);
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s) + "." + std::to_string(ms);
}
} // namespace

MemoryStatus ParseMemInfo(const std::string& text, bool commitLimitEnforced) {
    std::unordered_map<std::string, int64_t> kb;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream value(line.substr(colon + 1));
        int64_t v = 0;
        // Extraction stops at the first non-digit, so a trailing "kB" is ignored; a line without a
        // number leaves no entry.
        if (value >> v) kb[line.substr(0, colon)] = v;
    }
    auto bytes = [&](const char* key) -> int64_t {
        auto it = kb.find(key);
        return it == kb.end() ? 0 : it->second * 1024;
    };
    const int64_t total = bytes("MemTotal");
    // Kernels without MemAvailable fall back to MemFree, which leaves out reclaimable cache and so
    // shows a higher load.
    const int64_t avail = kb.count("MemAvailable") ? bytes("MemAvailable") : bytes("MemFree");
    const int64_t commitLimit = bytes("CommitLimit");
    MemoryStatus s;
    // Worked out from the 64-bit figures before clamping, so machines above 4 GiB still get a true
    // percentage: 8 GiB in total with 2 GiB available gives 75.
    s.MemoryLoad = total > 0 ? clamp32((total - avail) * 100 / total) : 0;
    s.TotalPhys = clamp32(total);
    s.AvailPhys = clamp32(avail);
    s.TotalPageFile = clamp32(bytes("SwapTotal"));
    s.AvailPageFile = clamp32(bytes("SwapFree"));
    if (commitLimitEnforced) {
        s.TotalVirtual = clamp32(commitLimit);
        // Committed memory may exceed the limit; the negative difference is then clamped to 0.
        s.AvailVirtual = clamp32(commitLimit - bytes("Committed_AS"));
    } else {
        s.TotalVirtual = s.TotalPhys;
        s.AvailVirtual = s.AvailPhys;
    }
    return s;
}

bool CommitLimitEnforced(const std::string& overcommitModeText) {
    std::istringstream in(overcommitModeText);
    int mode = 0;
    // Mode 2 is the kernel's strict accounting, the only mode in which CommitLimit is enforced;
    // unreadable text counts as not enforced.
    return in >> mode && mode == 2;
}

// Returned by reference, so the path can be redirected before a TMemoryElement is constructed.
std::string& memInfoFile() {
    static std::string path = "/proc/meminfo";
    return path;
}

std::string& overcommitModeFile() {
    static std::string path = "/proc/sys/vm/overcommit_memory";
    return path;
}

TimerClock& timerClock() {
    static TimerClock clock{systemTick, systemTimeOfDay};
    return clock;
}

// ---------------------------------------------------------------------------------------------
// TMemoryElement

RUXA_DEFINE_CLASS(TMemoryElement, TOwnerElement, kUnit)

void TMemoryElement::DeclareProperties(ClassBuilder& b) {
    b.Integer("MemoryLoad", &TMemoryElement::GetMemoryLoad).NotStored();
    b.Integer("TotalPhys", &TMemoryElement::GetTotalPhys).NotStored();
    b.Integer("AvailPhys", &TMemoryElement::GetAvailPhys).NotStored();
    b.Integer("TotalPageFile", &TMemoryElement::GetTotalPageFile).NotStored();
    b.Integer("AvailPageFile", &TMemoryElement::GetAvailPageFile).NotStored();
    b.Integer("TotalVirtual", &TMemoryElement::GetTotalVirtual).NotStored();
    b.Integer("AvailVirtual", &TMemoryElement::GetAvailVirtual).NotStored();
    b.Integer("AvailMemory", &TMemoryElement::GetAvailMemory).NotStored();
    b.Integer("AlocatedMemory", &TMemoryElement::GetAlocatedMemory).NotStored();
}

TMemoryElement::TMemoryElement()
    : Status(ParseMemInfo(readWholeFile(memInfoFile()),
                          CommitLimitEnforced(readWholeFile(overcommitModeFile())))) {
    SetName("Memory status");
}

// ---------------------------------------------------------------------------------------------
// TTickElement

RUXA_DEFINE_CLASS(TTickElement, TOwnerElement, kUnit)

void TTickElement::DeclareProperties(ClassBuilder& b) {
    b.Integer("Interval", &TTickElement::Interval);
    b.Bool("Pause", &TTickElement::Pause);
    b.Bool("Alarm", &TTickElement::GetAlarm).NotStored();
}

void TTickElement::Restart() {
    LastAlarmTick = RestartTick = timerClock().tickMs();
    Pause = false;
}

bool TTickElement::GetAlarm() {
    if (Pause) return false;
    const int64_t now = timerClock().tickMs();
    // The interval must be exceeded, not just reached: with Interval 200 and the last alarm at
    // 1000, tick 1200 gives false and 1201 true. The sum is taken in 64 bits so that it cannot
    // overflow.
    if (LastAlarmTick + int64_t(Interval) >= now) return false;
    // Counts on from now rather than from the moment the alarm was due, so several missed
    // intervals yield a single alarm.
    LastAlarmTick = now;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TTimeElement

RUXA_DEFINE_CLASS(TTimeElement, TOwnerElement, kUnit)

void TTimeElement::DeclareProperties(ClassBuilder& b) {
    b.Integer("AlarmCount", &TTimeElement::GetAlarmCount).NotStored();
    b.Bool("MultiAlarm", &TTimeElement::MultiAlarm);
    b.String("Interval", &TTimeElement::GetInterval, &TTimeElement::SetInterval);
    b.Bool("Alarm", &TTimeElement::GetAlarm).NotStored();
    b.Bool("Start", nullptr, &TTimeElement::SetStart).NotStored();
    b.Bool("Stop", nullptr, &TTimeElement::SetStop).NotStored();
    b.String("TimeStr", &TTimeElement::GetTimeStr).NotStored();
}

void TTimeElement::Restart() {
    StartTime = LastCheck = timerClock().timeOfDay();
    AlarmCount = 0;
}

// Moves only the end point that TimeStr measures to; the stopwatch is not halted, and a later
// GetAlarm moves that point again.
void TTimeElement::SetStop(bool value) {
    if (value) LastCheck = timerClock().timeOfDay();
}

std::string TTimeElement::GetTimeStr() const {
    return timeText(elapsed(StartTime, LastCheck));
}

std::string TTimeElement::GetInterval() const {
    return timeText(IntervalTime);
}

// Fills the fields from the right: "5" is five seconds, "2:30" two minutes thirty, and "1.5" one
// second and 5 ms. With more than two colons the leftmost parts drop out.
void TTimeElement::SetInterval(const std::string& text) {
    // Parts from the hours to the milliseconds; every split-off text enters at the milliseconds.
    std::string parts[4] = {"0", "0", "0", "0"};
    std::string rest = text;
    for (size_t colon; (colon = rest.find(':')) != std::string::npos;) {
        parts[0] = parts[1];
        parts[1] = parts[2];
        parts[2] = parts[3];
        parts[3] = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
    }
    parts[0] = parts[2];
    parts[1] = parts[3];
    const size_t dot = rest.find('.');
    parts[2] = rest.substr(0, dot);
    parts[3] = dot == std::string::npos ? "0" : rest.substr(dot + 1);

    int values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        std::optional<int32_t> v = parseInt(parts[i]);
        // The first part that is not a number ends the reading; fields before it keep their values
        // and the rest stay 0.
        if (!v) break;
        values[i] = *v;
    }
    const int h = values[0], m = values[1], s = values[2], ms = values[3];
    const bool valid = h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
    // One field out of range voids the whole interval, with no carrying over: "0:90:0" gives 0,
    // not an hour and a half.
    IntervalTime = valid ? encodeTime(h, m, s, ms) : 0;
}

bool TTimeElement::GetAlarm() {
    const DateTime now = timerClock().timeOfDay();
    const DateTime passed = elapsed(LastCheck, now);
    // Moved on every call, alarm or not, so the interval runs from the previous call: with 10 s
    // set, polls every 3 s keep returning false.
    LastCheck = now;
    if (!(passed > IntervalTime)) return false;
    if (!MultiAlarm) return true;
    const double n = roundHalfEven(passed / IntervalTime);
    // Compared as doubles before the cast, so a count too large for int32_t is left unchanged.
    if (double(AlarmCount) + n <= double(kMaxCount)) {
        AlarmCount += static_cast<int32_t>(n);
        // The alarm returned now is not counted, only the further ones: 30 s passed at an interval
        // of 10 s adds 3 - 1 = 2.
        AlarmCount -= 1;
    }
    return true;
}

} // namespace ruxa
