#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ObservableDictionary.h"

namespace {

using Orbant::Framework::DisposablePtr;
using Orbant::Reactive::ObservableDictionary;

std::string Heard(const std::string& who, int key, int value) {
    return who + " " + std::to_string(key) + "=" + std::to_string(value);
}

// Observers of one entry and of every entry hear a notice together, in the order they
// subscribed; observers of other entries hear nothing of it.
TEST(KeyedNotices, OneEntrysObserversHearItsNoticesAmongTheOthersInSubscriptionOrder) {
    ObservableDictionary<int, int> map;
    std::vector<std::string> heard;
    auto listen = [&](const std::string& who) {
        return [&heard, who](const auto& e) { heard.push_back(Heard(who, e.Key, e.NewValue)); };
    };
    map.Set(1, 0);
    map.Set(2, 0);
    auto firstOfOne = map.ObserveReplace(1).Subscribe(listen("one"));
    auto every = map.ObserveReplace().Subscribe(listen("every"));
    auto ofTwo = map.ObserveReplace(2).Subscribe(listen("two"));
    auto secondOfOne = map.ObserveReplace(1).Subscribe(listen("one again"));

    map.Set(1, 5);
    map.Set(2, 6);
    map.Set(3, 7);  // an add: no replace notice
    EXPECT_EQ(heard, (std::vector<std::string>{"one 1=5", "every 1=5", "one again 1=5", "every 2=6",
                                               "two 2=6"}));

    heard.clear();
    firstOfOne->Dispose();
    every.reset();
    map.Set(1, 8);
    EXPECT_EQ(heard, (std::vector<std::string>{"one again 1=8"}));
}

TEST(KeyedNotices, AddAndRemoveOfOneEntryReachOnlyItsObservers) {
    ObservableDictionary<int, int> map;
    std::vector<std::string> heard;
    auto added = map.ObserveAdd(4).Subscribe(
        [&](const auto& e) { heard.push_back(Heard("add", e.Key, e.Value)); });
    auto removed = map.ObserveRemove(4).Subscribe(
        [&](const auto& e) { heard.push_back(Heard("remove", e.Key, e.Value)); });
    map.Set(3, 1);
    map.Set(4, 2);
    map.Remove(3);
    map.Remove(4);
    map.Set(4, 9);
    EXPECT_EQ(heard, (std::vector<std::string>{"add 4=2", "remove 4=2", "add 4=9"}));
}

// The rules of every channel's push: one who subscribes during a push hears the next one, one
// removed during a push still hears it, a notice raised inside a notice is delivered first,
// and a failing handler leaves the stream working.
TEST(KeyedNotices, PushesKeepTheChannelRulesWhenObserversChangeDuringThem) {
    ObservableDictionary<int, int> map;
    map.Set(1, 0);
    map.Set(2, 0);
    std::vector<std::string> heard;
    std::vector<DisposablePtr> late;
    DisposablePtr removedLater;
    auto first = map.ObserveReplace(1).Subscribe([&](const auto& e) {
        heard.push_back(Heard("first", e.Key, e.NewValue));
        if (e.NewValue == 1) {
            late.push_back(map.ObserveReplace(1).Subscribe(
                [&](const auto& n) { heard.push_back(Heard("late", n.Key, n.NewValue)); }));
            removedLater->Dispose();
            map.Set(2, 10);
        }
        if (e.NewValue == 3)
            throw std::runtime_error("handler failed");
    });
    removedLater = map.ObserveReplace(1).Subscribe(
        [&](const auto& e) { heard.push_back(Heard("removed", e.Key, e.NewValue)); });
    auto ofTwo = map.ObserveReplace(2).Subscribe(
        [&](const auto& e) { heard.push_back(Heard("two", e.Key, e.NewValue)); });

    map.Set(1, 1);
    map.Set(1, 2);
    EXPECT_THROW(map.Set(1, 3), std::runtime_error);
    map.Set(1, 4);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1=1", "two 2=10", "removed 1=1", "first 1=2",
                                               "late 1=2", "first 1=3", "first 1=4", "late 1=4"}));
}

}  // namespace
