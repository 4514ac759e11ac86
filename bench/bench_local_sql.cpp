// Local SQL on a 100,000-row Paradox table: UPDATE ... SET A = B and ALTER TABLE ... ADD. The
// reference is reading the table and writing it back without SQL (the reader and the writer alone,
// on packed records), the least any statement that rewrites the table costs. Printed: the time of each
// statement over the reference's time, and its peak resident memory over the size of the table file (goal <=
// 3).

#include "platform/db/db.h"
#include "platform/paradox/paradox.h"

#include "bench_memory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <unistd.h>

using namespace ruxa;

namespace {

constexpr int kRows = 100000;

const std::string& benchDir() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("ruxa_bench_sql_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        db::session().addDatabase("Bench", d.string());
        return d.string();
    }();
    return dir;
}

const TableData& model() {
    static const TableData t = [] {
        TableData d;
        d.keyFieldCount = 2;
        d.fields = {{"ODD", FieldType::Long, 0},     {"PSK", FieldType::Alpha, 8},
                    {"A", FieldType::Number, 0},     {"B", FieldType::Number, 0},
                    {"NAZEV", FieldType::Alpha, 30}, {"KOD", FieldType::Short, 0},
                    {"DATUM", FieldType::Date, 0},   {"PLATNY", FieldType::Logical, 0}};
        std::mt19937 rng(5);
        for (int i = 0; i < kRows; ++i)
            d.records.push_back({int64_t(i / 4), std::string(1, char('P' + i % 4)), double(rng() % 1000) / 10,
                                 double(rng() % 5000) / 10,
                                 std::string("Dílec ").append(std::to_string(rng() % 900)),
                                 int64_t(rng() % 300), int64_t(40000 + rng() % 5000), rng() % 2 == 0});
        return d;
    }();
    return t;
}

std::string freshTable() {
    std::string file = benchDir() + "/TABULKA.DB";
    writeParadoxTable(file, model());
    return file;
}

double seconds(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Figures {
    double best = 1e9, peak = 0;
};

Figures run(const std::function<void(const std::string&)>& f) {
    Figures out;
    for (int i = 0; i < 3; ++i) {
        std::string file = freshTable();
        bench::MemoryProbe probe;
        out.best = std::min(out.best, seconds([&] { f(file); }));
        out.peak = std::max(out.peak, probe.peakBytes());
    }
    return out;
}

void readAndWrite(const std::string& file) {
    PackedTable t = readParadoxPacked(file);
    std::vector<int> ids(t.records.idCount());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int(i);
    writeParadoxPacked(file, t.schema, t.records, ids);
}
void update(const std::string&) {
    db::execSql("Bench", "UPDATE TABULKA SET A = B");
}
void alter(const std::string&) {
    db::execSql("Bench", "ALTER TABLE TABULKA ADD C INTEGER");
}

void BM_ReadAndWrite(benchmark::State& state) {
    for (auto _ : state) {
        std::string file = freshTable();
        state.SetIterationTime(seconds([&] { readAndWrite(file); }));
    }
}
void BM_Update(benchmark::State& state) {
    for (auto _ : state) {
        std::string file = freshTable();
        state.SetIterationTime(seconds([&] { update(file); }));
    }
}
void BM_AlterAdd(benchmark::State& state) {
    for (auto _ : state) {
        std::string file = freshTable();
        state.SetIterationTime(seconds([&] { alter(file); }));
    }
}
BENCHMARK(BM_ReadAndWrite)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Update)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlterAdd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double size = double(std::filesystem::file_size(freshTable()));
    Figures ref = run(readAndWrite), upd = run(update), alt = run(alter);
    std::printf("Table of %d rows, file %.1f MB; reading plus writing it without SQL %.0f ms, peak %.1f MB\n",
                kRows, size / 1e6, ref.best * 1e3, ref.peak / 1e6);
    std::printf(
        "UPDATE SET A = B: %.0f ms = %.2f x the reference; peak %.1f MB = %.2f x the file (goal <= 3)\n",
        upd.best * 1e3, upd.best / ref.best, upd.peak / 1e6, upd.peak / size);
    std::printf(
        "ALTER TABLE ADD: %.0f ms = %.2f x the reference; peak %.1f MB = %.2f x the file (goal <= 3)\n",
        alt.best * 1e3, alt.best / ref.best, alt.peak / 1e6, alt.peak / size);
    benchmark::Shutdown();
    std::filesystem::remove_all(benchDir());
    return 0;
}
