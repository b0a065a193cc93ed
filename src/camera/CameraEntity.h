#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

class CameraView;

// The level's camera rig: the preview flight and the slides from enemy tower to enemy tower.
class CameraEntity final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyObservableValue<const GameData::TowerInfo*>>
            currentEnemyTower;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onPreviewEnd;
        const GameData::LevelInfo* levelInfo = nullptr;
        const GameData::ContentProvider* contentProvider = nullptr;
    };

    // Copies the record and builds the view; the view's scene object is destroyed on disposal.
    explicit CameraEntity(Ctx ctx);

    // The camera template's component, for tools and checks; empty once the level is gone.
    [[nodiscard]] const Engine::Ref<CameraView>& GetView() const { return view; }

protected:
    // Runs the base disposal, then destroys the view's scene object if it still exists.
    void OnDispose() override;

private:
    void CreateView();

    Ctx _ctx;
    Engine::Ref<CameraView> view;
};

}  // namespace Game
