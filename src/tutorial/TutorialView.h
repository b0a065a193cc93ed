#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/BlockRef.h"

#include "engine/drawing/Shapes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "tutorial/HintDragMotion.h"

namespace Game {

// The hint template's component: shows or hides the hint's visuals as the model says.
class TutorialView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<bool>> show;
        // The floors the hint's drag runs between; while both exist, the hand, the arrow and
        // the bubble follow where they stand on screen (a floor stays put while its unit is
        // held, so the hint does not drift with the drag).
        Engine::Ref<Engine::Transform> dragFrom;
        Engine::Ref<Engine::Transform> dragTo;
    };

    // Stores the context and follows `show` for the component's lifetime.
    void SetCtx(Ctx ctx);

    // Reads the "view" reference (the object that carries the hint's visuals) and the optional
    // "hand" (its HintDragMotion), "arrow" (a PolygonShape drawn pointing right, `arrowLength`
    // pixels long, centred on its origin, its last `arrowHead` pixels the head kept at that
    // size; laid along the drag whichever way it runs) and
    // "bubble" (the words, set `bubbleAbove` pixels over the drag).
    void Deserialize(Engine::FieldReader& fields) override;

    // The floors the hint's drag runs between, when the template names them ("from", "to" in
    // script reference form); the level then points the hint at those floors.
    [[nodiscard]] const std::optional<BlockRef>& dragFromFloor() const { return fromFloor; }
    [[nodiscard]] const std::optional<BlockRef>& dragToFloor() const { return toFloor; }

    // Whether the hint's visuals are switched on, for tools and checks.
    [[nodiscard]] bool IsShown() const { return view.IsAlive() && view->activeSelf(); }

private:
    // Places the hand's drag, the arrow and the bubble over the two units.
    void FollowUnits();

    Engine::Ref<Engine::GameObject> view;
    Engine::Ref<HintDragMotion> hand;
    Engine::Ref<Engine::Transform> arrow;
    Engine::Ref<Engine::Transform> bubble;
    // The arrow's outline and its points as the template draws them (pointing right), and the
    // drag they were last laid along, so that a still drag leaves the shape untouched.
    Engine::Ref<Engine::PolygonShape> _arrowShape;
    std::vector<Engine::Vector2> _arrowDrawn;
    std::optional<std::pair<Engine::Vector2, Engine::Vector2>> _arrowLaidAlong;
    std::optional<BlockRef> fromFloor;
    std::optional<BlockRef> toFloor;
    float arrowLength = 1;
    float arrowHead = 0;
    float bubbleAbove = 0;
    Ctx _ctx;
};

}  // namespace Game
