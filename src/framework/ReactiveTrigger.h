#pragma once

#include <functional>
#include <memory>

#include "framework/Disposable.h"
#include "framework/ObjectPool.h"
#include "framework/Observable.h"
#include "framework/SubscriberList.h"

namespace Orbant::Reactive {

// Subscribe side of a trigger.
class IReadOnlyReactiveTrigger {
public:
    virtual ~IReadOnlyReactiveTrigger() = default;
    // The subscription lasts as long as the returned handle (or its owner) keeps it.
    [[nodiscard]] virtual DisposablePtr Subscribe(std::function<void()> action) const = 0;
};

// An argument-less signal without memory: a subscriber hears only what is signalled after it
// subscribed. After Dispose, Notify and Subscribe fail with ObjectDisposedError.
class ReactiveTrigger final : public IReadOnlyReactiveTrigger, public Framework::Disposable {
public:
    ReactiveTrigger() = default;
    // The trigger and its subscriptions in `pool`, for what a level makes by the thousand.
    ReactiveTrigger(std::allocator_arg_t, const Framework::ObjectPool::Handle& pool);

    void Notify() {
        if (_disposed)
            RefuseDisposed();
        // Nothing of the trigger is touched after the push: a handler may have let go of it.
        _subscribers->PushBroadcast();
    }
    [[nodiscard]] DisposablePtr Subscribe(std::function<void()> action) const override;
    void Dispose() override;

private:
    [[noreturn]] static void RefuseDisposed();

    using List = Detail::SubscriberList<std::function<void()>>;
    // The trigger's broadcast stream: the actions are called straight from its list.
    Detail::SharedState<List> _subscribers{std::make_shared<List>()};
    bool _disposed = false;
};

}  // namespace Orbant::Reactive
