// A forest unit of 20,000 stand groups (about 160,000 elements: 100 sub-compartments of 10 stands
// of 20 groups, each group with one storey of 4 species rows, and every set between them), built
// through the creating chain of current elements as the loaders build it, walked by the indexed
// accessors and freed. The reference does the same work on a bare framework tree of the same shape
// and element count (named owner entities added directly, walked by index). The printed ratio is
// the cost of the forest model (typed sets with prefixed names, child sets made on first use,
// current elements, code setters) per element over that bare tree; "bytes/element" is the heap in
// use with the whole tree built, divided by its elements.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "model/model_classes.h"
#include "model/unit_navigation.h"
#include "ratio_reporter.h"

using namespace ruxa;

namespace {

constexpr int kSubCompartments = 100;
constexpr int kStands = 10;
constexpr int kGroups = 20;
constexpr int kSpecies = 4;
const char* const kSpeciesCodes[kSpecies] = {"SM", "BK", "JD", "BO"};

size_t heapInUse() {
    return mallinfo2().uordblks;
}

std::unique_ptr<TLHC> buildUnit() {
    auto unit = std::make_unique<TLHCMoje>();
    TOddeleni* compartment = CurrentCompartmentOfUnit(*unit);
    compartment->SetODD(1);
    for (int d = 0; d < kSubCompartments; ++d) {
        const std::string dil = std::to_string(d + 1);
        CurrentCompartmentOfUnit(*unit)->GetDilecMN()->SetNovyPrvek(dil);
        CurrentSubCompartmentOfUnit(*unit)->SetDIL(dil);
        for (int s = 0; s < kStands; ++s) {
            const std::string por(1, static_cast<char>('a' + s));
            CurrentSubCompartmentOfUnit(*unit)->GetPorostMN()->SetNovyPrvek(por);
            CurrentStandOfUnit(*unit)->SetPOR(por);
            for (int g = 0; g < kGroups; ++g) {
                const std::string psk = std::to_string(g + 1);
                CurrentStandOfUnit(*unit)->GetPorostniSkupinaMN()->SetNovyPrvek(psk);
                CurrentStandGroupOfUnit(*unit)->SetPSK(psk);
                CurrentStandGroupOfUnit(*unit)->GetEtazMN()->SetNovyPrvek("1");
                TEtaz* storey = CurrentStoreyOfUnit(*unit);
                storey->SetETAZ("1");
                storey->VEK = 40 + g;
                for (const char* code : kSpeciesCodes) {
                    CurrentStoreyOfUnit(*unit)->GetDrevinaMN()->SetNovyPrvek(std::string(code) + " ");
                    TDrevina* species = CurrentSpeciesOfUnit(*unit);
                    species->SetDR_ZKR(code);
                    species->ZAST = 25;
                }
            }
        }
    }
    return unit;
}

// Visits every element by index; gives the number of elements and a checksum of the shares.
int64_t walkUnit(TLHC& unit, int64_t& checksum) {
    int64_t count = 1;
    TOddeleniMN* compartments = unit.GetOddeleniMN();
    count += 1;
    for (int o = 0; o < compartments->GetCount(); ++o) {
        auto* compartment = static_cast<TOddeleni*>(compartments->GetElement(o));
        count += 2;
        for (int d = 0; d < compartment->GetDilecMN()->GetCount(); ++d) {
            auto* dilec = static_cast<TDilec*>(compartment->DilecIndexem(d));
            count += 2;
            for (int s = 0; s < dilec->GetPorostMN()->GetCount(); ++s) {
                auto* stand = static_cast<TPorost*>(dilec->PorostIndexem(s));
                count += 2;
                for (int g = 0; g < stand->GetPorostniSkupinaMN()->GetCount(); ++g) {
                    auto* group = static_cast<TPorostniSkupina*>(stand->PorostniSkupinaIndexem(g));
                    count += 2;
                    for (int e = 0; e < group->GetEtazMN()->GetCount(); ++e) {
                        auto* storey = static_cast<TEtaz*>(group->EtazIndexem(e));
                        count += 2;
                        for (int r = 0; r < storey->GetDrevinaMN()->GetCount(); ++r) {
                            checksum += static_cast<TDrevina*>(storey->DrevinaIndexem(r))->ZAST;
                            count += 1;
                        }
                    }
                }
            }
        }
    }
    return count;
}

// The bare tree: the same levels as named owner entities, a set entity between each two.
TOwnerEntity* level(TOwnerEntity& parent, const std::string& name) {
    auto* set = new TOwnerEntity;
    parent.SetNextElement(set);
    auto* element = new TOwnerEntity;
    element->SetName(name);
    set->SetNextElement(element);
    return set;
}

std::unique_ptr<TOwnerEntity> buildBare() {
    auto unit = std::make_unique<TOwnerEntity>();
    auto* compartments = new TOwnerEntity;
    unit->SetNextElement(compartments);
    auto* compartment = new TOwnerEntity;
    compartment->SetName("ODD 1");
    compartments->SetNextElement(compartment);
    auto* dilce = new TOwnerEntity;
    compartment->SetNextElement(dilce);
    for (int d = 0; d < kSubCompartments; ++d) {
        auto* dilec = new TOwnerEntity;
        dilec->SetName("DIL " + std::to_string(d + 1));
        dilce->SetNextElement(dilec);
        auto* stands = new TOwnerEntity;
        dilec->SetNextElement(stands);
        for (int s = 0; s < kStands; ++s) {
            auto* stand = new TOwnerEntity;
            stand->SetName(std::string("POR ") + static_cast<char>('a' + s));
            stands->SetNextElement(stand);
            auto* groups = new TOwnerEntity;
            stand->SetNextElement(groups);
            for (int g = 0; g < kGroups; ++g) {
                auto* group = new TOwnerEntity;
                group->SetName("SKUP " + std::to_string(g + 1));
                groups->SetNextElement(group);
                TOwnerEntity* storeys = level(*group, "ETAZ  1 ");
                auto* species = new TOwnerEntity;
                static_cast<TOwnerEntity*>(storeys->GetElement(0))->SetNextElement(species);
                for (const char* code : kSpeciesCodes) {
                    auto* row = new TOwnerEntity;
                    row->SetName(std::string("DREV ") + code + " ");
                    species->SetNextElement(row);
                }
            }
        }
    }
    return unit;
}

int64_t walkBare(const TEntity& e) {
    int64_t count = 1;
    for (int i = 0; i < e.GetCount(); ++i) count += walkBare(*static_cast<const TEntity*>(e.GetElement(i)));
    return count;
}

template <class Build, class Walk> void run(benchmark::State& state, Build build, Walk walk) {
    registerModelClasses();
    int64_t elements = 0;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const size_t before = heapInUse();
        state.ResumeTiming();
        auto tree = build();
        state.PauseTiming();
        bytes = static_cast<double>(heapInUse() - before);
        state.ResumeTiming();
        elements = walk(*tree);
        benchmark::DoNotOptimize(elements);
        tree.reset();
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["ns/element"] =
        benchmark::Counter(static_cast<double>(elements) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes/element"] = bytes / static_cast<double>(elements);
}

void BM_UnitTree(benchmark::State& state) {
    run(state, buildUnit, [](TLHC& unit) {
        int64_t checksum = 0;
        int64_t count = walkUnit(unit, checksum);
        benchmark::DoNotOptimize(checksum);
        return count;
    });
}
BENCHMARK(BM_UnitTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReferenceBareTree(benchmark::State& state) {
    run(state, buildBare, [](TOwnerEntity& root) { return walkBare(root); });
}
BENCHMARK(BM_ReferenceBareTree)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    ruxa::bench::RatioReporter reporter;
    reporter.ratio("time per element, unit tree / bare tree", "BM_UnitTree/iterations:3",
                   "BM_ReferenceBareTree/iterations:3");
    reporter.ratio("memory per element, unit tree / bare tree", "BM_UnitTree/iterations:3",
                   "BM_ReferenceBareTree/iterations:3", "bytes/element");
    return ruxa::bench::runWithRatios(argc, argv, reporter);
}
