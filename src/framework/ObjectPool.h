#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orbant::Framework {

// Memory for the scene's objects and components and for the channels they listen through,
// kept by the runtime and reused from one level to the next.
//
// A level is thousands of small objects made together and removed together. From the general
// heap, the next level's requests would pick the freed blocks of the last one out of bins
// mixed with every other size, one cold block after another. Here each size has slabs of its
// own, a freed slot goes on its size's list of free slots (kept apart from the slots, so taking
// one reads no freed memory), and the next request of that size takes it back.
//
// A pool lives as long as anything holds it: the runtime and every allocator made from it,
// which includes every control block of a shared object allocated here. A component that a
// handle keeps after its runtime has gone therefore stays valid, and its memory returns to
// the pool, which goes with the last of them. The pool is not thread-safe: the scene is built
// and removed on the runtime's thread.
//
// Under the address sanitizer a free slot is poisoned until it is handed out again, so a use
// after free inside the pool is still caught.
class ObjectPool {
public:
    // Slots are multiples of this; it is also the alignment every slot has.
    static constexpr size_t kGranule = 16;
    // Larger requests, and those that need a stricter alignment, go to the general heap.
    static constexpr size_t kLargestSlot = 512;

    // A counted hold on a pool: the pool goes when the last handle does.
    class Handle {
    public:
        Handle() = default;
        Handle(const Handle& other) noexcept : _pool(other._pool) { Hold(); }
        Handle(Handle&& other) noexcept : _pool(std::exchange(other._pool, nullptr)) {}
        Handle& operator=(Handle other) noexcept {
            std::swap(_pool, other._pool);
            return *this;
        }
        ~Handle() { Release(); }

        explicit operator bool() const { return _pool != nullptr; }
        ObjectPool* operator->() const { return _pool; }
        ObjectPool& operator*() const { return *_pool; }
        friend bool operator==(const Handle& a, const Handle& b) { return a._pool == b._pool; }

    private:
        friend class ObjectPool;
        explicit Handle(ObjectPool* pool) : _pool(pool) { Hold(); }
        void Hold() const {
            if (_pool)
                ++_pool->_holders;
        }
        void Release() {
            if (_pool && --_pool->_holders == 0)
                Destroy(_pool);
            _pool = nullptr;
        }

        ObjectPool* _pool = nullptr;
    };

    [[nodiscard]] static Handle Create() { return Handle(new ObjectPool()); }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    [[nodiscard]] void* Allocate(size_t bytes, size_t alignment);
    void Deallocate(void* slot, size_t bytes, size_t alignment) noexcept;

    // Puts the free slots of each size in order of address, lowest first out. A removed level
    // gives its slots back in the order it was taken down, which is not the order of its
    // memory; a new level built from them in that order would jump about the memory at every
    // object and wait for each one to arrive, where in order of address the processor sees
    // the next ones coming and fetches them ahead. The runtime tidies after each removal.
    void Tidy() noexcept;

    // Whether slots given back are kept for reuse (they are, from the start). A runtime that
    // shuts down gives back every slot of its scene at once: a list of them, for nothing to
    // reuse, would be the most memory it ever took, its memory going with the pool anyway.
    void KeepFreedSlots(bool keep) { _keepFreed = keep; }

    // Slots handed out and not yet given back.
    [[nodiscard]] size_t slotsInUse() const { return _slotsInUse; }

private:
    ObjectPool() = default;
    ~ObjectPool();
    // Out of line, so that no caller's inlined copy of an allocator looks like a use of a
    // pool that its last handle may have deleted.
    static void Destroy(ObjectPool* pool) noexcept;

    struct SizeClass {
        // Slots given back, the next one out last: from highest to lowest address up to
        // `ordered`, the slots given back since the last tidy after it.
        std::vector<void*> free;
        size_t ordered = 0;
        // The part of the newest slab never handed out.
        std::byte* next = nullptr;
        std::byte* end = nullptr;
        size_t slabBytes = 0;
    };
    [[nodiscard]] static bool Pooled(size_t bytes, size_t alignment) {
        return bytes != 0 && bytes <= kLargestSlot && alignment <= kGranule;
    }
    void AddSlab(SizeClass& sizeClass, size_t slotBytes);

    std::array<SizeClass, kLargestSlot / kGranule> _classes{};
    struct Slab {
        std::unique_ptr<std::byte[]> bytes;
        size_t size = 0;
    };
    std::vector<Slab> _slabs;
    size_t _slotsInUse = 0;
    size_t _holders = 0;
    bool _keepFreed = true;
};

// A standard allocator over a pool; each copy holds the pool. Without a pool it allocates on
// the heap. A container moved or assigned from another takes that one's pool along.
template <class T>
class PoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    PoolAllocator() noexcept = default;
    explicit PoolAllocator(ObjectPool::Handle pool) noexcept : _pool(std::move(pool)) {}
    // A moved allocator stays as it was, as containers expect: moving copies the hold.
    PoolAllocator(const PoolAllocator& other) noexcept = default;
    PoolAllocator& operator=(const PoolAllocator& other) noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : _pool(other.pool()) {}
    ~PoolAllocator() = default;

    [[nodiscard]] T* allocate(size_t count) {
        if (!_pool)
            return std::allocator<T>().allocate(count);
        return static_cast<T*>(_pool->Allocate(count * kElementBytes, alignof(T)));
    }
    void deallocate(T* slot, size_t count) noexcept {
        if (!_pool)
            return std::allocator<T>().deallocate(slot, count);
        _pool->Deallocate(slot, count * kElementBytes, alignof(T));
    }

    [[nodiscard]] const ObjectPool::Handle& pool() const { return _pool; }
    friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) {
        return a._pool == b._pool;
    }

private:
    // One element's bytes, spelt as an array of one: the elements may be pointers (a list of
    // children), which is not the mistaken size of a pointer that the plain spelling suggests.
    static constexpr size_t kElementBytes = sizeof(T[1]);

    ObjectPool::Handle _pool;
};

// A shared object and its control block in one slot of the pool; without a pool, on the heap.
template <class T, class... Args>
[[nodiscard]] std::shared_ptr<T> MakePooled(const ObjectPool::Handle& pool, Args&&... args) {
    if (!pool)
        return std::make_shared<T>(std::forward<Args>(args)...);
    return std::allocate_shared<T>(PoolAllocator<T>(pool), std::forward<Args>(args)...);
}

// Destroys an object made by MakeUniquePooled and gives its slot back: to the pool it came
// from, or to the heap.
template <class T>
class PoolDelete {
public:
    PoolDelete() noexcept = default;
    explicit PoolDelete(ObjectPool::Handle pool) noexcept : _pool(std::move(pool)) {}

    void operator()(T* object) const noexcept {
        std::destroy_at(object);
        PoolAllocator<T>(_pool).deallocate(object, 1);
    }

private:
    ObjectPool::Handle _pool;
};

// An object of one owner in a slot of the pool; without a pool, on the heap.
template <class T>
using PooledPtr = std::unique_ptr<T, PoolDelete<T>>;

template <class T, class... Args>
[[nodiscard]] PooledPtr<T> MakeUniquePooled(const ObjectPool::Handle& pool, Args&&... args) {
    PoolAllocator<T> allocator(pool);
    T* const slot = allocator.allocate(1);
    try {
        std::construct_at(slot, std::forward<Args>(args)...);
    } catch (...) {
        allocator.deallocate(slot, 1);
        throw;
    }
    return PooledPtr<T>(slot, PoolDelete<T>(pool));
}

}  // namespace Orbant::Framework
