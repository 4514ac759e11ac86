// Property get and set by name over a class with 600 published properties, against a plain
// std::unordered_map<std::string, int> lookup with std::to_string / std::stoi as the reference.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/class_info.h"
#include "framework/element.h"
#include "framework/framework_classes.h"
#include "ratio_reporter.h"

namespace ruxa {

constexpr int kProps = 600;

class TWideRecord : public TElement {
    RUXA_CLASS(TWideRecord)
    int32_t values[kProps] = {};
};

namespace {
// One integer slot of the record, as a flat view with many columns would publish it.
class SlotAccess final : public PropAccess {
public:
    explicit SlotAccess(int k) : k_(k) {}
    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    int64_t getOrd(const TElement& e) const override { return static_cast<const TWideRecord&>(e).values[k_]; }
    void setOrd(TElement& e, int64_t v) const override {
        static_cast<TWideRecord&>(e).values[k_] = static_cast<int32_t>(v);
    }

private:
    int k_;
};

std::vector<std::string> propertyNames() {
    std::vector<std::string> names;
    for (int k = 0; k < kProps; ++k) names.push_back("VLASTNOST_" + std::to_string(k));
    return names;
}
const std::vector<std::string>& names() {
    static const std::vector<std::string> n = propertyNames();
    return n;
}
} // namespace

RUXA_DEFINE_CLASS(TWideRecord, TElement, "bench")
void TWideRecord::DeclareProperties(ClassBuilder& b) {
    for (int k = 0; k < kProps; ++k)
        b.Custom(names()[k].c_str(), TypeKind::tkInteger, std::make_unique<SlotAccess>(k));
}

} // namespace ruxa

using namespace ruxa;

namespace {
// Names in a scattered order and in another letter case, as conditions and grids ask for them.
std::vector<std::string> queryNames() {
    std::vector<std::string> q;
    for (int k = 0; k < kProps; ++k) {
        std::string n = names()[(k * 37) % kProps];
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        q.push_back(n);
    }
    return q;
}

void BM_GetPropertyByName(benchmark::State& state) {
    registerFrameworkClasses();
    TWideRecord r;
    for (int k = 0; k < kProps; ++k) r.values[k] = k * 3;
    auto q = queryNames();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.GetPropertyAsString(q[i]));
        if (++i == q.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPropertyByName);

void BM_SetPropertyByName(benchmark::State& state) {
    registerFrameworkClasses();
    TWideRecord r;
    auto q = queryNames();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.SetPropertyAsString(q[i], "123"));
        if (++i == q.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetPropertyByName);

// The reference: an exact-case hash map from name to slot, text by std::to_string / std::stoi.
struct Reference {
    std::unordered_map<std::string, int> index;
    int32_t values[kProps] = {};
    Reference() {
        for (int k = 0; k < kProps; ++k) index[names()[k]] = k;
    }
};

void BM_ReferenceGet(benchmark::State& state) {
    Reference ref;
    std::vector<std::string> q;
    for (int k = 0; k < kProps; ++k) q.push_back(names()[(k * 37) % kProps]);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::to_string(ref.values[ref.index.find(q[i])->second]));
        if (++i == q.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceGet);

void BM_ReferenceSet(benchmark::State& state) {
    Reference ref;
    std::vector<std::string> q;
    for (int k = 0; k < kProps; ++k) q.push_back(names()[(k * 37) % kProps]);
    size_t i = 0;
    std::string text = "123";
    for (auto _ : state) {
        ref.values[ref.index.find(q[i])->second] = std::stoi(text);
        benchmark::ClobberMemory();
        if (++i == q.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceSet);

} // namespace

int main(int argc, char** argv) {
    ruxa::bench::RatioReporter reporter;
    reporter.ratio("BM_GetPropertyByName / BM_ReferenceGet", "BM_GetPropertyByName", "BM_ReferenceGet");
    reporter.ratio("BM_SetPropertyByName / BM_ReferenceSet", "BM_SetPropertyByName", "BM_ReferenceSet");
    return ruxa::bench::runWithRatios(argc, argv, reporter);
}
