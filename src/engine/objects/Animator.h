#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/objects/GameObject.h"

namespace Engine {

// Plays short procedural animations named by trigger. A clip moves a child object (by path
// from the animator's object) to its local position plus `offset` over the first half of
// `duration` (seconds of game time) and back over the second half, e.g. the "Attack" lunge.
// Template field: "clips": {"Attack": {"target": "body", "offset": [0.6, 0, 0],
// "duration": 0.25}}. A trigger without a clip is only recorded.
class Animator final : public Component {
public:
    struct Clip {
        std::string target;  // child path; "" is the animator's own object
        Vector3 offset{};
        float duration = 0.3f;
    };

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<Animator>(pool, *this);
    }
    void SetTrigger(const std::string& name);
    [[nodiscard]] bool HasClip(const std::string& name) const {
        return _clips && _clips->count(name) != 0;
    }
    // The last trigger set, for tests.
    [[nodiscard]] const std::string& lastTrigger() const { return _lastTrigger; }

private:
    using Clips = std::unordered_map<std::string, Clip>;
    // Never changed once read, so every animator copied from a template shares its clips
    // instead of copying the table (two heap blocks) for each unit built; null without clips.
    std::shared_ptr<const Clips> _clips;
    // Local position of each animated child (by path) before its first clip.
    std::unordered_map<std::string, Vector3> _restPoses;
    std::string _lastTrigger;
};

}  // namespace Engine
