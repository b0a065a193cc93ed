/*
 * Plays an effect by driving one progress value from 0 to 1 through a tween. Start gathers the
 * shapes with their alphas and notes the resting scale and position; Apply then works out each
 * frame from those stored values, not from the previous frame, so nothing accumulates.
 */
#include "towers/EffectMotion.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/content/Template.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"

namespace Game {

void EffectMotion::Deserialize(Engine::FieldReader& fields) {
    seconds = fields.Float("seconds", seconds);
    grow = fields.Float("grow", grow);
    rise = fields.Float("rise", rise);
}

void EffectMotion::Start() {
    // A part with a motion of its own (a quick flash in a slow puff) plays that one.
    const auto collect = [this](const Engine::GameObject& object, const auto& self) -> void {
        // Walks the tree depth first; a child with its own EffectMotion is left out together with
        // everything below it.
        for (const auto& component : object.components()) {
            if (auto shape = std::dynamic_pointer_cast<Engine::Shape>(component))
                _shapes.push_back({shape, static_cast<float>(shape->color.a)});
        }
        for (Engine::Transform* child : object.transform().children()) {
            if (!child->gameObject().GetComponent<EffectMotion>())
                self(child->gameObject(), self);
        }
    };
    collect(gameObject(), collect);
    _restScale = transform().localScale();
    _restPosition = transform().localPosition();
    // Read once, so a change of the setting does not affect an effect already playing.
    const bool reduced =
        Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting);
    Apply(0, reduced);
    // Bound to the effect's own transform: it ends with the effect, and so with its level.
    (void)Engine::TweenProgress(transform(), seconds, Engine::Ease::OutQuad,
                                [this, reduced](float progress) { Apply(progress, reduced); });
}

void EffectMotion::Apply(float progress, bool reduced) {
    for (const Faded& faded : _shapes) {
        // A shape may be gone before the effect ends. An alpha of 200 at progress 0.25 becomes
        // 150.
        if (Engine::Shape* shape = faded.shape.Get()) {
            shape->color.a = static_cast<std::uint8_t>(std::lround(faded.alpha * (1 - progress)));
            shape->Restyle();
        }
    }
    if (reduced)
        return;
    // With grow 1.6 and rise 0.5, progress 0.5 gives 1.3 times the resting scale, 0.25 above the
    // resting place.
    const float scale = 1 + (grow - 1) * progress;
    transform().SetLocalScale(_restScale * scale);
    transform().SetLocalPosition(_restPosition + Engine::Vector3{0, rise * progress, 0});
}

}  // namespace Game
