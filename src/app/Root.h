#pragma once

#include <memory>

#include "data/ContentProvider.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/BaseDisposable.h"

namespace Game {

class RootEntity;

// The root of the ownership tree. At most one is live at a time: it registers itself only
// once the whole tree below it has been built, and clears the registration when disposed.
class Root final : public Orbant::Framework::BaseDisposable {
public:
    // What the entry point hands down, passed on unread.
    struct Ctx {
        const GameData::ContentProvider* contentProvider = nullptr;
        Engine::Ref<Engine::Transform> uiRoot;
    };

    // Builds the root and the whole game below it; empty when a root is already live. An
    // error while building leaves no root registered.
    [[nodiscard]] static std::shared_ptr<Root> CreateRoot(Ctx ctx);
    // True while a root is registered.
    [[nodiscard]] static bool RootExists();
    // The live root, or null.
    [[nodiscard]] static Root* Instance();

    // Defined where the root entity type is complete.
    ~Root() override;

    // Disposes the current root entity and builds a new one, reloading the saved profile.
    void RecreateRootEntity();

    // The current root entity.
    [[nodiscard]] RootEntity* rootEntity() const { return _rootEntity.get(); }

protected:
    // Clears the registration, so that a new root may be made afterwards.
    void OnDispose() override;

private:
    struct ConstructionKey {};

public:
    // Only CreateRoot can name the key, so the constructor is private in effect.
    Root(ConstructionKey key, Ctx ctx);

private:
    void CreateRootEntity();

    Ctx _ctx;
    std::shared_ptr<RootEntity> _rootEntity;
};

}  // namespace Game
