// A condition of five comparisons joined by AND and OR, compiled once and evaluated on 1,000,000
// stand records read by property name; the compiling of a deeply nested condition against the
// compiling of flat conditions of the same length; and the freeing of large compiled conditions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/expr_parser.h"

namespace ruxa {
namespace {

constexpr int kRecords = 1000000;

class TBenchStand : public TOwnerElement {
    RUXA_CLASS(TBenchStand)
    int32_t VEK = 0;
    double PLOCHA = 0;
    std::string DR_ZKR;
    int32_t ZAKM = 0;
    int32_t BONITA = 0;
};

RUXA_DEFINE_CLASS(TBenchStand, TOwnerElement, "Bench")
void TBenchStand::DeclareProperties(ClassBuilder& b) {
    b.Integer("VEK", &TBenchStand::VEK);
    b.Float("PLOCHA", &TBenchStand::PLOCHA);
    b.String("DR_ZKR", &TBenchStand::DR_ZKR);
    b.Integer("ZAKM", &TBenchStand::ZAKM);
    b.Integer("BONITA", &TBenchStand::BONITA);
}

const std::vector<std::unique_ptr<TBenchStand>>& stands() {
    static const std::vector<std::unique_ptr<TBenchStand>> all = [] {
        const char* species[] = {"SM ", "BO ", "BK ", "DB ", "MD "};
        std::mt19937 rng(7);
        std::vector<std::unique_ptr<TBenchStand>> v;
        v.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            auto s = std::make_unique<TBenchStand>();
            s->VEK = static_cast<int32_t>(rng() % 160);
            s->PLOCHA = static_cast<double>(rng() % 500) / 100;
            s->DR_ZKR = species[rng() % 5];
            s->ZAKM = static_cast<int32_t>(rng() % 11);
            s->BONITA = static_cast<int32_t>(rng() % 6);
            v.push_back(std::move(s));
        }
        return v;
    }();
    return all;
}

void BM_ConditionOnMillionRecords(benchmark::State& state) {
    const auto& records = stands();
    auto condition =
        CreateCondition("VEK > 40 AND PLOCHA >= 1.5 OR DR_ZKR = 'SM ' AND ZAKM < 8 OR BONITA <> 3");
    int64_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const auto& r : records) matches += EvaluateCondition(r.get(), condition.get()) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRecords, benchmark::Counter::kIsRate);
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_ConditionOnMillionRecords)->Unit(benchmark::kMillisecond);

// One condition inside 900 pairs of parentheses, nested as deep as the compiler allows nearly.
const std::string kPiece = "VEK > 40 AND PLOCHA >= 1.5 OR DR_ZKR = 'SM ' AND NOT (ZAKM < 8)";
const std::string kDeep = std::string(900, '(') + kPiece + std::string(900, ')');

// The best of five runs of Compile, which keeps what it compiles in the given list; the trees are
// freed outside the timing.
using Kept = std::vector<std::unique_ptr<TCondition>>;
template <typename F> double bestSeconds(F compile) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        Kept kept;
        auto t0 = std::chrono::steady_clock::now();
        compile(kept);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// ratio_to_pieces: the time to compile the deep text over the time to compile as many characters
// of the flat condition as separate texts. It stays at 1 or below when compiling costs about the
// length of the text whatever its depth; a compiler that rescans the rest of the text at every
// level of nesting gives a ratio that grows with the depth (12 for the one this replaced).
void BM_CompileNestedCondition(benchmark::State& state) {
    const int copies = static_cast<int>(kDeep.size() / kPiece.size());
    auto deep = [&](Kept& kept) { kept.push_back(CreateCondition(kDeep)); };
    auto pieces = [&](Kept& kept) {
        for (int i = 0; i < copies; ++i) kept.push_back(CreateCondition(kPiece));
    };
    for (auto _ : state) {
        Kept kept;
        deep(kept);
        state.PauseTiming();
        kept.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kDeep.size()));
    state.counters["ratio_to_pieces"] = bestSeconds(deep) / bestSeconds(pieces);
}
BENCHMARK(BM_CompileNestedCondition)->Unit(benchmark::kMillisecond);

// A condition of `pieces` copies of the five comparisons joined by OR as a balanced tree, within
// the nesting limit; every operator holds the one variable list of the condition.
std::string orTree(size_t pieces) {
    if (pieces == 1) return kPiece;
    return "(" + orTree(pieces / 2) + ") OR (" + orTree(pieces - pieces / 2) + ")";
}
std::string flatCondition(size_t bytes) {
    return orTree(std::max<size_t>(1, bytes / (kPiece.size() + 8)));
}

// Seconds to free a compiled condition of about `bytes` characters (the best of three).
double freeSeconds(size_t bytes) {
    const std::string text = flatCondition(bytes);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto condition = CreateCondition(text);
        auto t0 = std::chrono::steady_clock::now();
        condition.reset();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// Compiling and freeing a condition of 80 KB and of 320 KB. free_ratio_4x: the time to free
// the 320 KB condition over the time to free the 80 KB one. Freeing costs about the number of
// operators when it is near 4; an owner list searched from its front for every operator that
// leaves it gave about 14 (15 s to free the 320 KB condition, against 0.16 s now).
void BM_CompileAndFreeLargeCondition(benchmark::State& state) {
    const std::string text = flatCondition(320 * 1024);
    for (auto _ : state) {
        auto condition = CreateCondition(text);
        benchmark::DoNotOptimize(condition.get());
        condition.reset();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    const double small = freeSeconds(80 * 1024), large = freeSeconds(320 * 1024);
    state.counters["free_320KB_ms"] = large * 1000;
    state.counters["free_ratio_4x"] = large / small;
}
BENCHMARK(BM_CompileAndFreeLargeCondition)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruxa

BENCHMARK_MAIN();
