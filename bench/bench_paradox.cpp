// The Paradox table layer on a 200,000-record keyed table: reading every record, seeking keys,
// writing the table, and reading the same file with pxlib for comparison.

#include "platform/paradox/paradox.h"

#include <benchmark/benchmark.h>
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace ruxa;

namespace {

constexpr int kRecords = 200000;

const std::string& benchDir() {
    static const std::string dir = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("ruxa_bench_paradox_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

TableData makeTable() {
    TableData t;
    t.keyFieldCount = 2;
    t.fields = {{"ODD", FieldType::Long, 0},      {"PSK", FieldType::Alpha, 12},
                {"PLOCHA", FieldType::Number, 0}, {"NAZEV", FieldType::Alpha, 30},
                {"POCET", FieldType::Short, 0},   {"DATUM", FieldType::Date, 0}};
    std::mt19937 rng(42);
    t.records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        t.records.push_back({int64_t(i / 4), std::string("PSK") + std::to_string(i % 4),
                             double(rng() % 100000) / 100, std::string("Porost č. ") + std::to_string(i),
                             int64_t(i % 1000), int64_t(40000 + i % 3000)});
    std::shuffle(t.records.begin(), t.records.end(), rng);
    return t;
}

const std::string& tablePath() {
    static const std::string path = [] {
        std::string p = benchDir() + "/VELKA.DB";
        writeParadoxTable(p, makeTable());
        return p;
    }();
    return path;
}

void quiet(pxdoc_t*, int, const char*, void*) {}

// Every record and field through pxlib's own value accessors.
int64_t readWithPxlib(const std::string& file) {
    pxdoc_t* p = PX_new2(quiet, nullptr, nullptr, nullptr);
    if (PX_open_file(p, file.c_str()) < 0) return -1;
    int n = PX_get_num_records(p), nf = PX_get_num_fields(p);
    pxfield_t* fields = PX_get_fields(p);
    std::vector<char> rec(size_t(PX_get_recordsize(p)));
    int64_t sum = 0;
    for (int r = 0; r < n; ++r) {
        if (!PX_get_record(p, r, rec.data())) break;
        char* d = rec.data();
        for (int f = 0; f < nf; ++f) {
            switch (fields[f].px_ftype) {
            case pxfAlpha: {
                char* s = nullptr;
                if (PX_get_data_alpha(p, d, fields[f].px_flen, &s) > 0 && s) {
                    sum += s[0];
                    p->free(p, s);
                }
                break;
            }
            case pxfLong:
            case pxfDate: {
                long v;
                if (PX_get_data_long(p, d, fields[f].px_flen, &v) > 0) sum += v;
                break;
            }
            case pxfShort: {
                short v;
                if (PX_get_data_short(p, d, 2, &v) > 0) sum += v;
                break;
            }
            case pxfNumber: {
                double v;
                if (PX_get_data_double(p, d, 8, &v) > 0) sum += int64_t(v);
                break;
            }
            }
            d += fields[f].px_flen;
        }
    }
    PX_close(p);
    PX_delete(p);
    return sum;
}

void BM_ReadAllRecords(benchmark::State& state) {
    const std::string& file = tablePath();
    for (auto _ : state) {
        TableData t = readParadoxTable(file);
        benchmark::DoNotOptimize(t.records.size());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadAllRecords)->Unit(benchmark::kMillisecond);

void BM_ReadAllRecordsPxlib(benchmark::State& state) {
    const std::string& file = tablePath();
    for (auto _ : state) benchmark::DoNotOptimize(readWithPxlib(file));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadAllRecordsPxlib)->Unit(benchmark::kMillisecond);

void BM_SeekKeys(benchmark::State& state) {
    TableData t = readParadoxTable(tablePath());
    int sortOrder = readParadoxInfo(tablePath()).sortOrder;
    std::mt19937 rng(7);
    std::vector<Record> keys;
    for (int i = 0; i < 10000; ++i) keys.push_back(t.records[rng() % t.records.size()]);
    for (auto _ : state) {
        size_t found = 0;
        for (const Record& k : keys) {
            auto it = std::lower_bound(
                t.records.begin(), t.records.end(), k,
                [&](const Record& a, const Record& b) { return compareParadoxKeys(a, b, t, sortOrder) < 0; });
            found += it != t.records.end() && compareParadoxKeys(*it, k, t, sortOrder) == 0;
        }
        if (found != keys.size()) state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SeekKeys)->Unit(benchmark::kMillisecond);

void BM_WriteTable(benchmark::State& state) {
    TableData t = makeTable();
    std::string file = benchDir() + "/ZAPIS.DB";
    for (auto _ : state) writeParadoxTable(file, t);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond);

template <typename F> double bestSeconds(F f) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const std::string& file = tablePath();
    double ours = bestSeconds([&] { benchmark::DoNotOptimize(readParadoxTable(file).records.size()); });
    double theirs = bestSeconds([&] { benchmark::DoNotOptimize(readWithPxlib(file)); });
    std::printf("Reading %d records: ours %.1f ms, pxlib %.1f ms, ratio ours/pxlib %.2f\n", kRecords,
                ours * 1e3, theirs * 1e3, ours / theirs);
    benchmark::Shutdown();
    std::filesystem::remove_all(benchDir());
    return 0;
}
