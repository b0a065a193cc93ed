// Frame cost of a typical level of the shipped game, headless: the update alone (no platform
// attached), the draw list alone, and a whole frame with the software drawing.
#include <benchmark/benchmark.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "data/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/sdl/SdlPlatform.h"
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

void GameFrameUpdateOnly(benchmark::State& state) {
    RunningGame game(kTypicalLevel);
    for (auto _ : state)
        game.runtime().Frame();
    state.counters["objects"] = static_cast<double>(game.runtime().objects().size());
}

void GameDrawListOnly(benchmark::State& state) {
    RunningGame game(kTypicalLevel);
    size_t commands = 0;
    for (auto _ : state) {
        auto frame = Engine::BuildDrawList();
        commands = frame.commands.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["commands"] = static_cast<double>(commands);
}

void GameFrameWithDrawing(benchmark::State& state) {
    RunningGame game(kTypicalLevel);
    game.runtime().AttachPlatform(&game.platform());
    for (auto _ : state)
        game.runtime().Frame();
}

}  // namespace

BENCHMARK(GameFrameUpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameDrawListOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrameWithDrawing)->Unit(benchmark::kMicrosecond);
