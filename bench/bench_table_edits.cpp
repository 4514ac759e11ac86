// Editing through the table layer's cursors at 25,000 to 200,000 rows: editing every row (a field
// of a secondary order and a plain field), deleting every other row, and appending 100,000 rows in
// random key order, with the primary and one secondary order kept. Each case reports the time per
// operation; the printed ratio is the cost per operation at 200,000 rows over that at 25,000 rows
// (goal: at most 1.5, i.e. flat). Also seeking keys with findKey on the largest table.

#include "platform/db/db.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <numeric>
#include <random>

using namespace ruxa;
using namespace ruxa::db;

namespace {

const int kSizes[] = {25000, 50000, 100000, 200000};
constexpr int kAppends = 100000;

// Best seconds per operation by case and size.
std::map<std::pair<std::string, int>, double>& costs() {
    static std::map<std::pair<std::string, int>, double> c;
    return c;
}

struct Fixture {
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::shared_ptr<TableStorage> previous;
    Fixture(int rows) {
        previous = session().storageFor("x.DB");
        session().setStorage(".DB", storage);
        session().addDatabase("Bench", "/mem");
        TableData d;
        d.keyFieldCount = 1;
        d.fields = {{"ID", FieldType::Long, 0},
                    {"NAZEV", FieldType::Alpha, 20},
                    {"HODNOTA", FieldType::Number, 0},
                    {"SKUPINA", FieldType::Long, 0}};
        std::mt19937 rng(1);
        d.records.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i)
            d.records.push_back({int64_t(8 * i), std::string("Porost ") + std::to_string(rng() % 5000),
                                 double(rng() % 10000) / 10, int64_t(rng() % 1000)});
        storage->save("/mem/EDITY.DB", d);
    }
    ~Fixture() {
        session().setStorage(".DB", previous);
        session().removeDatabase("Bench");
    }
};

// Opens the table with a second cursor over the secondary order, so that both orders are kept.
struct Cursors {
    Table main{"Bench", "EDITY"}, secondary{"Bench", "EDITY"};
    Cursors() {
        main.open();
        secondary.addIndex({"podle skupiny", "SKUPINA;NAZEV", false});
        secondary.setIndexName("podle skupiny");
        secondary.open();
    }
};

// The processor time of this thread: on a machine shared with other work, waiting for the processor
// is not counted as the cost of an operation.
double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <typename Ops> void measure(benchmark::State& state, const char* name, Ops ops) {
    int rows = int(state.range(0));
    for (auto _ : state) {
        Fixture fx(rows);
        Cursors c;
        double t0 = threadSeconds();
        int n = ops(c.main);
        double s = threadSeconds() - t0;
        state.SetIterationTime(s);
        auto key = std::make_pair(std::string(name), rows);
        double perOp = s / n;
        if (!costs().count(key) || perOp < costs()[key]) costs()[key] = perOp;
        state.counters["ns_per_op"] = perOp * 1e9;
    }
}

void BM_EditEveryRow(benchmark::State& state) {
    measure(state, "edit every row", [](Table& t) {
        std::mt19937 rng(2);
        int n = 0;
        for (t.first(); !t.eof(); t.next(), ++n) {
            t.edit();
            t.field("SKUPINA").setInteger(int64_t(rng() % 1000));
            t.field("HODNOTA").setFloat(double(n));
            t.post();
        }
        return n;
    });
}

void BM_DeleteEveryOtherRow(benchmark::State& state) {
    measure(state, "delete every other row", [](Table& t) {
        int n = 0;
        for (t.first(); !t.eof(); t.next(), ++n) t.deleteRecord();
        return n;
    });
}

void BM_AppendInRandomKeyOrder(benchmark::State& state) {
    int rows = int(state.range(0));
    measure(state, "append 100,000 rows", [rows](Table& t) {
        // New keys between the existing ones (multiples of 8), in random order.
        std::vector<int64_t> keys;
        for (int64_t k = 0; int(keys.size()) < kAppends; ++k)
            if (k % 8 != 0 || k >= 8 * int64_t(rows)) keys.push_back(k);
        std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
        for (int64_t k : keys) {
            t.append();
            t.field("ID").setInteger(k);
            t.field("NAZEV").setString("Nový porost");
            t.field("SKUPINA").setInteger(k % 1000);
            t.post();
        }
        return kAppends;
    });
}

void BM_FindKey(benchmark::State& state) {
    int rows = int(state.range(0));
    Fixture fx(rows);
    Table t("Bench", "EDITY");
    t.open();
    std::mt19937 rng(4);
    std::vector<int64_t> keys(10000);
    for (auto& k : keys) k = 8 * int64_t(rng() % unsigned(rows));
    for (auto _ : state) {
        size_t found = 0;
        for (int64_t k : keys) found += t.findKey({Value(k)});
        if (found != keys.size()) state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
    b->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_EditEveryRow)->Apply(sizes);
BENCHMARK(BM_DeleteEveryOtherRow)->Apply(sizes);
BENCHMARK(BM_AppendInRandomKeyOrder)->Apply(sizes);
BENCHMARK(BM_FindKey)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const char* name : {"edit every row", "delete every other row", "append 100,000 rows"}) {
        auto small = costs().find({name, kSizes[0]}), large = costs().find({name, kSizes[3]});
        if (small == costs().end() || large == costs().end()) continue;
        std::printf("%s:", name);
        for (int n : kSizes)
            if (auto c = costs().find({name, n}); c != costs().end())
                std::printf(" %dk %.2f us/op;", n / 1000, c->second * 1e6);
        std::printf(" ratio 200k/25k %.2f (goal <= 1.5)\n", large->second / small->second);
    }
    benchmark::Shutdown();
    return 0;
}
