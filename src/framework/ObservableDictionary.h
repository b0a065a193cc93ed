#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/KeyedSubject.h"
#include "framework/ObjectPool.h"
#include "framework/Observable.h"

namespace Orbant::Reactive {

template <class K, class V>
struct DictionaryAddEvent {
    K Key;
    V Value;
};

template <class K, class V>
struct DictionaryRemoveEvent {
    K Key;
    V Value;
};

template <class K, class V>
struct DictionaryReplaceEvent {
    K Key;
    V OldValue;
    V NewValue;
};

// Raised by a read of a key the dictionary does not hold.
class KeyNotFoundError : public std::out_of_range {
public:
    KeyNotFoundError() : std::out_of_range("The given key was not present in the dictionary.") {}
};

// Read side of an observable dictionary. Enumeration follows insertion order.
template <class K, class V>
class IReadOnlyObservableDictionary {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    virtual ~IReadOnlyObservableDictionary() = default;

    // Fails with KeyNotFoundError for a missing key.
    [[nodiscard]] virtual const V& operator[](const K& key) const = 0;
    [[nodiscard]] virtual bool ContainsKey(const K& key) const = 0;
    [[nodiscard]] virtual bool TryGetValue(const K& key, V& value) const = 0;
    [[nodiscard]] virtual int Count() const = 0;
    [[nodiscard]] virtual const_iterator begin() const = 0;
    [[nodiscard]] virtual const_iterator end() const = 0;

    // Notice streams keep nothing: an observer sees only changes made after it subscribed.
    [[nodiscard]] virtual const IObservable<DictionaryAddEvent<K, V>>& ObserveAdd() const = 0;
    [[nodiscard]] virtual const IObservable<DictionaryRemoveEvent<K, V>>& ObserveRemove() const = 0;
    [[nodiscard]] virtual const IObservable<DictionaryReplaceEvent<K, V>>& ObserveReplace()
        const = 0;
    [[nodiscard]] virtual const IObservable<int>& ObserveCountChanged() const = 0;
    // The same notices for one key only, for an observer that ignores every other key: they
    // come in the same order among all the notices' observers, and a notice about one key
    // costs nothing for the observers of the others.
    [[nodiscard]] virtual KeyNotices<K, DictionaryAddEvent<K, V>> ObserveAdd(
        const K& key) const = 0;
    [[nodiscard]] virtual KeyNotices<K, DictionaryRemoveEvent<K, V>> ObserveRemove(
        const K& key) const = 0;
    [[nodiscard]] virtual KeyNotices<K, DictionaryReplaceEvent<K, V>> ObserveReplace(
        const K& key) const = 0;
};

// An insertion-ordered dictionary that raises add, remove, replace and count notices.
// Writing an existing key raises a replace notice even when the value is unchanged.
template <class K, class V>
class ObservableDictionary final : public IReadOnlyObservableDictionary<K, V> {
public:
    using typename IReadOnlyObservableDictionary<K, V>::Entry;
    using typename IReadOnlyObservableDictionary<K, V>::const_iterator;

    ObservableDictionary() = default;
    // The index of its keys and its notices' subscriptions in `pool`: a level's dictionaries
    // hold an entry, and a few observers, for every floor.
    ObservableDictionary(std::allocator_arg_t, const Framework::ObjectPool::Handle& pool)
        : _index(IndexAllocator(pool)),
          _add(pool),
          _remove(pool),
          _replace(pool),
          _count(std::allocator_arg, pool) {}

    const V& operator[](const K& key) const override {
        auto found = _index.find(key);
        if (found == _index.end())
            throw KeyNotFoundError();
        return _entries[found->second].second;
    }

    // The indexer's write: add when absent, replace when present.
    void Set(const K& key, V value) {
        auto found = _index.find(key);
        if (found == _index.end()) {
            Insert(key, std::move(value));
            return;
        }
        V old = std::exchange(_entries[found->second].second, value);
        _replace.OnNext(key, {key, std::move(old), std::move(value)});
    }

    // Adds a key that must be absent.
    void Add(const K& key, V value) {
        if (_index.count(key) != 0)
            throw std::invalid_argument("An item with the same key has already been added.");
        Insert(key, std::move(value));
    }

    bool Remove(const K& key) {
        auto found = _index.find(key);
        if (found == _index.end())
            return false;
        size_t position = found->second;
        Entry removed = std::move(_entries[position]);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        _index.erase(found);
        for (size_t i = position; i < _entries.size(); ++i)
            _index[_entries[i].first] = i;
        _remove.OnNext(removed.first, {removed.first, removed.second});
        _count.OnNext(Count());
        return true;
    }

    bool ContainsKey(const K& key) const override { return _index.count(key) != 0; }
    bool TryGetValue(const K& key, V& value) const override {
        auto found = _index.find(key);
        if (found == _index.end())
            return false;
        value = _entries[found->second].second;
        return true;
    }
    int Count() const override { return static_cast<int>(_entries.size()); }
    const_iterator begin() const override { return _entries.begin(); }
    const_iterator end() const override { return _entries.end(); }

    const IObservable<DictionaryAddEvent<K, V>>& ObserveAdd() const override { return _add; }
    const IObservable<DictionaryRemoveEvent<K, V>>& ObserveRemove() const override {
        return _remove;
    }
    const IObservable<DictionaryReplaceEvent<K, V>>& ObserveReplace() const override {
        return _replace;
    }
    const IObservable<int>& ObserveCountChanged() const override { return _count; }
    KeyNotices<K, DictionaryAddEvent<K, V>> ObserveAdd(const K& key) const override {
        return _add.Of(key);
    }
    KeyNotices<K, DictionaryRemoveEvent<K, V>> ObserveRemove(const K& key) const override {
        return _remove.Of(key);
    }
    KeyNotices<K, DictionaryReplaceEvent<K, V>> ObserveReplace(const K& key) const override {
        return _replace.Of(key);
    }

private:
    void Insert(const K& key, V value) {
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, value);
        _add.OnNext(key, {key, std::move(value)});
        _count.OnNext(Count());
    }

    using IndexAllocator = Framework::PoolAllocator<std::pair<const K, size_t>>;

    std::vector<Entry> _entries;
    std::unordered_map<K, size_t, std::hash<K>, std::equal_to<K>, IndexAllocator> _index;
    KeyedSubject<K, DictionaryAddEvent<K, V>> _add;
    KeyedSubject<K, DictionaryRemoveEvent<K, V>> _remove;
    KeyedSubject<K, DictionaryReplaceEvent<K, V>> _replace;
    Subject<int> _count;
};

}  // namespace Orbant::Reactive
