#pragma once
// The console reporter of the benchmarks that print a ratio against their reference: it keeps the
// adjusted CPU time and the named counters of every run and, after the report, prints each ratio
// asked for whose two runs both have a value (and the reference a non-zero one).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ruxa::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints "<label>: <ours / ref>" of the CPU times, or of the counter when one is named.
    RatioReporter& ratio(std::string label, std::string ours, std::string ref, std::string counter = {}) {
        ratios_.push_back({std::move(label), std::move(ours), std::move(ref), std::move(counter)});
        return *this;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            values_[{}][r.benchmark_name()] = r.GetAdjustedCPUTime();
            for (const auto& [name, counter] : r.counters) values_[name][r.benchmark_name()] = counter;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& q : ratios_) {
            const auto& values = values_[q.counter];
            auto ours = values.find(q.ours), ref = values.find(q.ref);
            if (ours != values.end() && ref != values.end() && ref->second > 0)
                std::printf("%s: %.2f\n", q.label.c_str(), ours->second / ref->second);
        }
    }

private:
    struct Ratio {
        std::string label, ours, ref, counter;
    };
    std::vector<Ratio> ratios_;
    // By counter name (empty: the CPU time), then by run name.
    std::map<std::string, std::unordered_map<std::string, double>> values_;
};

// Runs the benchmarks the command line selects with the reporter; main's exit code.
inline int runWithRatios(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace ruxa::bench
