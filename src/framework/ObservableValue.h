#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/Disposable.h"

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

// A value cell that notifies only real changes (by T's equality: value equality for numbers
// and enumerations, identity for record pointers) and gives a new subscriber its current value.
//
// Delivery walks the live subscriber list by index, so a subscription made while the cell is
// delivering is appended and hears that delivery too, and one disposed meanwhile is skipped.
template <class T>
class ObservableValue final : public IReadOnlyObservableValue<T>, public Framework::Disposable {
public:
    ObservableValue() : ObservableValue(T{}) {}
    explicit ObservableValue(T initial) : _core(std::make_shared<Core>()) {
        _core->value = std::move(initial);
    }

    [[nodiscard]] const T& Value() const override { return _core->value; }

    // Stores and notifies only when the new value differs from the current one.
    void SetValue(T value) {
        if (_core->value == value)
            return;
        SetValueAndForceNotify(std::move(value));
    }

    // Stores and notifies without comparing.
    void SetValueAndForceNotify(T value) {
        _core->value = std::move(value);
        if (_core->disposed)
            return;
        Deliver(_core, _core->value);
    }

    [[nodiscard]] DisposablePtr Subscribe(std::function<void(const T&)> onNext) const override {
        if (_core->disposed)
            return Framework::MakeDisposable([] {});
        // The current value is delivered before the subscriber joins the list.
        T current = _core->value;
        if (onNext)
            onNext(current);
        return Append(std::move(onNext));
    }

    [[nodiscard]] DisposablePtr SubscribeWithSkip(
        std::function<void(const T&)> onNext) const override {
        if (_core->disposed)
            return Framework::MakeDisposable([] {});
        return Append(std::move(onNext));
    }

    // Ends every subscription; later writes are stored silently.
    void Dispose() override {
        _core->disposed = true;
        for (auto& node : _core->nodes)
            node->alive = false;
        // Disposed in the middle of a delivery: the list is dropped when that delivery ends.
        if (_core->delivering == 0)
            _core->nodes.clear();
        else
            _core->hasDead = true;
    }

    [[nodiscard]] bool IsDisposed() const { return _core->disposed; }

private:
    struct Node {
        std::function<void(const T&)> onNext;
        bool alive = true;
    };
    struct Core {
        T value{};
        std::vector<std::shared_ptr<Node>> nodes;
        int delivering = 0;
        bool disposed = false;
        bool hasDead = false;
    };

    // Takes its own hold on the core: a handler may release the cell itself mid-delivery.
    static void Deliver(std::shared_ptr<Core> core, T value) {
        ++core->delivering;
        struct Guard {
            Core& core;
            ~Guard() {
                if (--core.delivering == 0 && core.hasDead) {
                    std::erase_if(core.nodes, [](const auto& n) { return !n->alive; });
                    core.hasDead = false;
                }
            }
        } guard{*core};
        for (size_t i = 0; i < core->nodes.size(); ++i) {
            auto node = core->nodes[i];
            if (node->alive && node->onNext)
                node->onNext(value);
        }
    }

    DisposablePtr Append(std::function<void(const T&)> onNext) const {
        auto node = std::make_shared<Node>(Node{std::move(onNext)});
        _core->nodes.push_back(node);
        std::weak_ptr<Core> weakCore = _core;
        std::weak_ptr<Node> weakNode = node;
        return Framework::MakeSubscription([weakCore, weakNode] {
            auto core = weakCore.lock();
            auto target = weakNode.lock();
            if (!core || !target || !target->alive)
                return;
            target->alive = false;
            if (core->delivering > 0) {
                core->hasDead = true;
            } else {
                std::erase(core->nodes, target);
            }
        });
    }

    std::shared_ptr<Core> _core;
};

}  // namespace Orbant::Reactive
