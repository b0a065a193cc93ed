#pragma once

#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ReactiveEvent.h"

namespace Game::UI {

// One road-map cell: dark until the passed-stage count goes beyond its index, then lit for
// good.
class RoadMapUICellView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyReactiveEvent<int>> stagePassed;
        int cellIndex = 0;
    };

    // Stores the context, listens to later passed-stage counts and darkens the cell.
    void SetCtx(Ctx ctx);

    // Reads the "activeImage" reference: the object shown while the cell is lit.
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the cell is lit, for tools and checks.
    [[nodiscard]] bool IsLit() const { return activeImage.IsAlive() && activeImage->activeSelf(); }

private:
    void OnStagePassed(int passedStage);

    Engine::Ref<Engine::GameObject> activeImage;
    Ctx _ctx;
};

}  // namespace Game::UI
