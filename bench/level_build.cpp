// Build and teardown time of a level and the cost of one drag and drop, against the number of
// floors.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "data/ContentLoader.h"
#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/SceneDrawing.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"
#include "engine/sdl/SdlPlatform.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "level/LevelEntity.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerView.h"

namespace {

using GameData::UnitSide;
using GameData::UnitType;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveTrigger;

std::unique_ptr<GameData::TowerInfo> MakeTower(UnitSide side, int floors) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    tower->side = side;
    for (int i = 0; i < floors; ++i) {
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        block->initialUnitInfo = std::make_unique<GameData::UnitInfo>(GameData::UnitInfo{
            .unitSide = side, .unitType = UnitType::SOLDIER, .startingHealth = 5});
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

// A level of `floors` blocks in all: a two-floor player tower and one tall enemy tower.
std::unique_ptr<GameData::LevelInfo> MakeLevel(int floors) {
    auto level = std::make_unique<GameData::LevelInfo>();
    level->playerTower = MakeTower(UnitSide::PLAYER, 2);
    level->enemyTowers.push_back(MakeTower(UnitSide::ENEMY, floors - 2));
    return level;
}

// An engine with the shipped templates, a game-flow stand-in and the game's channels.
class Bench {
public:
    Bench() {
        Engine::Runtime::Options options;
        options.contentDir = STACKSIEGE_CONTENT_DIR;
        options.seed = 1;
        runtime = std::make_unique<Engine::Runtime>(options, Game::CreateGameComponentRegistry());
        // The shipped content as the game loads it: templates, spacing and all.
        content = GameData::LoadContent(runtime->templates());
        auto& ui = Engine::CreateGameObject("UI");
        ui.AddComponent<Engine::UIRoot>();
        uiRoot = ui.GetComponent<Engine::Transform>();
        play =
            onStartCalled->Subscribe([this] { gameState->SetValue(GameData::GameState::ACTION); });
    }
    ~Bench() { runtime->Shutdown(); }

    std::shared_ptr<Game::LevelEntity> Build(const GameData::LevelInfo& level) {
        gameState->SetValue(GameData::GameState::START);
        return std::make_shared<Game::LevelEntity>(Game::LevelEntity::Ctx{
            .gameState = gameState,
            .levelIndex = levelIndex,
            .onStart = onStart,
            .onWin = onWin,
            .onLoss = onLoss,
            .onStartCalled = onStartCalled,
            .onPreviewRequested = onPreviewRequested,
            .levelInfo = &level,
            .uiRoot = uiRoot,
            .contentProvider = content.get(),
            .movesMade = nullptr,
            .playHelp = nullptr,
            .onHintShown = nullptr,
            .onLevelStuck = nullptr,
        });
    }

    void Dispose(Game::LevelEntity& level) {
        level.Dispose();
        runtime->FlushDestruction();
    }

    std::shared_ptr<Engine::DebugLogCapture> lines = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog route{lines};
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<GameData::ContentProvider> content;
    Engine::Ref<Engine::Transform> uiRoot;
    std::shared_ptr<ObservableValue<GameData::GameState>> gameState =
        std::make_shared<ObservableValue<GameData::GameState>>(GameData::GameState::START);
    std::shared_ptr<ObservableValue<int>> levelIndex = std::make_shared<ObservableValue<int>>(0);
    std::shared_ptr<ReactiveTrigger> onStart = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onWin = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onLoss = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onStartCalled = std::make_shared<ReactiveTrigger>();
    std::shared_ptr<ReactiveTrigger> onPreviewRequested = std::make_shared<ReactiveTrigger>();
    Orbant::Framework::DisposablePtr play;
};

void BM_LevelBuild(benchmark::State& state) {
    Bench bench;
    const auto level = MakeLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto entity = bench.Build(*level);
        benchmark::DoNotOptimize(entity.get());
        state.PauseTiming();
        bench.Dispose(*entity);
        bench.lines->lines.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelBuild)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// Taking a level down, as the player moving on to the next level does: every entity disposed,
// then the end-of-frame removal of the level's scene objects, then the entity let go of.
void BM_LevelTeardown(benchmark::State& state) {
    Bench bench;
    const auto level = MakeLevel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto entity = bench.Build(*level);
        state.ResumeTiming();
        bench.Dispose(*entity);
        entity.reset();
        state.PauseTiming();
        bench.lines->lines.clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelTeardown)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One whole headless frame of a level at rest (no input, no tween running), after the camera
// has settled: the update and the draw list handed to a headless platform, as the game runs
// it. The complexity fit is against the number of floors; the counters give the scene objects
// and the draw list's commands.
void BM_IdleFrame(benchmark::State& state) {
    Bench bench;
    const auto platform = Engine::Sdl::CreatePlatform({.headless = true});
    bench.runtime->AttachPlatform(platform.get());
    const auto level = MakeLevel(static_cast<int>(state.range(0)));
    auto entity = bench.Build(*level);
    for (int i = 0; i < 120; ++i)
        bench.runtime->Frame();
    bench.lines->lines.clear();
    for (auto _ : state)
        bench.runtime->Frame();
    state.counters["objects"] = static_cast<double>(bench.runtime->objects().size());
    state.counters["commands"] =
        static_cast<double>(bench.runtime->drawing().list().commands.size());
    bench.Dispose(*entity);
    bench.runtime->AttachPlatform(nullptr);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IdleFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// One drag and drop through real pointer input: the press frame (every unit view casts its
// ray), the release frame (every block view casts its ray and the rules resolve the drop, here
// a drop of the bottom player unit on the other player's unit of the same type that merges
// nothing because it is refused as the same block) and the frame that clears the drag.
void BM_DropResolution(benchmark::State& state) {
    Bench bench;
    const auto level = MakeLevel(static_cast<int>(state.range(0)));
    auto entity = bench.Build(*level);
    bench.runtime->Frame();
    auto block = entity->playerTowerView()->FindBlock(1);
    const Engine::Vector3 at = Engine::Camera::main().WorldToScreenPoint(block->ColliderCenter());
    const Engine::Vector2 point{at.x, at.y};
    for (auto _ : state) {
        bench.runtime->pointer().Press(point);
        bench.runtime->Frame();
        bench.runtime->pointer().Release(point);
        bench.runtime->Frame();
        bench.runtime->Frame();
        bench.lines->lines.clear();
    }
    bench.Dispose(*entity);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DropResolution)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
