#include "framework/ReactiveTrigger.h"

#include <utility>

namespace Orbant::Reactive {

void ReactiveTrigger::Notify() {
    _subject.OnNext(true);
}

DisposablePtr ReactiveTrigger::Subscribe(std::function<void()> action) const {
    return _subject.Subscribe([action = std::move(action)](const bool&) {
        if (action)
            action();
    });
}

void ReactiveTrigger::Dispose() {
    _subject.Dispose();
}

}  // namespace Orbant::Reactive
