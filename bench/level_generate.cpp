#include <benchmark/benchmark.h>

#include "solver/Framing.h"
#include "solver/LevelGenerator.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace {

// Levels accepted a second on one core for a window of the shipped sizes: the generator's
// whole work (candidates, solves, first moves, mutations) over ten levels, with the level
// tool's framing check as `generate` runs it when the second argument is 1.
void BM_GenerateLevels(benchmark::State& state) {
    static const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    Game::GeneratorOptions options;
    options.count = 10;
    options.difficultyFrom = static_cast<int>(state.range(0));
    options.difficultyTo = options.difficultyFrom + 20;
    options.limits = Game::LimitsFor(*content.provider);
    const Game::TowerTopExtents tops = Game::MeasureTowerTops(*content.provider);
    if (state.range(1) == 1) {
        options.accept = [&tops, &options](const GameData::LevelInfo& level,
                                           const Game::LineResult& line) {
            return Game::CheckFraming(level, line, options.limits.layout, tops).ok;
        };
    }
    std::uint64_t seed = 1;
    for (auto _ : state) {
        options.seed = seed++;
        const auto levels = Game::GenerateLevels(options);
        benchmark::DoNotOptimize(levels.data());
    }
    state.counters["levels/s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * options.count), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateLevels)
    ->ArgsProduct({{10, 40, 60}, {0, 1}})
    ->ArgNames({"from", "framing"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
