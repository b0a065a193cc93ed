// Frame cost of a typical level of the shipped game, headless, each a whole frame as the game
// runs it (the update, the kept draw list brought up to date and handed to the platform): at
// rest, with a unit held and moved every frame, and with the software drawing of every frame
// (what a window pays). The draw list built afresh, as every frame once did, for comparison.
#include <benchmark/benchmark.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "data/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/drawing/SceneDrawing.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "play/BlockAim.h"
#include "sdk/SdkSetup.h"

namespace {

// One running game, started at a given level index and left to settle into play.
class RunningGame {
public:
    explicit RunningGame(int levelIndex)
        : _dataDir(std::filesystem::temp_directory_path() /
                   ("stacksiege-bench-" + std::to_string(levelIndex))) {
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        std::ofstream(_dataDir / "prefs.json") << R"({"GameProfile":"{\"levelIndex\":)"
                                               << levelIndex << R"(,\"userLevelAttempts\":0}"})";
        _runtime = std::make_unique<Engine::Runtime>(
            Engine::Runtime::Options{
                .contentDir = STACKSIEGE_CONTENT_DIR, .dataDir = _dataDir, .seed = 7},
            Game::CreateGameComponentRegistry());
        _log =
            std::make_unique<Engine::ScopedDebugLog>(std::make_shared<Engine::DebugLogCapture>());
        _content = GameData::LoadContent(_runtime->templates());
        const GameData::ContentProvider* provider = _content.get();
        _runtime->templates().RegisterAsset("content.json", std::any(provider));
        Sdk::Install({.ads = Sdk::AdsOptions{},
                      .offline = false,
                      .socialOk = true,
                      .analyticsFile = _dataDir / "analytics.jsonl",
                      .sdkCallsFile = _dataDir / "sdk-calls.jsonl"});
        _platform = Engine::Sdl::CreatePlatform({.headless = true});
        Engine::SceneManager::LoadSceneAdditive("start");
        // Past the camera's first slide, so the frames measured are frames of play.
        for (int i = 0; i < 120; ++i)
            _runtime->Frame();
    }

    ~RunningGame() {
        _runtime->AttachPlatform(nullptr);
        _runtime->Shutdown();
        Sdk::Uninstall();
        _log.reset();
        _runtime.reset();
        std::filesystem::remove_all(_dataDir);
    }

    Engine::Runtime& runtime() { return *_runtime; }
    Engine::Platform& platform() { return *_platform; }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::unique_ptr<Engine::ScopedDebugLog> _log;
    std::unique_ptr<GameData::ContentProvider> _content;
    std::unique_ptr<Engine::Platform> _platform;
};

// Level index 19 is the 20th shipped level: three enemy towers, eight floors in all.
constexpr int kTypicalLevel = 19;

// At rest: nothing moves, so the frame draws nothing.
void GameFrameAtRest(benchmark::State& state) {
    RunningGame game(kTypicalLevel);
    game.runtime().AttachPlatform(&game.platform());
    game.runtime().Frame();
    const auto before = game.runtime().drawing().work();
    for (auto _ : state)
        game.runtime().Frame();
    state.counters["objects"] = static_cast<double>(game.runtime().objects().size());
    state.counters["refreshes"] =
        static_cast<double>(game.runtime().drawing().work().refreshes - before.refreshes);
}

// The bottom player unit held and moved a little every frame, to and fro, so that the scene
// changes every frame; `painted` draws every frame into pixels as well, as a window does.
void DragAUnit(benchmark::State& state, bool painted) {
    RunningGame game(kTypicalLevel);
    Engine::Runtime& runtime = game.runtime();
    runtime.AttachPlatform(&game.platform());
    std::string error;
    const auto aim = Game::AimAt(Game::BlockRef{.tower = -1, .floor = 1}, error);
    if (!aim) {
        state.SkipWithError(error.c_str());
        return;
    }
    runtime.pointer().Press(*aim);
    runtime.Frame();
    const auto before = runtime.drawing().work();
    int step = 0;
    for (auto _ : state) {
        ++step;
        const float offset = static_cast<float>(step % 40 < 20 ? step % 20 : 20 - step % 20);
        runtime.pointer().Move({aim->x + offset * 3, aim->y - offset * 2});
        runtime.Frame();
        if (painted)
            game.platform().DrawPendingFrame();
    }
    const auto& after = runtime.drawing().work();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["refreshes/frame"] =
        static_cast<double>(after.refreshes - before.refreshes) / frames;
    state.counters["placed/frame"] =
        static_cast<double>(after.shapesPlaced - before.shapesPlaced) / frames;
    runtime.pointer().Release(*aim);
    runtime.Frame();
}

void GameFrameDraggingAUnit(benchmark::State& state) {
    DragAUnit(state, false);
}

void GameFramePaintedDraggingAUnit(benchmark::State& state) {
    DragAUnit(state, true);
}

// The list built afresh from the scene, with no platform attached.
void GameDrawListBuiltAfresh(benchmark::State& state) {
    RunningGame game(kTypicalLevel);
    size_t commands = 0;
    for (auto _ : state) {
        auto frame = Engine::BuildDrawList();
        commands = frame.commands.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["commands"] = static_cast<double>(commands);
}

}  // namespace

BENCHMARK(GameFrameAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameDraggingAUnit)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFramePaintedDraggingAUnit)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameDrawListBuiltAfresh)->Unit(benchmark::kMicrosecond);
