#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/objects/LifetimeList.h"
#include "engine/objects/ObjectPool.h"
#include "engine/objects/Ref.h"
#include "framework/Disposable.h"
#include "framework/EngineObject.h"

namespace Engine {

class FieldReader;
class GameObject;
class Runtime;
class SceneDrawing;
class Transform;

// A behaviour attached to a scene object. Components are created by the engine (templates,
// AddComponent) and removed with their scene object at the end of the frame it is destroyed in.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] GameObject& gameObject() const { return *_gameObject; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] bool HasGameObject() const { return _gameObject != nullptr; }

    // A disabled component is skipped by the engine systems that look at it (colliders,
    // shapes, virtual cameras, buttons). Components start enabled.
    [[nodiscard]] bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    // True while the component is enabled and its scene object is active in the hierarchy.
    // An object marked by Destroy still counts until it is removed at the end of the frame.
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <class T>
    [[nodiscard]] Ref<T> GetComponent() const;

    // Ends the subscription (or any disposable) when this component is removed with its scene
    // object at the end of the frame; several end in reverse order of binding.
    void BindToLifetime(Orbant::Framework::DisposablePtr disposable);

    // Lifecycle notices, called by the engine:
    // after the component's fields are loaded and, for a template, the whole tree is built;
    virtual void Awake() {}
    // before the first frame update the component takes part in;
    virtual void Start() {}
    // at the end-of-frame removal of its scene object;
    virtual void OnDestroy() {}
    // when the application is paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    // Reads the component's template fields. Runs also when content is checked at start-up,
    // on a component that has no scene object, so it must only read fields.
    virtual void Deserialize(FieldReader& fields) { (void)fields; }

    // A fresh component equal to this one as its fields left it, for kinds whose whole state
    // after Deserialize is plain values (no references to other objects, nothing shared with
    // other instances): a template reads such a component's fields once and copies the result,
    // in `pool`, for every object it builds. Null for every other kind, which reads its fields
    // each time.
    [[nodiscard]] virtual std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& /*pool*/) const {
        return nullptr;
    }

    // The engine's own kinds that the runtime keeps track of as they attach (they are final
    // classes, but for Shape, whose four kinds all answer Shape); every other kind is Other.
    // Cheaper than asking for the exact type of each component built.
    enum class EngineKind : unsigned char {
        Other,
        Transform,
        UIRoot,
        BoxCollider,
        VirtualCamera,
        CameraBlender,
        Button,
        Shape,
        DrawLayer,
    };
    [[nodiscard]] virtual EngineKind engineKind() const { return EngineKind::Other; }

protected:
    // Copies the enabled flag only: the copy belongs to no object yet and has not started.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(other), _enabled(other._enabled) {}

private:
    friend class GameObject;
    friend class Runtime;

    // A number from the runtime, rising, when the component is attached and again each time it
    // goes from disabled to enabled. Only the kinds that must know which of them came on last
    // keep it (the camera rig's virtual cameras), so the others do not carry it.
    virtual void OnEnableSequence(unsigned long long sequence) { (void)sequence; }

    GameObject* _gameObject = nullptr;
    // In its object's pool once something is bound.
    LifetimeList _lifetime;
    // The flags come last: a derived kind's first fields go in the padding after them, where
    // a shape's colour or a transform's position fits, instead of starting on the next eight
    // bytes (every floor of a level builds dozens of components).
    bool _enabled = true;
    bool _started = false;
};

// Position, rotation and scale in a parent-child hierarchy. Every scene object has one, as its
// first component. Positions under a UI root are logical screen pixels (origin top left,
// y down); everywhere else they are world units (y up, the camera looks along +z).
class Transform final : public Component {
public:
    using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;

    Transform() = default;
    // With its list of children in `pool`.
    explicit Transform(const ObjectPool::Handle& pool)
        : _children(ChildList::allocator_type(pool)) {}
    // A transform is an object's place in the hierarchy: never copied.
    Transform(const Transform&) = delete;
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::Transform; }

    [[nodiscard]] Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    [[nodiscard]] Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    [[nodiscard]] Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);

    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::Up(); }
    [[nodiscard]] Vector3 TransformPoint(Vector3 localPoint) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 worldPoint) const;

    [[nodiscard]] Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    // A null parent makes the object a scene root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] const ChildList& children() const { return _children; }
    // Moves this transform to the end of its parent's children: drawn over its siblings, and
    // first for a press (an opened panel over screens made after it).
    void SetAsLastSibling();
    // Room for `count` children, for a builder that knows how many come.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    [[nodiscard]] int childCount() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const {
        return _children.at(static_cast<size_t>(index));
    }
    // Finds a descendant by a path of names separated by '/'; "" is this transform.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    // True when this transform is under a UI root (drawn and hit-tested in screen space).
    // Kept until a parent changes or a UI root is added or removed anywhere.
    [[nodiscard]] bool IsInScreenSpace() const;
    // Rises each time the world placement goes out of date (this transform or one above it
    // moved, turned, was scaled or re-parented): whoever read the placement at one count has
    // to read it again once the count differs.
    [[nodiscard]] std::uint32_t moveCount() const { return _moveCount; }

private:
    friend class GameObject;
    friend class Runtime;

    // The world placement as an affine map of local points: x, y and z are where the local
    // axes land (rotation and scale), origin where the local origin does.
    struct WorldMap {
        Vector3 x{1, 0, 0};
        Vector3 y{0, 1, 0};
        Vector3 z{0, 0, 1};
        Vector3 origin{};
        Vector3 lossyScale = Vector3::One();
    };

    // Tells the runtime's caches that something that places objects has changed.
    void Touched() const;
    // Puts the world placement of this transform and everything under it out of date. A stale
    // transform's descendants are all stale (a placement is only worked out from its parent's,
    // which is brought up to date first), so the walk stops at one that already is.
    void MarkMoved();
    // The world placement, worked out again only when it went out of date.
    [[nodiscard]] const WorldMap& World() const;

    // First, in the component's padding after its flags.
    mutable bool _screenSpace = false;
    mutable bool _worldStale = true;
    std::uint32_t _moveCount = 0;
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    ChildList _children;
    mutable unsigned long long _screenSpaceEpoch = 0;
    mutable WorldMap _world;
};

// An object in the scene: a name, an active flag, a transform and components.
class GameObject final : public std::enable_shared_from_this<GameObject> {
public:
    // `componentCount` is room for the components it will have, its transform included.
    GameObject(Runtime& runtime, std::string name, size_t componentCount = 1);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] bool activeSelf() const { return _active; }
    [[nodiscard]] bool activeInHierarchy() const;
    void SetActive(bool active);

    [[nodiscard]] Transform& transform() const { return *_transform; }
    [[nodiscard]] Runtime& runtime() const { return _runtime; }

    // The scene the object was loaded with; empty for objects made at run time.
    [[nodiscard]] const std::string& sceneName() const;
    // Every object of a scene holds the one name its builder made.
    void SetSceneName(std::shared_ptr<const std::string> name) { _sceneName = std::move(name); }

    // Marked by Destroy; removed at the end of the frame.
    [[nodiscard]] bool IsDestroyed() const { return _destroyed; }
    // Whether a UI root component sits on this object.
    [[nodiscard]] bool carriesUIRoot() const { return _carriesUIRoot; }
    // Creation order: scene roots come in this order in the hierarchy.
    [[nodiscard]] unsigned long long serial() const { return _serial; }

    // Adds a new component and runs its Awake at once; its Start comes with the next frame.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = MakePooled<T>(pool(), std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        ref.Awake();
        return ref;
    }
    // Adds a component made elsewhere (templates). Awake is the caller's to run.
    void Attach(std::shared_ptr<Component> component);

    // The first component of type T (or derived from it), or an empty handle.
    template <class T>
    [[nodiscard]] Ref<T> GetComponent() const {
        for (const auto& component : _components) {
            if (auto typed = As<T>(component))
                return Ref<T>(typed);
        }
        return {};
    }
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = true) const;

    // The components in order of attachment, the transform first.
    using ComponentList =
        std::vector<std::shared_ptr<Component>, PoolAllocator<std::shared_ptr<Component>>>;
    [[nodiscard]] const ComponentList& components() const { return _components; }

    // A handle to this object for the ownership base's engine-object list.
    [[nodiscard]] Orbant::Framework::EngineObjectPtr AsEngineObject();

    // The runtime's pool, where the object's components go.
    [[nodiscard]] const ObjectPool::Handle& pool() const;

private:
    friend class Runtime;
    friend class SceneDrawing;

    // The component as a T, or null. Nothing derives from a final kind, so its exact type
    // answers without the cast's search of the class hierarchy (a miss costs the cast about a
    // hundred instructions, and a look-up misses on most components it passes).
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> As(const std::shared_ptr<Component>& component) {
        if constexpr (std::is_final_v<T>) {
            // Read through a reference: typeid of a dereference looks like it might evaluate
            // the expression, which clang warns about.
            const Component& held = *component;
            if (typeid(held) != typeid(T))
                return nullptr;
            return std::static_pointer_cast<T>(component);
        } else {
            return std::dynamic_pointer_cast<T>(component);
        }
    }

    Runtime& _runtime;
    std::string _name;
    // Shared, not a string of its own: most objects belong to no scene, and a level's
    // thousands of objects each take a slot sixteen bytes smaller for it.
    std::shared_ptr<const std::string> _sceneName;
    bool _active = true;
    bool _destroyed = false;
    bool _carriesUIRoot = false;
    mutable bool _activeInHierarchy = true;
    // A DrawLayer sits on this object.
    bool _liftsLayer = false;
    // How many runs of the runtime's Start queue stand for components of this object.
    std::uint32_t _startRuns = 0;
    // How many of its shapes the runtime's kept draw list holds.
    std::uint32_t _shapesDrawn = 0;
    mutable unsigned long long _activeInHierarchyEpoch = 0;
    unsigned long long _serial = 0;
    Transform* _transform = nullptr;
    ComponentList _components;
};

template <class T>
Ref<T> Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : Ref<T>{};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> found;
    if (!includeInactive && !activeInHierarchy())
        return found;
    for (const auto& component : _components) {
        if (auto typed = As<T>(component))
            found.emplace_back(typed);
    }
    for (Transform* child : _transform->children()) {
        auto more = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

// Marks a scene object (and everything under it) for removal at the end of the frame.
// Destroying an object twice, or an empty handle, does nothing.
void Destroy(GameObject& object);
void Destroy(const Ref<GameObject>& object);
// Removes the object after `seconds` of game time.
void Destroy(const Ref<GameObject>& object, float seconds);

// Creates an empty scene object at the scene root (or under `parent`).
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

}  // namespace Engine
