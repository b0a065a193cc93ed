// Subscribers that leave a channel between its pushes, in any order, while others stay and
// newcomers join: every push reaches exactly those subscribed, in order of subscription.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/ChannelKinds.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace {

using namespace Orbant::Reactive;
using Orbant::Framework::DisposablePtr;
using Heard = std::vector<int>;

using ChannelKinds::Kind;

struct LeavingCase {
    const char* name;
    // Of the subscribers 0 to 11, those who leave, one push after each.
    std::vector<int> leaving;
};

void PrintTo(const LeavingCase& row, std::ostream* out) {
    *out << row.name;
}

std::vector<int> Range(int from, int to, int step) {
    std::vector<int> range;
    for (int i = from; step > 0 ? i < to : i > to; i += step)
        range.push_back(i);
    return range;
}

const LeavingCase kLeavingCases[] = {
    {"InOrderOfSubscription", Range(0, 10, 1)},
    {"LastFirst", Range(11, 1, -1)},
    {"EveryOther", Range(0, 12, 2)},
    {"FromTheMiddleOut", {6, 5, 7, 4, 8, 3, 9, 2}},
    {"AllButTheLast", Range(0, 11, 1)},
    {"Everyone", Range(0, 12, 1)},
};

class SubscribersLeaving : public ::testing::TestWithParam<LeavingCase> {};

template <class Channel>
void Play(const LeavingCase& row) {
    using K = Kind<Channel>;
    Channel channel;
    Heard heard;
    std::vector<DisposablePtr> subscriptions;
    std::vector<int> subscribed;
    // During one push the subscriber `actor` ends `ended` and brings in a newcomer.
    int actor = -1;
    int ended = -1;
    std::function<void(int)> subscribe = [&](int who) {
        subscriptions.push_back(K::Subscribe(channel, [&, who] {
            heard.push_back(who);
            if (who != actor)
                return;
            actor = -1;
            subscriptions[static_cast<size_t>(ended)]->Dispose();
            subscribe(static_cast<int>(subscriptions.size()));
        }));
        subscribed.push_back(who);
    };
    auto push = [&] {
        heard.clear();
        K::Push(channel);
        return heard;
    };
    for (int who = 0; who < 12; ++who)
        subscribe(who);

    for (int who : row.leaving) {
        subscriptions[static_cast<size_t>(who)]->Dispose();
        std::erase(subscribed, who);
        ASSERT_EQ(push(), subscribed) << "after " << who << " left";
    }

    // Newcomers come after everyone who stayed.
    subscribe(12);
    subscribe(13);
    ASSERT_EQ(push(), subscribed);

    // The first subscriber still there ends the last one and brings in 14.
    actor = subscribed.front();
    ended = subscribed.back();
    std::erase(subscribed, ended);
    Heard expected = subscribed;
    if (!K::kLive)
        expected.push_back(ended);
    else
        expected.push_back(14);
    ASSERT_EQ(push(), expected);
    EXPECT_EQ(push(), subscribed);
}

TEST_P(SubscribersLeaving, TriggerReachesThoseSubscribedInOrder) {
    Play<ReactiveTrigger>(GetParam());
}

TEST_P(SubscribersLeaving, ValueCellReachesThoseSubscribedInOrder) {
    Play<ObservableValue<int>>(GetParam());
}

TEST_P(SubscribersLeaving, EventOfTwoArgumentsReachesThoseSubscribedInOrder) {
    Play<ReactiveEvent<int, int>>(GetParam());
}

// Observers of every key and of one key, in turn: the two lists stay in one order.
TEST_P(SubscribersLeaving, KeyedSubjectReachesThoseSubscribedInOrder) {
    Play<ChannelKinds::KeyedChannel>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Channels, SubscribersLeaving, ::testing::ValuesIn(kLeavingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
