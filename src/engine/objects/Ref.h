#pragma once

#include <cassert>
#include <memory>

namespace Engine {

// A non-owning handle to a scene object or component. It answers whether the object still
// exists (the engine removes destroyed objects at the end of the frame) and never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> target) : _target(std::move(target)) {}
    Ref(const std::shared_ptr<T>& target) : _target(target) {}
    template <class U>
    Ref(const Ref<U>& other) : _target(other.Lock()) {}

    // True while the object exists (until the end of the frame in which it was destroyed).
    [[nodiscard]] bool IsAlive() const { return !_target.expired(); }
    explicit operator bool() const { return IsAlive(); }

    // The object, or null once it is gone.
    [[nodiscard]] T* Get() const { return _target.lock().get(); }
    [[nodiscard]] std::shared_ptr<T> Lock() const { return _target.lock(); }
    // The object, which must still exist: reaching through a handle to a destroyed object is a
    // fault of the caller, so debug builds stop there instead of handing out null.
    T* operator->() const { return Alive(); }
    T& operator*() const { return *Alive(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return !a._target.owner_before(b._target) && !b._target.owner_before(a._target);
    }

private:
    T* Alive() const {
        T* target = Get();
        assert(target != nullptr && "Engine::Ref: the object behind this handle is gone");
        return target;
    }

    std::weak_ptr<T> _target;
};

}  // namespace Engine
