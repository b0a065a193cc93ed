#pragma once

#include <functional>

#include "engine/objects/GameObject.h"
#include "framework/Disposable.h"

namespace Engine {

enum class Ease {
    Default,  // the tween library's default: out-quad
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    // Past the end by about a tenth of the way and back: a thing that lands and settles.
    OutBack,
};

[[nodiscard]] float Evaluate(Ease ease, float t);

// Moves a transform's world X (or Y) from its value at the call to `endValue` over `duration`
// seconds of game time, starting with the next frame and landing exactly on `endValue`.
// Several tweens on one transform run side by side, each setting its own axis every frame in
// start order. The tween ends by itself, when the transform is gone, or when the result is
// disposed.
Orbant::Framework::DisposablePtr TweenMoveX(Transform& transform, float endValue, float duration,
                                            Ease ease = Ease::Default);
Orbant::Framework::DisposablePtr TweenMoveY(Transform& transform, float endValue, float duration,
                                            Ease ease = Ease::Default);
// Same for a local position offset (used by animations).
Orbant::Framework::DisposablePtr TweenLocalPosition(Transform& transform, Vector3 endValue,
                                                    float duration, Ease ease = Ease::Default);

// Calls `apply` with the eased progress, from 0 towards exactly 1, every frame for `duration`
// seconds of game time, for anything the other tweens do not move (a colour, a scale); it
// ends as they do, and also when `owner` is gone.
Orbant::Framework::DisposablePtr TweenProgress(Transform& owner, float duration, Ease ease,
                                               std::function<void(float)> apply);

}  // namespace Engine
