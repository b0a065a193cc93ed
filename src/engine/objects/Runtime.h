#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/drawing/Camera.h"
#include "engine/drawing/DrawList.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/ObjectPool.h"
#include "engine/objects/Time.h"
#include "engine/storage/Prefs.h"
#include "framework/Disposable.h"

namespace Engine {

class Button;
class ComponentRegistry;
class Platform;
class SceneDrawing;
class TemplateLibrary;

// The running engine: the scene, time, the scheduler, input, the main camera, templates and
// scenes, the key-value store and the random generator. Exactly one runtime is current at a
// time (the game's statics such as Time and Input read it); creating one makes it current.
//
// One frame, in this fixed order:
//   1. time advances (game time by frame time x time scale, real time by frame time);
//   2. components added since the last frame get Start;
//   3. input: pressed / released this frame and the pointer position;
//   4. UI click dispatch;
//   5. per-frame streams, in subscription order;
//   6. timers due on game time, by due time, then start order;
//   7. next-frame callbacks and one-frame coroutines;
//   8. tweens;
//   9. the camera rig (blender moves the main camera);
//  10. end-of-frame destruction (OnDestroy, lifetime-bound subscriptions end);
//  11. drawing (when a platform is attached).
//
// Timing rules. Frames are counted from 1; "before the first frame" counts as frame 0.
// - Start: a component attached before frame k gets Start in phase 2 of frame k, once, if it
//   is enabled and its object is active in the hierarchy then; otherwise in the first frame
//   in which it is. Components of an object destroyed before that never start.
// - Input: the pointer events queued since the last frame (PointerState::Press / Move /
//   Release) are applied in phase 3, in the order they came; the per-frame flags are cleared
//   after phase 10.
// - Per-frame streams run in subscription order; one made during frame k first runs in frame
//   k + 1; a disposed one never runs again, even later in the same frame.
// - Timers are due at (game time when started) + delay and fire in phase 6 of the first frame
//   whose game time reaches the due time, within 1e-6 s (so 18 frames of 1/60 s reach 0.3 s).
//   A timer never fires in the frame that started it: a zero delay fires in the next frame.
//   Equal due times fire in start order. With time scale 0 no timer comes due.
// - Next-frame callbacks registered in frame k run once in phase 7 of frame k + 1.
// - Tweens started in frame k advance from frame k + 1 by the scaled frame time.
// - Destroy marks an object and its subtree; until phase 10 of that frame the object is still
//   found, its handles are alive and its per-frame subscriptions still run, but the timers
//   bound to its components' lifetimes are cancelled at once. In phase 10 every
//   marked object is removed: for each object, children before parents, each component's
//   OnDestroy and then what is bound to its lifetime (newest first); then the object leaves
//   its parent and the scene, and every Ref to it expires. Objects destroyed during phase 10
//   go in the same phase.
//
// Game time advances by the frame time times the time scale; real time ignores the scale.
// Headless frames are exactly Options::fixedDeltaTime. The runtime installs itself as the
// framework's default TimerScheduler (timers on game time) while it lives, and restores the
// previous scheduler and the previous current runtime when it goes.
class Runtime {
public:
    struct Options {
        std::filesystem::path contentDir;
        // Where prefs.json lives; none keeps the store in memory.
        std::optional<std::filesystem::path> dataDir;
        std::uint64_t seed = 0;
        // Fixed step of headless runs.
        double fixedDeltaTime = 1.0 / 60.0;
    };

    Runtime(Options options, ComponentRegistry registry);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] static Runtime& Current();
    [[nodiscard]] static bool HasCurrent();

    // Runs one frame of `deltaTime` seconds (the fixed step when not given). Platform events
    // are not polled here: the main loop calls platform()->PollEvents(pointer()) first.
    void Frame(std::optional<double> deltaTime = std::nullopt);
    // Runs the end-of-frame destruction without advancing time (shutdown).
    void FlushDestruction();
    // Destroys every object, runs the destruction and detaches the platform, which is handed
    // the runtime's last frame itself (Platform::Keep). The destructor only ends
    // lifetime-bound subscriptions (no OnDestroy): call Shutdown for a full stop.
    void Shutdown();

    // Opens the key-value store in this folder (reading its prefs.json), for a runtime made
    // without one so that content could be loaded and checked before any folder is touched.
    void OpenDataFolder(const std::filesystem::path& folder);

    // Frames are drawn on `platform` from the next one on. A platform detached (or replaced)
    // is handed its own copy of the frame it shows, since the runtime's list goes on changing.
    void AttachPlatform(Platform* platform);
    [[nodiscard]] Platform* platform() const { return _platform; }
    // The draw list kept from frame to frame, and what its updates did (SceneDrawing::Work).
    [[nodiscard]] SceneDrawing& drawing() { return *_drawing; }
    [[nodiscard]] const SceneDrawing& drawing() const { return *_drawing; }

    [[nodiscard]] PointerState& pointer() { return _pointer; }
    [[nodiscard]] Camera& mainCamera() { return _mainCamera; }
    [[nodiscard]] PlayerPrefs& prefs() { return *_prefs; }
    [[nodiscard]] TemplateLibrary& templates() { return *_templates; }
    [[nodiscard]] const ComponentRegistry& registry() const { return *_registry; }
    [[nodiscard]] const Options& options() const { return _options; }
    // Where the scene's objects and components are allocated (see ObjectPool).
    [[nodiscard]] const ObjectPool::Handle& pool() const { return _pool; }

    // Every scene object that exists now (destroyed ones until the end of their frame).
    [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& objects() const {
        return _objects;
    }
    // The first existing object with this name, or null; an object marked by Destroy is still
    // found until the end of its frame.
    [[nodiscard]] GameObject* Find(std::string_view name) const;

    // Every scene object in hierarchy order: scene roots in creation order, each followed by
    // its descendants depth first, children in their order.
    [[nodiscard]] std::vector<GameObject*> HierarchyOrder() const;

    // Called by the engine's own pieces.
    // Creates an object at the scene root (parent null) or under parent, at local origin, with
    // room for `componentCount` components (its transform included).
    GameObject& NewObject(std::string name, Transform* parent, size_t componentCount = 1);
    // Every box collider attached so far that still exists, in order of attachment; the ray
    // casts walk this list instead of every component of every object.
    [[nodiscard]] const std::vector<std::weak_ptr<BoxCollider>>& Colliders();
    // The same for virtual cameras (the camera rig) and buttons (the click dispatch and the
    // script's button look-ups), so neither walks the scene.
    [[nodiscard]] const std::vector<std::weak_ptr<VirtualCamera>>& VirtualCameras();
    [[nodiscard]] const std::vector<std::weak_ptr<Button>>& Buttons();
    // The pointer ray of this frame, cast once and shared by every view that asks.
    [[nodiscard]] PointerRayCache& pointerRays() { return _pointerRays; }

    // Change counters for what the engine caches. The scene epoch moves with anything that can
    // change what a ray hits (a transform, a parent, an active or enabled flag, a component
    // attached, an object removed); the hierarchy epoch with parents and UI roots only.
    [[nodiscard]] unsigned long long sceneEpoch() const { return _sceneEpoch; }
    [[nodiscard]] unsigned long long hierarchyEpoch() const { return _hierarchyEpoch; }
    // Moves with active and enabled flags and parents: what activeInHierarchy and a
    // component's waiting to start depend on.
    [[nodiscard]] unsigned long long activityEpoch() const { return _activityEpoch; }
    void TouchScene() { ++_sceneEpoch; }
    void TouchActivity() {
        ++_activityEpoch;
        ++_sceneEpoch;
    }
    void TouchHierarchy() {
        ++_hierarchyEpoch;
        ++_activityEpoch;
        ++_sceneEpoch;
    }
    // Creation order of scene objects, which is the order of scene roots in the hierarchy.
    unsigned long long NextObjectSerial() { return ++_objectSerial; }
    // Registers a component just attached to an object, as the last of its components (Start
    // queue, camera rig, colliders).
    void OnComponentAttached(Component& component);
    void MarkDestroyed(GameObject& object);
    // Called by an object that goes while some of its components may still wait for their
    // Start (one that never joined the scene, such as a stand-in for checking content): the
    // Start queue knows components by their places on their objects only.
    void ForgetPendingStarts(const GameObject& object);
    // The same for the shapes of such an object that the kept draw list holds.
    void ForgetDrawnShapes(GameObject& object);
    Orbant::Framework::DisposablePtr AddEveryUpdate(std::function<void()> action);
    Orbant::Framework::DisposablePtr AddTimer(std::chrono::milliseconds delay,
                                              std::function<void()> action);
    Orbant::Framework::DisposablePtr AddNextFrame(std::function<void()> action);
    struct TweenStep {
        // Advances by scaled delta time; returns false once finished.
        std::function<bool(float deltaTime)> step;
    };
    Orbant::Framework::DisposablePtr AddTween(TweenStep tween);
    unsigned long long NextEnableSequence() { return ++_enableSequence; }

    // The engine's random generator (seeded from Options::seed, reseeded by Random::InitState).
    [[nodiscard]] std::uint64_t NextRandom();
    void SeedRandom(std::uint64_t seed);

    // Scenes loaded now, in load order (kept by SceneManager).
    [[nodiscard]] std::vector<std::string>& loadedScenes() { return _loadedScenes; }

    struct Clock {
        double time = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        double realtimeSinceStartup = 0;
        long long frameCount = 0;
        int targetFrameRate = -1;
        bool paused = false;
        Application::NetworkReachability reachability =
            Application::NetworkReachability::ReachableViaLocalAreaNetwork;
    };
    [[nodiscard]] Clock& clock() { return _clock; }

private:
    struct Impl;

    Options _options;
    ObjectPool::Handle _pool = ObjectPool::Create();
    // Held by pointer so that this header needs only the registry's name.
    std::unique_ptr<ComponentRegistry> _registry;
    Clock _clock;
    PointerState _pointer;
    Camera _mainCamera;
    std::unique_ptr<PlayerPrefs> _prefs;
    std::unique_ptr<TemplateLibrary> _templates;
    std::vector<std::shared_ptr<GameObject>> _objects;
    std::vector<std::weak_ptr<BoxCollider>> _colliders;
    std::vector<std::weak_ptr<VirtualCamera>> _virtualCameras;
    std::vector<std::weak_ptr<Button>> _buttons;
    // Set when objects have been removed, so the registries drop their expired entries.
    bool _registriesStale = false;
    PointerRayCache _pointerRays;
    unsigned long long _sceneEpoch = 1;
    unsigned long long _hierarchyEpoch = 1;
    unsigned long long _activityEpoch = 1;
    unsigned long long _objectSerial = 0;
    std::unique_ptr<Impl> _impl;
    Platform* _platform = nullptr;
    // Whether the platform has been shown the kept list (and so holds on to it).
    bool _platformShown = false;
    std::unique_ptr<SceneDrawing> _drawing;
    unsigned long long _enableSequence = 0;
    std::vector<std::string> _loadedScenes;
    Runtime* _previous = nullptr;
};

// A shared object in the running engine's pool (on the heap when no runtime runs), for what a
// level makes by the thousand and lets go of all at once: its entities, models and channels.
// A channel takes the pool along for its subscribers' places and handles.
template <class T, class... Args>
[[nodiscard]] std::shared_ptr<T> MakeShared(Args&&... args) {
    const ObjectPool::Handle pool =
        Runtime::HasCurrent() ? Runtime::Current().pool() : ObjectPool::Handle();
    if constexpr (std::is_constructible_v<T, std::allocator_arg_t, const ObjectPool::Handle&,
                                          Args&&...>)
        return MakePooled<T>(pool, std::allocator_arg, pool, std::forward<Args>(args)...);
    else
        return MakePooled<T>(pool, std::forward<Args>(args)...);
}

// Whether `a` comes before `b` in the runtime's hierarchy order (see HierarchyOrder); an
// object comes before its descendants.
[[nodiscard]] bool ComesBefore(const GameObject& a, const GameObject& b);

}  // namespace Engine
