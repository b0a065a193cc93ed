/*
 * Drives values over game time by handing the Runtime a step function that takes the frame's time.
 * The public functions wrap their setter in a lambda; Run adds up the time, turns it into progress
 * from 0 to 1, eases it through Evaluate and passes it on with a flag for the last call. A step
 * returns true while it wants more frames.
 */
#include "engine/objects/Tween.h"

#include <algorithm>

#include "engine/objects/Runtime.h"

namespace Engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutBack: {
            // The usual overshoot constant: about 10% past the end at its furthest.
            constexpr float kBack = 1.70158f;
            // u runs from -1 to 0, so the result starts at 0 and ends at 1; at t = 0.5 it is
            // already about 1.088.
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        // Both leave the switch for the out-quad formula below, where t = 0.5 gives 0.75.
        case Ease::Default:
        case Ease::OutQuad:
            break;
    }
    return 1 - (1 - t) * (1 - t);
}

namespace {

// Runs `apply(eased progress)` every frame for `duration` seconds of game time, ending on
// exactly 1, and stops early once the transform is gone.
Orbant::Framework::DisposablePtr Run(Transform& transform, float duration, Ease ease,
                                     std::function<void(Transform&, float, bool)> apply) {
    std::weak_ptr<Component> weak = transform.weak_from_this();
    // On the heap because the lambda's own captures are const; copies of the step share the one
    // count.
    auto elapsed = std::make_shared<float>(0.0f);
    Runtime::TweenStep step{[weak, duration, ease, elapsed, apply = std::move(apply)](float dt) {
        auto alive = weak.lock();
        if (!alive || !alive->HasGameObject())
            return false;
        *elapsed += dt;
        // Within a microsecond of the end counts as the end, so that frame steps summed in
        // single precision still land on the last frame.
        bool finished = duration <= 0 || *elapsed >= duration - 1e-6f;
        // A zero or negative duration counts as finished at once, so it never reaches the
        // division.
        float t = finished ? 1.0f : *elapsed / duration;
        apply(static_cast<Transform&>(*alive), Evaluate(ease, t), finished);
        return !finished;
    }};
    return transform.gameObject().runtime().AddTween(std::move(step));
}

}  // namespace

Orbant::Framework::DisposablePtr TweenMoveX(Transform& transform, float endValue, float duration,
                                            Ease ease) {
    float start = transform.position().x;
    return Run(transform, duration, ease, [start, endValue](Transform& target, float s, bool end) {
        // Read afresh each frame, so that what a Y tween sets on the same transform is kept.
        Vector3 position = target.position();
        // From 10 to 20 with s = 0.75 this gives 17.5. The last call writes endValue itself, since
        // the sum may round to a neighbouring float.
        position.x = end ? endValue : start + (endValue - start) * s;
        target.SetPosition(position);
    });
}

Orbant::Framework::DisposablePtr TweenMoveY(Transform& transform, float endValue, float duration,
                                            Ease ease) {
    float start = transform.position().y;
    return Run(transform, duration, ease, [start, endValue](Transform& target, float s, bool end) {
        Vector3 position = target.position();
        position.y = end ? endValue : start + (endValue - start) * s;
        target.SetPosition(position);
    });
}

Orbant::Framework::DisposablePtr TweenLocalPosition(Transform& transform, Vector3 endValue,
                                                    float duration, Ease ease) {
    Vector3 start = transform.localPosition();
    return Run(transform, duration, ease, [start, endValue](Transform& target, float s, bool end) {
        target.SetLocalPosition(end ? endValue : Vector3::Lerp(start, endValue, s));
    });
}

Orbant::Framework::DisposablePtr TweenProgress(Transform& owner, float duration, Ease ease,
                                               std::function<void(float)> apply) {
    return Run(owner, duration, ease, [apply = std::move(apply)](Transform&, float s, bool end) {
        // With Ease::OutBack s passes 1 before the end, so apply must accept values up to about
        // 1.1.
        apply(end ? 1.0F : s);
    });
}

}  // namespace Engine
