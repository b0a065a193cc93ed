// Channels whose memory, and their subscribers', comes from an object pool.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ChannelKinds.h"
#include "framework/ObjectPool.h"
#include "framework/ObservableDictionary.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace {

using Orbant::Framework::DisposablePtr;
using Orbant::Framework::ObjectPool;
using Orbant::Reactive::ObservableDictionary;

// A dictionary heard through the notices of one of its keys (a level's floors listen so).
struct OneKeyOfADictionary {
    static constexpr int kKey = 7;
    OneKeyOfADictionary() { dictionary.Add(kKey, 0); }
    OneKeyOfADictionary(std::allocator_arg_t, const ObjectPool::Handle& pool)
        : dictionary(std::allocator_arg, pool) {
        dictionary.Add(kKey, 0);
    }
    ObservableDictionary<int, int> dictionary;
};

// A dictionary heard through the notices of every key.
struct EveryKeyOfADictionary {
    EveryKeyOfADictionary() = default;
    EveryKeyOfADictionary(std::allocator_arg_t, const ObjectPool::Handle& pool)
        : dictionary(std::allocator_arg, pool) {}
    ObservableDictionary<int, int> dictionary;
    int added = 0;
};

}  // namespace

namespace ChannelKinds {

template <>
struct Kind<OneKeyOfADictionary> {
    template <class F>
    static DisposablePtr Subscribe(const OneKeyOfADictionary& channel, F heard) {
        return channel.dictionary.ObserveReplace(OneKeyOfADictionary::kKey)
            .Subscribe([heard = std::move(heard)](const auto&) { heard(); });
    }
    static void Push(OneKeyOfADictionary& channel) {
        auto& dictionary = channel.dictionary;
        dictionary.Set(OneKeyOfADictionary::kKey, dictionary[OneKeyOfADictionary::kKey] + 1);
    }
};

template <>
struct Kind<EveryKeyOfADictionary> {
    template <class F>
    static DisposablePtr Subscribe(const EveryKeyOfADictionary& channel, F heard) {
        return channel.dictionary.ObserveAdd().Subscribe(
            [heard = std::move(heard)](const auto&) { heard(); });
    }
    static void Push(EveryKeyOfADictionary& channel) {
        ++channel.added;
        channel.dictionary.Add(channel.added, channel.added);
    }
};

}  // namespace ChannelKinds

namespace {

using ChannelKinds::Kind;
using Heard = std::vector<std::string>;

template <class Channel>
std::shared_ptr<Channel> Make(const ObjectPool::Handle& pool) {
    if (!pool)
        return std::make_shared<Channel>();
    return Orbant::Framework::MakePooled<Channel>(pool, std::allocator_arg, pool);
}

// Slots in use at the moments of one play.
struct Slots {
    size_t channelAlone = 0;
    size_t subscribed = 0;
};

// Three pushes to two subscribers, where the first ends the second and brings in a third
// during the first push; then every handle and the channel are let go of.
template <class Channel>
Heard Play(const ObjectPool::Handle& pool, Slots& slots) {
    using K = Kind<Channel>;
    auto channel = Make<Channel>(pool);
    slots.channelAlone = pool ? pool->slotsInUse() : 0;
    Heard heard;
    DisposablePtr second;
    DisposablePtr third;
    DisposablePtr first = K::Subscribe(*channel, [&] {
        heard.emplace_back("first");
        second.reset();
        if (!third)
            third = K::Subscribe(*channel, [&heard] { heard.emplace_back("third"); });
    });
    second = K::Subscribe(*channel, [&heard] { heard.emplace_back("second"); });
    slots.subscribed = pool ? pool->slotsInUse() : 0;
    for (int push = 1; push <= 3; ++push) {
        heard.push_back("push " + std::to_string(push));
        K::Push(*channel);
    }
    first.reset();
    third.reset();
    channel.reset();
    return heard;
}

template <class Channel>
class PooledChannel : public ::testing::Test {};

using Channels =
    ::testing::Types<Orbant::Reactive::ReactiveTrigger, Orbant::Reactive::Subject<int>,
                     Orbant::Reactive::ObservableValue<int>, Orbant::Reactive::ReactiveEvent<int>,
                     Orbant::Reactive::ReactiveEvent<int, int>, OneKeyOfADictionary,
                     EveryKeyOfADictionary>;

struct ChannelNames {
    template <class Channel>
    static std::string GetName(int index) {
        static const char* const names[] = {"Trigger",
                                            "Subject",
                                            "ObservableValue",
                                            "Event",
                                            "TwoArgumentEvent",
                                            "OneKeyOfADictionary",
                                            "EveryKeyOfADictionary"};
        return names[index];
    }
};

TYPED_TEST_SUITE(PooledChannel, Channels, ChannelNames);

// Pooled, a channel delivers exactly as on the heap; its subscribers' places and handles take
// slots, and every slot comes back once the channel and its handles are gone.
TYPED_TEST(PooledChannel, HearsAsOnTheHeapAndGivesEverySlotBack) {
    auto pool = ObjectPool::Create();
    Slots slots;
    Slots heapSlots;
    const Heard pooled = Play<TypeParam>(pool, slots);
    EXPECT_EQ(pooled, Play<TypeParam>(ObjectPool::Handle(), heapSlots));
    EXPECT_GT(slots.channelAlone, 0u);
    EXPECT_GT(slots.subscribed, slots.channelAlone);
    EXPECT_EQ(pool->slotsInUse(), 0u);
}

// The channel's memory holds its pool: the channel stays usable after every other hold on the
// pool has gone, and ending a subscription after the channel is gone is harmless.
TYPED_TEST(PooledChannel, OutlivesEveryOtherHoldOnItsPool) {
    using K = Kind<TypeParam>;
    auto pool = ObjectPool::Create();
    auto channel = Make<TypeParam>(pool);
    pool = ObjectPool::Handle();
    int heard = 0;
    DisposablePtr subscription = K::Subscribe(*channel, [&heard] { ++heard; });
    K::Push(*channel);
    EXPECT_EQ(heard, 1);
    channel.reset();
    subscription->Dispose();
    subscription.reset();
}

}  // namespace
