#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/LevelInfo.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Game::UI {

class RoadMapUIView;

// The strip with the current and next level numbers and one cell per enemy tower.
class RoadMapUIEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyObservableValue<const GameData::TowerInfo*>>
            currentEnemyTower;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveTrigger> onLevelWin;
        const GameData::LevelInfo* levelInfo = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
        const GameData::ContentProvider* contentProvider = nullptr;
    };

    // Copies the record, creates onStagePassed, then the model and the view.
    explicit RoadMapUIEntity(Ctx ctx);

    // The road map's component, for tools and checks; empty once the level is gone.
    [[nodiscard]] const Engine::Ref<RoadMapUIView>& GetView() const { return view; }

protected:
    // Runs the base disposal, then destroys the view's scene object if it still exists.
    void OnDispose() override;

private:
    void CreatePM();
    void CreateView();

    Ctx _ctx;
    Engine::Ref<RoadMapUIView> view;
    std::shared_ptr<Orbant::Reactive::ReactiveEvent<int>> onStagePassed;
};

}  // namespace Game::UI
