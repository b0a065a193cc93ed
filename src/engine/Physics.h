#pragma once

#include <limits>
#include <span>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised
};

// An axis-aligned box in world space, from the transform's world position (plus the scaled
// centre) and its world scale times `size`.
class BoxCollider final : public Component {
public:
    Vector3 center{};
    Vector3 size = Vector3::One();

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] Vector3 WorldCenter() const;
    [[nodiscard]] Vector3 WorldSize() const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vector3 point{};
};

class Physics {
public:
    // Casts against every enabled collider of an object active in the hierarchy (colliders
    // under the UI root are not part of the world); fills at most hits.size() slots, nearest
    // first (equal distances in creation order), and returns how many it filled. A box that
    // holds the ray's origin or lies behind it is not hit.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits,
                               float maxDistance = std::numeric_limits<float>::infinity());
    // Casts a ray from the main camera through the pointer into `hits` (no distance limit) and
    // tells whether one of the colliders hit stands on the scene object that carries
    // `component`: how a view asks whether the pointer is over itself.
    [[nodiscard]] static bool PointerRayHits(std::span<RaycastHit> hits,
                                             const Component& component);
    // The same test through a given screen point (logical pixels), such as where the pointer
    // went down.
    [[nodiscard]] static bool ScreenRayHits(Vector2 screenPoint, std::span<RaycastHit> hits,
                                            const Component& component);
};

}  // namespace Engine
