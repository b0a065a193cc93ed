#pragma once

#include <chrono>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "framework/Disposable.h"
#include "framework/ObservableDictionary.h"

namespace Orbant::Reactive {

// Small stateless helpers over the channels.
class ReactiveExtensions {
public:
    // Seconds are converted to whole milliseconds, rounded half away from zero. Fails with
    // std::invalid_argument for not-a-number and std::overflow_error for a delay too long to
    // represent.
    static Framework::DisposablePtr DelayedCall(std::function<void()> action, float delaySec);

    // A zero or negative delay calls the action at once and returns an empty reference;
    // otherwise a one-shot game-time timer calls it, unless the result is disposed first.
    static Framework::DisposablePtr DelayedCall(std::function<void()> action,
                                                std::chrono::milliseconds delay);

    // A plain copy of the dictionary that follows its additions and removals (not its
    // replacements) for as long as the two subscriptions live. The copy is shared so that the
    // subscriptions can keep writing into it after it has been handed to the caller.
    template <class K, class V>
    static std::tuple<std::shared_ptr<std::unordered_map<K, V>>, Framework::DisposablePtr,
                      Framework::DisposablePtr>
    CreateCachedDictionary(const IReadOnlyObservableDictionary<K, V>& reactiveDictionary);
};

template <class K, class V>
std::tuple<std::shared_ptr<std::unordered_map<K, V>>, Framework::DisposablePtr,
           Framework::DisposablePtr>
ReactiveExtensions::CreateCachedDictionary(
    const IReadOnlyObservableDictionary<K, V>& reactiveDictionary) {
    auto copy =
        std::make_shared<std::unordered_map<K, V>>(static_cast<size_t>(reactiveDictionary.Count()));
    for (const auto& [key, value] : reactiveDictionary)
        copy->emplace(key, value);
    std::weak_ptr<std::unordered_map<K, V>> weak = copy;
    auto onAdd = reactiveDictionary.ObserveAdd().Subscribe([weak](const auto& added) {
        auto target = weak.lock();
        if (!target)
            return;
        if (!target->emplace(added.Key, added.Value).second)
            throw std::invalid_argument("An item with the same key has already been added.");
    });
    auto onRemove = reactiveDictionary.ObserveRemove().Subscribe([weak](const auto& removed) {
        if (auto target = weak.lock())
            target->erase(removed.Key);
    });
    return {copy, onAdd, onRemove};
}

}  // namespace Orbant::Reactive
