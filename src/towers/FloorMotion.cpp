/*
 * Moves a floor's look, relative to its Rest, when the floor is gained, destroyed or lands after a
 * slide. GrowIn and SettleAfterSlide return a disposable that stops the tween and puts the look in
 * its finished state, so a caller can cut one motion short and start another from a known pose.
 * DropOut returns nothing, because its copy destroys itself at the end. The reduced motion setting
 * is read as each motion starts.
 */
#include "towers/FloorMotion.h"

#include <cmath>
#include <memory>

#include "engine/drawing/LookCopy.h"
#include "engine/objects/Ref.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"

namespace Game::FloorMotion {

namespace {

constexpr float kPi = 3.14159265F;
// How much of its height a landing floor gives, at the deepest of its squash.
constexpr float kSquash = 0.08F;
// A dropping floor's fall (in floor heights) and its size at the end.
constexpr float kDropFall = 0.45F;
constexpr float kDropShrink = 0.7F;

bool Reduced() {
    return Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting);
}

// The look `heightScale` of its height tall, standing on its bottom edge.
void StandOnBottom(Engine::Transform& look, const Rest& rest, float heightScale, float widthScale) {
    // Scaling works about the look's middle, so the position drops by half of the lost height to
    // keep the bottom edge still: height 2 at scale 0.5 moves down 0.5. Above 1, the look moves up
    // instead.
    look.SetLocalScale({rest.scale.x * widthScale, rest.scale.y * heightScale, rest.scale.z});
    look.SetLocalPosition(rest.position -
                          Engine::Vector3{0, (1 - heightScale) * rest.height / 2, 0});
}

}  // namespace

float TopHeight(float from, float to, float t) {
    // OutBack passes its target and comes back; returning `to` itself keeps rounding out of the
    // final height.
    if (t >= 1)
        return to;
    return from + (to - from) * Engine::Evaluate(Engine::Ease::OutBack, t);
}

Orbant::Framework::DisposablePtr GrowIn(Engine::GameObject& look, Rest rest) {
    Engine::Ref<Engine::GameObject> handle(look.shared_from_this());
    if (Reduced()) {
        auto alphas = std::make_shared<Engine::ShapeAlphas>(look);
        alphas->Apply(0);
        auto tween = Engine::TweenProgress(look.transform(), kGrowSeconds, Engine::Ease::OutQuad,
                                           [alphas](float t) { alphas->Apply(t); });
        return Orbant::Framework::MakeDisposable([tween, alphas] {
            tween->Dispose();
            alphas->Apply(1);
        });
    }
    // Flattened at once, so the look does not stand at full height before the first tick.
    StandOnBottom(look.transform(), rest, 0, 1);
    // The tween is linear because the callback applies OutBack itself; easing in both places would
    // part the floor from TopHeight.
    auto tween = Engine::TweenProgress(
        look.transform(), kGrowSeconds, Engine::Ease::Linear, [handle, rest](float t) {
            if (Engine::GameObject* growing = handle.Get())
                StandOnBottom(growing->transform(), rest,
                              Engine::Evaluate(Engine::Ease::OutBack, t), 1);
        });
    return Orbant::Framework::MakeDisposable([tween, handle, rest] {
        // The tween stops first, so no later tick can overwrite the resting pose.
        tween->Dispose();
        if (Engine::GameObject* growing = handle.Get())
            StandOnBottom(growing->transform(), rest, 1, 1);
    });
}

// TowerBlockViewBase::Destroy ends any running look motion before calling this, and deactivates
// the original afterwards.
void DropOut(const Engine::GameObject& look, Rest rest) {
    Engine::GameObject& copy = Engine::CopyLook(look);
    Engine::Ref<Engine::GameObject> handle(copy.shared_from_this());
    auto alphas = std::make_shared<Engine::ShapeAlphas>(copy);
    const bool reduced = Reduced();
    // Bound to the copy, which stands in the destroyed floor's block: it ends with its level.
    (void)Engine::TweenProgress(
        copy.transform(), kDropOutSeconds, Engine::Ease::InQuad,
        [handle, alphas, rest, reduced](float t) {
            Engine::GameObject* dropping = handle.Get();
            if (dropping == nullptr)
                return;
            alphas->Apply(1 - t);
            if (!reduced) {
                // Halfway, the size is 0.85 and a floor of height 2 has sunk by 0.45.
                const float size = 1 - (1 - kDropShrink) * t;
                dropping->transform().SetLocalScale(rest.scale * size);
                dropping->transform().SetLocalPosition(
                    rest.position - Engine::Vector3{0, kDropFall * rest.height * t, 0});
            }
            if (t >= 1)
                Engine::Destroy(*dropping);
        });
}

Orbant::Framework::DisposablePtr SettleAfterSlide(Engine::GameObject& look, Rest rest,
                                                  float slideSeconds) {
    // Null means there is nothing to play, so callers must test the result before disposing it.
    if (Reduced())
        return nullptr;
    Engine::Ref<Engine::GameObject> handle(look.shared_from_this());
    const float total = slideSeconds + kSettleSeconds;
    auto tween = Engine::TweenProgress(
        look.transform(), total, Engine::Ease::Linear,
        [handle, rest, total, slideSeconds](float t) {
            Engine::GameObject* landing = handle.Get();
            if (landing == nullptr)
                return;
            // t * total is the elapsed time, which is why the tween is linear. With a slide of 0.3
            // s the total is 0.48 s; at 0.39 s settle is 0.5, the deepest point, with height 0.92
            // and width 1.04.
            const float settle = (t * total - slideSeconds) / kSettleSeconds;
            // Up to the landing the look stays at rest, and the last tick sets the exact rest
            // pose, since the sine of a rounded pi is not quite zero.
            if (settle <= 0 || t >= 1) {
                StandOnBottom(landing->transform(), rest, 1, 1);
                return;
            }
            const float squash = kSquash * std::sin(kPi * settle);
            StandOnBottom(landing->transform(), rest, 1 - squash, 1 + squash / 2);
        });
    return Orbant::Framework::MakeDisposable([tween, handle, rest] {
        tween->Dispose();
        if (Engine::GameObject* landing = handle.Get())
            StandOnBottom(landing->transform(), rest, 1, 1);
    });
}

}  // namespace Game::FloorMotion
