#pragma once

#include "engine/objects/GameObject.h"
#include "framework/Disposable.h"

namespace Engine {

enum class Ease {
    Default,  // the tween library's default: out-quad
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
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

}  // namespace Engine
