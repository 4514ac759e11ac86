// A script loop of 1,000,000 passes of an assignment with an expression,
//     X : integer
//     WHILE X < 1000000
//     X = {X + 1}
//     END
// against the reference: the compiled expression X + 1 evaluated 1,000,000 times on the same
// variable, its value stored back (the fastest path: compiled once, no element made per value).
// The script compiles the expression of each line anew, as the interpreter does, so the printed
// ratio (script time per executed line / reference time per evaluation) says what reading and
// compiling a line costs over evaluating it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "framework/command_line.h"
#include "framework/expr_parser.h"
#include "framework/framework_classes.h"
#include "framework/world.h"

namespace ruxa {
namespace {

constexpr int kPasses = 1000000;
// The declaration and the WHILE once, then the assignment and END per pass.
constexpr double kLinesRun = 2.0 + 2.0 * kPasses;

void BM_ScriptLoop(benchmark::State& state) {
    registerFrameworkClasses();
    TWorld world;
    SetGlobalWorld(&world);
    int32_t x = 0;
    for (auto _ : state) {
        TCommandLine cl;
        for (const char* line : {"X : integer", "WHILE X < 1000000", "X = {X + 1}", "END"})
            cl.SetNextLine(line);
        cl.Execute();
        x = static_cast<TTypeElement*>(cl.GetVars()->ElementByName("X"))->GetAsInteger();
    }
    if (x != kPasses) state.SkipWithError("the loop did not end at 1000000");
    state.counters["lines"] = kLinesRun;
    SetGlobalWorld(nullptr);
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CompiledExpression(benchmark::State& state) {
    registerFrameworkClasses();
    TOwnerEntity vars;
    auto* x = new TIntegerElement;
    x->SetName("X");
    vars.SetNextElement(x);
    TExpressionCreator creator;
    creator.SetVars(&vars);
    creator.Command = "X + 1";
    creator.Execute();
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    ExprValue value;
    for (auto _ : state) {
        x->SetAsInteger(0);
        for (int i = 0; i < kPasses; ++i) {
            root->Eval(value);
            x->SetAsInteger(value.ord);
        }
    }
    if (x->GetAsInteger() != kPasses) state.SkipWithError("the reference did not reach 1000000");
}
BENCHMARK(BM_CompiledExpression)->Unit(benchmark::kMillisecond);

// Prints the time per script line and per evaluation, and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            seconds_[r.benchmark_name()] = r.GetAdjustedRealTime() * multiplier(r.time_unit);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto script = seconds_.find("BM_ScriptLoop/iterations:1");
        auto reference = seconds_.find("BM_CompiledExpression");
        if (script == seconds_.end() || reference == seconds_.end()) return;
        double perLine = script->second / kLinesRun, perEvaluation = reference->second / kPasses;
        std::printf("script: %.3f us per line; compiled expression: %.4f us per evaluation; ratio %.1f\n",
                    perLine * 1e6, perEvaluation * 1e6, perLine / perEvaluation);
    }

private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            return 1;
        }
    }
    std::unordered_map<std::string, double> seconds_;
};

} // namespace
} // namespace ruxa

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ruxa::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
