#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/ObjectPool.h"
#include "framework/Observable.h"
#include "framework/SubscriberList.h"

namespace Orbant::Reactive {

// A broadcast stream of notices that each concern one key, with a Subject's delivery rules,
// where an observer may also listen to the notices of one key only. A push goes to the
// observers of every key and to those of its own key, all in order of subscription, and
// never looks at the observers of other keys: a dictionary with an observer per entry raises
// a notice for the cost of the few who hear it, not of every entry.
//
// As with a Subject, a push reaches the observers there were when it began: one added during
// it first hears the next push, and one removed during it still hears it. The observers of
// every key and those of each key are subscriber lists of their own, with ids from one count,
// so a push walks the two it concerns together in order of subscription.
template <class K, class T>
class KeyedSubject final : public IObservable<T> {
    using Handler = std::function<void(const T&)>;
    using List = Detail::SubscriberList<Handler>;
    using Id = typename List::Id;
    // The lists and the map of keys take their memory from the subject's pool, if it has one:
    // a level subscribes thousands of times. The map's entries keep their place while it
    // grows, so a push may hold on to its key's list.
    using ListsByKey = std::unordered_map<K, List, std::hash<K>, std::equal_to<K>,
                                          Framework::PoolAllocator<std::pair<const K, List>>>;

    struct State {
        explicit State(const Framework::ObjectPool::Handle& pool)
            : pool(pool),
              everyKey(pool),
              byKey(Framework::PoolAllocator<std::pair<const K, List>>(pool)),
              emptied(Framework::PoolAllocator<K>(pool)) {}

        Framework::ObjectPool::Handle pool;
        List everyKey;
        ListsByKey byKey;
        Id lastId = 0;
        // Pushes and removals running. A key whose list empties meanwhile waits here, and
        // its list goes when the outermost of them ends, never from under a list at work: a
        // handler freed by a removal may end other subscriptions of the same key.
        int busy = 0;
        std::vector<K, Framework::PoolAllocator<K>> emptied;
    };

    // Counts the pushes and removals running; the outermost one to end drops the lists that
    // emptied, also when a handler fails.
    struct Busy {
        explicit Busy(State& state) : state(state) { ++state.busy; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        ~Busy() {
            if (--state.busy == 0 && !state.emptied.empty())
                DropEmptied(state);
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
            List& list = state.byKey.try_emplace(_key, state.pool).first->second;
            return Add(_state, list, _key, std::move(onNext));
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
        const Busy busy(state);
        auto found = state.byKey.find(key);
        if (found == state.byKey.end()) {
            state.everyKey.PushBroadcast(value);
            return;
        }
        List& own = found->second;
        List::PushBroadcastMerged(state.everyKey, own, value);
        if (own.Count() == 0)
            state.emptied.push_back(key);
    }

    // Observes the notices of every key.
    [[nodiscard]] DisposablePtr Subscribe(Handler onNext) const override {
        return Add(_state, _state->everyKey, std::nullopt, std::move(onNext));
    }

    // The notices of one key only.
    [[nodiscard]] OfKey Of(const K& key) const { return OfKey(_state, key); }

private:
    static DisposablePtr Add(const std::shared_ptr<State>& state, List& list, std::optional<K> key,
                             Handler onNext) {
        const Id id = ++state->lastId;
        list.Add(std::move(onNext), id);
        return Framework::MakePooled<KeyedSubscription>(state->pool, state, std::move(key), id);
    }

    static void Remove(State& state, const std::optional<K>& key, Id id) {
        const Busy busy(state);
        if (!key) {
            state.everyKey.Remove(id);
            return;
        }
        auto found = state.byKey.find(*key);
        if (found == state.byKey.end())
            return;
        List& list = found->second;
        list.Remove(id);
        if (list.Count() == 0)
            state.emptied.push_back(*key);
    }

    // With nothing running, a list that is still empty holds only stand-ins for those who
    // left, so letting it go frees no handler.
    static void DropEmptied(State& state) noexcept {
        auto keys = std::move(state.emptied);
        state.emptied.clear();
        for (const K& key : keys) {
            auto found = state.byKey.find(key);
            if (found != state.byKey.end() && found->second.Count() == 0)
                state.byKey.erase(found);
        }
    }

    std::shared_ptr<State> _state;
};

// The notices of one key of a keyed subject.
template <class K, class T>
using KeyNotices = typename KeyedSubject<K, T>::OfKey;

}  // namespace Orbant::Reactive
