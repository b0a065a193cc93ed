/*
 * Signals argument-less actions through a shared subscriber list. Subscribing adds an action and
 * returns a handle that removes it by id; disposing clears the list and makes later subscriptions
 * fail.
 */
#include "framework/ReactiveTrigger.h"

#include <utility>

#include "framework/ObjectDisposedError.h"

namespace Orbant::Reactive {

ReactiveTrigger::ReactiveTrigger(std::allocator_arg_t, const Framework::ObjectPool::Handle& pool)
    : _subscribers(Framework::MakePooled<List>(pool, pool)) {}

void ReactiveTrigger::RefuseDisposed() {
    throw Framework::ObjectDisposedError("Subject");
}

DisposablePtr ReactiveTrigger::Subscribe(std::function<void()> action) const {
    if (_disposed)
        RefuseDisposed();
    const List::Id id = _subscribers->Add(std::move(action));
    // The handle refers to the list weakly, so it may outlive the trigger; ending it then does
    // nothing.
    return Framework::MakeSubscription(_subscribers->pool(),
                                       [weakList = std::weak_ptr<List>(_subscribers.Shared()), id] {
                                           if (auto list = weakList.lock())
                                               list->Remove(id);
                                       });
}

void ReactiveTrigger::Dispose() {
    // Set before clearing, because freeing a handler can run code that comes back to this trigger.
    _disposed = true;
    _subscribers->Clear(List::Ending::AfterRunningPushes);
}

}  // namespace Orbant::Reactive
