#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/ObservableValue.h"

namespace Game {

// The hint template's component: shows or hides the hint's visuals as the model says.
class TutorialView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<bool>> show;
    };

    // Stores the context and follows `show` for the component's lifetime.
    void SetCtx(Ctx ctx);

    // Reads the "view" reference: the object that carries the hint's visuals.
    void Deserialize(Engine::FieldReader& fields) override;

    // Whether the hint's visuals are switched on, for tools and checks.
    [[nodiscard]] bool IsShown() const { return view.IsAlive() && view->activeSelf(); }

private:
    Engine::Ref<Engine::GameObject> view;
    Ctx _ctx;
};

}  // namespace Game
