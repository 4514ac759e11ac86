// Indexing and loading an exchange-standard folder of the synthetic unit of bench_units.h (800
// compartments, 20,000 stand groups of about 10.5 ha, 30,000 storeys and 60,000 species records in
// PP.FST, one non-forest and one other-land record per compartment), written by the generator of
// the import tests: detection, the header load with the index pass, and the walk over every
// compartment through the forest unit, each record run into the model twice. The reference reads the same
// files' bytes once into memory with one read call per file, the least any loading can do. The
// printed ratio is index and load over that reading.

#include "generators/exchange_file_generator.h"
#include "import/exchange_importer.h"
#include "model/unit_levels.h"
#include "platform/files.h"
#include "sources/forest_unit.h"

#include "bench_timing.h"
#include "bench_units.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

using namespace ruxa;

namespace {

const std::string& unitFolder() {
    static const std::string dir = [] {
        auto root =
            std::filesystem::temp_directory_path() / ("ruxa_bench_exchange_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "ishul");
        std::filesystem::create_directories(root / "user");
        ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
        setProgramDir((root / "user").string());
        testing::writeSyntheticExchangeUnit((root / "ishul").string(), 20271216, bench::kFullUnitCompartments,
                                            bench::kSubCompartments);
        return (root / "ishul").string();
    }();
    return dir;
}

void BM_ReadFileBytes(benchmark::State& state) {
    const std::string& dir = unitFolder();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        size_t bytes = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            std::FILE* f = std::fopen(e.path().c_str(), "rb");
            if (!f) continue;
            std::string buffer(static_cast<size_t>(e.file_size()), '\0');
            bytes += std::fread(buffer.data(), 1, buffer.size(), f);
            std::fclose(f);
            benchmark::DoNotOptimize(buffer.data());
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["bytes"] = double(bytes);
        bench::recordSeconds("read", s);
    }
}

void BM_IndexAndLoad(benchmark::State& state) {
    const std::string& dir = unitFolder();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        size_t compartments = 0;
        {
            TLesniCelek unit;
            unit.DetectDataSource(false, dir, false, false);
            unit.LoadLHCHeader();
            for (compartments = 1; !unit.IsEndOfData(); ++compartments) unit.LoadNextCompartment(false);
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["compartments"] = double(compartments);
        bench::recordSeconds("load", s);
    }
}

BENCHMARK(BM_ReadFileBytes)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexAndLoad)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    registerExchangeStandardImport();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& b = bench::bestSeconds();
    if (b.count("read") && b.count("load") && b["read"] > 0)
        std::printf("index and load / reading the files' bytes once: %.1f\n", b["load"] / b["read"]);
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(unitFolder()).parent_path(), ec);
    benchmark::Shutdown();
    return 0;
}
