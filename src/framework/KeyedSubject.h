#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/ObjectPool.h"
#include "framework/Observable.h"

namespace Orbant::Reactive {

// A broadcast stream of notices that each concern one key, with a Subject's delivery rules,
// where an observer may also listen to the notices of one key only. A push goes to the
// observers of every key and to those of its own key, all in order of subscription, and
// never looks at the observers of other keys: a dictionary with an observer per entry raises
// a notice for the cost of the few who hear it, not of every entry.
//
// As with a Subject, a push reaches the observers there were when it began: one added during
// it first hears the next push, and one removed during it still hears it.
template <class K, class T>
class KeyedSubject final : public IObservable<T> {
    using Handler = std::function<void(const T&)>;
    using Id = std::uint64_t;
    static constexpr std::uint64_t kSubscribed = std::numeric_limits<std::uint64_t>::max();

    struct Entry {
        Id id = 0;
        Handler handler;
        // kSubscribed while subscribed, else the sequence number of the removal.
        std::uint64_t removedAt = kSubscribed;
    };
    // Entries stay where they are while a push may be calling them; the lists keep the order
    // of subscription (ids only grow). The entries, the lists and the map of keys take their
    // memory from the subject's pool, if it has one: a level subscribes thousands of times.
    using EntryPtr = Framework::PooledPtr<Entry>;
    using Entries = std::vector<EntryPtr, Framework::PoolAllocator<EntryPtr>>;
    using EntriesByKey = std::unordered_map<K, Entries, std::hash<K>, std::equal_to<K>,
                                            Framework::PoolAllocator<std::pair<const K, Entries>>>;

    struct State {
        explicit State(const Framework::ObjectPool::Handle& pool)
            : pool(pool),
              everyKey(Framework::PoolAllocator<EntryPtr>(pool)),
              byKey(Framework::PoolAllocator<std::pair<const K, Entries>>(pool)) {}

        Framework::ObjectPool::Handle pool;
        Entries everyKey;
        EntriesByKey byKey;
        Id lastId = 0;
        std::uint64_t sequence = 0;
        int pushing = 0;
        bool marked = false;
    };

    // Counts the pushes running and takes the removed entries out when the outermost one
    // ends, also when a handler fails.
    struct Scope {
        explicit Scope(State& state) : state(state) { ++state.pushing; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
            if (--state.pushing == 0 && state.marked)
                Settle(state);
        }
        State& state;
    };

    // Ends one subscription on its first Dispose, or when its last handle goes.
    class KeyedSubscription final : public Framework::Disposable {
    public:
        KeyedSubscription(std::weak_ptr<State> state, std::optional<K> key, Id id)
            : _state(std::move(state)), _key(std::move(key)), _id(id) {}
        KeyedSubscription(const KeyedSubscription&) = delete;
        KeyedSubscription& operator=(const KeyedSubscription&) = delete;
        ~KeyedSubscription() override { Dispose(); }
        void Dispose() override {
            if (auto state = std::exchange(_state, {}).lock())
                Remove(*state, _key, _id);
        }

    private:
        std::weak_ptr<State> _state;
        std::optional<K> _key;
        Id _id;
    };

public:
    // The observers of one key, as a stream of their own; a handle that may be kept or
    // dropped, the stream stays with the subject.
    class OfKey final : public IObservable<T> {
    public:
        [[nodiscard]] DisposablePtr Subscribe(Handler onNext) const override {
            State& state = *_state;
            Entries& list =
                state.byKey.try_emplace(_key, Framework::PoolAllocator<EntryPtr>(state.pool))
                    .first->second;
            return Add(_state, &list, _key, std::move(onNext));
        }

    private:
        friend class KeyedSubject;
        OfKey(std::shared_ptr<State> state, K key)
            : _state(std::move(state)), _key(std::move(key)) {}
        std::shared_ptr<State> _state;
        K _key;
    };

    KeyedSubject() : KeyedSubject(Framework::ObjectPool::Handle()) {}
    // The subject and its subscriptions in `pool` (on the heap without one).
    explicit KeyedSubject(const Framework::ObjectPool::Handle& pool)
        : _state(Framework::MakePooled<State>(pool, pool)) {}
    KeyedSubject(const KeyedSubject&) = delete;
    KeyedSubject& operator=(const KeyedSubject&) = delete;

    void OnNext(const K& key, const T& value) {
        // One hold on the state for the whole push, whatever a handler releases.
        const std::shared_ptr<State> hold = _state;
        State& state = *hold;
        const Entries& every = state.everyKey;
        auto found = state.byKey.find(key);
        // Map entries keep their place while the map grows, and none is erased during a push.
        const Entries* own = found == state.byKey.end() ? nullptr : &found->second;
        const size_t everyCount = every.size();
        const size_t ownCount = own ? own->size() : 0;
        const std::uint64_t began = state.sequence;
        Scope scope(state);
        size_t i = 0;
        size_t j = 0;
        while (i < everyCount || j < ownCount) {
            const bool fromEvery =
                j == ownCount || (i < everyCount && every[i]->id < (*own)[j]->id);
            Entry& entry = fromEvery ? *every[i++] : *(*own)[j++];
            if (entry.removedAt > began && entry.handler)
                entry.handler(value);
        }
    }

    // Observes the notices of every key.
    [[nodiscard]] DisposablePtr Subscribe(Handler onNext) const override {
        return Add(_state, &_state->everyKey, std::nullopt, std::move(onNext));
    }

    // The notices of one key only.
    [[nodiscard]] OfKey Of(const K& key) const { return OfKey(_state, key); }

private:
    static DisposablePtr Add(const std::shared_ptr<State>& state, Entries* list,
                             std::optional<K> key, Handler onNext) {
        const Id id = ++state->lastId;
        list->push_back(
            Framework::MakeUniquePooled<Entry>(state->pool, Entry{id, std::move(onNext)}));
        return Framework::MakePooled<KeyedSubscription>(state->pool, state, std::move(key), id);
    }

    static void Remove(State& state, const std::optional<K>& key, Id id) {
        Entries* list = &state.everyKey;
        if (key) {
            auto found = state.byKey.find(*key);
            if (found == state.byKey.end())
                return;
            list = &found->second;
        }
        auto at = std::lower_bound(list->begin(), list->end(), id,
                                   [](const auto& entry, Id wanted) { return entry->id < wanted; });
        if (at == list->end() || (*at)->id != id || (*at)->removedAt != kSubscribed)
            return;
        (*at)->removedAt = ++state.sequence;
        if (state.pushing > 0) {
            state.marked = true;
            return;
        }
        // Freed once the lists are consistent again: freeing a handler may end other
        // subscriptions of this stream.
        EntryPtr gone = std::move(*at);
        list->erase(at);
        if (key && list->empty())
            state.byKey.erase(*key);
    }

    static void Settle(State& state) {
        state.marked = false;
        std::vector<EntryPtr> gone;
        auto drop = [&gone](Entries& list) {
            for (auto& entry : list) {
                if (entry->removedAt != kSubscribed)
                    gone.push_back(std::move(entry));
            }
            std::erase(list, nullptr);
        };
        drop(state.everyKey);
        for (auto it = state.byKey.begin(); it != state.byKey.end();) {
            drop(it->second);
            it = it->second.empty() ? state.byKey.erase(it) : std::next(it);
        }
        // `gone` is freed here, with the lists consistent.
    }

    std::shared_ptr<State> _state;
};

// The notices of one key of a keyed subject.
template <class K, class T>
using KeyNotices = typename KeyedSubject<K, T>::OfKey;

}  // namespace Orbant::Reactive
