#include "engine/objects/Runtime.h"

#include <algorithm>
#include <exception>
#include <map>
#include <random>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/SceneDrawing.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Platform.h"
#include "framework/TimerScheduler.h"

namespace Engine {

namespace {

Runtime* gCurrent = nullptr;

// Timers within this much of their due time fire, so that 18 frames of 1/60 s reach 0.3 s.
constexpr double kTimerTolerance = 1e-6;

// A timer's subscription has a type of its own, so that destroying an object can cancel the
// timers bound to its components at once: a destroyed object must not act on a timer in the
// rest of its last frame, although its per-frame streams still run.
class TimerSubscription final : public Orbant::Framework::Disposable {
public:
    explicit TimerSubscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    void Dispose() override {
        if (auto cancel = std::exchange(_cancel, nullptr))
            cancel();
    }

private:
    std::function<void()> _cancel;
};

}  // namespace

struct Runtime::Impl {
    // A per-frame action; runs in every frame after the one it was made in. It is its own
    // subscription too, one slot for what every view makes a few of: its first Dispose marks
    // it, and the frame drops it after its walk. Once dropped, or once the runtime is gone,
    // it holds no action any more and Dispose does nothing.
    class Update final : public Orbant::Framework::Disposable {
    public:
        Update(std::function<void()> action, long long addedFrame, Impl& impl)
            : action(std::move(action)), addedFrame(addedFrame), _impl(&impl) {}
        void Dispose() override {
            if (disposed || _impl == nullptr)
                return;
            disposed = true;
            _impl->updatesDisposed = true;
        }
        // Let go of by the runtime: what the action holds goes now, whoever keeps the handle.
        void Drop() {
            action = nullptr;
            _impl = nullptr;
        }

        std::function<void()> action;
        long long addedFrame = 0;
        bool disposed = false;

    private:
        Impl* _impl;
    };
    // A one-shot timer on game time.
    struct Timer {
        double due = 0;
        unsigned long long order = 0;
        long long startFrame = 0;
        std::function<void()> action;
        bool disposed = false;
    };
    // A next-frame callback.
    struct Deferred {
        std::function<void()> action;
        long long addedFrame = 0;
        bool disposed = false;
    };
    // A running tween; advances in every frame after the one it was started in.
    struct Tween {
        TweenStep tween;
        long long addedFrame = 0;
        bool disposed = false;
    };

    // Hands the framework's time-based operators to the runtime's game-time timers.
    class Scheduler final : public Orbant::Reactive::TimerScheduler {
    public:
        explicit Scheduler(Runtime& runtime) : _runtime(runtime) {}
        Orbant::Framework::DisposablePtr ScheduleOnce(std::chrono::milliseconds delay,
                                                      std::function<void()> action) override {
            return _runtime.AddTimer(delay, std::move(action));
        }

    private:
        Runtime& _runtime;
    };

    // The per-frame streams in subscription order. A handle kept past the runtime keeps its
    // stream's slot, but not what the action holds, which goes with the runtime.
    struct Updates {
        std::vector<std::shared_ptr<Update>> list;
        Updates() = default;
        Updates(const Updates&) = delete;
        Updates& operator=(const Updates&) = delete;
        ~Updates() {
            for (const auto& update : list)
                update->Drop();
        }
    };

    explicit Impl(Runtime& runtime) : scheduler(runtime) {}

    Updates updates;
    // Set when a per-frame stream is disposed, so the list is compacted after the walk.
    bool updatesDisposed = false;
    std::map<std::pair<double, unsigned long long>, std::shared_ptr<Timer>> timers;
    unsigned long long timerOrder = 0;
    std::vector<std::shared_ptr<Deferred>> deferred;
    std::vector<std::shared_ptr<Tween>> tweens;
    // Components waiting for their Start, known by their places on their objects: a run is
    // the components first..end of one object's list, which keep their places because
    // components are only ever appended. A template or a view attaches an object's components
    // one after another, so one run mostly stands for all of them, and no reference count is
    // taken on any component (a locked instruction each, once a thread has run). No run may
    // outlive its object: the removal at the end of the frame takes out the runs of what it
    // removes, and an object that goes otherwise, with runs still counted on it, says so
    // (ForgetPendingStarts).
    struct StartRun {
        GameObject* object = nullptr;
        std::uint32_t first = 0;
        std::uint32_t end = 0;
    };
    // Attached since the last frame; waiting for themselves or their objects to be enabled
    // and active; and this frame's, while their Start calls run (a run whose object goes
    // meanwhile is cleared, not erased, so the walk keeps its place).
    std::vector<StartRun> startQueue;
    std::vector<StartRun> waitingToStart;
    std::vector<StartRun> starting;

    // Adds the component at `place` on `object` to `runs`, as one more of the last run when it
    // is the next place on the same object.
    static void AddPlace(std::vector<StartRun>& runs, GameObject& object, size_t place) {
        const auto at = static_cast<std::uint32_t>(place);
        if (!runs.empty() && runs.back().object == &object && runs.back().end == at) {
            ++runs.back().end;
            return;
        }
        runs.push_back({&object, at, at + 1});
        ++object._startRuns;
    }
    // A run taken out of the lists whose object is still there.
    static void Done(const StartRun& run) {
        if (run.object != nullptr)
            --run.object->_startRuns;
    }
    // Takes the runs of the objects `going` picks out of every list: erased from those waiting,
    // cleared in this frame's, whose walk keeps its place.
    template <class Going>
    void TakeOutRuns(Going going) {
        std::erase_if(startQueue, going);
        std::erase_if(waitingToStart, going);
        for (auto& run : starting) {
            if (going(run))
                run.object = nullptr;
        }
    }

    unsigned long long waitingEpoch = 0;
    std::vector<std::weak_ptr<CameraBlender>> blenders;
    std::weak_ptr<Button> pressedButton;
    bool anyDestroyed = false;
    std::mt19937_64 random;
    Scheduler scheduler;
    Orbant::Reactive::TimerScheduler* previousScheduler = nullptr;
};

Runtime::Runtime(Options options, ComponentRegistry registry)
    : _options(std::move(options)),
      _registry(std::make_unique<ComponentRegistry>(std::move(registry))) {
    _prefs = _options.dataDir ? std::make_unique<PlayerPrefs>(*_options.dataDir)
                              : std::make_unique<PlayerPrefs>();
    _templates = std::make_unique<TemplateLibrary>(_options.contentDir, *_registry, *this);
    _impl = std::make_unique<Impl>(*this);
    _drawing = std::make_unique<SceneDrawing>(*this);
    _impl->random.seed(_options.seed);
    _impl->previousScheduler = Orbant::Reactive::TimerScheduler::SetDefault(&_impl->scheduler);
    _previous = gCurrent;
    gCurrent = this;
}

Runtime::~Runtime() {
    // The objects go below, and their shapes with them: the kept list forgets them first.
    _drawing->ReleaseShapes();
    // An object kept past the runtime has no runs of its components to take out of it.
    for (const auto* runs : {&_impl->startQueue, &_impl->waitingToStart}) {
        for (const auto& run : *runs)
            run.object->_startRuns = 0;
    }
    // Ends what the components still hold without calling back into game code: whatever the
    // objects captured may already be gone when the runtime itself goes.
    for (const auto& object : _objects) {
        for (const auto& component : object->_components) {
            auto lifetime = std::move(component->_lifetime);
            for (auto it = lifetime.rbegin(); it != lifetime.rend(); ++it)
                (*it)->Dispose();
        }
    }
    _objects.clear();
    Orbant::Reactive::TimerScheduler::SetDefault(_impl->previousScheduler);
    if (gCurrent == this)
        gCurrent = _previous;
}

void Runtime::AttachPlatform(Platform* platform) {
    if (_platform != nullptr && _platform != platform && _platformShown)
        _platform->Present(_drawing->list());
    _platform = platform;
    _platformShown = false;
}

void Runtime::ForgetDrawnShapes(GameObject& object) {
    for (const auto& component : object._components) {
        if (component->engineKind() == Component::EngineKind::Shape)
            _drawing->Remove(static_cast<Shape&>(*component));
    }
}

void Runtime::OpenDataFolder(const std::filesystem::path& folder) {
    _options.dataDir = folder;
    _prefs = std::make_unique<PlayerPrefs>(folder);
}

Runtime& Runtime::Current() {
    if (!gCurrent)
        throw std::logic_error("no engine runtime is running");
    return *gCurrent;
}

bool Runtime::HasCurrent() {
    return gCurrent != nullptr;
}

GameObject* Runtime::Find(std::string_view name) const {
    for (const auto& object : _objects) {
        if (object->name() == name)
            return object.get();
    }
    return nullptr;
}

std::vector<GameObject*> Runtime::HierarchyOrder() const {
    std::vector<GameObject*> order;
    order.reserve(_objects.size());
    std::vector<Transform*> stack;
    for (const auto& object : _objects) {
        if (object->transform().parent())
            continue;
        stack.push_back(&object->transform());
        while (!stack.empty()) {
            Transform* at = stack.back();
            stack.pop_back();
            order.push_back(&at->gameObject());
            const auto& children = at->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(*it);
        }
    }
    return order;
}

bool ComesBefore(const GameObject& a, const GameObject& b) {
    if (&a == &b)
        return false;
    // The chains from each object up to its scene root, root first.
    auto chain = [](const GameObject& object) {
        std::vector<const Transform*> up;
        for (const Transform* at = &object.transform(); at; at = at->parent())
            up.push_back(at);
        std::reverse(up.begin(), up.end());
        return up;
    };
    const auto first = chain(a);
    const auto second = chain(b);
    if (first.front() != second.front())
        return first.front()->gameObject().serial() < second.front()->gameObject().serial();
    size_t depth = 1;
    while (depth < first.size() && depth < second.size() && first[depth] == second[depth])
        ++depth;
    // One is an ancestor of the other: the ancestor comes first.
    if (depth == first.size())
        return true;
    if (depth == second.size())
        return false;
    const auto& siblings = first[depth - 1]->children();
    for (const Transform* child : siblings) {
        if (child == first[depth])
            return true;
        if (child == second[depth])
            return false;
    }
    return false;
}

GameObject& Runtime::NewObject(std::string name, Transform* parent, size_t componentCount) {
    auto object = MakePooled<GameObject>(_pool, *this, std::move(name), componentCount);
    GameObject& made = *object;
    if (parent)
        made.transform().SetParent(parent, false);
    _objects.push_back(std::move(object));
    return made;
}

void Runtime::OnComponentAttached(Component& component) {
    using Kind = Component::EngineKind;
    const Kind kind = component.engineKind();
    if (kind == Kind::Transform)
        return;
    // Most components are of none of the kinds the runtime keeps lists of: they only wait to
    // start.
    GameObject& object = *component._gameObject;
    Impl::AddPlace(_impl->startQueue, object, object._components.size() - 1);
    if (kind == Kind::Other)
        return;
    if (kind == Kind::Shape) {
        _drawing->Add(static_cast<Shape&>(component));
        return;
    }
    if (kind == Kind::DrawLayer) {
        object._liftsLayer = true;
        _drawing->LayersChanged();
        return;
    }
    // The handle is moved along, not copied: each count taken is a locked instruction once a
    // thread has run.
    std::shared_ptr<Component> shared = component.shared_from_this();
    switch (kind) {
        case Kind::CameraBlender:
            _impl->blenders.push_back(std::static_pointer_cast<CameraBlender>(std::move(shared)));
            break;
        case Kind::BoxCollider:
            _colliders.push_back(std::static_pointer_cast<BoxCollider>(std::move(shared)));
            break;
        case Kind::VirtualCamera:
            _virtualCameras.push_back(std::static_pointer_cast<VirtualCamera>(std::move(shared)));
            break;
        case Kind::Button:
            _buttons.push_back(std::static_pointer_cast<Button>(std::move(shared)));
            break;
        case Kind::Shape:
        case Kind::DrawLayer:
        case Kind::Other:
        case Kind::Transform:
        case Kind::UIRoot:
            break;
    }
}

namespace {

// Drops the entries of components that are gone, keeping the order of the rest.
template <class T>
void DropExpired(std::vector<std::weak_ptr<T>>& registry) {
    std::erase_if(registry, [](const auto& weak) { return weak.expired(); });
}

}  // namespace

const std::vector<std::weak_ptr<BoxCollider>>& Runtime::Colliders() {
    DropExpired(_colliders);
    return _colliders;
}

const std::vector<std::weak_ptr<VirtualCamera>>& Runtime::VirtualCameras() {
    if (_registriesStale) {
        DropExpired(_virtualCameras);
        DropExpired(_buttons);
        _registriesStale = false;
    }
    return _virtualCameras;
}

const std::vector<std::weak_ptr<Button>>& Runtime::Buttons() {
    if (_registriesStale) {
        DropExpired(_virtualCameras);
        DropExpired(_buttons);
        _registriesStale = false;
    }
    return _buttons;
}

void Runtime::MarkDestroyed(GameObject& object) {
    if (object._destroyed)
        return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* at = stack.back();
        stack.pop_back();
        at->_destroyed = true;
        for (const auto& component : at->_components) {
            for (const auto& bound : component->_lifetime) {
                if (auto* timer = dynamic_cast<TimerSubscription*>(bound.get()))
                    timer->Dispose();
            }
        }
        for (Transform* child : at->transform().children()) {
            if (!child->gameObject()._destroyed)
                stack.push_back(&child->gameObject());
        }
    }
    _impl->anyDestroyed = true;
}

void Runtime::ForgetPendingStarts(const GameObject& object) {
    _impl->TakeOutRuns([&object](const Impl::StartRun& run) { return run.object == &object; });
}

Orbant::Framework::DisposablePtr Runtime::AddEveryUpdate(std::function<void()> action) {
    auto entry = MakePooled<Impl::Update>(_pool, std::move(action), _clock.frameCount, *_impl);
    _impl->updates.list.push_back(entry);
    return entry;
}

Orbant::Framework::DisposablePtr Runtime::AddTimer(std::chrono::milliseconds delay,
                                                   std::function<void()> action) {
    auto entry = std::make_shared<Impl::Timer>();
    double seconds = static_cast<double>(std::max<long long>(0, delay.count())) / 1000.0;
    entry->due = _clock.time + seconds;
    entry->order = ++_impl->timerOrder;
    entry->startFrame = _clock.frameCount;
    entry->action = std::move(action);
    auto key = std::make_pair(entry->due, entry->order);
    _impl->timers.emplace(key, entry);
    std::weak_ptr<Impl::Timer> weak = entry;
    Impl* impl = _impl.get();
    return std::make_shared<TimerSubscription>([weak, impl, key] {
        auto alive = weak.lock();
        if (!alive)
            return;
        alive->disposed = true;
        alive->action = nullptr;
        impl->timers.erase(key);
    });
}

Orbant::Framework::DisposablePtr Runtime::AddNextFrame(std::function<void()> action) {
    auto entry = std::make_shared<Impl::Deferred>();
    entry->action = std::move(action);
    entry->addedFrame = _clock.frameCount;
    _impl->deferred.push_back(entry);
    std::weak_ptr<Impl::Deferred> weak = entry;
    return Orbant::Framework::MakeDisposable([weak] {
        if (auto alive = weak.lock())
            alive->disposed = true;
    });
}

Orbant::Framework::DisposablePtr Runtime::AddTween(TweenStep tween) {
    auto entry = std::make_shared<Impl::Tween>();
    entry->tween = std::move(tween);
    entry->addedFrame = _clock.frameCount;
    _impl->tweens.push_back(entry);
    std::weak_ptr<Impl::Tween> weak = entry;
    return Orbant::Framework::MakeDisposable([weak] {
        if (auto alive = weak.lock())
            alive->disposed = true;
    });
}

std::uint64_t Runtime::NextRandom() {
    return _impl->random();
}

void Runtime::SeedRandom(std::uint64_t seed) {
    _impl->random.seed(seed);
}

namespace {

// The topmost active button under a point (the latest in hierarchy order; on one object the
// latest component), or none.
std::shared_ptr<Button> ButtonAt(Runtime& runtime, Vector2 point, bool overlayOnly) {
    std::shared_ptr<Button> found;
    for (const auto& weak : runtime.Buttons()) {
        auto button = weak.lock();
        if (!button || !button->HasGameObject() || !button->IsActive())
            continue;
        if (overlayOnly && !button->overlay)
            continue;
        if (!button->Contains(point))
            continue;
        if (!found || !ComesBefore(button->gameObject(), found->gameObject()))
            found = button;
    }
    return found;
}

}  // namespace

void Runtime::Frame(std::optional<double> deltaTime) {
    Impl& impl = *_impl;

    // 1. Time.
    double step = deltaTime.value_or(_options.fixedDeltaTime);
    _clock.unscaledDeltaTime = static_cast<float>(step);
    _clock.deltaTime = static_cast<float>(step * _clock.timeScale);
    _clock.time += step * _clock.timeScale;
    _clock.realtimeSinceStartup += step;
    ++_clock.frameCount;
    const long long frame = _clock.frameCount;

    // 2. Start for components added since the last frame whose objects are active now. Those
    // still waiting for their object or themselves to be enabled are looked at again only
    // after an active or enabled flag or a parent has changed.
    {
        std::vector<Impl::StartRun>& starting = impl.starting;
        if (!impl.waitingToStart.empty() && impl.waitingEpoch != _activityEpoch)
            starting.swap(impl.waitingToStart);
        starting.insert(starting.end(), impl.startQueue.begin(), impl.startQueue.end());
        impl.startQueue.clear();
        impl.waitingEpoch = _activityEpoch;
        // A Start that throws leaves the rest of this frame's components unstarted, as it
        // leaves the rest of the frame undone.
        size_t run = 0;
        struct Walked {
            std::vector<Impl::StartRun>& runs;
            const size_t& at;
            Walked(std::vector<Impl::StartRun>& runs, const size_t& at) : runs(runs), at(at) {}
            Walked(const Walked&) = delete;
            Walked& operator=(const Walked&) = delete;
            ~Walked() {
                for (size_t left = at; left < runs.size(); ++left)
                    Impl::Done(runs[left]);
                runs.clear();
            }
        } walked(starting, run);
        for (; run < starting.size(); ++run) {
            const std::uint32_t end = starting[run].end;
            for (std::uint32_t place = starting[run].first; place < end; ++place) {
                // Read again at every step: a Start may have removed this run's object.
                GameObject* const object = starting[run].object;
                if (!object || object->IsDestroyed())
                    break;
                Component& component = *object->_components[place];
                if (component._started)
                    continue;
                if (!component._enabled || !object->activeInHierarchy()) {
                    Impl::AddPlace(impl.waitingToStart, *object, place);
                    continue;
                }
                component._started = true;
                component.Start();
            }
            Impl::Done(starting[run]);
        }
    }

    // 3. Input.
    _pointer.BeginFrame();

    // 4. UI click dispatch: a press remembers the button under it, a release over the same
    // button clicks it.
    if (_pointer.pressedThisFrame() || _pointer.releasedThisFrame()) {
        bool overlayOnly = _pointer.capturedByOverlay();
        if (_pointer.pressedThisFrame()) {
            impl.pressedButton = ButtonAt(*this, _pointer.pressPosition(), overlayOnly);
        }
        if (_pointer.releasedThisFrame()) {
            auto pressed = impl.pressedButton.lock();
            impl.pressedButton.reset();
            if (pressed && pressed->IsActive() && (!overlayOnly || pressed->overlay) &&
                pressed->Contains(_pointer.releasePosition())) {
                pressed->Click();
            }
        }
    }

    // 5. Per-frame streams, in subscription order; new ones wait for the next frame. The
    // list only grows during the walk (disposal marks), so an entry stays where it is.
    {
        size_t count = impl.updates.list.size();
        for (size_t i = 0; i < count; ++i) {
            Impl::Update* entry = impl.updates.list[i].get();
            if (entry->disposed || entry->addedFrame >= frame)
                continue;
            entry->action();
        }
        if (impl.updatesDisposed) {
            impl.updatesDisposed = false;
            std::erase_if(impl.updates.list, [](const auto& entry) {
                if (!entry->disposed)
                    return false;
                entry->Drop();
                return true;
            });
        }
    }

    // 6. Timers due on game time, by due time then start order. Timers started in this frame
    // wait for the next one, so none fires inside the call that started it.
    {
        std::vector<std::shared_ptr<Impl::Timer>> due;
        for (auto it = impl.timers.begin(); it != impl.timers.end();) {
            if (it->first.first > _clock.time + kTimerTolerance)
                break;
            if (it->second->startFrame >= frame) {
                ++it;
                continue;
            }
            due.push_back(it->second);
            it = impl.timers.erase(it);
        }
        for (auto& timer : due) {
            if (timer->disposed)
                continue;
            timer->disposed = true;
            auto action = std::move(timer->action);
            action();
        }
    }

    // 7. Next-frame callbacks and one-frame coroutines.
    {
        size_t count = impl.deferred.size();
        for (size_t i = 0; i < count; ++i) {
            auto entry = impl.deferred[i];
            if (entry->disposed || entry->addedFrame >= frame)
                continue;
            entry->disposed = true;
            auto action = std::move(entry->action);
            action();
        }
        std::erase_if(impl.deferred, [](const auto& entry) { return entry->disposed; });
    }

    // 8. Tweens, in start order, on scaled time.
    {
        size_t count = impl.tweens.size();
        for (size_t i = 0; i < count; ++i) {
            auto entry = impl.tweens[i];
            if (entry->disposed || entry->addedFrame >= frame)
                continue;
            if (!entry->tween.step(_clock.deltaTime))
                entry->disposed = true;
        }
        std::erase_if(impl.tweens, [](const auto& entry) { return entry->disposed; });
    }

    // 9. The camera rig; with several blenders the newest one writes last.
    {
        const size_t count = impl.blenders.size();
        for (size_t i = 0; i < count; ++i) {
            auto blender = impl.blenders[i].lock();
            if (blender && blender->isActiveAndEnabled())
                blender->UpdateRig(_clock.deltaTime);
        }
        std::erase_if(impl.blenders, [](const auto& weak) { return weak.expired(); });
    }

    // 10. End-of-frame destruction.
    FlushDestruction();
    _pointer.EndFrame();

    // 11. Drawing: only what changed is brought up to date, and a frame that changed nothing
    // drawn is not drawn again.
    if (_platform) {
        const bool changed = _drawing->Refresh() || !_platformShown;
        _platformShown = true;
#ifndef NDEBUG
        // Debug builds hold the kept list to its invariant in every frame drawn: a shape whose
        // field was changed without Restyle shows up here, not as a stale picture.
        if (!(_drawing->list() == BuildDrawList())) {
            throw std::logic_error("frame " + std::to_string(frame) +
                                   ": the kept draw list differs from the scene (a shape "
                                   "changed without Restyle)");
        }
#endif
        _platform->Show(_drawing->list(), changed);
    }
}

void Runtime::FlushDestruction() {
    Impl& impl = *_impl;
    std::exception_ptr firstError;
    auto keepFirst = [&firstError] {
        if (!firstError)
            firstError = std::current_exception();
    };
    bool removedAny = false;
    // OnDestroy may destroy further objects, or move objects around; what it destroys goes in
    // a further round of the same flush.
    while (impl.anyDestroyed) {
        impl.anyDestroyed = false;
        // An object put under a destroyed one after the Destroy call goes with it.
        for (const auto& object : _objects) {
            for (Transform* at = object->transform().parent(); at; at = at->parent()) {
                if (at->gameObject()._destroyed) {
                    object->_destroyed = true;
                    break;
                }
            }
        }

        // This round's objects, fixed before any game code runs: children before parents.
        std::vector<std::shared_ptr<GameObject>> doomed;
        auto collect = [&doomed](GameObject& object, auto& self) -> void {
            for (Transform* child : object.transform().children())
                self(child->gameObject(), self);
            doomed.push_back(object.shared_from_this());
        };
        for (const auto& object : _objects) {
            if (!object->_destroyed)
                continue;
            Transform* parent = object->transform().parent();
            if (!parent || !parent->gameObject()._destroyed)
                collect(*object, collect);
        }
        if (doomed.empty())
            break;

        // For each component its OnDestroy, then what is bound to its lifetime, newest first.
        // Only the components the object had when its turn came (one added meanwhile goes
        // with it untold). Components are only ever appended, so those keep their places
        // whatever OnDestroy adds; the list may move, so it is read again at every step.
        for (const auto& object : doomed) {
            const auto& components = object->components();
            const size_t count = components.size();
            for (size_t i = 0; i < count; ++i) {
                Component* const component = components[i].get();
                try {
                    component->OnDestroy();
                } catch (...) {
                    keepFirst();
                }
                auto lifetime = std::move(component->_lifetime);
                component->_lifetime.clear();
                for (auto it = lifetime.rbegin(); it != lifetime.rend(); ++it) {
                    try {
                        (*it)->Dispose();
                    } catch (...) {
                        keepFirst();
                    }
                }
            }
        }

        // Cut every link between what goes and what stays, whatever the teardown moved: no
        // remaining object may point at a freed one.
        std::unordered_set<const GameObject*> removing;
        for (const auto& object : doomed)
            removing.insert(object.get());
        for (const auto& object : doomed) {
            Transform* parent = object->transform().parent();
            if (parent && removing.count(&parent->gameObject()) == 0)
                object->transform().SetParent(nullptr, false);
            auto children = object->transform().children();
            for (Transform* child : children) {
                if (removing.count(&child->gameObject()) != 0)
                    continue;
                // Put under a dying object during its teardown: it goes in the next round.
                child->SetParent(nullptr, false);
                child->gameObject()._destroyed = true;
                impl.anyDestroyed = true;
            }
        }

        std::erase_if(_objects, [&removing](const std::shared_ptr<GameObject>& object) {
            return removing.count(object.get()) != 0;
        });
        _registriesStale = true;
        TouchHierarchy();
        // Every object removed here is marked destroyed and will never start, nor will one
        // marked during its teardown: their runs go before their memory can.
        impl.TakeOutRuns([](const Impl::StartRun& run) {
            return run.object != nullptr && run.object->_destroyed;
        });
        for (const auto& object : doomed) {
            object->_startRuns = 0;
            if (object->_shapesDrawn != 0)
                ForgetDrawnShapes(*object);
        }
        // The objects go here, so every handle to them expires now.
        doomed.clear();
        // A component's memory is freed only once nothing watches it any more: the lists that
        // watch components let go of the removed ones now, not at the next frame or ray cast
        // (a replaced level would otherwise stay allocated until then).
        DropExpired(_colliders);
        DropExpired(_virtualCameras);
        DropExpired(_buttons);
        _registriesStale = false;
        DropExpired(impl.blenders);
        removedAny = true;
    }
    // What the next objects are built from comes out in order of address.
    if (removedAny)
        _pool->Tidy();
    if (firstError)
        std::rethrow_exception(firstError);
}

void Runtime::Shutdown() {
    for (const auto& object : _objects)
        MarkDestroyed(*object);
    // Nothing is built from the scene's slots after a shutdown: they are given back without
    // being listed for reuse (a runtime used again afterwards takes fresh ones).
    _pool->KeepFreedSlots(false);
    try {
        FlushDestruction();
    } catch (...) {
        _pool->KeepFreedSlots(true);
        throw;
    }
    _pool->KeepFreedSlots(true);
    _loadedScenes.clear();
    if (_platform != nullptr && _platformShown)
        _platform->Keep(_drawing->TakeList());
    _platform = nullptr;
    _platformShown = false;
}

}  // namespace Engine
