// How channels behave when a handler pushes again, subscribes or unsubscribes while a push is
// running, at one level and nested. A trigger (and the dictionary's notice streams) delivers
// on the subscriber list as each push began; a value cell delivers on its live list.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ObjectDisposedError.h"
#include "framework/ObservableDictionary.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace {

using namespace Orbant::Reactive;
using Orbant::Framework::DisposablePtr;
using Heard = std::vector<std::string>;

// "a" and 3 give "a3". Built by appending: g++ 12 mistakes `"a" + std::to_string(3)` for an
// overlapping copy when warnings are errors.
std::string Tagged(const char* name, int value) {
    std::string tag(name);
    tag.append(std::to_string(value));
    return tag;
}

// The number in each entry is the depth: 0 for the outer push, 1 for the inner. The inner push
// runs inside the first handler, so b hears it before it hears the outer one.
TEST(TriggerNesting, InnerPushCompletesBeforeTheOuterGoesOn) {
    ReactiveTrigger trigger;
    Heard heard;
    int depth = 0;
    auto a = trigger.Subscribe([&] {
        heard.push_back(Tagged("a", depth));
        // Only the outermost call pushes again; without this test the handler would recurse
        // without end.
        if (depth == 0) {
            ++depth;
            trigger.Notify();
            --depth;
        }
    });
    auto b = trigger.Subscribe([&] { heard.push_back(Tagged("b", depth)); });
    trigger.Notify();
    EXPECT_EQ(heard, (Heard{"a0", "a1", "b1", "b0"}));
}

TEST(TriggerNesting, EachPushKeepsTheListItBeganWith) {
    ReactiveTrigger trigger;
    Heard heard;
    int depth = 0;
    // The handlers capture these by reference and use them only once a push runs, by when b and c
    // have been assigned.
    DisposablePtr b;
    DisposablePtr c;
    DisposablePtr late;
    auto a = trigger.Subscribe([&] {
        heard.push_back(Tagged("a", depth));
        if (depth == 0) {
            // Disposed before the inner push begins: the inner push skips b, the outer one
            // (begun before) still reaches it.
            b->Dispose();
            ++depth;
            trigger.Notify();
            --depth;
        }
    });
    b = trigger.Subscribe([&] { heard.push_back(Tagged("b", depth)); });
    c = trigger.Subscribe([&] {
        heard.push_back(Tagged("c", depth));
        if (depth == 1) {
            // Disposed during the inner push, after the outer began: both still reach c
            // where they have not yet passed it; added during the inner push: neither
            // reaches late.
            c->Dispose();
            late = trigger.Subscribe([&] { heard.push_back(Tagged("late", depth)); });
        }
    });
    auto d = trigger.Subscribe([&] { heard.push_back(Tagged("d", depth)); });

    // The outer push starts with a, b, c, d. After b goes, the inner one starts with a, c, d and
    // so gives a1, c1, d1; then the outer one carries on with b0, c0, d0.
    trigger.Notify();
    EXPECT_EQ(heard, (Heard{"a0", "a1", "c1", "d1", "b0", "c0", "d0"}));

    heard.clear();
    // By now the list is a, d, late. Disposing b again changes nothing, and c is no longer there
    // to add another subscriber.
    trigger.Notify();
    EXPECT_EQ(heard, (Heard{"a0", "a1", "d1", "late1", "d0", "late0"}));
}

TEST(TriggerNesting, SubscriberDisposingItselfHearsThatPushOnly) {
    ReactiveTrigger trigger;
    Heard heard;
    DisposablePtr self;
    self = trigger.Subscribe([&] {
        heard.push_back("self");
        self->Dispose();
        // A second Dispose on the same subscription must be harmless, even from within its own
        // handler.
        self->Dispose();
    });
    auto other = trigger.Subscribe([&] { heard.push_back("other"); });
    trigger.Notify();
    trigger.Notify();
    EXPECT_EQ(heard, (Heard{"self", "other", "other"}));
}

TEST(TriggerNesting, HandlerErrorInANestedPushLeavesTheTriggerSound) {
    ReactiveTrigger trigger;
    Heard heard;
    bool fail = true;
    int depth = 0;
    DisposablePtr gone;
    auto a = trigger.Subscribe([&] {
        heard.push_back(Tagged("a", depth));
        if (depth == 0) {
            gone->Dispose();
            ++depth;
            // Puts depth back even when the nested push throws. With a plain decrement after the
            // call, depth would stay at 1 and the next push from the test would not nest.
            struct Restore {
                int& depth;
                ~Restore() { --depth; }
            } restore{depth};
            trigger.Notify();
        }
    });
    gone = trigger.Subscribe([&] { heard.push_back("gone"); });
    auto thrower = trigger.Subscribe([&] {
        if (fail)
            throw std::runtime_error("handler failed");
        heard.push_back("thrower");
    });
    auto last = trigger.Subscribe([&] { heard.push_back(Tagged("last", depth)); });

    // The inner push skips gone and fails at thrower. The exception then passes through the first
    // handler and ends the outer push as well, so last hears neither.
    EXPECT_THROW(trigger.Notify(), std::runtime_error);
    EXPECT_EQ(heard, (Heard{"a0", "a1"}));

    fail = false;
    heard.clear();
    // Already disposed by the first handler; the repeat must not upset the list. The push below
    // then runs complete at both levels.
    gone->Dispose();
    trigger.Notify();
    EXPECT_EQ(heard, (Heard{"a0", "a1", "thrower", "last1", "thrower", "last0"}));
}

TEST(TriggerNesting, DisposedDuringAPushFinishesThatPushAndRefusesTheNext) {
    ReactiveTrigger trigger;
    Heard heard;
    auto a = trigger.Subscribe([&] {
        heard.push_back("a");
        trigger.Dispose();
        // The error is caught inside the handler, so the outer push is not broken off and goes on
        // to b. Disposal refuses new pushes but lets the running one finish.
        EXPECT_THROW(trigger.Notify(), Orbant::Framework::ObjectDisposedError);
    });
    auto b = trigger.Subscribe([&] { heard.push_back("b"); });
    trigger.Notify();
    EXPECT_EQ(heard, (Heard{"a", "b"}));
    EXPECT_THROW(trigger.Notify(), Orbant::Framework::ObjectDisposedError);
}

TEST(TriggerNesting, TriggerReleasedDuringItsPushFinishesIt) {
    auto trigger = std::make_shared<ReactiveTrigger>();
    Heard heard;
    auto a = trigger->Subscribe([&] {
        heard.push_back("a");
        // The handler refers to the test's own pointer, so this drops the last one while Notify is
        // still on the stack. The push must not depend on the trigger object after this point in
        // order to reach b.
        trigger.reset();
    });
    auto b = trigger->Subscribe([&] { heard.push_back("b"); });
    trigger->Notify();
    EXPECT_EQ(heard, (Heard{"a", "b"}));
    // The subscriptions outlive the trigger; ending them then does nothing.
    a->Dispose();
    b->Dispose();
}

TEST(TriggerNesting, ManySubscribersDisposedDuringAPushAreAllForgottenAfterIt) {
    Subject<int> subject;
    std::vector<DisposablePtr> subscriptions;
    int heard = 0;
    subscriptions.push_back(subject.Subscribe([&](const int&) {
        // Every other subscriber ends during the push and still hears it.
        for (size_t i = 1; i < subscriptions.size(); i += 2)
            subscriptions[i]->Dispose();
    }));
    for (int i = 0; i < 100; ++i)
        subscriptions.push_back(subject.Subscribe([&](const int&) { ++heard; }));
    subject.OnNext(1);
    EXPECT_EQ(heard, 100);
    // What remains is this first handler plus the 50 subscribers at even indices.
    EXPECT_EQ(subject.ObserverCount(), 51u);
    heard = 0;
    // The first handler disposes the same 50 again, which has no effect.
    subject.OnNext(2);
    EXPECT_EQ(heard, 50);
}

TEST(DictionaryNesting, NoticeRaisedInsideANoticeIsDeliveredFirst) {
    ObservableDictionary<int, int> map;
    Heard heard;
    auto add = map.ObserveAdd().Subscribe([&](const auto& e) {
        heard.push_back(Tagged("add ", e.Key));
        // The nested Set sends both of its notices, add and count, before the outer add notice
        // returns.
        if (e.Key == 1)
            map.Set(2, 0);
    });
    auto count =
        map.ObserveCountChanged().Subscribe([&](int n) { heard.push_back(Tagged("count ", n)); });
    map.Set(1, 0);
    // The outer count notice comes last and also says 2, not 1: the count is taken after the add
    // handlers have run, when both keys are present.
    EXPECT_EQ(heard, (Heard{"add 1", "add 2", "count 2", "count 2"}));
}

TEST(ValueNesting, InnerWriteIsDeliveredToEveryoneBeforeTheOuterGoesOn) {
    ObservableValue<int> cell;
    Heard heard;
    // SubscribeWithSkip does not deliver the value the cell holds at that moment, so the list
    // starts with the first write.
    auto a = cell.SubscribeWithSkip([&](int v) {
        heard.push_back(Tagged("a", v));
        if (v == 1)
            cell.SetValue(2);
    });
    auto b = cell.SubscribeWithSkip([&](int v) { heard.push_back(Tagged("b", v)); });
    cell.SetValue(1);
    // A delivery carries the value of its own write, so b hears 2 and then 1 although the cell
    // holds 2. A handler that needs the latest state has to read the cell.
    EXPECT_EQ(heard, (Heard{"a1", "a2", "b2", "b1"}));
    EXPECT_EQ(cell.Value(), 2);
}

TEST(ValueNesting, NestedDeliveriesWorkOnTheLiveList) {
    ObservableValue<int> cell;
    Heard heard;
    DisposablePtr b;
    DisposablePtr late;
    auto a = cell.SubscribeWithSkip([&](int v) {
        heard.push_back(Tagged("a", v));
        // Nests on the value 1 only, so the later write of 3 is a single plain delivery.
        if (v == 1)
            cell.SetValue(2);
    });
    b = cell.SubscribeWithSkip([&](int v) {
        heard.push_back(Tagged("b", v));
        // Ended during the inner delivery: the outer one skips it too. Added during it:
        // both the inner and the outer delivery reach the newcomer.
        b->Dispose();
        late = cell.SubscribeWithSkip([&](int w) { heard.push_back(Tagged("late", w)); });
    });
    auto c = cell.SubscribeWithSkip([&](int v) { heard.push_back(Tagged("c", v)); });

    cell.SetValue(1);
    // The inner delivery passes a, b, c and then the newcomer added by b. The outer one resumes
    // after a, finds b gone, and reaches c and late with its own value 1. A trigger would have
    // given b the outer push and kept late out of both.
    EXPECT_EQ(heard, (Heard{"a1", "a2", "b2", "c2", "late2", "c1", "late1"}));

    heard.clear();
    cell.SetValue(3);
    EXPECT_EQ(heard, (Heard{"a3", "c3", "late3"}));
}

TEST(ValueNesting, DisposedInANestedDeliveryStopsEveryLevel) {
    ObservableValue<int> cell;
    Heard heard;
    auto a = cell.SubscribeWithSkip([&](int v) {
        heard.push_back(Tagged("a", v));
        if (v == 1)
            cell.SetValue(2);
    });
    auto b = cell.SubscribeWithSkip([&](int v) {
        heard.push_back(Tagged("b", v));
        // Runs in the inner delivery. It ends that one before c, and the outer one then reaches
        // neither b nor c.
        cell.Dispose();
    });
    auto c = cell.SubscribeWithSkip([&](int v) { heard.push_back(Tagged("c", v)); });
    cell.SetValue(1);
    EXPECT_EQ(heard, (Heard{"a1", "a2", "b2"}));
    // A disposed cell still stores what is written and tells nobody, where a disposed trigger
    // throws.
    cell.SetValue(5);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(cell.Value(), 5);
}

TEST(ValueNesting, ErrorInANestedDeliveryLeavesTheCellSound) {
    ObservableValue<int> cell;
    Heard heard;
    DisposablePtr gone;
    auto a = cell.SubscribeWithSkip([&](int v) {
        heard.push_back(Tagged("a", v));
        if (v == 1) {
            gone->Dispose();
            cell.SetValue(2);
        }
    });
    gone = cell.SubscribeWithSkip([&](int) { heard.push_back("gone"); });
    auto thrower = cell.SubscribeWithSkip([&](int v) {
        // Fails on the nested value only, so the write of 3 further down passes through this
        // handler.
        if (v == 2)
            throw std::runtime_error("handler failed");
    });
    auto last = cell.SubscribeWithSkip([&](int v) { heard.push_back(Tagged("last", v)); });

    // The error from the inner delivery leaves through the handler of a and ends the outer one
    // too, so last hears neither 1 nor 2.
    EXPECT_THROW(cell.SetValue(1), std::runtime_error);
    EXPECT_EQ(heard, (Heard{"a1", "a2"}));
    heard.clear();
    // Shows that the failed deliveries left no trace in the list: gone stays removed, and the
    // other subscribers are reached again.
    cell.SetValue(3);
    EXPECT_EQ(heard, (Heard{"a3", "last3"}));
}

TEST(ValueNesting, CellReleasedDuringItsDeliveryFinishesIt) {
    auto cell = std::make_shared<ObservableValue<int>>();
    Heard heard;
    auto a = cell->SubscribeWithSkip([&](int v) {
        heard.push_back(Tagged("a", v));
        // Releases the last reference while SetValue is still running. Although a cell delivers on
        // its live list, b must still be reached with the value 4.
        cell.reset();
    });
    auto b = cell->SubscribeWithSkip([&](int v) { heard.push_back(Tagged("b", v)); });
    cell->SetValue(4);
    EXPECT_EQ(heard, (Heard{"a4", "b4"}));
    // The subscriptions may outlive the cell, and ending them afterwards must do no harm.
    a->Dispose();
    b->Dispose();
}

}  // namespace
