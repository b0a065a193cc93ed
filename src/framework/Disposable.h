#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "framework/ObjectPool.h"

namespace Orbant::Framework {

// Anything that holds resources to release: owned objects, subscriptions, timers.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<Disposable>;

// A disposable that runs an action on its first Dispose only.
class ActionDisposable final : public Disposable {
public:
    explicit ActionDisposable(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}
    void Dispose() override {
        if (_onDispose) {
            auto action = std::move(_onDispose);
            _onDispose = nullptr;
            action();
        }
    }
    [[nodiscard]] bool IsDisposed() const { return !_onDispose; }

private:
    std::function<void()> _onDispose;
};

[[nodiscard]] inline DisposablePtr MakeDisposable(std::function<void()> onDispose) {
    return std::make_shared<ActionDisposable>(std::move(onDispose));
}

// A registration with a channel. It ends at its first Dispose or, at the latest, when the last
// handle to it goes: a subscriber that wants to keep hearing hands the handle to an owner (an
// owner list, a component's lifetime, a field). So a handler that captures its object can
// never outlive it by accident. It keeps its action as it is, with no std::function around
// it: a channel makes one for every subscriber, and an action that captures more than a
// pointer or two would otherwise cost an allocation of its own.
template <class Action>
class SubscriptionWith final : public Disposable {
public:
    explicit SubscriptionWith(Action unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    SubscriptionWith(const SubscriptionWith&) = delete;
    SubscriptionWith& operator=(const SubscriptionWith&) = delete;
    ~SubscriptionWith() override { Dispose(); }

    void Dispose() override {
        if (_unsubscribe) {
            Action action = std::move(*_unsubscribe);
            _unsubscribe.reset();
            action();
        }
    }
    [[nodiscard]] bool IsDisposed() const { return !_unsubscribe; }

private:
    std::optional<Action> _unsubscribe;
};

template <class Action>
[[nodiscard]] DisposablePtr MakeSubscription(Action unsubscribe) {
    return std::make_shared<SubscriptionWith<Action>>(std::move(unsubscribe));
}

// The same, in a slot of `pool` (on the heap without one): a channel whose memory is pooled
// makes its subscribers' handles there too.
template <class Action>
[[nodiscard]] DisposablePtr MakeSubscription(const ObjectPool::Handle& pool, Action unsubscribe) {
    return MakePooled<SubscriptionWith<Action>>(pool, std::move(unsubscribe));
}

}  // namespace Orbant::Framework
