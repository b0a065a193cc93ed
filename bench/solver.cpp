#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "solver/LevelSolver.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace {

// The shipped content, loaded once for every benchmark of this file.
const Game::ToolContent& Shipped() {
    static const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    return content;
}

// The time to find the shortest winning line of one shipped level.
void BM_SolveShippedLevel(benchmark::State& state) {
    const auto& content = Shipped();
    const auto& level = *content.provider->Levels().at(static_cast<std::size_t>(state.range(0)));
    const Game::SolverLimits limits = Game::LimitsFor(*content.provider);
    std::int64_t positions = 0;
    for (auto _ : state) {
        const Game::SolveResult result = Game::SolveLevel(level, limits);
        benchmark::DoNotOptimize(result.moves.data());
        positions = result.statesExplored;
    }
    state.SetLabel(level.sourceFile);
    state.counters["positions"] = static_cast<double>(positions);
}

// The time to solve every shipped level in a row, as `stacksiege-levels check` does.
void BM_SolveAllShippedLevels(benchmark::State& state) {
    const auto& content = Shipped();
    const Game::SolverLimits limits = Game::LimitsFor(*content.provider);
    for (auto _ : state) {
        for (const auto& level : content.provider->Levels()) {
            const Game::SolveResult result = Game::SolveLevel(*level, limits);
            benchmark::DoNotOptimize(result.moves.data());
        }
    }
    state.counters["levels"] = static_cast<double>(content.provider->Levels().size());
}

void ShippedLevels(benchmark::internal::Benchmark* benchmark) {
    const auto count = static_cast<std::int64_t>(Shipped().provider->Levels().size());
    for (std::int64_t index = 0; index < count; ++index)
        benchmark->Arg(index);
}

}  // namespace

BENCHMARK(BM_SolveShippedLevel)->Apply(ShippedLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveAllShippedLevels)->Unit(benchmark::kMillisecond);
