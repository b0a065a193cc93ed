/*
 * Implements scene objects, their components and the transform tree that places them. Changes to a
 * transform mark its subtree stale and notify the runtime; the world placement is worked out again
 * on the next read, parents first. Activity and screen-space answers are kept in the same lazy
 * way, each compared with an epoch of the runtime. Attach ties a component to its object and
 * reports it to the runtime, and Destroy only marks an object through the runtime, at once or from
 * a timer.
 */
#include "engine/objects/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"

namespace Engine {

namespace {

// Divides component-wise, keeping 0 where the divisor is 0 (a flattened parent).
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto divide = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

// Wraps a scene object for the ownership base, which destroys it when its owner goes.
class GameObjectHandle final : public Orbant::Framework::EngineObject {
public:
    // Holds the object weakly, so a handle in an owner's list does not keep a removed object
    // alive.
    explicit GameObjectHandle(std::weak_ptr<GameObject> object) : _object(std::move(object)) {}
    [[nodiscard]] bool IsAlive() const override { return !_object.expired(); }
    void DestroyObject() override {
        if (auto object = _object.lock())
            Destroy(*object);
    }

private:
    std::weak_ptr<GameObject> _object;
};

}  // namespace

// Needs a component that is attached to an object; HasGameObject tells.
Transform& Component::transform() const {
    return _gameObject->transform();
}

void Component::SetEnabled(bool enabled) {
    // Both tests read the old flag, so it is stored last. Enabling a component that is already
    // enabled takes no new number, and one without an object only stores the flag.
    if (enabled && !_enabled && _gameObject)
        OnEnableSequence(_gameObject->runtime().NextEnableSequence());
    if (enabled != _enabled && _gameObject)
        _gameObject->runtime().TouchActivity();
    _enabled = enabled;
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::BindToLifetime(Orbant::Framework::DisposablePtr disposable) {
    if (!disposable)
        return;
    // A component made outside any object (a content check) binds on the heap.
    if (_gameObject)
        _lifetime.push_back(std::move(disposable), _gameObject->pool());
    else
        _lifetime.push_back(std::move(disposable), ObjectPool::Handle());
}

void Transform::Touched() const {
    if (HasGameObject())
        gameObject().runtime().TouchScene();
}

void Transform::MarkMoved() {
    if (_worldStale)
        return;
    _worldStale = true;
    // Counts changes from current to stale, not single moves: two moves with no read of World()
    // between them raise it once.
    ++_moveCount;
    for (Transform* child : _children)
        child->MarkMoved();
}

const Transform::WorldMap& Transform::World() const {
    if (!_worldStale)
        return _world;
    // The local axes, turned and scaled, in the parent's space.
    const Vector3 x = _localRotation * Vector3{_localScale.x, 0, 0};
    const Vector3 y = _localRotation * Vector3{0, _localScale.y, 0};
    const Vector3 z = _localRotation * Vector3{0, 0, _localScale.z};
    if (_parent == nullptr) {
        _world = {x, y, z, _localPosition, _localScale};
    } else {
        // The parent is brought up to date first, all the way to the root. Under a parent at x =
        // 10 with scale 2, a child at local x = 1 lands at 2 * 1 + 10 = 12.
        const WorldMap& up = _parent->World();
        // Turns and scales without shifting, which is right for the axes; only the origin below
        // has the parent's origin added.
        auto map = [&up](Vector3 v) { return up.x * v.x + up.y * v.y + up.z * v.z; };
        _world = {map(x), map(y), map(z), map(_localPosition) + up.origin,
                  Vector3::Scale(up.lossyScale, _localScale)};
    }
    _worldStale = false;
    return _world;
}

// Views set the same place every frame; only a real change invalidates the caches.
void Transform::SetLocalPosition(Vector3 position) {
    if (position == _localPosition)
        return;
    _localPosition = position;
    MarkMoved();
    Touched();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (rotation == _localRotation)
        return;
    _localRotation = rotation;
    MarkMoved();
    Touched();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (scale == _localScale)
        return;
    _localScale = scale;
    MarkMoved();
    Touched();
}

Vector3 Transform::position() const {
    return World().origin;
}

// The point is taken into the parent's space, since only local values are stored. Under a parent
// scaled to 0 on an axis, that axis becomes 0 and the asked position is not reached.
void Transform::SetPosition(Vector3 worldPosition) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition);
}

// Multiplied up the parent chain on each call; unlike position and scale, it is not kept in the
// world map.
Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    // The parent's inverse goes on the left, so that parent * local gives back the world rotation
    // asked for.
    SetLocalRotation(_parent ? _parent->rotation().Inverse() * worldRotation : worldRotation);
}

Vector3 Transform::lossyScale() const {
    return World().lossyScale;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    const WorldMap& world = World();
    return world.x * localPoint.x + world.y * localPoint.y + world.z * localPoint.z + world.origin;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    // Undoes the ancestors from the root down, then this transform's shift, turn and scale, the
    // reverse of how World() applies them. With a parent at x = 10 and scale 2, world x = 12
    // becomes (12 - 10) / 2 = 1.
    Vector3 inParent = _parent ? _parent->InverseTransformPoint(worldPoint) : worldPoint;
    return SafeDivide(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

void Transform::SetAsLastSibling() {
    // The parent's list holds at least this transform, so back() is valid.
    if (!_parent || _parent->_children.back() == this)
        return;
    std::erase(_parent->_children, this);
    _parent->_children.push_back(this);
    if (HasGameObject())
        gameObject().runtime().TouchHierarchy();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    // Walks up from the new parent before anything is changed, so a throw leaves the tree as it
    // was. It also catches a transform given itself as parent.
    for (Transform* up = parent; up; up = up->_parent) {
        if (up == this) {
            throw std::logic_error("cannot put \"" + gameObject().name() +
                                   "\" under its own descendant");
        }
    }
    // Read while the old parent is still in place, because all three depend on it.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    if (_parent)
        std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent)
        _parent->_children.push_back(this);
    // position() above left this transform up to date, so the walk does not stop here and reaches
    // the children.
    MarkMoved();
    if (HasGameObject())
        gameObject().runtime().TouchHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The local scale is what the new parent's scale leaves over: a world scale of 3 under a
        // parent of 2 becomes 1.5.
        SetLocalScale(_parent ? SafeDivide(worldScale, _parent->lossyScale()) : worldScale);
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty names and "." stay on the current transform, so "./body" and "body//" both find
        // "body".
        if (name.empty() || name == ".")
            continue;
        const Transform* next = nullptr;
        // The first child of that name wins, in sibling order; the search does not go back to try
        // a later namesake if the rest of the path fails.
        for (Transform* child : current->_children) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsInScreenSpace() const {
    const unsigned long long epoch = gameObject().runtime().hierarchyEpoch();
    if (_screenSpaceEpoch != epoch) {
        // Asking the parent refreshes its kept answer too, so siblings asked later in the same
        // epoch stop one level up.
        _screenSpace = gameObject().carriesUIRoot() || (_parent && _parent->IsInScreenSpace());
        _screenSpaceEpoch = epoch;
    }
    return _screenSpace;
}

GameObject::GameObject(Runtime& runtime, std::string name, size_t componentCount)
    : _runtime(runtime),
      _name(std::move(name)),
      _serial(runtime.NextObjectSerial()),
      _components(ComponentList::allocator_type(runtime.pool())) {
    _components.reserve(componentCount);
    auto transform = MakePooled<Transform>(runtime.pool(), runtime.pool());
    // Taken before the pointer is moved into Attach, which makes the transform the first entry of
    // the component list.
    _transform = transform.get();
    Attach(std::move(transform));
}

GameObject::~GameObject() {
    if (_startRuns != 0)
        _runtime.ForgetPendingStarts(*this);
    // Only an object that never joined the scene (a stand-in for checking content) still has
    // shapes in the kept list: the end-of-frame removal takes out those of the scene's own.
    if (_shapesDrawn != 0)
        _runtime.ForgetDrawnShapes(*this);
}

const std::string& GameObject::sceneName() const {
    // Static, so the reference returned for an object without a scene stays valid after the call.
    static const std::string kNoScene;
    return _sceneName ? *_sceneName : kNoScene;
}

const ObjectPool::Handle& GameObject::pool() const {
    return _runtime.pool();
}

void GameObject::SetActive(bool active) {
    if (active == _active)
        return;
    _active = active;
    // Descendants are not visited; each works out its activity again when next asked, once the
    // epoch differs.
    _runtime.TouchActivity();
}

bool GameObject::activeInHierarchy() const {
    const unsigned long long epoch = _runtime.activityEpoch();
    if (_activeInHierarchyEpoch != epoch) {
        const Transform* parent = _transform->parent();
        // An inactive object answers without asking its parents; otherwise the call climbs and
        // each ancestor asked keeps its own answer.
        _activeInHierarchy = _active && (!parent || parent->gameObject().activeInHierarchy());
        _activeInHierarchyEpoch = epoch;
    }
    return _activeInHierarchy;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    if (!component)
        return;
    Component& attached = *component;
    // Set before the runtime is told of the component, so the object can already be reached from
    // it there.
    attached._gameObject = this;
    const Component::EngineKind kind = attached.engineKind();
    // Only cameras are compared by when they came on; the numbers keep their order whoever
    // else takes one, so the dozens of other components a floor builds take none.
    if (kind == Component::EngineKind::VirtualCamera)
        attached.OnEnableSequence(_runtime.NextEnableSequence());
    _components.push_back(std::move(component));
    if (kind == Component::EngineKind::UIRoot) {
        _carriesUIRoot = true;
        // A new UI root can put the whole subtree into screen space, so kept IsInScreenSpace
        // answers must be worked out again.
        _runtime.TouchHierarchy();
    }
    _runtime.TouchScene();
    _runtime.OnComponentAttached(attached);
}

Orbant::Framework::EngineObjectPtr GameObject::AsEngineObject() {
    // The object must be owned by a shared pointer; otherwise the handle starts out expired and
    // DestroyObject does nothing.
    return std::make_shared<GameObjectHandle>(weak_from_this());
}

void Destroy(GameObject& object) {
    object.runtime().MarkDestroyed(object);
}

void Destroy(const Ref<GameObject>& object) {
    if (auto target = object.Lock())
        Destroy(*target);
}

void Destroy(const Ref<GameObject>& object, float seconds) {
    auto target = object.Lock();
    if (!target)
        return;
    std::weak_ptr<GameObject> weak = target;
    // Negative delays count as 0, and the rest are rounded to whole milliseconds: 0.25 seconds
    // gives 250.
    auto delay = std::chrono::milliseconds(std::lround(std::max(0.0f, seconds) * 1000.0));
    // The timer holds the object weakly, so it neither prolongs its life nor acts on one already
    // gone.
    target->runtime().AddTimer(delay, [weak] {
        if (auto alive = weak.lock())
            Destroy(*alive);
    });
}

GameObject& CreateGameObject(std::string name, Transform* parent) {
    return Runtime::Current().NewObject(std::move(name), parent);
}

}  // namespace Engine
