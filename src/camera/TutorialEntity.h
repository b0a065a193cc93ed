#pragma once

#include <memory>

#include "data/Enums.h"
#include "data/LevelMaps.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"

namespace Game {

class TutorialView;

// The first-move hint of a level that carries one.
class TutorialEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        const Engine::Template* tutorialPrefab = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
    };

    // Copies the record, creates `show` (false), then the model and the view.
    explicit TutorialEntity(Ctx ctx);

    // The hint template's component, for tools and checks; empty once the level is gone.
    [[nodiscard]] const Engine::Ref<TutorialView>& GetView() const { return view; }

protected:
    // Runs the base disposal, then destroys the view's scene object if it still exists.
    void OnDispose() override;

private:
    void CreatePM();
    void CreateView();

    Ctx _ctx;
    Engine::Ref<TutorialView> view;
    std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> show;
};

}  // namespace Game
