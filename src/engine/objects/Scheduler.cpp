/*
 * Forwards frame and timer callbacks to the Runtime that is current at the call, which holds them
 * and runs them later. The returned handles can be passed to AddTo, which ties them to a
 * component.
 */
#include "engine/objects/Scheduler.h"

#include <cmath>
#include <utility>

#include "engine/objects/Runtime.h"

namespace Engine {

Orbant::Framework::DisposablePtr EveryUpdate(std::function<void()> action) {
    return Runtime::Current().AddEveryUpdate(std::move(action));
}

Orbant::Framework::DisposablePtr Timer(std::chrono::milliseconds delay,
                                       std::function<void()> action) {
    return Runtime::Current().AddTimer(delay, std::move(action));
}

Orbant::Framework::DisposablePtr Timer(float seconds, std::function<void()> action) {
    // Rounded in double so that 0.3f (0.30000001...) is exactly 300 ms.
    auto milliseconds = std::lround(static_cast<double>(seconds) * 1000.0);
    // 1.5 s becomes 1500 ms; the milliseconds argument selects the overload above.
    return Timer(std::chrono::milliseconds(milliseconds), std::move(action));
}

Orbant::Framework::DisposablePtr NextFrame(std::function<void()> action) {
    return Runtime::Current().AddNextFrame(std::move(action));
}

void StartOneFrameCoroutine(Component& owner, std::function<void()> action) {
    // Held weakly, so the waiting callback does not itself keep the owner alive.
    std::weak_ptr<Component> weak = owner.weak_from_this();
    (void)Runtime::Current().AddNextFrame([weak, action = std::move(action)] {
        // Something else may still hold a component that has lost its game object, so both are
        // tested before the action runs.
        if (auto alive = weak.lock(); alive && alive->HasGameObject())
            action();
    });
}

void AddTo(Orbant::Framework::DisposablePtr&& subscription, Component& component) {
    component.BindToLifetime(std::move(subscription));
}

void AddTo(const Orbant::Framework::DisposablePtr& subscription, Component& component) {
    component.BindToLifetime(subscription);
}

}  // namespace Engine
