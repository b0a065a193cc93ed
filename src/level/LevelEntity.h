#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

// One running level, built completely in the constructor from its definition: the level's
// channels and maps, the rules, the pointer-release view, units, towers, the optional
// tutorial hint, the camera and the road map. Disposing it tears the level down.
class LevelEntity final : public Orbant::Framework::BaseDisposable {
public:
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ObservableValue<GameData::GameState>> gameState;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<int>> levelIndex;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStart;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onWin;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onLoss;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onStartCalled;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onPreviewRequested;
        const GameData::LevelInfo* levelInfo = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
        const GameData::ContentProvider* contentProvider = nullptr;
    };

    explicit LevelEntity(Ctx ctx);
    ~LevelEntity() override;

    // The definition this level was built from.
    [[nodiscard]] const GameData::LevelInfo* levelInfo() const { return _ctx.levelInfo; }

protected:
    void OnDispose() override;

private:
    struct Channels;

    Ctx _ctx;
    std::unique_ptr<Channels> _channels;
};

}  // namespace Game
