// A condition of five comparisons joined by AND and OR, compiled once and evaluated on 1,000,000
// stand records read by property name.

#include <benchmark/benchmark.h>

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

} // namespace
} // namespace ruxa

BENCHMARK_MAIN();
