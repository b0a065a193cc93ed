#pragma once

// How each kind of channel is subscribed to and pushed, so that one typed test covers them
// all, and whether a subscriber ended during a push still hears it: a broadcast (a trigger, a
// stream) reaches everyone it began with; a value cell or an event skips those ended ahead of
// it, and reaches those who join during it.
#include <utility>

#include "framework/Disposable.h"
#include "framework/KeyedSubject.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace ChannelKinds {

using Orbant::Framework::DisposablePtr;
using Orbant::Reactive::KeyedSubject;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveEvent;
using Orbant::Reactive::ReactiveTrigger;
using Orbant::Reactive::Subject;

template <class Channel>
struct Kind;

template <>
struct Kind<ReactiveTrigger> {
    static constexpr bool kLive = false;
    template <class F>
    static DisposablePtr Subscribe(const ReactiveTrigger& channel, F heard) {
        return channel.Subscribe(std::move(heard));
    }
    static void Push(ReactiveTrigger& channel) { channel.Notify(); }
};

template <>
struct Kind<Subject<int>> {
    static constexpr bool kLive = false;
    template <class F>
    static DisposablePtr Subscribe(const Subject<int>& channel, F heard) {
        return channel.Subscribe([heard = std::move(heard)](const int&) { heard(); });
    }
    static void Push(Subject<int>& channel) { channel.OnNext(1); }
};

template <>
struct Kind<ObservableValue<int>> {
    static constexpr bool kLive = true;
    template <class F>
    static DisposablePtr Subscribe(const ObservableValue<int>& channel, F heard) {
        return channel.SubscribeWithSkip([heard = std::move(heard)](const int&) { heard(); });
    }
    static void Push(ObservableValue<int>& channel) { channel.SetValue(channel.Value() + 1); }
};

template <>
struct Kind<ReactiveEvent<int>> {
    static constexpr bool kLive = true;
    template <class F>
    static DisposablePtr Subscribe(const ReactiveEvent<int>& channel, F heard) {
        return channel.SubscribeWithSkip([heard = std::move(heard)](int) { heard(); });
    }
    static void Push(ReactiveEvent<int>& channel) { channel.Notify(1); }
};

// An event of two arguments keeps its subscribers' actions in a holder of its own.
template <>
struct Kind<ReactiveEvent<int, int>> {
    static constexpr bool kLive = true;
    template <class F>
    static DisposablePtr Subscribe(const ReactiveEvent<int, int>& channel, F heard) {
        return channel.SubscribeWithSkip([heard = std::move(heard)](int, int) { heard(); });
    }
    static void Push(ReactiveEvent<int, int>& channel) { channel.Notify(1, 2); }
};

// A keyed subject whose observers listen to every key and to the key pushed in turn, so that
// each push walks the two lists together.
struct KeyedChannel {
    KeyedSubject<int, int> subject;
    int subscribed = 0;
};

template <>
struct Kind<KeyedChannel> {
    static constexpr bool kLive = false;
    template <class F>
    static DisposablePtr Subscribe(KeyedChannel& channel, F heard) {
        auto handler = [heard = std::move(heard)](const int&) { heard(); };
        if (channel.subscribed++ % 2 == 0)
            return channel.subject.Subscribe(std::move(handler));
        return channel.subject.Of(1).Subscribe(std::move(handler));
    }
    static void Push(KeyedChannel& channel) { channel.subject.OnNext(1, 1); }
};

}  // namespace ChannelKinds
