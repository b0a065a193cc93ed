#include <benchmark/benchmark.h>

#include "solver/Framing.h"
#include "solver/LevelGenerator.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace {

const Game::ToolContent& Shipped() {
    static const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    return content;
}

// The generator's options over the shipped content, with the level tool's framing check as
// `generate` runs it when `framing` is set.
struct GeneratorRun {
    Game::GeneratorOptions options;
    Game::TowerTopExtents tops;

    GeneratorRun(int count, int from, int to, bool framing)
        : tops(Game::MeasureTowerTops(*Shipped().provider)) {
        options.count = count;
        options.difficultyFrom = from;
        options.difficultyTo = to;
        options.limits = Game::LimitsFor(*Shipped().provider);
        if (framing) {
            options.accept = [this](const GameData::LevelInfo& level,
                                    const Game::LineResult& line) {
                return Game::CheckFraming(level, line, options.limits.layout, tops).ok;
            };
        }
    }
    GeneratorRun(const GeneratorRun&) = delete;
    GeneratorRun& operator=(const GeneratorRun&) = delete;
    GeneratorRun(GeneratorRun&&) = delete;
    GeneratorRun& operator=(GeneratorRun&&) = delete;
    ~GeneratorRun() = default;
};

void CountLevels(benchmark::State& state, int count) {
    state.counters["levels/s"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                    benchmark::Counter::kIsRate);
}

// Seeds a run of BM_GenerateLevels goes through, one an iteration: how long a level takes
// depends on the seed, so every build is timed on the same ones.
constexpr int kSeeds = 5;

// Levels accepted a second on one core for a window of the shipped sizes: the generator's
// whole work (candidates, solves, first moves, mutations) over ten levels of a window 20 wide,
// for each of the seeds 1 to kSeeds. 60..80 holds the largest shipped generated levels.
void BM_GenerateLevels(benchmark::State& state) {
    const auto from = static_cast<int>(state.range(0));
    GeneratorRun run(10, from, from + 20, state.range(1) == 1);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        run.options.seed = seed++;
        const auto levels = Game::GenerateLevels(run.options);
        benchmark::DoNotOptimize(levels.data());
    }
    CountLevels(state, run.options.count);
}
BENCHMARK(BM_GenerateLevels)
    ->ArgsProduct({{10, 40, 60}, {0, 1}})
    ->ArgNames({"from", "framing"})
    ->Iterations(kSeeds)
    ->Unit(benchmark::kMillisecond);

// The shipped levels' own run, as content/README.md gives it (`generate --count 170
// --difficulty 40..80`, seed 1, framing checked): every window of the curve, its peaks and
// rests, in the proportions the shipped list has them.
void BM_GenerateShippedLevels(benchmark::State& state) {
    GeneratorRun run(170, 40, 80, true);
    for (auto _ : state) {
        const auto levels = Game::GenerateLevels(run.options);
        benchmark::DoNotOptimize(levels.data());
    }
    CountLevels(state, run.options.count);
}
BENCHMARK(BM_GenerateShippedLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
