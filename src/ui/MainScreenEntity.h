#pragma once

#include <memory>

#include "data/CalendarDate.h"
#include "data/ContentProvider.h"
#include "data/DailyLevelSource.h"
#include "data/Enums.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "ui/PlayHelpChannels.h"

namespace Game::UI {

class LevelListUIEntity;
class LevelListUIView;

// The four overlay screens (start, win, level information with the skip button, game over),
// alive for the whole game.
class MainScreenEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStartCalled;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onContinueCalled;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onRestartCalled;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onSkipLevelCalled;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
        Engine::Ref<Engine::Transform> uiRoot;
        const GameData::ContentProvider* prefabsProvider = nullptr;
        const GameData::GameSettings* gameSettings = nullptr;
        // For the win screen's stars: the moves made in the level and its par (0 for none).
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> movesMade;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelPar;
        // For the bar's notice: a skip found no video to play.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onNoVideoAvailable;
        // For the level list (built only when both are given and the content has one): the
        // furthest level index reached, and where a level picked from the list is named.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> furthestLevelIndex;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<int>> onLevelChosen;
        // ... or a skip's video could not be played.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onVideoFailed;
        // For the bar's retry and hint buttons and the stuck panel.
        std::shared_ptr<const PlayHelpChannels> playHelp;
        // For the list's "Daily" entry (hidden without a source): the day's level, and where
        // the day is named when the entry is tapped.
        const DailyLevelSource* dailyLevels = nullptr;
        std::shared_ptr<Orbant::Reactive::ReactiveEvent<GameData::CalendarDate>> onDailyChosen;
    };

    // Creates the start, win, level-information and game-over screens, in that order; each
    // stands after the previous one among the UI root's children.
    explicit MainScreenEntity(Ctx ctx);

    // The level list, or null when the game has none.
    [[nodiscard]] LevelListUIView* levelList() const;

private:
    void CreateStartScreenUIEntity();
    void CreateWinScreenUIEntity();
    void CreateLevelInfoScreenUIEntity();
    void CreateGameOverScreenUIEntity();
    void CreateLevelListUIEntity();

    Ctx _ctx;
    std::shared_ptr<LevelListUIEntity> _levelList;
};

}  // namespace Game::UI
