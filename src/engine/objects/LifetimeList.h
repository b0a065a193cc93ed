#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/objects/ObjectPool.h"
#include "framework/Disposable.h"

namespace Engine {

// What a component has bound to its lifetime, in order of binding.
//
// Every component carries one and most bind nothing, so an empty list is a single null
// pointer. The first binding takes one slot for the list: the pool it came from, the count
// and the entries together, so a component that binds a few subscriptions takes as many slots
// as it would with a vector (one 16-byte header more), and one that binds none pays eight
// bytes instead of a vector's thirty-two.
class LifetimeList {
public:
    using value_type = Orbant::Framework::DisposablePtr;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using reverse_iterator = std::reverse_iterator<iterator>;

    LifetimeList() = default;
    LifetimeList(LifetimeList&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    LifetimeList& operator=(LifetimeList&& other) noexcept {
        LifetimeList taken(std::move(other));
        std::swap(_block, taken._block);
        return *this;
    }
    LifetimeList(const LifetimeList&) = delete;
    LifetimeList& operator=(const LifetimeList&) = delete;
    ~LifetimeList() { Release(); }

    // Appends; the list's first slot comes from `pool` (the heap without one).
    void push_back(value_type disposable, const ObjectPool::Handle& pool);
    // Ends the list's hold on everything bound and gives its slot back.
    void clear() noexcept { Release(); }

    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] size_t size() const { return _block ? _block->size : 0; }
    [[nodiscard]] size_t capacity() const { return _block ? _block->capacity : 0; }

    [[nodiscard]] iterator begin() { return _block ? _block->entries() : nullptr; }
    [[nodiscard]] iterator end() { return begin() + size(); }
    [[nodiscard]] const_iterator begin() const { return _block ? _block->entries() : nullptr; }
    [[nodiscard]] const_iterator end() const { return begin() + size(); }
    [[nodiscard]] reverse_iterator rbegin() { return reverse_iterator(end()); }
    [[nodiscard]] reverse_iterator rend() { return reverse_iterator(begin()); }

private:
    // Allocates from the list's pool, or the heap without one.
    using Allocator = PoolAllocator<std::byte>;
    struct Block {
        Allocator allocator;
        std::uint32_t size = 0;
        std::uint32_t capacity = 0;

        // The entries follow the header in the same slot.
        [[nodiscard]] value_type* entries() {
            return reinterpret_cast<value_type*>(reinterpret_cast<std::byte*>(this) +
                                                 sizeof(Block));
        }
    };
    static_assert(sizeof(Block) % alignof(value_type) == 0);

    [[nodiscard]] static Block* NewBlock(const ObjectPool::Handle& pool, std::uint32_t capacity);
    static void FreeBlock(Block* block) noexcept;
    void Release() noexcept { FreeBlock(std::exchange(_block, nullptr)); }

    Block* _block = nullptr;
};

}  // namespace Engine
