#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Disposable.h"
#include "framework/ObjectDisposedError.h"
#include "framework/ObjectPool.h"
#include "framework/SubscriberList.h"

namespace Orbant::Reactive {

using Orbant::Framework::DisposablePtr;

// A stream that can be listened to.
template <class T>
class IObservable {
public:
    virtual ~IObservable() = default;
    // The subscription lasts as long as the returned handle (or its owner) keeps it.
    [[nodiscard]] virtual DisposablePtr Subscribe(std::function<void(const T&)> onNext) const = 0;
};

// A broadcast stream: each pushed value goes to the subscribers it has when the push begins,
// in order of subscription. A subscriber added during a push first hears the next push, and
// one removed during a push still hears the current one. It keeps no value.
template <class T>
class Subject final : public IObservable<T>, public Framework::Disposable {
    using List = Detail::SubscriberList<std::function<void(const T&)>>;

public:
    Subject() : _list(std::make_shared<List>()) {}
    // The subject and its subscriptions in `pool`.
    Subject(std::allocator_arg_t, const Framework::ObjectPool::Handle& pool)
        : _list(Framework::MakePooled<List>(pool, pool)) {}

    void OnNext(const T& value) {
        ThrowIfDisposed();
        // Nothing of the subject is touched after the push: a handler may have let go of it.
        _list->PushBroadcast(value);
    }

    [[nodiscard]] DisposablePtr Subscribe(std::function<void(const T&)> onNext) const override {
        ThrowIfDisposed();
        const typename List::Id id = _list->Add(std::move(onNext));
        return Framework::MakeSubscription(_list->pool(),
                                           [weakList = std::weak_ptr<List>(_list.Shared()), id] {
                                               if (auto list = weakList.lock())
                                                   list->Remove(id);
                                           });
    }

    // Pushes already running finish; later pushes and subscriptions fail.
    void Dispose() override {
        _disposed = true;
        _list->Clear(List::Ending::AfterRunningPushes);
    }

    [[nodiscard]] bool IsDisposed() const { return _disposed; }
    [[nodiscard]] size_t ObserverCount() const { return _list->Count(); }

private:
    void ThrowIfDisposed() const {
        if (_disposed)
            throw Framework::ObjectDisposedError("Subject");
    }

    Detail::SharedState<List> _list;
    bool _disposed = false;
};

}  // namespace Orbant::Reactive
