#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace Game::UI {

class GameOverScreenUIView;

// The game-over screen with its restart button.
class GameOverScreenUIEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onRestartCalled;
        Engine::Ref<Engine::Transform> uiRoot;
        const GameData::ContentProvider* prefabsProvider = nullptr;
    };

    // Copies the record and builds the view; the view's scene object is destroyed on disposal.
    explicit GameOverScreenUIEntity(Ctx ctx);

    // The screen's component, for tools and checks; empty once the screen is gone.
    [[nodiscard]] const Engine::Ref<GameOverScreenUIView>& GetView() const { return _view; }

protected:
    // Runs the base disposal, then destroys the view's scene object if it still exists.
    void OnDispose() override;

private:
    void CreateView();

    Ctx _ctx;
    Engine::Ref<GameOverScreenUIView> _view;
};

}  // namespace Game::UI
