#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"
#include "ui/PlayHelpChannels.h"

namespace Game::UI {

class LevelInfoScreenUIView;

// The level-information bar with the skip-level button and the play-help buttons.
class LevelInfoScreenUIEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onSkipLevelCalled;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        Engine::Ref<Engine::Transform> uiRoot;
        const GameData::ContentProvider* prefabsProvider = nullptr;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onNoVideoAvailable;
        // A skip's video could not be played; may be left empty.
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onVideoFailed;
        // The retry and hint buttons and the stuck panel; may be left empty.
        std::shared_ptr<const PlayHelpChannels> playHelp;
    };

    // Copies the record and builds the view; the view's scene object is destroyed on disposal.
    explicit LevelInfoScreenUIEntity(Ctx ctx);

    // The bar's component, for tools and checks; empty once the bar is gone.
    [[nodiscard]] const Engine::Ref<LevelInfoScreenUIView>& GetView() const { return _view; }

protected:
    // Runs the base disposal, then destroys the view's scene object if it still exists.
    void OnDispose() override;

private:
    void CreateView();

    Ctx _ctx;
    Engine::Ref<LevelInfoScreenUIView> _view;
};

}  // namespace Game::UI
