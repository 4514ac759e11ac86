// A condition of the management-set tables, "VEK > 80 AND ExistujeZVL_ST_5", compiled once and
// evaluated on a fresh record view for every storey of a synthetic unit of 10,000 storeys (50
// sub-compartments of 10 stands of 10 stand groups of 2 storeys, 3 species rows each, every third
// stand with the special status 5). Both runs make each storey current the same way, by index;
// the reference then answers the same question in plain C++ on the storey and its stand (its
// fastest path: no view, no names). The printed ratio is the cost of one view evaluation (a view
// per storey, two property look-ups by name, the current-element chain walked for each) over
// that direct test.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/expr_parser.h"
#include "model/forest_entries.h"
#include "model/model_classes.h"
#include "model/record_view.h"
#include "ratio_reporter.h"

using namespace ruxa;

namespace {

constexpr int kSubCompartments = 50;
constexpr int kStands = 10;
constexpr int kGroups = 10;
constexpr int kStoreys = 2;
const char* const kSpecies[] = {"SM", "BO", "BK"};

std::unique_ptr<TLHC> syntheticUnit() {
    registerModelClasses();
    auto unit = std::make_unique<TLHCMoje>();
    CurrentCompartmentOfUnit(*unit)->SetODD(3);
    int standNo = 0;
    for (int d = 0; d < kSubCompartments; ++d) {
        TDilecMN* dilce = CurrentCompartmentOfUnit(*unit)->GetDilecMN();
        dilce->SetNovyPrvek(std::to_string(d + 1));
        for (int s = 0; s < kStands; ++s, ++standNo) {
            CurrentSubCompartmentOfUnit(*unit)->GetPorostMN()->SetNovyPrvek(std::string(1, char('a' + s)));
            TPorost* stand = CurrentStandOfUnit(*unit);
            stand->GetZvlStMN()->SetNovyPrvek("1");
            static_cast<TZvlSt*>(stand->GetZvlStMN()->AktualniPrvek())
                ->SetZVL_STATUT(standNo % 3 == 0 ? "5" : "15");
            for (int g = 0; g < kGroups; ++g) {
                stand->GetPorostniSkupinaMN()->SetNovyPrvek(std::to_string(g + 1));
                for (int e = 0; e < kStoreys; ++e) {
                    CurrentStandGroupOfUnit(*unit)->GetEtazMN()->SetNovyPrvek(std::to_string(e + 1));
                    TEtaz* storey = CurrentStoreyOfUnit(*unit);
                    storey->VEK = 30 + (standNo * 7 + g * 11 + e * 50) % 120;
                    for (const char* code : kSpecies) {
                        storey->GetDrevinaMN()->SetNovyPrvek(code);
                        CurrentSpeciesOfUnit(*unit)->ZAST = 33;
                    }
                }
            }
        }
    }
    return unit;
}

TLHC& unit() {
    static std::unique_ptr<TLHC> built = syntheticUnit();
    return *built;
}

// Makes every storey current in turn and counts the storeys for which `test` holds.
template <class Test> int64_t everyStorey(TLHC& u, Test test) {
    int64_t matches = 0;
    TOddeleni* compartment = CurrentCompartmentOfUnit(u);
    TDilecMN* dilce = compartment->GetDilecMN();
    for (int d = 0; d < dilce->GetCount(); ++d) {
        auto* dilec = static_cast<TDilec*>(dilce->GetElement(d));
        dilce->SetAktualniPrvek(dilec);
        TPorostMN* stands = dilec->GetPorostMN();
        for (int s = 0; s < stands->GetCount(); ++s) {
            auto* stand = static_cast<TPorost*>(stands->GetElement(s));
            stands->SetAktualniPrvek(stand);
            TPorostniSkupinaMN* groups = stand->GetPorostniSkupinaMN();
            for (int g = 0; g < groups->GetCount(); ++g) {
                auto* group = static_cast<TPorostniSkupina*>(groups->GetElement(g));
                groups->SetAktualniPrvek(group);
                TEtazMN* storeys = group->GetEtazMN();
                for (int e = 0; e < storeys->GetCount(); ++e) {
                    auto* storey = static_cast<TEtaz*>(storeys->GetElement(e));
                    storeys->SetAktualniPrvek(storey);
                    matches += test(*stand, *storey) ? 1 : 0;
                }
            }
        }
    }
    return matches;
}

void report(benchmark::State& state, int64_t matches) {
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["storeys/s"] = benchmark::Counter(kSubCompartments * kStands * kGroups * kStoreys,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ConditionOnRecordView(benchmark::State& state) {
    TLHC& u = unit();
    auto condition = CreateCondition("VEK > 80 AND ExistujeZVL_ST_5");
    int64_t matches = 0;
    for (auto _ : state) {
        matches = everyStorey(u, [&](TPorost&, TEtaz&) {
            std::unique_ptr<TLHCPrezCele> view(TLHCPrezCele::Create());
            view->Unit = &u;
            return EvaluateCondition(view.get(), condition.get());
        });
        benchmark::DoNotOptimize(matches);
    }
    report(state, matches);
}
BENCHMARK(BM_ConditionOnRecordView)->Unit(benchmark::kMillisecond);

void BM_ReferenceDirectTest(benchmark::State& state) {
    TLHC& u = unit();
    const std::string code = "5";
    int64_t matches = 0;
    for (auto _ : state) {
        matches = everyStorey(
            u, [&](TPorost& stand, TEtaz& storey) { return storey.VEK > 80 && stand.HasZvlStatut(code); });
        benchmark::DoNotOptimize(matches);
    }
    report(state, matches);
}
BENCHMARK(BM_ReferenceDirectTest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ruxa::bench::RatioReporter reporter;
    reporter.ratio("time per storey, condition on the record view / direct test", "BM_ConditionOnRecordView",
                   "BM_ReferenceDirectTest");
    return ruxa::bench::runWithRatios(argc, argv, reporter);
}
