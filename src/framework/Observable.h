#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Disposable.h"
#include "framework/ObjectDisposedError.h"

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
// in order of subscription. It works on a snapshot of that list, so a subscriber added during a
// push first hears the next push, and one removed during a push still hears the current one.
// It keeps no value.
template <class T>
class Subject final : public IObservable<T>, public Framework::Disposable {
public:
    Subject() : _core(std::make_shared<Core>()) {}

    void OnNext(const T& value) {
        ThrowIfDisposed();
        auto snapshot = _core->nodes;
        for (auto& node : snapshot)
            node->onNext(value);
    }

    [[nodiscard]] DisposablePtr Subscribe(std::function<void(const T&)> onNext) const override {
        ThrowIfDisposed();
        auto node = std::make_shared<Node>(Node{std::move(onNext)});
        _core->nodes.push_back(node);
        std::weak_ptr<Core> weakCore = _core;
        std::weak_ptr<Node> weakNode = node;
        return Framework::MakeSubscription([weakCore, weakNode] {
            auto core = weakCore.lock();
            auto target = weakNode.lock();
            if (!core || !target)
                return;
            std::erase(core->nodes, target);
        });
    }

    void Dispose() override {
        _core->disposed = true;
        _core->nodes.clear();
    }

    [[nodiscard]] bool IsDisposed() const { return _core->disposed; }
    [[nodiscard]] size_t ObserverCount() const { return _core->nodes.size(); }

private:
    struct Node {
        std::function<void(const T&)> onNext;
    };
    struct Core {
        std::vector<std::shared_ptr<Node>> nodes;
        bool disposed = false;
    };

    void ThrowIfDisposed() const {
        if (_core->disposed)
            throw Framework::ObjectDisposedError("Subject");
    }

    std::shared_ptr<Core> _core;
};

}  // namespace Orbant::Reactive
