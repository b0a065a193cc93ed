#pragma once

#include <memory>

#include "engine/objects/GameObject.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

// Reports the end of every press: in each frame in which the pointer is released, anywhere on
// the screen, it notifies the level's onInputEnd.
class LevelView final : public Engine::Component {
public:
    // The level's release trigger.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onInputEnd;
    };

    // Stores the context and starts the per-frame release test.
    void SetCtx(Ctx ctx);

private:
    void EveryUpdate();

    Ctx _ctx;
};

}  // namespace Game
