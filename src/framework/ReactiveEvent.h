#pragma once

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/Disposable.h"
#include "framework/ObjectPool.h"
#include "framework/ObservableValue.h"

namespace Orbant::Reactive {

// The value record that an event of two to four arguments remembers (copied, not shared).
template <class... Ts>
struct EventEntry;

template <class T1, class T2>
struct EventEntry<T1, T2> {
    T1 arg1{};
    T2 arg2{};
};

template <class T1, class T2, class T3>
struct EventEntry<T1, T2, T3> {
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};
};

template <class T1, class T2, class T3, class T4>
struct EventEntry<T1, T2, T3, T4> {
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};
    T4 arg4{};
};

namespace Detail {

template <class... Ts>
struct EventCell {
    using Type = EventEntry<Ts...>;
    static Type Make(Ts... args) { return Type{std::move(args)...}; }
    static void Call(const std::function<void(Ts...)>& action, const Type& entry) {
        if constexpr (sizeof...(Ts) == 2) {
            action(entry.arg1, entry.arg2);
        } else if constexpr (sizeof...(Ts) == 3) {
            action(entry.arg1, entry.arg2, entry.arg3);
        } else {
            action(entry.arg1, entry.arg2, entry.arg3, entry.arg4);
        }
    }
};

template <class T>
struct EventCell<T> {
    using Type = T;
    static Type Make(T arg) { return arg; }
    static void Call(const std::function<void(T)>& action, const Type& value) { action(value); }
};

// How an event of two to four arguments keeps a subscriber: its action as it came, called
// with the fields of each entry. (Wrapped in a handler of the entry instead, every action
// would be copied into an allocation of its own.)
template <class... Ts>
class Unpacking {
public:
    using Action = std::function<void(Ts...)>;

    Unpacking() = default;
    // Anything callable with the event's arguments, such as the channel's stand-in for an
    // empty action.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Unpacking> && std::is_invocable_v<F&, Ts...>)
        Unpacking(F action)
        : _action(std::move(action)) {}

    explicit operator bool() const { return static_cast<bool>(_action); }
    void operator()(const EventEntry<Ts...>& entry) const {
        EventCell<Ts...>::Call(_action, entry);
    }

private:
    Action _action;
};

}  // namespace Detail

// Subscribe side of an event of one to four arguments.
template <class... Ts>
class IReadOnlyReactiveEvent {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4, "events carry one to four arguments");

public:
    using Action = std::function<void(Ts...)>;

    virtual ~IReadOnlyReactiveEvent() = default;
    // Each subscription lasts as long as the returned handle (or its owner) keeps it.
    // Hears the remembered value at once, then every notification.
    [[nodiscard]] virtual DisposablePtr Subscribe(Action action) const = 0;
    // Hears only later notifications.
    [[nodiscard]] virtual DisposablePtr SubscribeWithSkip(Action action) const = 0;
    // Hears only the next notification; the subscription then ends by itself.
    [[nodiscard]] virtual DisposablePtr SubscribeOnceWithSkip(Action action) const = 0;
};

// A typed event that remembers its last value and delivers every notification, equal values
// included. After Dispose every subscription has ended, a new subscription hears nothing and
// Notify stores its value silently.
template <class... Ts>
class ReactiveEvent final : public IReadOnlyReactiveEvent<Ts...>, public Framework::Disposable {
    using Cell = Detail::EventCell<Ts...>;

public:
    using Action = typename IReadOnlyReactiveEvent<Ts...>::Action;
    using Entry = typename Cell::Type;

    ReactiveEvent() = default;
    explicit ReactiveEvent(Ts... init) : _property(Cell::Make(std::move(init)...)) {}
    // The event and its subscriptions in `pool`, for what a level makes by the thousand.
    ReactiveEvent(std::allocator_arg_t, const Framework::ObjectPool::Handle& pool)
        : _property(pool, Entry{}) {}
    ReactiveEvent(std::allocator_arg_t, const Framework::ObjectPool::Handle& pool, Ts... init)
        : _property(pool, Cell::Make(std::move(init)...)) {}

    void Notify(Ts... args) { _property.SetValueAndForceNotify(Cell::Make(std::move(args)...)); }

    // The last notified value (or the initial one).
    [[nodiscard]] const Entry& Value() const { return _property.Value(); }

    [[nodiscard]] DisposablePtr Subscribe(Action action) const override {
        return _property.Subscribe(Adapter(std::move(action)));
    }

    [[nodiscard]] DisposablePtr SubscribeWithSkip(Action action) const override {
        return _property.SubscribeWithSkip(Adapter(std::move(action)));
    }

    [[nodiscard]] DisposablePtr SubscribeOnceWithSkip(Action action) const override {
        struct Once {
            bool fired = false;
            DisposablePtr subscription;
        };
        // The node of the inner subscription keeps the state alive until it has fired or has
        // been disposed; the returned handle only points at it, and dropping that handle
        // cancels the subscription like any other.
        auto once = std::make_shared<Once>();
        auto inner = _property.SubscribeWithSkip([once, action = std::move(action)](Ts... args) {
            if (once->fired)
                return;
            once->fired = true;
            auto subscription = once->subscription;
            if (action)
                action(std::move(args)...);
            if (subscription)
                subscription->Dispose();
        });
        once->subscription = inner;
        std::weak_ptr<Once> weakOnce = once;
        return Framework::MakeSubscription([weakOnce] {
            auto state = weakOnce.lock();
            if (!state)
                return;
            state->fired = true;
            if (auto subscription = state->subscription)
                subscription->Dispose();
        });
    }

    void Dispose() override { _property.Dispose(); }

private:
    // A one-argument event stores its subscribers' actions as they are; a larger one unpacks
    // the entry for them.
    using Handler = std::conditional_t<sizeof...(Ts) == 1, Action, Detail::Unpacking<Ts...>>;

    static Handler Adapter(Action action) { return Handler(std::move(action)); }

    // The remembered value and its subscribers, as an observable value cell keeps them.
    Detail::ValueCell<Entry, Handler> _property;
};

}  // namespace Orbant::Reactive
