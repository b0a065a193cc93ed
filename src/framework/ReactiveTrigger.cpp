#include "framework/ReactiveTrigger.h"

#include <utility>

#include "framework/ObjectDisposedError.h"

namespace Orbant::Reactive {

void ReactiveTrigger::Notify() {
    if (_disposed)
        throw Framework::ObjectDisposedError("Subject");
    // One hold on the list for the whole push, whatever a handler releases.
    const std::shared_ptr<List> list = _subscribers;
    list->PushBroadcast();
}

DisposablePtr ReactiveTrigger::Subscribe(std::function<void()> action) const {
    if (_disposed)
        throw Framework::ObjectDisposedError("Subject");
    const List::Id id = _subscribers->Add(std::move(action));
    return Framework::MakeSubscription([weakList = std::weak_ptr<List>(_subscribers), id] {
        if (auto list = weakList.lock())
            list->Remove(id);
    });
}

void ReactiveTrigger::Dispose() {
    _disposed = true;
    _subscribers->Clear(List::Ending::AfterRunningPushes);
}

}  // namespace Orbant::Reactive
