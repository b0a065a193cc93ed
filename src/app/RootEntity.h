#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"

namespace Game {

class GameEntity;

// The single child of the root: it builds the game entity and owns it.
class RootEntity final : public Orbant::Framework::BaseDisposable {
public:
    // What the root hands down, passed on unread.
    struct Ctx {
        const GameData::ContentProvider* contentProvider = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
    };

    // Builds the game entity.
    explicit RootEntity(Ctx ctx);
    // Defined where the game entity type is complete.
    ~RootEntity() override;

    // The game entity it built, for scripts and autoplay.
    [[nodiscard]] GameEntity* gameEntity() const { return _gameEntity.get(); }

private:
    void CreateGameEntity();

    Ctx _ctx;
    std::shared_ptr<GameEntity> _gameEntity;
};

}  // namespace Game
