#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/objects/Runtime.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "level/LevelEntity.h"

namespace Game {
class TowerBlockViewBase;
class UnitViewBase;
}  // namespace Game

namespace LevelTest {

struct UnitSpec {
    GameData::UnitSide side = GameData::UnitSide::PLAYER;
    GameData::UnitType type = GameData::UnitType::SOLDIER;
    int health = 1;
};
using TowerSpec = std::vector<UnitSpec>;

[[nodiscard]] UnitSpec PlayerSoldier(int health);
[[nodiscard]] UnitSpec PlayerGiant(int health);
[[nodiscard]] UnitSpec EnemySoldier(int health);
[[nodiscard]] UnitSpec EnemyGiant(int health);

// A level record with the given towers (bottom unit first).
[[nodiscard]] std::unique_ptr<GameData::LevelInfo> MakeLevel(const TowerSpec& player,
                                                             const std::vector<TowerSpec>& enemies);

// Which tower a block reference names: the player's, or enemy tower `index`.
struct TowerRef {
    static constexpr int kPlayer = -1;
    int index = kPlayer;
};
inline constexpr TowerRef kPlayerTower{};
[[nodiscard]] inline TowerRef EnemyTower(int index) {
    return TowerRef{index};
}

// A headless engine running the shipped templates, a stand-in for the game flow (start
// requests set the game state at once, a loss sets GAMEOVER) and one level built from the
// given record. Pointer helpers aim at blocks through the main camera, as a player would.
class LevelWorld {
public:
    struct Options {
        std::filesystem::path contentDir = STACKSIEGE_CONTENT_DIR;
        // A tutorial template (relative to the content folder) given to the level; empty for none.
        std::string tutorial;
        // Runs once the engine and the flow stand-in exist, just before the level is built.
        std::function<void(LevelWorld&)> beforeBuild;
        // How the level comes on: at rest, or with the entrance of a level that follows another.
        Game::LevelEntity::Ctx::Entrance entrance = Game::LevelEntity::Ctx::Entrance::AtRest;
    };

    explicit LevelWorld(std::unique_ptr<GameData::LevelInfo> level);
    LevelWorld(std::unique_ptr<GameData::LevelInfo> level, Options options);
    ~LevelWorld();
    LevelWorld(const LevelWorld&) = delete;
    LevelWorld& operator=(const LevelWorld&) = delete;

    [[nodiscard]] Engine::Runtime& runtime() { return *_runtime; }
    [[nodiscard]] Game::LevelEntity& level() { return *_level; }
    [[nodiscard]] const GameData::LevelInfo& info() const { return *_info; }
    [[nodiscard]] const GameData::ContentProvider& content() const { return _content; }

    // The block with that fixed floor number (1 at the bottom) and its defined unit.
    [[nodiscard]] Game::TowerBlockViewBase& Block(TowerRef tower, int floor);
    [[nodiscard]] const GameData::TowerBlockInfo* BlockInfo(TowerRef tower, int floor);
    [[nodiscard]] const GameData::UnitInfo* DefinedUnit(TowerRef tower, int floor) const;
    // The unit standing in the block now, by the level's map.
    [[nodiscard]] const GameData::UnitInfo* UnitIn(TowerRef tower, int floor);
    // The live view of a unit, or null once it is gone.
    [[nodiscard]] Game::UnitViewBase* ViewOf(const GameData::UnitInfo* unit) const;
    [[nodiscard]] int Health(const GameData::UnitInfo* unit) const;

    // Where the centre of a block's collider lands on the screen now.
    [[nodiscard]] Engine::Vector2 ScreenOf(TowerRef tower, int floor);
    [[nodiscard]] static Engine::Vector2 ScreenOf(Engine::Vector3 world);

    // Press (one frame), five frames moving towards the target, release (one frame), one more
    // frame: the drag of the script language.
    void Drag(Engine::Vector2 from, Engine::Vector2 to);
    void DragBlocks(TowerRef fromTower, int fromFloor, TowerRef toTower, int toFloor);
    void Frames(int count);
    // Runs the frames that `seconds` of game time take at the fixed step.
    void RunFor(double seconds);

    // Disposes the level now and runs the end-of-frame destruction.
    void DisposeLevel();

    [[nodiscard]] int CountLines(const std::string& line) const;
    [[nodiscard]] const std::vector<std::string>& lines() const { return _log->lines; }
    [[nodiscard]] int CountObjectsNamed(const std::string& name) const;

    std::shared_ptr<Orbant::Reactive::ObservableValue<GameData::GameState>> gameState =
        std::make_shared<Orbant::Reactive::ObservableValue<GameData::GameState>>(
            GameData::GameState::START);
    std::shared_ptr<Orbant::Reactive::ObservableValue<int>> levelIndex =
        std::make_shared<Orbant::Reactive::ObservableValue<int>>(0);
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStart =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onWin =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onLoss =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStartCalled =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onPreviewRequested =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::shared_ptr<Game::UI::PlayHelpChannels> playHelp =
        std::make_shared<Game::UI::PlayHelpChannels>();
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onHintShown =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onLevelStuck =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    std::shared_ptr<Orbant::Reactive::ObservableValue<int>> movesMade =
        std::make_shared<Orbant::Reactive::ObservableValue<int>>(0);
    int wins = 0;
    int losses = 0;

private:
    std::shared_ptr<Engine::DebugLogCapture> _log = std::make_shared<Engine::DebugLogCapture>();
    std::unique_ptr<Engine::ScopedDebugLog> _logRoute;
    std::unique_ptr<Engine::Runtime> _runtime;
    GameData::ContentProvider _content;
    std::unique_ptr<GameData::LevelInfo> _info;
    std::vector<Orbant::Framework::DisposablePtr> _flow;
    std::shared_ptr<Game::LevelEntity> _level;
};

// A runtime with the shipped content and every component type the level's templates name.
[[nodiscard]] std::unique_ptr<Engine::Runtime> MakeRuntime(
    std::uint64_t seed = 7, const std::filesystem::path& contentDir = STACKSIEGE_CONTENT_DIR);
// The content provider of the level's templates and the shipped settings.
void LoadLevelContent(Engine::Runtime& runtime, GameData::ContentProvider& content);

}  // namespace LevelTest
