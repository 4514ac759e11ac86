#pragma once
// The best time of each named run across a benchmark's repetitions, for the ratio a benchmark
// prints at its end.

#include <map>
#include <string>

namespace ruxa::bench {

inline std::map<std::string, double>& bestSeconds() {
    static std::map<std::string, double> s;
    return s;
}

// Keeps the run's time when it is the best of its name so far.
inline void recordSeconds(const char* name, double seconds) {
    auto [it, added] = bestSeconds().emplace(name, seconds);
    if (!added && seconds < it->second) it->second = seconds;
}

} // namespace ruxa::bench
