/*
 * Pins down who hears a push, in what order and with which value, by letting handlers append to a
 * local list and comparing it with the exact sequence expected. A trigger carries no value and
 * delivers to the subscribers it had when the push began. Events and value cells store the new
 * value first and then walk their live list, so changes made by a handler count within the same
 * push. Their plain subscribers are also handed the stored value while subscribing, which the
 * skipping variants leave out. Handles are kept in locals even where nothing reads them, because
 * dropping one ends its subscription.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "framework/ObjectDisposedError.h"
#include "framework/ObservableDictionary.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace {

using namespace Orbant::Reactive;
using Orbant::Framework::DisposablePtr;

// Has no content: the tests pass pointers to it as payloads and dictionary keys, and tell two of
// them apart by address alone.
struct Record {};

// The first Notify finds no subscribers and leaves nothing behind for later ones. The second
// reaches both, and the third only "b", which gives a, b, b.
TEST(ReactiveTrigger, CallsCurrentSubscribersInOrderAndForgetsThePast) {
    ReactiveTrigger trigger;
    std::vector<std::string> heard;
    trigger.Notify();
    auto a = trigger.Subscribe([&] { heard.push_back("a"); });
    auto b = trigger.Subscribe([&] { heard.push_back("b"); });
    trigger.Notify();
    a->Dispose();
    trigger.Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(ReactiveTrigger, DeliversOnTheSubscriberListAsThePushBegan) {
    ReactiveTrigger trigger;
    std::vector<std::string> heard;
    // Both handles are declared ahead of the handler that captures them by reference. `second` is
    // filled only after `first` has subscribed, which puts "first" earlier in the delivery order.
    DisposablePtr second;
    DisposablePtr late;
    auto first = trigger.Subscribe([&] {
        heard.push_back("first");
        // Ending "second" here does not take it out of the push already running, so it is still
        // heard once. "late" joins the list but has to wait for the next push.
        second->Dispose();
        // Without this check the second push would subscribe again and replace the handle, ending
        // the subscription that the test is following.
        if (!late)
            late = trigger.Subscribe([&] { heard.push_back("late"); });
    });
    second = trigger.Subscribe([&] { heard.push_back("second"); });

    trigger.Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    heard.clear();
    trigger.Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST(ReactiveTrigger, FailsOnceDisposed) {
    ReactiveTrigger trigger;
    int heard = 0;
    auto subscription = trigger.Subscribe([&] { ++heard; });
    trigger.Dispose();
    // A disposed trigger throws on both pushing and subscribing, whereas a disposed event or value
    // cell accepts both calls silently.
    EXPECT_THROW(trigger.Notify(), Orbant::Framework::ObjectDisposedError);
    EXPECT_THROW(trigger.Subscribe([] {}), Orbant::Framework::ObjectDisposedError);
    EXPECT_EQ(heard, 0);
}

TEST(ReactiveEvent, EmptyEventDeliversTheDefaultAtOnceButNotToSkippingSubscribers) {
    // The payload is a pointer, so an event that has never been notified holds nullptr, and that
    // is what a plain subscriber receives before Subscribe returns.
    ReactiveEvent<const Record*> event;
    std::vector<const Record*> plain;
    std::vector<const Record*> skipping;
    auto a = event.Subscribe([&](const Record* r) { plain.push_back(r); });
    auto b = event.SubscribeWithSkip([&](const Record* r) { skipping.push_back(r); });
    EXPECT_EQ(plain, (std::vector<const Record*>{nullptr}));
    EXPECT_TRUE(skipping.empty());

    Record record;
    event.Notify(&record);
    EXPECT_EQ(plain, (std::vector<const Record*>{nullptr, &record}));
    EXPECT_EQ(skipping, (std::vector<const Record*>{&record}));
}

TEST(ReactiveEvent, RepeatsEqualValuesAndRemembersOnlyTheLast) {
    ReactiveEvent<int> event;
    std::vector<int> early;
    auto a = event.SubscribeWithSkip([&](int v) { early.push_back(v); });
    event.Notify(4);
    // An event does not compare values: the second 4 is delivered like the first, so `early` ends
    // as 4, 4, 9.
    event.Notify(4);
    std::vector<int> late;
    // Only the last value is replayed. Two 4s were pushed before this point, yet `late` gets a
    // single 4 on subscribing and then the 9.
    auto b = event.Subscribe([&](int v) { late.push_back(v); });
    event.Notify(9);
    EXPECT_EQ(early, (std::vector<int>{4, 4, 9}));
    EXPECT_EQ(late, (std::vector<int>{4, 9}));
}

TEST(ReactiveEvent, OnceWithSkipHearsOnlyTheNextNotification) {
    ReactiveEvent<int> event;
    std::vector<int> heard;
    auto once = event.SubscribeOnceWithSkip([&](int v) { heard.push_back(v); });
    event.Notify(1);
    event.Notify(2);
    event.Notify(3);
    // The one-shot subscription already ended itself on the value 1, so this shows that disposing
    // its handle afterwards is still allowed.
    once->Dispose();
    EXPECT_EQ(heard, (std::vector<int>{1}));
}

// Like every subscription, a one-shot one lasts only as long as its handle.
TEST(ReactiveEvent, OnceWithSkipEndsWhenItsHandleIsDropped) {
    ReactiveEvent<int> event;
    std::vector<int> heard;
    // Assigning to std::ignore keeps nothing, so the returned handle is destroyed at the end of
    // this statement and the subscription is gone before the 5 is pushed.
    std::ignore = event.SubscribeOnceWithSkip([&](int v) { heard.push_back(v); });
    event.Notify(5);
    EXPECT_TRUE(heard.empty());
}

TEST(ReactiveEvent, OnceWithSkipDisposedEarlyHearsNothing) {
    ReactiveEvent<int> event;
    int heard = 0;
    event.SubscribeOnceWithSkip([&](int) { ++heard; })->Dispose();
    event.Notify(1);
    EXPECT_EQ(heard, 0);
}

// The event stores 7 before calling anyone, so the plain subscription made inside "first" is
// greeted with 7 on the spot. Both new subscribers are then appended to the live list and reached
// after "second". The plain one therefore hears 7 twice and the skipping one once.
TEST(ReactiveEvent, SubscriptionMadeDuringADeliveryIsAppendedAndHearsItToo) {
    ReactiveEvent<int> event;
    std::vector<std::string> heard;
    DisposablePtr plain;
    DisposablePtr skipping;
    auto first = event.SubscribeWithSkip([&](int v) {
        heard.push_back("first " + std::to_string(v));
        if (!plain) {
            plain = event.Subscribe([&](int w) { heard.push_back("plain " + std::to_string(w)); });
            skipping = event.SubscribeWithSkip(
                [&](int w) { heard.push_back("skip " + std::to_string(w)); });
        }
    });
    auto second =
        event.SubscribeWithSkip([&](int v) { heard.push_back("second " + std::to_string(v)); });

    event.Notify(7);

    EXPECT_EQ(heard,
              (std::vector<std::string>{"first 7", "plain 7", "second 7", "plain 7", "skip 7"}));
}

TEST(ReactiveEvent, SubscriptionDisposedDuringADeliveryIsSkipped) {
    ReactiveEvent<int> event;
    std::vector<std::string> heard;
    DisposablePtr second;
    auto first = event.SubscribeWithSkip([&](int) {
        heard.push_back("first");
        // Delivery checks the live list, so "second" is passed over within this same push while
        // "third" is still reached. The second Notify disposes the same handle again, which has no
        // further effect.
        second->Dispose();
    });
    second = event.SubscribeWithSkip([&](int) { heard.push_back("second"); });
    auto third = event.SubscribeWithSkip([&](int) { heard.push_back("third"); });
    event.Notify(1);
    event.Notify(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third", "first", "third"}));
}

TEST(ReactiveEvent, NestedNotificationsCompleteDepthFirst) {
    ReactiveEvent<int> outer;
    ReactiveTrigger inner;
    std::vector<std::string> heard;
    auto innerListener = inner.Subscribe([&] { heard.push_back("inner"); });
    auto a = outer.SubscribeWithSkip([&](int) {
        heard.push_back("a");
        // The inner push runs to its end before this call returns, so "inner" lands between "a"
        // and "b" instead of after the outer delivery.
        inner.Notify();
    });
    auto b = outer.SubscribeWithSkip([&](int) { heard.push_back("b"); });
    outer.Notify(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "inner", "b"}));
}

TEST(ReactiveEvent, HandlerErrorReachesTheNotifierAndStopsLaterSubscribers) {
    ReactiveEvent<int> event;
    bool laterRan = false;
    auto a = event.SubscribeWithSkip([](int) { throw std::runtime_error("bad handler"); });
    auto b = event.SubscribeWithSkip([&](int) { laterRan = true; });
    EXPECT_THROW(event.Notify(1), std::runtime_error);
    EXPECT_FALSE(laterRan);
    // The value was stored before the handler threw and is not rolled back, so the event reads 1
    // even though the later subscriber never heard it.
    EXPECT_EQ(event.Value(), 1);
}

// Comparing the pointers with `winner` and `loser` proves that the arguments arrive in the order
// they were passed; a swap would put "?" in the text. The leading "0 " is the greeting of the one
// plain subscriber, the sum of four default ints, and the closing "10 " is 1+2+3+4.
TEST(ReactiveEvent, UnpacksEveryArity) {
    Record winner;
    Record loser;
    ReactiveEvent<const Record*, int> merged;
    ReactiveEvent<const Record*, const Record*, int> fight;
    ReactiveEvent<int, int, int, int> four;
    std::string heard;
    auto a = merged.SubscribeWithSkip([&](const Record* r, int gained) {
        heard += (r == &winner ? "merge+" : "?") + std::to_string(gained) + " ";
    });
    auto b = fight.SubscribeWithSkip([&](const Record* w, const Record* l, int gained) {
        heard += std::string(w == &winner && l == &loser ? "fight+" : "?") +
                 std::to_string(gained) + " ";
    });
    auto c = four.Subscribe(
        [&](int p, int q, int r, int s) { heard += std::to_string(p + q + r + s) + " "; });
    merged.Notify(&winner, 3);
    fight.Notify(&winner, &loser, 5);
    four.Notify(1, 2, 3, 4);
    EXPECT_EQ(heard, "0 merge+3 fight+5 10 ");
}

TEST(ReactiveEvent, DisposedEventEndsSubscriptionsAndStoresSilently) {
    ReactiveEvent<int> event;
    std::vector<int> heard;
    auto a = event.SubscribeWithSkip([&](int v) { heard.push_back(v); });
    event.Dispose();
    event.Notify(3);
    // Subscribing to a disposed event does not throw, but the new subscriber gets no greeting,
    // although the event holds the 3 stored just before.
    auto b = event.Subscribe([&](int v) { heard.push_back(v); });
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(event.Value(), 3);
}

// The first 2 heard is the greeting. Setting 2 again and the second 5 are equal to the stored
// value and stay silent, which leaves 2, 5.
TEST(ObservableValue, NotifiesOnlyRealChanges) {
    ObservableValue<int> cell(2);
    std::vector<int> heard;
    auto a = cell.Subscribe([&](int v) { heard.push_back(v); });
    cell.SetValue(2);
    cell.SetValue(5);
    cell.SetValue(5);
    EXPECT_EQ(heard, (std::vector<int>{2, 5}));
}

TEST(ObservableValue, DisposedDuringADeliveryStopsItAndForgetsEverySubscriber) {
    ObservableValue<int> cell;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> heldByLater = held;
    bool laterRan = false;
    auto disposer = cell.SubscribeWithSkip([&](int) { cell.Dispose(); });
    auto later = cell.SubscribeWithSkip([&, held](int) { laterRan = true; });
    // From here the copy captured by the second handler is the only owner of the int. If
    // `heldByLater` has expired after the push, the cell has destroyed that handler, even though
    // the handle `later` is still alive.
    held.reset();

    cell.SetValue(1);

    EXPECT_FALSE(laterRan);
    EXPECT_TRUE(heldByLater.expired());
}

TEST(ObservableValue, DisposedCellStoresSilentlyAndGreetsNoNewSubscriber) {
    ObservableValue<int> cell(4);
    std::vector<int> heard;
    auto before = cell.SubscribeWithSkip([&](int v) { heard.push_back(v); });
    cell.Dispose();
    auto plain = cell.Subscribe([&](int v) { heard.push_back(v); });
    auto skipping = cell.SubscribeWithSkip([&](int v) { heard.push_back(v); });
    cell.SetValue(7);
    // Forcing a notice gets past the comparison with the stored value, but not past disposal.
    cell.SetValueAndForceNotify(7);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(cell.Value(), 7);
    EXPECT_TRUE(cell.IsDisposed());
}

// Setting a key to the value it already has still raises a replace notice, "1->1", but no count
// notice because the size stays the same. Adds and removals raise their own notice first and the
// new count after it.
TEST(ObservableDictionary, RaisesAddReplaceRemoveAndCountNoticesInInsertionOrder) {
    ObservableDictionary<const Record*, int> map;
    Record first;
    Record second;
    std::vector<std::string> notices;
    auto add = map.ObserveAdd().Subscribe(
        [&](const auto& e) { notices.push_back("add " + std::to_string(e.Value)); });
    auto replace = map.ObserveReplace().Subscribe([&](const auto& e) {
        notices.push_back("replace " + std::to_string(e.OldValue) + "->" +
                          std::to_string(e.NewValue));
    });
    auto remove = map.ObserveRemove().Subscribe(
        [&](const auto& e) { notices.push_back("remove " + std::to_string(e.Value)); });
    auto count = map.ObserveCountChanged().Subscribe(
        [&](int n) { notices.push_back("count " + std::to_string(n)); });

    map.Set(&first, 1);
    map.Set(&second, 2);
    map.Set(&first, 1);
    map.Remove(&first);
    // A key that returns after removal goes to the end, so iteration gives `second` before
    // `first`.
    map.Set(&first, 3);

    EXPECT_EQ(notices,
              (std::vector<std::string>{"add 1", "count 1", "add 2", "count 2", "replace 1->1",
                                        "remove 1", "count 1", "add 3", "count 2"}));
    std::vector<const Record*> order;
    for (const auto& [key, value] : map)
        order.push_back(key);
    EXPECT_EQ(order, (std::vector<const Record*>{&second, &first}));
}

TEST(ObservableDictionary, ReadingAMissingKeyFails) {
    ObservableDictionary<const Record*, int> map;
    Record absent;
    // Reading with [] throws for an absent key instead of inserting a default as std::map does.
    // Removing an absent key only reports false.
    EXPECT_THROW((void)map[&absent], KeyNotFoundError);
    EXPECT_FALSE(map.Remove(&absent));
}

// A subscription lasts as long as its handle: whatever a dropped handle registered is never
// called again, on every kind of channel.
TEST(Subscription, DroppedHandleEndsItOnEveryChannel) {
    ReactiveTrigger trigger;
    ReactiveEvent<int> event;
    ObservableValue<int> cell;
    ObservableDictionary<int, int> dictionary;
    int heard = 0;
    auto keep = trigger.Subscribe([&] { ++heard; });
    {
        // Each dropped subscriber would add 100 and the kept one adds 1, so a total of exactly 1
        // shows that none of the four survived the block.
        auto a = trigger.Subscribe([&] { heard += 100; });
        auto b = event.SubscribeWithSkip([&](int) { heard += 100; });
        auto c = cell.SubscribeWithSkip([&](int) { heard += 100; });
        auto d = dictionary.ObserveAdd().Subscribe([&](const auto&) { heard += 100; });
    }
    trigger.Notify();
    event.Notify(1);
    cell.SetValue(2);
    dictionary.Add(1, 1);
    EXPECT_EQ(heard, 1);
}

TEST(Subscription, HandleDroppedDuringADeliveryKeepsTheChannelsOrder) {
    ReactiveTrigger trigger;
    std::vector<std::string> heard;
    Orbant::Framework::DisposablePtr second;
    auto first = trigger.Subscribe([&] {
        heard.emplace_back("first");
        second.reset();
    });
    second = trigger.Subscribe([&] { heard.emplace_back("second"); });
    trigger.Notify();
    trigger.Notify();
    // A trigger delivers on the list as the push began: the dropped subscriber still hears the
    // push during which it went.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));

    ObservableValue<int> cell;
    std::vector<int> values;
    Orbant::Framework::DisposablePtr later;
    auto dropper = cell.SubscribeWithSkip([&](int v) {
        values.push_back(v);
        later.reset();
    });
    // Values are recorded negated, so a call to this handler would show up as -1 beside the
    // dropper's 1.
    later = cell.SubscribeWithSkip([&](int v) { values.push_back(-v); });
    cell.SetValue(1);
    // A value cell delivers on the live list: the dropped subscriber is skipped at once.
    EXPECT_EQ(values, std::vector<int>{1});
}

}  // namespace
