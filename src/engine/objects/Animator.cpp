/*
 * Loads a table of named clips and plays one as a tween on a child's local position. Deserialize
 * checks the table and stores it whole; SetTrigger looks up the clip, fixes the rest pose and
 * hands the runtime a step function that moves the target until the time is up. The step owns its
 * elapsed time and reaches the target through a weak pointer, while the animator's lifetime list
 * holds the tween.
 */
#include "engine/objects/Animator.h"

#include <memory>
#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Tween.h"

namespace Engine {

void Animator::Deserialize(FieldReader& fields) {
    const nlohmann::json* clips = fields.Json("clips");
    if (!clips)
        return;
    if (!clips->is_object())
        fields.Fail("clips", "expected an object of clips by trigger name");
    // The table is filled apart and stored only at the end, since copies of this animator may
    // share the one already in `_clips`.
    auto read = std::make_shared<Clips>();
    for (const auto& [name, clip] : clips->items()) {
        const std::string where = ".clips." + name;
        if (!clip.is_object())
            fields.FailAt(where, "expected an object");
        Clip parsed;
        for (const auto& [key, value] : clip.items()) {
            if (key == "target") {
                if (!value.is_string())
                    fields.FailAt(where + ".target", "expected a string");
                parsed.target = value.get<std::string>();
                // Checked at load because SetTrigger returns silently when it cannot find the
                // target.
                if (!fields.HasObjectRelativeToOwner(parsed.target)) {
                    fields.FailAt(where + ".target", "no object at path \"" + parsed.target + "\"");
                }
            } else if (key == "offset") {
                bool ok = value.is_array() && value.size() == 3;
                for (const auto& item : value)
                    ok = ok && item.is_number();
                if (!ok)
                    fields.FailAt(where + ".offset", "expected an array of 3 numbers");
                for (size_t i = 0; i < 3; ++i) {
                    // The range is checked per item, after the shape, so the message can name the
                    // item, such as ".offset[1]".
                    if (!IsContentNumber(value[i]))
                        fields.FailAt(where + ".offset[" + std::to_string(i) + "]",
                                      std::string("expected a number ") + kContentNumberRange);
                }
                parsed.offset = {value[0].get<float>(), value[1].get<float>(),
                                 value[2].get<float>()};
            } else if (key == "duration") {
                if (!value.is_number() || value.get<double>() < 0 ||
                    value.get<double>() > kMaxContentMagnitude) {
                    fields.FailAt(where + ".duration",
                                  "expected a number of seconds from 0 to 1000000");
                }
                parsed.duration = value.get<float>();
            } else {
                // Refusing unknown keys keeps a misspelt "duration" from quietly leaving the
                // default of 0.3.
                fields.FailAt(where + "." + key, "unknown field \"" + key + "\"");
            }
        }
        (*read)[name] = parsed;
    }
    _clips = std::move(read);
}

void Animator::SetTrigger(const std::string& name) {
    _lastTrigger = name;
    if (!_clips)
        return;
    auto found = _clips->find(name);
    if (found == _clips->end())
        return;
    // The path is searched anew at each trigger, as children can be re-parented or removed between
    // triggers.
    Transform* target = transform().Find(found->second.target);
    if (!target)
        return;
    // Two legs of half the duration each: out to rest + offset, then back to rest, where the
    // clip always ends. The rest pose is the target's position when it is first animated: a
    // clip started while another still moves it must not take a mid-lunge position for rest.
    const Vector3 rest =
        _restPoses.try_emplace(found->second.target, target->localPosition()).first->second;
    // With rest at x = 1 and an offset of 0.6, the far point is x = 1.6; a duration of 0.25 gives
    // legs of 0.125 seconds.
    const Vector3 out = rest + found->second.offset;
    const float half = found->second.duration / 2;
    std::weak_ptr<Component> weak = target->weak_from_this();
    // On the heap because the lambda cannot change its own by-value captures, and so that copies
    // of the step would share one count.
    auto elapsed = std::make_shared<float>(0.0f);
    Runtime::TweenStep step{[weak, rest, out, half, elapsed](float deltaTime) {
        auto alive = weak.lock();
        if (!alive || !alive->HasGameObject())
            return false;
        auto& moved = static_cast<Transform&>(*alive);
        *elapsed += deltaTime;
        // The small tolerance ends the clip when summed frame times fall just short of the
        // duration. A duration of 0 ends on the first step, before the divisions by `half` below.
        // Setting `rest` outright leaves no rounding drift.
        if (half <= 0 || *elapsed >= 2 * half - 1e-6f) {
            moved.SetLocalPosition(rest);
            return false;
        }
        if (*elapsed < half) {
            moved.SetLocalPosition(
                Vector3::Lerp(rest, out, Evaluate(Ease::OutQuad, *elapsed / half)));
        } else {
            // Progress restarts at 0 for the way back: with `half` at 0.125, an elapsed time of
            // 0.1875 is 0.5 of this leg.
            float back = Evaluate(Ease::InQuad, (*elapsed - half) / half);
            moved.SetLocalPosition(Vector3::Lerp(out, rest, back));
        }
        return true;
    }};
    // Bound to the animator, so the tween ends when the animator is removed, even if the target
    // lives on.
    BindToLifetime(gameObject().runtime().AddTween(std::move(step)));
}

}  // namespace Engine
