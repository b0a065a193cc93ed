#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/Disposable.h"
#include "framework/ObjectPool.h"
#include "framework/SubscriberList.h"

namespace Orbant::Reactive {

using Orbant::Framework::DisposablePtr;

// Read side of a value cell.
template <class T>
class IReadOnlyObservableValue {
public:
    virtual ~IReadOnlyObservableValue() = default;
    [[nodiscard]] virtual const T& Value() const = 0;
    // Hears the current value at once, then every change.
    // Each subscription lasts as long as the returned handle (or its owner) keeps it.
    [[nodiscard]] virtual DisposablePtr Subscribe(std::function<void(const T&)> onNext) const = 0;
    // Hears only the changes made after subscribing.
    [[nodiscard]] virtual DisposablePtr SubscribeWithSkip(
        std::function<void(const T&)> onNext) const = 0;
};

namespace Detail {

// A value and the subscribers that hear it, delivered on the live list: a subscription made
// while the cell is delivering is appended and hears that delivery too, and one disposed
// meanwhile is skipped. `Handler` is what a subscriber is stored as and called with the value.
template <class T, class Handler>
class ValueCell {
    using List = SubscriberList<Handler>;
    struct Core {
        explicit Core(const Framework::ObjectPool::Handle& pool) : subscribers(pool) {}

        T value{};
        bool disposed = false;
        List subscribers;

        [[nodiscard]] bool Pushing() const { return subscribers.Pushing(); }
        void HoldUntilPushEnds(std::shared_ptr<const void> self) noexcept {
            subscribers.HoldUntilPushEnds(std::move(self));
        }
    };

public:
    ValueCell() : ValueCell(T{}) {}
    explicit ValueCell(T initial)
        : ValueCell(Framework::ObjectPool::Handle(), std::move(initial)) {}
    // The cell, its subscribers' places and their handles in `pool` (on the heap without one).
    ValueCell(const Framework::ObjectPool::Handle& pool, T initial)
        : _core(Framework::MakePooled<Core>(pool, pool)) {
        _core->value = std::move(initial);
    }

    [[nodiscard]] const T& Value() const { return _core->value; }

    void SetValue(T value) {
        if (_core->value == value)
            return;
        SetValueAndForceNotify(std::move(value));
    }

    void SetValueAndForceNotify(const T value) {
        Core& core = *_core;
        core.value = value;
        if (core.disposed)
            return;
        // The delivery passes the value it began with, whatever a handler writes meanwhile,
        // and touches nothing of the cell after it: a handler may have let go of the cell.
        core.subscribers.PushLive(value);
    }

    // The current value is delivered before the subscriber joins the list.
    [[nodiscard]] DisposablePtr Subscribe(Handler onNext) const {
        if (_core->disposed)
            return Framework::MakeDisposable([] {});
        const T current = _core->value;
        if (onNext)
            onNext(current);
        return Append(std::move(onNext));
    }

    [[nodiscard]] DisposablePtr SubscribeWithSkip(Handler onNext) const {
        if (_core->disposed)
            return Framework::MakeDisposable([] {});
        return Append(std::move(onNext));
    }

    // Ends every subscription, a delivery in progress too; later writes are stored silently.
    void Dispose() {
        _core->disposed = true;
        _core->subscribers.Clear(List::Ending::Now);
    }

    [[nodiscard]] bool IsDisposed() const { return _core->disposed; }

private:
    DisposablePtr Append(Handler onNext) const {
        const typename List::Id id = _core->subscribers.Add(std::move(onNext));
        // The handle holds the cell weakly. Its reference is made once, in place: once any
        // thread has run, every count taken on the cell is a locked instruction, and a level
        // subscribes thousands of times to the same few cells.
        return Framework::MakeSubscription(_core->subscribers.pool(),
                                           [weakCore = std::weak_ptr<Core>(_core.Shared()), id] {
                                               if (auto core = weakCore.lock())
                                                   core->subscribers.Remove(id);
                                           });
    }

    SharedState<Core> _core;
};

}  // namespace Detail

// A value cell that notifies only real changes (by T's equality: value equality for numbers
// and enumerations, identity for record pointers) and gives a new subscriber its current value.
//
// Delivery walks the live subscriber list, so a subscription made while the cell is delivering
// is appended and hears that delivery too, and one disposed meanwhile is skipped.
template <class T>
class ObservableValue final : public IReadOnlyObservableValue<T>, public Framework::Disposable {
public:
    ObservableValue() = default;
    explicit ObservableValue(T initial) : _cell(std::move(initial)) {}
    // The value and its subscriptions in `pool`, for what a level makes by the thousand.
    ObservableValue(std::allocator_arg_t, const Framework::ObjectPool::Handle& pool,
                    T initial = T{})
        : _cell(pool, std::move(initial)) {}

    [[nodiscard]] const T& Value() const override { return _cell.Value(); }

    // Stores and notifies only when the new value differs from the current one.
    void SetValue(T value) { _cell.SetValue(std::move(value)); }

    // Stores and notifies without comparing.
    void SetValueAndForceNotify(T value) { _cell.SetValueAndForceNotify(std::move(value)); }

    [[nodiscard]] DisposablePtr Subscribe(std::function<void(const T&)> onNext) const override {
        return _cell.Subscribe(std::move(onNext));
    }

    [[nodiscard]] DisposablePtr SubscribeWithSkip(
        std::function<void(const T&)> onNext) const override {
        return _cell.SubscribeWithSkip(std::move(onNext));
    }

    // Ends every subscription; later writes are stored silently.
    void Dispose() override { _cell.Dispose(); }

    [[nodiscard]] bool IsDisposed() const { return _cell.IsDisposed(); }

private:
    Detail::ValueCell<T, std::function<void(const T&)>> _cell;
};

}  // namespace Orbant::Reactive
