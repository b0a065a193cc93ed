#pragma once

#include <memory>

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
        // The units the hint's drag runs between; while both exist, the hand, the arrow and
        // the bubble follow where they stand on screen.
        Engine::Ref<Engine::Transform> dragFrom;
        Engine::Ref<Engine::Transform> dragTo;
    };

    // Stores the context and follows `show` for the component's lifetime.
    void SetCtx(Ctx ctx);

    // Reads the "view" reference (the object that carries the hint's visuals) and the optional
    // "hand" (its HintDragMotion), "arrow" (drawn pointing right, `arrowLength` pixels long,
    // centred on its origin) and "bubble" (the words, set `bubbleAbove` pixels over the drag).
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the hint's visuals are switched on, for tools and checks.
    [[nodiscard]] bool IsShown() const { return view.IsAlive() && view->activeSelf(); }

private:
    // Places the hand's drag, the arrow and the bubble over the two units.
    void FollowUnits();

    Engine::Ref<Engine::GameObject> view;
    Engine::Ref<HintDragMotion> hand;
    Engine::Ref<Engine::Transform> arrow;
    Engine::Ref<Engine::Transform> bubble;
    float arrowLength = 1;
    float bubbleAbove = 0;
    Ctx _ctx;
};

}  // namespace Game
