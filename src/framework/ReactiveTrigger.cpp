#include "framework/ReactiveTrigger.h"

#include <utility>

#include "framework/ObjectDisposedError.h"

namespace Orbant::Reactive {

void ReactiveTrigger::Notify() {
    if (_disposed)
        throw Framework::ObjectDisposedError("Subject");
    // Nothing of the trigger is touched after the push: a handler may have let go of it.
    _subscribers->PushBroadcast();
}

DisposablePtr ReactiveTrigger::Subscribe(std::function<void()> action) const {
    if (_disposed)
        throw Framework::ObjectDisposedError("Subject");
    const List::Id id = _subscribers->Add(std::move(action));
    return Framework::MakeSubscription([weakList = std::weak_ptr<List>(_subscribers.Shared()), id] {
        if (auto list = weakList.lock())
            list->Remove(id);
    });
}

void ReactiveTrigger::Dispose() {
    _disposed = true;
    _subscribers->Clear(List::Ending::AfterRunningPushes);
}

}  // namespace Orbant::Reactive
