// Model files of a tree of 1,000,000 elements: saving and loading, in elements per second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "framework/framework_classes.h"
#include "framework/model_file_reader.h"
#include "framework/model_file_writer.h"
#include "framework/typed_values.h"
#include "platform/message_queue.h"

using namespace ruxa;

namespace {

constexpr int kGroups = 10000;
constexpr int kLeaves = 99; // 10,000 groups of 99 values and the root: 1,000,001 elements

const std::string& benchFile() {
    static const std::string path = [] {
        auto d = std::filesystem::temp_directory_path() / ("ruxa_bench_models_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return (d / "strom.kdx").string();
    }();
    return path;
}

TOwnerEntity* makeTree() {
    auto* root = new TOwnerEntity;
    root->SetName("LHC");
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new TOwnerEntity;
        group->SetName("Dílec " + std::to_string(g));
        for (int i = 0; i < kLeaves; ++i) {
            TElement* e;
            switch (i % 3) {
            case 0:
                e = new TIntegerElement(g * 100 + i);
                break;
            case 1:
                e = new TFloatElement(g + i / 7.0);
                break;
            default:
                e = new TStringElement("Porost č. " + std::to_string(i));
                break;
            }
            group->SetNextElement(e);
        }
        root->SetNextElement(group);
    }
    return root;
}

constexpr double kElements = 1.0 + kGroups * (1.0 + kLeaves);

void BM_SaveModel(benchmark::State& state) {
    registerFrameworkClasses();
    std::unique_ptr<TOwnerEntity> root(makeTree());
    for (auto _ : state) {
        TSave save(benchFile());
        save.SetInput(root.get());
        save.Execute();
        messageQueue().clear();
    }
    state.counters["elements/s"] =
        benchmark::Counter(kElements, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(benchFile()));
}

void BM_LoadModel(benchmark::State& state) {
    registerFrameworkClasses();
    {
        std::unique_ptr<TOwnerEntity> root(makeTree());
        TSave save(benchFile());
        save.SetInput(root.get());
        save.Execute();
        messageQueue().clear();
    }
    for (auto _ : state) {
        TLoad load(benchFile());
        load.Execute();
        state.PauseTiming();
        delete load.GetOutput();
        messageQueue().clear();
        state.ResumeTiming();
    }
    state.counters["elements/s"] =
        benchmark::Counter(kElements, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_SaveModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
