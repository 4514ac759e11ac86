// A condition of five comparisons joined by AND and OR, compiled once and evaluated on 1,000,000
// stand records read by property name; and the compiling of a deeply nested condition against the
// compiling of flat conditions of the same length.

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

} // namespace
} // namespace ruxa

BENCHMARK_MAIN();
