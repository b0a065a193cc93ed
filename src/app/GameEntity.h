#pragma once

#include <memory>
#include <string>

#include "ads/AdCallbackInfo.h"
#include "data/CalendarDate.h"
#include "data/ContentProvider.h"
#include "data/DailyLevelSource.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "data/WinningLine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "ui/PlayHelpChannels.h"

namespace Game {

class GameProfile;
class LevelEntity;
namespace UI {
class LevelListUIView;
class MainScreenEntity;
}  // namespace UI

// The game-wide composition: it creates every channel that outlives a level, restores the
// saved progress, creates the game flow, the screens, analytics and advertising, and builds a
// level each time the game flow names one, saving the progress after every build.
class GameEntity final : public Orbant::Framework::BaseDisposable {
public:
    // What the root entity hands down: the content and the UI root for the screens.
    struct Ctx {
        const GameData::ContentProvider* contentProvider = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
        // Whether the run plays the level list and keeps the player's progress: a daily or a
        // single level file is played without reading or writing GameProfile or LevelStars.
        GameData::ProgressKeeping progress = GameData::ProgressKeeping::Kept;
    };

    // Builds everything, including the first level, before it returns.
    explicit GameEntity(Ctx ctx);
    // Defined where the owned entity types are complete.
    ~GameEntity() override;

    // The game state, for scripts and autoplay.
    [[nodiscard]] std::shared_ptr<
        const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
    gameState() const {
        return _gameState;
    }
    // The running level index (not reduced by the number of levels).
    [[nodiscard]] std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>>
    levelIndex() const {
        return _levelIndex;
    }
    // The furthest level index reached: the level the next start opens. Replaying an earlier
    // level from the level list does not move it back.
    [[nodiscard]] int furthestLevelIndex() const { return _furthestIndex->Value(); }
    // The level list, or null when the run has none (a daily level, a level file).
    [[nodiscard]] UI::LevelListUIView* levelList() const;
    // The definition of the level being played, or null before the first build and after
    // disposal.
    [[nodiscard]] const GameData::LevelInfo* currentLevelInfo() const;

private:
    using Trigger = Orbant::Reactive::ReactiveTrigger;
    using AdEvent = Orbant::Reactive::ReactiveEvent<Orbant::Ads::AdCallbackInfoPtr>;

    void LoadProfile();
    void ParseProfile(const std::shared_ptr<GameProfile>& profile);
    // Stores the progress with the index of the level the next start opens.
    void SaveProfile(int levelIndex);
    // Keeps the stars of a won level that has a par.
    void SaveStars();
    // Keeps the moves of a won daily level and reports them.
    void SaveDailyResult();
    // Plays the level of `date` from the level list in place of the level being played.
    void PlayDaily(const GameData::CalendarDate& date);
    void CreatePM();
    void CreateMainScreenUIEntity();
    void CreateAnalyticsControllerEntity();
    void CreateAdsControllerEntity();
    void LoadNewLevel(const GameData::LevelInfo* levelInfo);
    [[nodiscard]] static LineFinder* RunsLineFinder();
    [[nodiscard]] static DailyLevelSource* RunsDailyLevels();

    Ctx _ctx;
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::LevelInfo*>> _nextLevel;
    std::shared_ptr<Orbant::Reactive::ObservableValue<int>> _levelIndex;
    std::shared_ptr<Trigger> _onStart;
    std::shared_ptr<Trigger> _onWin;
    std::shared_ptr<Trigger> _onLoss;
    std::shared_ptr<Trigger> _onStartCalled;
    std::shared_ptr<Trigger> _onContinueCalled;
    std::shared_ptr<Trigger> _onRestartCalled;
    std::shared_ptr<Trigger> _onSkipLevelCalled;
    std::shared_ptr<Trigger> _onRewardedAdRequested;
    std::shared_ptr<AdEvent> _onAdAvailableCheck;
    std::shared_ptr<AdEvent> _onAdStartAttempt;
    std::shared_ptr<AdEvent> _onAdWatched;
    std::shared_ptr<Trigger> _onPreviewRequested;
    std::shared_ptr<LevelEntity> _levelEntity;
    std::shared_ptr<UI::MainScreenEntity> _mainScreen;
    std::shared_ptr<LevelEntity> _replacedLevel;
    std::shared_ptr<Orbant::Reactive::ObservableValue<GameData::GameState>> _gameState;
    // The moves made in the level played and that level's par (0 for none), for the win
    // screen's stars.
    std::shared_ptr<Orbant::Reactive::ObservableValue<int>> _movesMade;
    std::shared_ptr<Orbant::Reactive::ObservableValue<int>> _levelPar;
    // The furthest level index reached, which the saved profile holds.
    std::shared_ptr<Orbant::Reactive::ObservableValue<int>> _furthestIndex;
    // The level index the player picked from the level list.
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<int>> _onLevelChosen;
    // A skip was asked for while no rewarded video was available.
    std::shared_ptr<Trigger> _onNoVideoAvailable;
    // ... or a rewarded video there could not be played.
    std::shared_ptr<Trigger> _onVideoFailed;
    // The top band's retry and hint, and what the level tells them.
    std::shared_ptr<UI::PlayHelpChannels> _playHelp;
    // For analytics: a retry, a hint shown, a level found lost in advance.
    std::shared_ptr<Trigger> _onLevelRetry;
    std::shared_ptr<Trigger> _onHintShown;
    std::shared_ptr<Trigger> _onLevelStuck;
    // True while a retry rebuilds the level or the day's level is built: advertising does not
    // hear of that build, so no interstitial comes between the player and the level.
    bool _quietBuild = false;
    // Makes the day's level for the list's "Daily" entry; null where the run has none.
    DailyLevelSource* _dailyLevels = nullptr;
    // The day the list tapped; its level is played (and built again by a restart) until
    // another level is built. Its win keeps only the day's result.
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<GameData::CalendarDate>> _onDailyChosen;
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<const GameData::LevelInfo*>>
        _onDailyLevelChosen;
    const GameData::LevelInfo* _dailyLevel = nullptr;
    std::string _dailyDate;
};

}  // namespace Game
