#pragma once

#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/objects/GameObject.h"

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
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<BoxCollider>(pool, *this);
    }
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::BoxCollider; }
    [[nodiscard]] Vector3 WorldCenter() const;
    [[nodiscard]] Vector3 WorldSize() const;

    // The world box, computed again only when the scene has changed since (or `center` or
    // `size` did): a ray cast reads every collider's box.
    struct WorldBox {
        Vector3 center;
        Vector3 halfSize;
    };
    [[nodiscard]] const WorldBox& CachedWorldBox() const;

private:
    mutable WorldBox _box{};
    mutable unsigned long long _boxEpoch = 0;
    mutable Vector3 _boxCenterField{};
    mutable Vector3 _boxSizeField{};
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vector3 point{};
};

// The nearest hits of the last pointer ray, kept for the rest of the frame while the scene
// stays unchanged, so every view that asks whether the pointer is over it shares one cast.
// A handler that moves, enables, disables or re-parents anything makes the next ask cast
// again. Collider fields changed by hand are seen from the next frame on.
struct PointerRayCache {
    long long frame = -1;
    unsigned long long epoch = 0;
    Ray ray{};
    float maxDistance = 0;
    // Holds the nearest `capacity` hits (fewer when fewer were hit): the nearest k of them
    // are exactly what a cast into a buffer of k slots returns, for any k up to capacity.
    size_t capacity = 0;
    std::vector<RaycastHit> hits;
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
