// Opening the 98 data module over the synthetic unit of bench_units.h (800 compartments, 20,000
// stand groups, about 30,000 storeys and 60,000 species rows, about 40,000 ha, made by the
// field-data generator from a seed) and walking every stand group through the linked tables. The reference
// reads the same table files whole through the Paradox storage, the fastest way to get their records. The
// printed ratio is module open and walk over that reading: what the cursors, key orders and
// master links cost on top of reading the files.

#include "field_data_reference.h"
#include "generators/field_data_generator.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "sources/field_data98.h"

#include "bench_timing.h"
#include "bench_units.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

using namespace ruxa;

namespace {

const testing::FieldDataFolders& unit() {
    static const testing::FieldDataFolders f = [] {
        auto root =
            std::filesystem::temp_directory_path() / ("ruxa_bench_field_data_" + std::to_string(::getpid()));
        testing::FieldDataFolders written = testing::writeFieldDataFolders(
            testing::syntheticUnitDescription(20271216, bench::kFullUnitCompartments,
                                              bench::kSubCompartments),
            root.string());
        // The first opening adds the columns of the newer versions; both measures read the
        // upgraded tables, so the one-time upgrade is in neither.
        { TOvr98 upgrade(written.data, written.programDir); }
        return written;
    }();
    return f;
}

void BM_ReadTableFiles(benchmark::State& state) {
    const auto& f = unit();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench::readFieldDataTableFiles(f));
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        bench::recordSeconds("read", s);
    }
}

void BM_OpenModuleAndWalk(benchmark::State& state) {
    const auto& f = unit();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        TOvr98 m(f.data, f.programDir);
        size_t species = 0;
        db::Table &odd = m.table("TB_ODD"), &dil = m.table("TB_DL"), &por = m.table("TB_Porost");
        db::Table &psk = m.table("TB_SK"), &etaz = m.table("TB_ETAZ"), &dr = m.table("TB_DR");
        for (odd.first(); !odd.eof(); odd.next())
            for (dil.first(); !dil.eof(); dil.next())
                for (por.first(); !por.eof(); por.next())
                    for (psk.first(); !psk.eof(); psk.next())
                        for (etaz.first(); !etaz.eof(); etaz.next()) {
                            m.SetNavrhRanges();
                            for (dr.first(); !dr.eof(); dr.next()) ++species;
                        }
        benchmark::DoNotOptimize(species);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        state.counters["species"] = double(species);
        bench::recordSeconds("module", s);
    }
}

BENCHMARK(BM_ReadTableFiles)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenModuleAndWalk)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& b = bench::bestSeconds();
    if (b.count("read") && b.count("module") && b["read"] > 0)
        std::printf("module open and walk / reading the files: %.2f\n", b["module"] / b["read"]);
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(unit().data).parent_path().parent_path(), ec);
    benchmark::Shutdown();
    return 0;
}
