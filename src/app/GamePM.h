#pragma once

#include <memory>

#include "ads/AdCallbackInfo.h"
#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

// The game flow: the only writer of the game state. It names the level to build for the
// current level index and turns button presses, level outcomes and a watched rewarded
// advertisement into state changes and level loads. No handler looks at the current state.
class GamePM final : public Orbant::Framework::BaseDisposable {
public:
    // The game-wide channels it reads and writes, and the level list.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::LevelInfo*>> nextLevel;
        std::shared_ptr<Orbant::Reactive::ObservableValue<int>> levelIndex;
        std::shared_ptr<Orbant::Reactive::ObservableValue<GameData::GameState>> gameState;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onWin;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLoss;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onStartCalled;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onContinueCalled;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onRestartCalled;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onSkipLevelCalled;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onRewardedAdRequested;
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyReactiveEvent<Orbant::Ads::AdCallbackInfoPtr>>
            onAdWatched;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onPreviewRequested;
        const GameData::ContentProvider* contentProvider = nullptr;
        // A level index picked from the level list: played at once. May be left empty.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<int>> onLevelChosen;
        // The day's level, picked from the level list though it is not on it: played at once,
        // and Continue or a skip after it go back to the furthest level reached. May be left
        // empty (then so may the furthest level).
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<const GameData::LevelInfo*>>
            onDailyLevelChosen;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> furthestLevelIndex;
    };

    // The frame rate the game asks the engine for.
    static constexpr int kTargetFrameRate = 60;
    // Game time between a won level and the WIN state, in seconds.
    static constexpr float kWinDelaySeconds = 0.3f;

    // Subscribes to the channels, names the first level and enters START.
    explicit GamePM(Ctx ctx);

protected:
    void OnDispose() override;

private:
    void SetTargetFrameRate();
    void LoadLevel();
    void SkipLevel();
    // Does what SkipLevel does; kept for the watched-advertisement path, nothing calls it.
    void OnRewardedAdWatched();
    void OnWin();
    void OnLoss();
    void OnStartCalled();
    void OnRestartCalled();
    void OnSkipLevelCalled();
    void OnAdWatched(const Orbant::Ads::AdCallbackInfoPtr& info);
    void OnPreviewRequested();
    void OnContinueCalled();
    void OnLevelChosen(int levelIndex);
    void OnDailyLevelChosen(const GameData::LevelInfo* level);
    void RaiseLevelIndex();
    // Names the level that comes after the one played: the next of the list, or after the
    // day's level the player's own.
    void MoveOn();

    Ctx _ctx;
    // The day's level while it is the one played, which a restart plays again; null while the
    // list's levels are played.
    const GameData::LevelInfo* _dailyLevel = nullptr;
    // How many times a level has been named; a win delay sets WIN only for the level it was
    // started in.
    unsigned _levelLoads = 0;
    // The last delay between a win and the WIN state, the level it was started in, and
    // whether it has yet to run.
    Orbant::Framework::DisposablePtr _winDelay;
    unsigned _winDelayLevel = 0;
    bool _winDelayRunning = false;
};

}  // namespace Game
