#include <benchmark/benchmark.h>

#include "data/CalendarDate.h"
#include "data/ContentLoader.h"
#include "solver/GeneratedDailyLevels.h"
#include "stacksiege-levels/LevelToolContent.h"

namespace {

Game::ToolContent& Shipped() {
    static Game::ToolContent content = Game::LoadToolContent(STACKSIEGE_CONTENT_DIR);
    return content;
}

// What a tap on the level list's Daily entry costs before the level is built: the day's level
// made by the generator and checked as content, a day not asked for before each time.
void BM_DailyLevelAtThePress(benchmark::State& state) {
    auto& templates = Shipped().runtime->templates();
    GameData::CalendarDate day{2027, 1, 1};
    for (auto _ : state) {
        Game::GeneratedDailyLevels levels(templates, [day] { return day; });
        benchmark::DoNotOptimize(&levels.LevelOf(levels.Today()));
        day.day = day.day % 28 + 1;
    }
}
BENCHMARK(BM_DailyLevelAtThePress)->Unit(benchmark::kMillisecond);

// Beside it, what a generated level of the list (the 100th) costs to read and check from its
// file, which start-up does for every shipped level.
void BM_ShippedLevelRead(benchmark::State& state) {
    auto& templates = Shipped().runtime->templates();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameData::LoadLevel(templates, "levels/generated/070.json"));
}
BENCHMARK(BM_ShippedLevelRead)->Unit(benchmark::kMillisecond);

}  // namespace
