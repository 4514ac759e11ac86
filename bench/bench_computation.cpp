// The whole computation run (both passes over every compartment, loaded one at a time by the 98
// loader, and the finish) on the synthetic 98 unit of bench_units.h (800 compartments, 20,000 stand
// groups, about 40,000 ha, made by the field-data generator from a seed) and on its 1/10 unit of
// 80 compartments. The reference reads the records of the unit's table files twice through the
// table layer's storage (its fastest path, whole files), as the two passes read the unit twice.
//
// Printed: the run / reading the input twice (what the loader, the model and the sums cost on top
// of reading; goal at most 3), the run's peak resident memory (goal at most 300 MB), and the full
// unit / the 1/10 unit (a linear run gives about 10; goal at most 12). Also printed: the run over the
// loader walking the unit twice with nothing computed, the part of the run that is the
// computation's own.

#include "bench_memory.h"
#include "bench_timing.h"
#include "bench_units.h"
#include "compute/computation_run.h"
#include "field_data_reference.h"
#include "generators/field_data_generator.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "sources/field_data98.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/load98.h"
#include "state/shell_state.h"
#include "unit_walk.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace ruxa;

namespace {

std::filesystem::path benchRoot() {
    return bench::scratchRoot("computation");
}

// The unit, upgraded once: the one-time upgrade of the first opening is in no measure.
const testing::FieldDataFolders& unit(int compartments) {
    static std::map<int, bool> upgraded;
    const testing::FieldDataFolders& f = bench::syntheticUnit(benchRoot(), compartments);
    if (!upgraded[compartments]) {
        { TOvr98 upgrade(f.data, f.programDir); }
        std::filesystem::create_directories(std::filesystem::path(f.data).parent_path().parent_path() /
                                            "Tabulky");
        upgraded[compartments] = true;
    }
    return f;
}

std::map<std::string, double>& best() {
    return bench::bestSeconds();
}
void record(const char* name, double v) {
    bench::recordSeconds(name, v);
}
// The largest peak of the repetitions.
void recordPeak(const std::string& name, double v) {
    auto [it, added] = best().emplace(name, v);
    if (!added && v > it->second) it->second = v;
}

// The shell's settings a run reads, for the unit's folders.
void prepare(const testing::FieldDataFolders& f) {
    const std::string work = (std::filesystem::path(f.data).parent_path().parent_path() / "Tabulky").string();
    setProgramDir(f.programDir);
    std::ofstream(f.programDir + "/qev.ini", std::ios::binary)
        << "[DATABASE]\r\nDATA=PATH=" + f.data + "\r\n";
    db::session().addDatabase("RuxaPracovni", work);
    db::session().addDatabase("RuxaCiselnik", f.ciselnik);
    glo().WorkDir = work + "/";
    glo().Options.CBDoExceku = false;
    glo().Options.CBDoRTF = false;
}

// The loader's part of the run: the unit walked twice with nothing computed.
void BM_LoadTwice(benchmark::State& state) {
    const auto& f = unit(bench::kFullUnitCompartments);
    prepare(f);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        size_t walked = 0;
        {
            TLesniCelek forest;
            forest.SetDataKind(DataKindFieldData98);
            forest.LoadLHCHeader();
            walked = bench::walkTwice(forest);
        }
        benchmark::DoNotOptimize(walked);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        record("load", s);
    }
}

void BM_ReadInputTwice(benchmark::State& state) {
    const auto& f = unit(bench::kFullUnitCompartments);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench::readFieldDataTableFiles(f));
        benchmark::DoNotOptimize(bench::readFieldDataTableFiles(f));
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        record("read", s);
    }
}

void BM_ComputationRun(benchmark::State& state) {
    const int compartments = int(state.range(0));
    const auto& f = unit(compartments);
    prepare(f);
    for (auto _ : state) {
        bench::MemoryProbe memory;
        auto start = std::chrono::steady_clock::now();
        bool completed = false;
        {
            TLesniCelek forest;
            forest.SetDataKind(DataKindFieldData98);
            forest.LoadLHCHeader();
            glo().CurrentValidFrom = forest.GetLHC()->LHP_OD;
            glo().CurrentValidTo = forest.GetLHC()->LHP_DO;
            TFVypoc run(forest);
            run.Run();
            completed = run.Completed();
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["peak_MB"] = memory.peakBytes() / 1e6;
        if (!completed) state.SkipWithError("the run did not complete");
        record(("run" + std::to_string(compartments)).c_str(), s);
        recordPeak("peak" + std::to_string(compartments), memory.peakBytes() / 1e6);
    }
}

BENCHMARK(BM_ReadInputTwice)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTwice)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputationRun)
    ->Arg(bench::kTenthUnitCompartments)
    ->Arg(bench::kFullUnitCompartments)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    registerSourcesClasses();
    registerFieldData98Loader();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& b = best();
    const std::string full = std::to_string(bench::kFullUnitCompartments);
    const std::string runFull = "run" + full,
                      runTenth = "run" + std::to_string(bench::kTenthUnitCompartments);
    const std::string peakFull = "peak" + full;
    if (b.count("read") && b.count(runFull) && b["read"] > 0)
        std::printf("computation run / reading the input twice: %.2f (goal at most 3)\n",
                    b[runFull] / b["read"]);
    if (b.count("load") && b.count(runFull) && b["load"] > 0)
        std::printf(
            "  of it, the run / the loader walking the unit twice: %.2f (what the sums and tables add)\n",
            b[runFull] / b["load"]);
    if (b.count(peakFull))
        std::printf("peak resident memory of the run: %.0f MB (goal at most 300)\n", b[peakFull]);
    if (b.count(runTenth) && b.count(runFull) && b[runTenth] > 0)
        std::printf("full unit / 1/10 unit: %.2f (goal at most 12)\n", b[runFull] / b[runTenth]);
    std::error_code ec;
    std::filesystem::remove_all(benchRoot(), ec);
    benchmark::Shutdown();
    return 0;
}
