/*
 * Finds which box colliders a ray meets, nearest first, in a buffer the caller owns. The pointer
 * test becomes a screen-point test, which builds the ray from the main camera, casts it and looks
 * for the component's own object among the hits. The buffer's size matters there: an object behind
 * as many nearer colliders as there are slots counts as not hit.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Template.h"

namespace Engine {

namespace {

Vector3 Absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Slab test of a ray against an axis-aligned box; the entry distance, or none when the ray
// misses, starts inside the box, or the box lies behind the origin.
bool IntersectBox(const Ray& ray, Vector3 center, Vector3 halfSize, float& entry) {
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {center.x - halfSize.x, center.y - halfSize.y, center.z - halfSize.z};
    const float high[3] = {center.x + halfSize.x, center.y + halfSize.y, center.z + halfSize.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, and dividing by zero could give
        // NaN; it misses unless its origin lies between them or on one.
        if (direction[axis] == 0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis])
                return false;
            continue;
        }
        float t1 = (low[axis] - origin[axis]) / direction[axis];
        float t2 = (high[axis] - origin[axis]) / direction[axis];
        if (t1 > t2)
            std::swap(t1, t2);
        // The ray is inside the box where its slab intervals overlap. From z = -5 towards +z, a
        // box at the origin with half size 1 gives 4 and 6, so the entry is 4.
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far)
            return false;
    }
    if (near < 0)
        return false;
    entry = near;
    return true;
}

}  // namespace

void BoxCollider::Deserialize(FieldReader& fields) {
    center = fields.Vec3("center", center);
    size = fields.Vec3("size", size);
}

Vector3 BoxCollider::WorldCenter() const {
    return transform().TransformPoint(center);
}

Vector3 BoxCollider::WorldSize() const {
    // A mirrored transform has a negative scale: size 2 at scale -3 must give 6, since a negative
    // half size would put low above high and fail the parallel-axis check in IntersectBox for any
    // origin.
    return Absolute(Vector3::Scale(size, transform().lossyScale()));
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance) {
    // Keeps the nearest hits.size() hits sorted in the caller's buffer, so a cast allocates
    // nothing; equal distances keep the earlier collider first.
    if (hits.empty())
        return 0;
    size_t count = 0;
    for (const auto& weak : Runtime::Current().Colliders()) {
        auto collider = weak.lock();
        if (!collider || !collider->enabled() || !collider->HasGameObject())
            continue;
        const GameObject& object = collider->gameObject();
        if (!object.activeInHierarchy() || object.transform().IsInScreenSpace())
            continue;
        float distance = 0;
        if (!IntersectBox(ray, collider->WorldCenter(), collider->WorldSize() * 0.5f, distance) ||
            distance > maxDistance) {
            continue;
        }
        if (count == hits.size() && !(distance < hits[count - 1].distance))
            continue;
        // With two slots and distances 5, 2, 4 in turn, the buffer holds 5, then 2 and 5, then 2
        // and 4: a full buffer gives up its farthest hit.
        size_t at = count < hits.size() ? count++ : count - 1;
        while (at > 0 && hits[at - 1].distance > distance) {
            hits[at] = hits[at - 1];
            --at;
        }
        // The raw pointer does not keep the collider alive once the locked handle goes.
        hits[at] = {collider.get(), distance, ray.origin + ray.direction * distance};
    }
    return static_cast<int>(count);
}

bool Physics::PointerRayHits(std::span<RaycastHit> hits, const Component& component) {
    return ScreenRayHits(Input::mousePosition(), hits, component);
}

bool Physics::ScreenRayHits(Vector2 screenPoint, std::span<RaycastHit> hits,
                            const Component& component) {
    const Ray ray = Camera::main().ScreenPointToRay(screenPoint);
    const int count = RaycastNonAlloc(ray, hits);
    // Only the first count entries belong to this cast; the rest may be left from an earlier one.
    for (int i = 0; i < count; ++i) {
        const BoxCollider* collider = hits[static_cast<size_t>(i)].collider;
        if (collider != nullptr && collider->HasGameObject() && component.HasGameObject() &&
            &collider->gameObject() == &component.gameObject())
            return true;
    }
    return false;
}

}  // namespace Engine
