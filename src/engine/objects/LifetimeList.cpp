#include "engine/objects/LifetimeList.h"

#include <cstddef>
#include <memory>

namespace Engine {

namespace {

// A view binds a handful of subscriptions as it is set up: four, or eight, for most.
constexpr std::uint32_t kFirstCapacity = 4;

constexpr size_t BlockBytes(size_t headerBytes, std::uint32_t capacity) {
    return headerBytes + capacity * sizeof(Orbant::Framework::DisposablePtr);
}

}  // namespace

void LifetimeList::push_back(value_type disposable, const ObjectPool::Handle& pool) {
    if (!_block || _block->size == _block->capacity) {
        const std::uint32_t capacity = _block ? _block->capacity * 2 : kFirstCapacity;
        Block* grown = NewBlock(_block ? _block->allocator.pool() : pool, capacity);
        if (_block) {
            value_type* from = _block->entries();
            std::uninitialized_move(from, from + _block->size, grown->entries());
            grown->size = _block->size;
        }
        FreeBlock(std::exchange(_block, grown));
    }
    std::construct_at(_block->entries() + _block->size, std::move(disposable));
    ++_block->size;
}

LifetimeList::Block* LifetimeList::NewBlock(const ObjectPool::Handle& pool,
                                            std::uint32_t capacity) {
    Allocator allocator(pool);
    Block* block = std::construct_at(
        reinterpret_cast<Block*>(allocator.allocate(BlockBytes(sizeof(Block), capacity))));
    block->allocator = allocator;
    block->capacity = capacity;
    return block;
}

void LifetimeList::FreeBlock(Block* block) noexcept {
    if (!block)
        return;
    std::destroy_n(block->entries(), block->size);
    const size_t bytes = BlockBytes(sizeof(Block), block->capacity);
    // The block's hold on the pool goes last: it may be what keeps the pool alive.
    Allocator allocator = block->allocator;
    std::destroy_at(block);
    allocator.deallocate(reinterpret_cast<std::byte*>(block), bytes);
}

}  // namespace Engine
