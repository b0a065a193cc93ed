// Channels whose subscribers end, or whose owner lets go of them, in the middle of a push.
#include <gtest/gtest.h>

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
#include "framework/SubscriberList.h"

namespace {

using namespace Orbant::Reactive;
using Orbant::Framework::DisposablePtr;
using Heard = std::vector<std::string>;

using ChannelKinds::Kind;

template <class Channel>
class ChannelLetGo : public ::testing::Test {};

using Channels =
    ::testing::Types<ReactiveTrigger, Subject<int>, ObservableValue<int>, ReactiveEvent<int>>;

struct ChannelNames {
    template <class Channel>
    static std::string GetName(int index) {
        static const char* const names[] = {"Trigger", "Subject", "ObservableValue", "Event"};
        return names[index];
    }
};

TYPED_TEST_SUITE(ChannelLetGo, Channels, ChannelNames);

// Every way a handler can end the last hold on its channel: the push it is part of still
// reaches every subscriber, and the subscriptions can still be ended afterwards.
TYPED_TEST(ChannelLetGo, PushFinishesWhenAHandlerLetsGoOfItsChannel) {
    using Channel = TypeParam;
    using K = Kind<Channel>;
    struct Way {
        const char* name;
        void (*letGo)(std::shared_ptr<Channel>&);
    };
    const Way ways[] = {
        {"released", [](std::shared_ptr<Channel>& channel) { channel.reset(); }},
        {"assigned over", [](std::shared_ptr<Channel>& channel) { *channel = Channel(); }},
        {"moved into a local",
         [](std::shared_ptr<Channel>& channel) { Channel taken = std::move(*channel); }},
        {"copied, then the copy and the original released",
         [](std::shared_ptr<Channel>& channel) {
             Channel copy = *channel;
             channel.reset();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto channel = std::make_shared<Channel>();
        Heard heard;
        bool letGo = false;
        auto a = K::Subscribe(*channel, [&] {
            heard.push_back("a");
            if (!letGo) {
                letGo = true;
                way.letGo(channel);
            }
        });
        auto b = K::Subscribe(*channel, [&] { heard.push_back("b"); });
        K::Push(*channel);
        EXPECT_EQ(heard, (Heard{"a", "b"}));
        a->Dispose();
        b->Dispose();
    }
}

// One subscriber of five ends several of them, itself included, during a push.
struct EndingCase {
    const char* name;
    int ender;
    std::vector<int> ended;
    // What a value cell's delivery reaches (it skips those ended ahead of it).
    Heard liveHeard;
    // What the next push reaches, on any channel.
    Heard survivors;
};

const EndingCase kEndingCases[] = {
    {"FirstEndsTheThirdThenTheFourth", 0, {2, 3}, {"0", "1", "4"}, {"0", "1", "4"}},
    {"FirstEndsTheFourthThenTheThird", 0, {3, 2}, {"0", "1", "4"}, {"0", "1", "4"}},
    {"ThirdEndsTheFirstThenTheFifth", 2, {0, 4}, {"0", "1", "2", "3"}, {"1", "2", "3"}},
    {"ThirdEndsItselfThenTheFourth", 2, {2, 3}, {"0", "1", "2", "4"}, {"0", "1", "4"}},
    {"LastEndsEveryone", 4, {0, 1, 2, 3, 4}, {"0", "1", "2", "3", "4"}, {}},
};

void PrintTo(const EndingCase& row, std::ostream* out) {
    *out << row.name;
}

class EndingDuringAPush : public ::testing::TestWithParam<EndingCase> {};

// Five subscribers to `channel`; the row's ender ends the row's subscribers on the first push.
template <class Channel>
void SubscribeFive(Channel& channel, const EndingCase& row, Heard& heard, bool& ending,
                   std::vector<DisposablePtr>& subscriptions) {
    subscriptions.resize(5);
    for (int i = 0; i < 5; ++i) {
        subscriptions[i] = Kind<Channel>::Subscribe(channel, [&, i] {
            heard.push_back(std::to_string(i));
            if (i == row.ender && ending) {
                ending = false;
                for (int ended : row.ended)
                    subscriptions[ended]->Dispose();
            }
        });
    }
}

TEST_P(EndingDuringAPush, ValueCellSkipsThoseEndedAheadOfIt) {
    ObservableValue<int> cell;
    Heard heard;
    bool ending = true;
    std::vector<DisposablePtr> subscriptions;
    SubscribeFive(cell, GetParam(), heard, ending, subscriptions);
    cell.SetValue(1);
    EXPECT_EQ(heard, GetParam().liveHeard);
    heard.clear();
    cell.SetValue(2);
    EXPECT_EQ(heard, GetParam().survivors);
}

// A broadcast reaches everyone it began with; the next push, those who are left.
template <class Channel>
void ExpectBroadcastReachesEveryoneItBeganWith(const EndingCase& row) {
    Channel channel;
    Heard heard;
    bool ending = true;
    std::vector<DisposablePtr> subscriptions;
    SubscribeFive(channel, row, heard, ending, subscriptions);
    Kind<Channel>::Push(channel);
    EXPECT_EQ(heard, (Heard{"0", "1", "2", "3", "4"}));
    heard.clear();
    Kind<Channel>::Push(channel);
    EXPECT_EQ(heard, row.survivors);
}

TEST_P(EndingDuringAPush, TriggerReachesEveryoneItBeganWith) {
    ExpectBroadcastReachesEveryoneItBeganWith<ReactiveTrigger>(GetParam());
}

// Observers of every key and of the pushed key, in turn.
TEST_P(EndingDuringAPush, KeyedSubjectReachesEveryoneItBeganWith) {
    ExpectBroadcastReachesEveryoneItBeganWith<ChannelKinds::KeyedChannel>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Subscribers, EndingDuringAPush, ::testing::ValuesIn(kEndingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The subscriber list behind the channels, cleared by its first subscriber during a push:
// what that push still reaches, and that nothing is heard after it. Cleared at once, a push
// begun inside the handler after the clear reaches no one.
struct ClearCase {
    const char* name;
    Orbant::Reactive::Detail::SubscriberList<std::function<void()>>::Ending ending;
    bool live;
    Heard heard;
};

void PrintTo(const ClearCase& row, std::ostream* out) {
    *out << row.name;
}

using Ending = Orbant::Reactive::Detail::SubscriberList<std::function<void()>>::Ending;

const ClearCase kClearCases[] = {
    {"NowStopsALivePush", Ending::Now, true, {"0"}},
    {"NowLetsABroadcastFinish", Ending::Now, false, {"0", "1", "2"}},
    {"AfterRunningPushesLetsALivePushFinish", Ending::AfterRunningPushes, true, {"0", "1", "2"}},
    {"AfterRunningPushesLetsABroadcastFinish", Ending::AfterRunningPushes, false, {"0", "1", "2"}},
};

class ClearDuringAPush : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearDuringAPush, ReachesWhatItsEndingSaysAndNoOneAfter) {
    const ClearCase& row = GetParam();
    Orbant::Reactive::Detail::SubscriberList<std::function<void()>> list;
    Heard heard;
    auto push = [&] {
        if (row.live)
            list.PushLive();
        else
            list.PushBroadcast();
    };
    bool clearing = true;
    for (int i = 0; i < 3; ++i) {
        list.Add([&, i] {
            heard.push_back(std::to_string(i));
            if (i != 0 || !clearing)
                return;
            clearing = false;
            list.Clear(row.ending);
            if (row.ending == Ending::Now)
                push();
        });
    }
    push();
    EXPECT_EQ(heard, row.heard);
    EXPECT_EQ(list.Count(), 0u);
    heard.clear();
    push();
    EXPECT_TRUE(heard.empty());
}

INSTANTIATE_TEST_SUITE_P(Subscribers, ClearDuringAPush, ::testing::ValuesIn(kClearCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
