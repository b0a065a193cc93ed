#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/DebugLog.h"
#include "framework/Disposable.h"
#include "framework/EngineObject.h"

namespace Orbant::Framework {

// Base of every entity and presentation model: one node of the game's ownership tree.
// Disposing a node disposes what it owns, newest first, then runs its OnDispose hook, then
// destroys the engine objects attached to it.
//
// A node freed without Dispose (its constructor failed, or nobody kept it) still releases what
// it holds, newest first, so that no handler it registered can run after it is gone; only its
// own OnDispose cannot run then. Debug builds say so on standard error.
class BaseDisposable : public Disposable {
public:
    BaseDisposable(const BaseDisposable&) = delete;
    BaseDisposable& operator=(const BaseDisposable&) = delete;
    ~BaseDisposable() override;

    // Safe to call any number of times; only the first call does anything.
    void Dispose() final;

    [[nodiscard]] bool IsDisposed() const { return _isDisposed; }

protected:
    BaseDisposable() = default;

    // Takes ownership and hands the argument back, so callers can create, own and store an
    // object in one expression. Refused (empty result) once this owner is disposed.
    template <class TDisposable>
    std::shared_ptr<TDisposable> AddUnsafe(std::shared_ptr<TDisposable> disposable) {
        if (_isDisposed) {
            DebugLog::Log("disposed");
            return nullptr;
        }
        if (!disposable)
            return nullptr;
        RememberHolderType();
        // A model or an entity owns a few subscriptions and children (a floor's own about
        // four): room for them at once spares the list growing one by one.
        if (_mainThreadDisposables.capacity() == 0)
            _mainThreadDisposables.reserve(kFirstRoom);
        _ownedAny = true;
        _mainThreadDisposables.push_back(disposable);
        return disposable;
    }

    // Lets go of an owned object that has already been disposed, so that an owner which
    // replaces its children for ever (one level after another) does not keep every one of
    // them until it goes itself. Releasing a disposed object changes no disposal order, since
    // disposing it again would do nothing. Ignored while this owner is being disposed.
    void ReleaseDisposed(const BaseDisposable& disposed);

    // Registers an engine object to destroy after OnDispose.
    EngineObjectPtr AttachComponent(EngineObjectPtr obj);

    // The subclass clean-up hook; overrides call the base hook first.
    virtual void OnDispose() {}

private:
    static constexpr size_t kFirstRoom = 4;

    [[nodiscard]] std::string SimpleClassName() const;
    // Remembered while the object is live, since a destructor only sees the base class.
    void RememberHolderType() { _holderType = &typeid(*this); }
    void DisposeOwned();
    void DestroyEngineObjects();

    bool _isDisposed = false;
    // Whether anything was ever handed to this owner: one freed without Dispose says so then.
    bool _ownedAny = false;
    // In the node itself: a level makes thousands of owners, each with its own few.
    std::vector<DisposablePtr> _mainThreadDisposables;
    std::unique_ptr<std::vector<EngineObjectPtr>> _engineObjects;
    const std::type_info* _holderType = nullptr;
};

}  // namespace Orbant::Framework
