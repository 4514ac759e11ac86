// Loading the synthetic 98 unit of bench_units.h (800 compartments, 20,000 stand groups, about
// 40,000 ha, made by the field-data generator from a seed) and its 1/10 unit of 80 compartments
// compartment by compartment: the data module opened, then every compartment built into the model
// with all its readers and freed before the next, as the computation walks a unit. The reference reads the
// records of the same table files once through the table layer's storage (its fastest path, the whole file at
// a time).
//
// Printed: load / reading the files (the cost of the cursors, the links and the model on top of
// reading; goal at most 3), the part of it that opening the data module takes, the peak resident memory of
// the load, and full unit / 1/10 unit (a linear load gives about 10; goal at most 12).

#include "bench_memory.h"
#include "bench_units.h"
#include "field_data_reference.h"
#include "generators/field_data_generator.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "sources/field_data98.h"
#include "sources/load98.h"
#include "sources/load_messages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

using namespace ruxa;

namespace {

std::filesystem::path benchRoot() {
    return bench::scratchRoot("load98");
}

// The unit, upgraded once: the reference and the load read the same (upgraded) table files, and
// the one-time upgrade of the first opening is in no measure.
const testing::FieldDataFolders& unit(int compartments) {
    static std::map<int, bool> upgraded;
    const testing::FieldDataFolders& f = bench::syntheticUnit(benchRoot(), compartments);
    if (!upgraded[compartments]) {
        { TOvr98 upgrade(f.data, f.programDir); }
        upgraded[compartments] = true;
    }
    return f;
}

std::map<std::string, double>& best() {
    static std::map<std::string, double> s;
    return s;
}
void record(const std::string& name, double v) {
    auto [it, added] = best().emplace(name, v);
    if (!added && v < it->second) it->second = v;
}

void BM_ReadTableFiles(benchmark::State& state) {
    const auto& f = unit(bench::kFullUnitCompartments);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench::readFieldDataTableFiles(f));
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        record("read", s);
    }
}

void BM_LoadUnit(benchmark::State& state) {
    const int compartments = int(state.range(0));
    const auto& f = unit(compartments);
    for (auto _ : state) {
        bench::MemoryProbe memory;
        auto start = std::chrono::steady_clock::now();
        size_t loaded = 0;
        {
            TOvr98 m(f.data, f.programDir);
            db::Table& odd = m.table("TB_ODD");
            for (odd.first(); !odd.eof();) {
                std::unique_ptr<TOddeleni> compartment;
                NactiOddeleni_db98(compartment, m, true);
                ++loaded;
            }
        }
        loadMessages().clear();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["compartments"] = double(loaded);
        state.counters["peak_MB"] = memory.peakBytes() / 1e6;
        record("load" + std::to_string(compartments), s);
        record("peak" + std::to_string(compartments), memory.peakBytes());
    }
}

// The data module opened and closed without loading anything: how much of the load is the
// module's own opening (its tables, orders and links).
void BM_OpenModule(benchmark::State& state) {
    const auto& f = unit(bench::kFullUnitCompartments);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            TOvr98 m(f.data, f.programDir);
            benchmark::DoNotOptimize(m.table("TB_ODD").recordCount());
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        record("open", s);
    }
}

BENCHMARK(BM_ReadTableFiles)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenModule)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUnit)
    ->Arg(bench::kTenthUnitCompartments)
    ->Arg(bench::kFullUnitCompartments)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& b = best();
    const std::string full = std::to_string(bench::kFullUnitCompartments);
    const std::string loadFull = "load" + full,
                      loadTenth = "load" + std::to_string(bench::kTenthUnitCompartments);
    const std::string peakFull = "peak" + full;
    if (b.count("read") && b.count(loadFull) && b["read"] > 0)
        std::printf("loading the unit compartment by compartment / reading the files: %.2f (goal <= 3)\n",
                    b[loadFull] / b["read"]);
    if (b.count("read") && b.count("open") && b["read"] > 0)
        std::printf("of which opening the data module / reading the files: %.2f\n", b["open"] / b["read"]);
    if (b.count(peakFull)) std::printf("peak resident memory of the load: %.1f MB\n", b[peakFull] / 1e6);
    if (b.count(loadTenth) && b.count(loadFull) && b[loadTenth] > 0)
        std::printf("full unit / 1/10 unit: %.2f (linear about 10, goal <= 12)\n",
                    b[loadFull] / b[loadTenth]);
    std::error_code ec;
    std::filesystem::remove_all(benchRoot(), ec);
    benchmark::Shutdown();
    return 0;
}
