#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "solver/LevelSolver.h"
#include "solver/SolverLineFinder.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace {

const Game::ToolContent& Shipped() {
    static const Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    return content;
}

Game::SolverLimits HelpLimits() {
    return Game::SolverLineFinder::HelpLimits(Game::LimitsFor(*Shipped().provider));
}

// The hint's and the stuck check's answer after the first move of each shipped level's
// winning line: what a player waits for after a move or a press of the hint.
void BM_AnswerAfterFirstMove(benchmark::State& state) {
    const auto& level = *Shipped().provider->Levels().at(static_cast<std::size_t>(state.range(0)));
    const Game::SolverLimits limits = HelpLimits();
    const Game::SolveResult solved = Game::SolveLevel(level, limits);
    const std::vector<Game::SolverMove> opening(solved.moves.begin(), solved.moves.begin() + 1);
    for (auto _ : state) {
        Game::LineSearch search(level, opening, limits);
        while (!search.Step(256)) {
        }
        benchmark::DoNotOptimize(search.verdict());
    }
    state.SetLabel(level.sourceFile);
}

// A player tower of 1,000 soldiers against one enemy tower of a single stronger soldier: the
// merges the win needs cannot all be in reach, the search runs into its limit and answers
// "unknown" (never "stuck").
std::unique_ptr<GameData::LevelInfo> ThousandFloors() {
    auto level = std::make_unique<GameData::LevelInfo>();
    const auto tower = [](GameData::UnitSide side, int floors, int health) {
        auto made = std::make_unique<GameData::TowerInfo>();
        made->side = side;
        for (int floor = 0; floor < floors; ++floor) {
            auto block = std::make_unique<GameData::TowerBlockInfo>();
            block->initialUnitInfo = std::make_unique<GameData::UnitInfo>();
            block->initialUnitInfo->unitSide = side;
            block->initialUnitInfo->startingHealth = health;
            made->towerBlocks.push_back(std::move(block));
        }
        return made;
    };
    level->playerTower = tower(GameData::UnitSide::PLAYER, 1000, 1);
    level->enemyTowers.push_back(tower(GameData::UnitSide::ENEMY, 1, 3));
    return level;
}

void BM_AnswerAtAThousandFloors(benchmark::State& state) {
    const auto level = ThousandFloors();
    const Game::SolverLimits limits = HelpLimits();
    for (auto _ : state) {
        Game::LineSearch search(*level, {}, limits);
        while (!search.Step(256)) {
        }
        benchmark::DoNotOptimize(search.verdict());
        state.counters["positions"] = static_cast<double>(search.statesExplored());
        state.counters["winnable"] = search.verdict() == Game::LineSearch::Verdict::Winnable;
    }
}

void ShippedLevels(benchmark::internal::Benchmark* benchmark) {
    const auto count = static_cast<std::int64_t>(Shipped().provider->Levels().size());
    for (std::int64_t index = 0; index < count; ++index)
        benchmark->Arg(index);
}

}  // namespace

BENCHMARK(BM_AnswerAfterFirstMove)->Apply(ShippedLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnswerAtAThousandFloors)->Unit(benchmark::kMillisecond)->Iterations(1);
