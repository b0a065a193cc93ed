#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/ObjectPool.h"
#include "engine/objects/Runtime.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace {

using EngineTests::TestOptions;
using EngineTests::TestRegistry;

struct SlotSize {
    const char* name;
    size_t bytes;
};

class PoolSlots : public ::testing::TestWithParam<SlotSize> {};

// A freed slot goes to the next request of its size, and only of its size; what the pool
// hands out is aligned for any object it takes.
TEST_P(PoolSlots, AFreedSlotServesTheNextRequestOfItsSize) {
    const size_t bytes = GetParam().bytes;
    auto pool = Engine::ObjectPool::Create();
    void* first = pool->Allocate(bytes, alignof(std::max_align_t));
    void* second = pool->Allocate(bytes, alignof(std::max_align_t));
    EXPECT_NE(first, second);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % Engine::ObjectPool::kGranule, 0u);
    EXPECT_EQ(pool->slotsInUse(), 2u);

    pool->Deallocate(first, bytes, alignof(std::max_align_t));
    EXPECT_EQ(pool->slotsInUse(), 1u);
    // A request a whole granule larger is another size: it must not get the freed slot.
    void* larger = pool->Allocate(bytes + Engine::ObjectPool::kGranule, alignof(std::max_align_t));
    EXPECT_NE(larger, first);
    void* reused = pool->Allocate(bytes, alignof(std::max_align_t));
    EXPECT_EQ(reused, first);

    pool->Deallocate(reused, bytes, alignof(std::max_align_t));
    pool->Deallocate(second, bytes, alignof(std::max_align_t));
    pool->Deallocate(larger, bytes + Engine::ObjectPool::kGranule, alignof(std::max_align_t));
    EXPECT_EQ(pool->slotsInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ObjectPool, PoolSlots,
    ::testing::Values(SlotSize{"OneByte", 1}, SlotSize{"OneGranule", 16},
                      SlotSize{"JustOverAGranule", 17}, SlotSize{"AComponent", 200},
                      SlotSize{"OneGranuleBelowTheLargest", Engine::ObjectPool::kLargestSlot - 16}),
    [](const ::testing::TestParamInfo<SlotSize>& info) { return std::string(info.param.name); });

// While freed slots are not kept (a runtime shutting down), one given back is not handed out
// again; once they are kept again, reuse goes on as before.
TEST(ObjectPool, SlotsGivenBackWhileNotKeptAreNotReused) {
    constexpr size_t kBytes = 48;
    constexpr size_t kAlign = alignof(std::max_align_t);
    auto pool = Engine::ObjectPool::Create();
    void* dropped = pool->Allocate(kBytes, kAlign);
    pool->KeepFreedSlots(false);
    pool->Deallocate(dropped, kBytes, kAlign);
    EXPECT_EQ(pool->slotsInUse(), 0u);
    void* fresh = pool->Allocate(kBytes, kAlign);
    EXPECT_NE(fresh, dropped);

    pool->KeepFreedSlots(true);
    pool->Deallocate(fresh, kBytes, kAlign);
    void* reused = pool->Allocate(kBytes, kAlign);
    EXPECT_EQ(reused, fresh);
    pool->Deallocate(reused, kBytes, kAlign);
}

TEST(ObjectPool, LargeAndOverAlignedRequestsGoToTheHeap) {
    struct alignas(64) Wide {
        char bytes[64];
    };
    auto pool = Engine::ObjectPool::Create();
    void* large = pool->Allocate(Engine::ObjectPool::kLargestSlot + 1, 8);
    auto wide = Engine::MakePooled<Wide>(pool);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
    EXPECT_EQ(pool->slotsInUse(), 0u);
    pool->Deallocate(large, Engine::ObjectPool::kLargestSlot + 1, 8);
}

// Counts how many of its kind exist, to show when one is destroyed.
class Counted final : public Engine::Component {
public:
    explicit Counted(std::shared_ptr<int> alive) : alive(std::move(alive)) { ++*this->alive; }
    ~Counted() override { --*alive; }
    std::shared_ptr<int> alive;
    std::string text = "a text longer than any small-string buffer, on the heap";
};

// A handle kept after its runtime has gone still reaches a live object, and letting go of the
// last one destroys it and gives its slot back (the sanitizer run checks that nothing leaks
// and nothing freed is touched).
TEST(ObjectPool, ObjectsHeldPastTheirRuntimeStayUsableAndAreFreedWithTheLastHandle) {
    auto alive = std::make_shared<int>(0);
    std::shared_ptr<Engine::GameObject> object;
    std::shared_ptr<Counted> component;
    std::optional<Engine::ObjectPool::Handle> pool;
    {
        Engine::Runtime runtime(TestOptions(), TestRegistry());
        pool = runtime.pool();
        auto& made = runtime.NewObject("kept", nullptr);
        made.AddComponent<Counted>(alive);
        object = made.shared_from_this();
        component = std::static_pointer_cast<Counted>(made.components().back());
        ASSERT_EQ(*alive, 1);
    }
    // The runtime has ended the object's subscriptions; the object and component remain.
    EXPECT_EQ(object->name(), "kept");
    EXPECT_EQ(&component->gameObject(), object.get());
    component->text += ", still here";
    EXPECT_EQ(*alive, 1);
    EXPECT_GT((*pool)->slotsInUse(), 0u);

    object.reset();
    EXPECT_EQ(*alive, 1);
    component.reset();
    EXPECT_EQ(*alive, 0);
    EXPECT_EQ((*pool)->slotsInUse(), 0u);
}

// A channel made for the running engine takes the engine's pool along for its subscribers,
// keeps the arguments it was made with, and gives every slot back when it goes.
TEST(ObjectPool, ChannelsMadeForTheEngineSubscribeInItsPool) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    const Engine::ObjectPool::Handle& pool = runtime.pool();
    const size_t before = pool->slotsInUse();
    auto trigger = Engine::MakeShared<Orbant::Reactive::ReactiveTrigger>();
    auto value = Engine::MakeShared<Orbant::Reactive::ObservableValue<int>>(5);
    EXPECT_EQ(value->Value(), 5);
    const size_t channelsAlone = pool->slotsInUse();
    int heard = 0;
    auto onTrigger = trigger->Subscribe([&heard] { ++heard; });
    auto onValue = value->SubscribeWithSkip([&heard](const int& now) { heard += now; });
    // Each subscription: its place in the list and its handle.
    EXPECT_GE(pool->slotsInUse(), channelsAlone + 4);
    trigger->Notify();
    value->SetValue(7);
    EXPECT_EQ(heard, 8);
    onTrigger.reset();
    onValue.reset();
    trigger.reset();
    value.reset();
    EXPECT_EQ(pool->slotsInUse(), before);
}

// The next level is built in the slots of the last one: the same tree built again after the
// first is removed lies where the first one did.
TEST(ObjectPool, ARemovedTreeLeavesItsSlotsToTheNextOne) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto build = [&runtime] {
        auto& root = runtime.NewObject("root", nullptr, 2);
        root.AddComponent<Engine::RectShape>();
        for (int i = 0; i < 20; ++i)
            runtime.NewObject("child", &root.transform(), 2).AddComponent<Engine::CircleShape>();
        return &root;
    };
    auto addresses = [](const Engine::GameObject& root) {
        std::set<const void*> found;
        for (const auto& transform : root.GetComponentsInChildren<Engine::Transform>()) {
            found.insert(&transform->gameObject());
            for (const auto& component : transform->gameObject().components())
                found.insert(component.get());
        }
        return found;
    };
    const size_t before = runtime.pool()->slotsInUse();
    auto* first = build();
    const auto firstAddresses = addresses(*first);
    ASSERT_EQ(firstAddresses.size(), 21u * 3u);
    Engine::Destroy(*first);
    runtime.FlushDestruction();
    EXPECT_EQ(runtime.pool()->slotsInUse(), before);

    EXPECT_EQ(addresses(*build()), firstAddresses);
}

// How slots are given back before a tidy: in which order, and whether some were tidied
// already and some handed out again in between.
struct GiveBack {
    const char* name;
    // Position i of the slots taken is the i-th one given back.
    std::vector<size_t> order;
    // The first this many are given back and tidied, then this many of them taken again
    // before the rest are given back.
    size_t tidiedFirst;
    size_t takenBetween;
};

class PoolTidy : public ::testing::TestWithParam<GiveBack> {};

// After a tidy the free slots of a size come out lowest address first, each exactly once,
// whatever order they were given back in.
TEST_P(PoolTidy, FreeSlotsComeOutInOrderOfAddress) {
    const GiveBack& giveBack = GetParam();
    constexpr size_t kBytes = 48;
    auto pool = Engine::ObjectPool::Create();
    std::vector<void*> taken;
    for (size_t i = 0; i < giveBack.order.size(); ++i)
        taken.push_back(pool->Allocate(kBytes, 16));
    std::set<void*> free;
    auto giveBackRange = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            pool->Deallocate(taken[giveBack.order[i]], kBytes, 16);
            free.insert(taken[giveBack.order[i]]);
        }
    };
    auto takeLowest = [&] {
        void* slot = pool->Allocate(kBytes, 16);
        EXPECT_EQ(slot, *free.begin());
        free.erase(slot);
        return slot;
    };
    giveBackRange(0, giveBack.tidiedFirst);
    pool->Tidy();
    std::vector<void*> held;
    for (size_t i = 0; i < giveBack.takenBetween; ++i)
        held.push_back(takeLowest());
    giveBackRange(giveBack.tidiedFirst, giveBack.order.size());
    pool->Tidy();
    while (!free.empty())
        held.push_back(takeLowest());
    // Every slot given back was taken again, and none twice.
    EXPECT_EQ(std::set<void*>(held.begin(), held.end()).size(), giveBack.order.size());
    EXPECT_EQ(pool->slotsInUse(), giveBack.order.size());
    for (void* slot : held)
        pool->Deallocate(slot, kBytes, 16);
}

std::vector<size_t> Positions(size_t count, size_t step) {
    std::vector<size_t> order;
    for (size_t i = 0; i < count; ++i)
        order.push_back(i * step % count);
    return order;
}

std::vector<size_t> Reversed(size_t count) {
    std::vector<size_t> order;
    for (size_t i = count; i > 0; --i)
        order.push_back(i - 1);
    return order;
}

INSTANTIATE_TEST_SUITE_P(
    ObjectPool, PoolTidy,
    ::testing::Values(GiveBack{"InOrderOfTaking", Positions(200, 1), 0, 0},
                      GiveBack{"Reversed", Reversed(200), 0, 0},
                      GiveBack{"Scattered", Positions(200, 37), 0, 0},
                      GiveBack{"TidiedTwice", Positions(200, 37), 120, 0},
                      GiveBack{"SomeTakenBetweenTidies", Positions(200, 37), 120, 50},
                      GiveBack{"AllTakenBetweenTidies", Reversed(200), 80, 80}),
    [](const ::testing::TestParamInfo<GiveBack>& info) { return std::string(info.param.name); });

// A removed tree's slots come back in order of address, so the next tree built from them is
// laid out in memory in the order it is built.
TEST(ObjectPool, TheNextTreeIsBuiltInOrderOfAddress) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto build = [&runtime] {
        auto& root = runtime.NewObject("root", nullptr, 2);
        std::vector<const void*> built;
        for (int i = 0; i < 20; ++i) {
            auto& child = runtime.NewObject("child", &root.transform(), 2);
            child.AddComponent<Engine::CircleShape>();
            built.push_back(&child);
        }
        return std::pair(&root, built);
    };
    Engine::Destroy(*build().first);
    runtime.FlushDestruction();

    const auto [root, built] = build();
    EXPECT_TRUE(std::is_sorted(built.begin(), built.end(), std::less<const void*>()));
    Engine::Destroy(*root);
    runtime.FlushDestruction();
}

#if defined(__SANITIZE_ADDRESS__)
// A slot given back to the pool is poisoned until it is handed out again, so a use after free
// inside the pool is reported as the heap's would be.
TEST(ObjectPoolDeathTest, TouchingAFreedSlotIsReported) {
    auto pool = Engine::ObjectPool::Create();
    auto* slot = static_cast<volatile char*>(pool->Allocate(64, 16));
    slot[0] = 1;
    pool->Deallocate(const_cast<char*>(slot), 64, 16);
    EXPECT_DEATH(slot[0] = 2, "use-after-poison");
}
#endif

}  // namespace
