/*
 * Keeps each collider's world box, finds the nearest boxes along a ray, and answers whether a
 * screen point lies over a given component's object. ScreenRayHits builds the ray from the main
 * camera and asks PointerRay, which reuses the runtime's cached hits or runs RaycastNonAlloc
 * again. RaycastNonAlloc walks the runtime's colliders and tests their cached boxes. Both caches
 * compare the runtime's scene epoch, so they rely on scene changes raising it.
 */
#include "engine/input/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/input/Input.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {

// A mirrored object has a negative scale; without this its half size would be negative and the low
// and high faces of the box would trade places.
Vector3 Absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Slab test of a ray against an axis-aligned box; the entry distance, or none when the ray
// misses, starts inside the box, or the box lies behind the origin.
bool IntersectBox(const Ray& ray, Vector3 center, Vector3 halfSize, float& entry) {
    // The ray is inside the box between `near` and `far`, and each axis narrows that range. From z
    // = -10 along +z, a box of half size 1 at the origin gives 9 and 11, so the entry is 9.
    float near = -std::numeric_limits<float>::infinity();
    float far = std::numeric_limits<float>::infinity();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {center.x - halfSize.x, center.y - halfSize.y, center.z - halfSize.z};
    const float high[3] = {center.x + halfSize.x, center.y + halfSize.y, center.z + halfSize.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, and dividing by 0 could give NaN for
        // an origin exactly on a face. The axis then only decides whether the origin lies between
        // the faces, edges included.
        if (direction[axis] == 0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis])
                return false;
            continue;
        }
        float t1 = (low[axis] - origin[axis]) / direction[axis];
        float t2 = (high[axis] - origin[axis]) / direction[axis];
        // A ray that runs in the negative direction meets the high face first.
        if (t1 > t2)
            std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
        if (near > far)
            return false;
    }
    // A negative entry means the origin is already past the near face: from the centre of a box of
    // half size 1, `near` is -1.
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

// Rotation is left out: the box keeps to the world axes however the object is turned.
Vector3 BoxCollider::WorldSize() const {
    return Absolute(Vector3::Scale(size, transform().lossyScale()));
}

const BoxCollider::WorldBox& BoxCollider::CachedWorldBox() const {
    const unsigned long long epoch = gameObject().runtime().sceneEpoch();
    // `center` and `size` are public fields that can be written without the scene epoch changing,
    // so they are compared as well.
    if (_boxEpoch != epoch || !(_boxCenterField == center) || !(_boxSizeField == size)) {
        _box = {WorldCenter(), WorldSize() * 0.5f};
        _boxEpoch = epoch;
        _boxCenterField = center;
        _boxSizeField = size;
    }
    return _box;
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
        const BoxCollider::WorldBox& box = collider->CachedWorldBox();
        float distance = 0;
        if (!IntersectBox(ray, box.center, box.halfSize, distance) || distance > maxDistance)
            continue;
        // With a full buffer, a hit has to be strictly nearer than the last one kept; a tie leaves
        // the earlier collider in place.
        if (count == hits.size() && !(distance < hits[count - 1].distance))
            continue;
        // A free slot is taken while there is one, otherwise the farthest hit is overwritten. In a
        // full buffer holding 3 and 5, a hit at 4 replaces the 5; a hit at 2 moves the 3 up and
        // goes first.
        size_t at = count < hits.size() ? count++ : count - 1;
        while (at > 0 && hits[at - 1].distance > distance) {
            hits[at] = hits[at - 1];
            --at;
        }
        hits[at] = {collider.get(), distance, ray.origin + ray.direction * distance};
    }
    return static_cast<int>(count);
}

namespace {

// The nearest hits of a pointer ray, from this frame's shared cast when nothing has changed.
std::span<const RaycastHit> PointerRay(const Ray& ray, size_t wanted) {
    // Enough for every view's buffer, so views asking with different sizes share the cast.
    constexpr size_t kSharedCapacity = 16;
    Runtime& runtime = Runtime::Current();
    PointerRayCache& cache = runtime.pointerRays();
    const float maxDistance = std::numeric_limits<float>::infinity();
    const bool fresh = cache.frame == runtime.clock().frameCount &&
                       cache.epoch == runtime.sceneEpoch() && cache.ray.origin == ray.origin &&
                       cache.ray.direction == ray.direction && cache.maxDistance == maxDistance &&
                       cache.capacity >= wanted;
    if (!fresh) {
        cache.capacity = std::max(wanted, kSharedCapacity);
        cache.hits.resize(cache.capacity);
        const int count = Physics::RaycastNonAlloc(ray, cache.hits, maxDistance);
        // The list shrinks to the hits found while `capacity` keeps the size asked for, so a short
        // list still counts as a complete answer.
        cache.hits.resize(static_cast<size_t>(count));
        cache.frame = runtime.clock().frameCount;
        // Read after the cast: computing the boxes changes nothing in the scene.
        cache.epoch = runtime.sceneEpoch();
        cache.ray = ray;
        cache.maxDistance = maxDistance;
    }
    // The span points into the shared cache, so it holds only until the next cast resizes the
    // list.
    return std::span<const RaycastHit>(cache.hits).first(std::min(wanted, cache.hits.size()));
}

}  // namespace

bool Physics::PointerRayHits(std::span<RaycastHit> hits, const Component& component) {
    return ScreenRayHits(Input::mousePosition(), hits, component);
}

bool Physics::ScreenRayHits(Vector2 screenPoint, std::span<RaycastHit> hits,
                            const Component& component) {
    if (hits.empty() || !component.HasGameObject())
        return false;
    const Ray ray = Camera::main().ScreenPointToRay(screenPoint);
    const auto nearest = PointerRay(ray, hits.size());
    // Slots beyond the hits found keep what the caller had in them.
    std::copy(nearest.begin(), nearest.end(), hits.begin());
    // Objects are compared by address, so a collider on a child or parent of the component's
    // object does not count.
    const GameObject* owner = &component.gameObject();
    for (const RaycastHit& hit : nearest) {
        if (hit.collider != nullptr && hit.collider->HasGameObject() &&
            &hit.collider->gameObject() == owner)
            return true;
    }
    return false;
}

}  // namespace Engine
