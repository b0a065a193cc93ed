#include "framework/ObjectPool.h"

#include <algorithm>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define STACKSIEGE_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#define STACKSIEGE_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION(address, bytes)
#else
#define STACKSIEGE_POISON(address, bytes) ((void)(address), (void)(bytes))
#define STACKSIEGE_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

namespace Orbant::Framework {

namespace {

// A size's first slab holds a few slots; each further one doubles, up to this.
constexpr size_t kFirstSlabBytes = 4096;
constexpr size_t kLargestSlabBytes = size_t{64} * 1024;

size_t ClassIndex(size_t bytes) {
    return (bytes + ObjectPool::kGranule - 1) / ObjectPool::kGranule - 1;
}

}  // namespace

ObjectPool::~ObjectPool() {
    // Handed back unpoisoned, for the heap to reuse.
    for (const Slab& slab : _slabs)
        STACKSIEGE_UNPOISON(slab.bytes.get(), slab.size);
}

void ObjectPool::Tidy() noexcept {
    const std::greater<void*> highestFirst;
    for (SizeClass& sizeClass : _classes) {
        std::vector<void*>& free = sizeClass.free;
        if (sizeClass.ordered == free.size())
            continue;
        const auto given = free.begin() + static_cast<std::ptrdiff_t>(sizeClass.ordered);
        std::sort(given, free.end(), highestFirst);
        std::inplace_merge(free.begin(), given, free.end(), highestFirst);
        sizeClass.ordered = free.size();
    }
}

void ObjectPool::Destroy(ObjectPool* pool) noexcept {
    delete pool;
}

void ObjectPool::AddSlab(SizeClass& sizeClass, size_t slotBytes) {
    sizeClass.slabBytes = sizeClass.slabBytes == 0
                              ? std::max(kFirstSlabBytes, slotBytes)
                              : std::min(sizeClass.slabBytes * 2, kLargestSlabBytes);
    const size_t slots = std::max<size_t>(1, sizeClass.slabBytes / slotBytes);
    const size_t bytes = slots * slotBytes;
    // new[] of bytes is aligned for any fundamental type, which covers a granule.
    Slab& slab =
        _slabs.emplace_back(Slab{std::unique_ptr<std::byte[]>(new std::byte[bytes]), bytes});
    sizeClass.next = slab.bytes.get();
    sizeClass.end = sizeClass.next + bytes;
    STACKSIEGE_POISON(sizeClass.next, bytes);
}

void* ObjectPool::Allocate(size_t bytes, size_t alignment) {
    if (!Pooled(bytes, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator new(bytes, std::align_val_t(alignment));
        return ::operator new(bytes);
    }
    const size_t index = ClassIndex(bytes);
    const size_t slotBytes = (index + 1) * kGranule;
    SizeClass& sizeClass = _classes[index];
    void* slot = nullptr;
    if (!sizeClass.free.empty()) {
        slot = sizeClass.free.back();
        sizeClass.free.pop_back();
        sizeClass.ordered = std::min(sizeClass.ordered, sizeClass.free.size());
        // The next request of this size gets the slot below; asking for it now lets the memory
        // arrive while this one is filled in.
        if (!sizeClass.free.empty())
            __builtin_prefetch(sizeClass.free.back(), 1);
    } else {
        if (sizeClass.next == sizeClass.end)
            AddSlab(sizeClass, slotBytes);
        slot = sizeClass.next;
        sizeClass.next += slotBytes;
    }
    STACKSIEGE_UNPOISON(slot, slotBytes);
    ++_slotsInUse;
    return slot;
}

void ObjectPool::Deallocate(void* slot, size_t bytes, size_t alignment) noexcept {
    if (!Pooled(bytes, alignment)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(slot, std::align_val_t(alignment));
        else
            ::operator delete(slot);
        return;
    }
    const size_t index = ClassIndex(bytes);
    STACKSIEGE_POISON(slot, (index + 1) * kGranule);
    // The list only grows to the most slots of this size ever in use at once.
    if (_keepFreed)
        _classes[index].free.push_back(slot);
    --_slotsInUse;
}

}  // namespace Orbant::Framework
