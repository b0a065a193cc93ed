#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace Orbant::Framework {

// Anything that holds resources to release: owned objects, subscriptions, timers.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<Disposable>;

// A disposable that runs an action on its first Dispose only.
class ActionDisposable final : public Disposable {
public:
    explicit ActionDisposable(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}
    void Dispose() override {
        if (_onDispose) {
            auto action = std::move(_onDispose);
            _onDispose = nullptr;
            action();
        }
    }
    [[nodiscard]] bool IsDisposed() const { return !_onDispose; }

private:
    std::function<void()> _onDispose;
};

[[nodiscard]] inline DisposablePtr MakeDisposable(std::function<void()> onDispose) {
    return std::make_shared<ActionDisposable>(std::move(onDispose));
}

}  // namespace Orbant::Framework
