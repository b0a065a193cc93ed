// Cost of delivering one notification to N subscribers through the game's channels, next to
// two established signal libraries. The game delivers a handful of notices per drop, so what
// matters is the per-subscriber cost and that subscribing allocates little.
#include <benchmark/benchmark.h>

#include <sigc++/sigc++.h>
#include <boost/signals2.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ObservableDictionary.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace {

void TriggerNotify(benchmark::State& state) {
    Orbant::Reactive::ReactiveTrigger trigger;
    long long sum = 0;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(trigger.Subscribe([&sum] { ++sum; }));
    for (auto _ : state)
        trigger.Notify();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void EventNotify(benchmark::State& state) {
    Orbant::Reactive::ReactiveEvent<int> event;
    long long sum = 0;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(event.SubscribeWithSkip([&sum](int v) { sum += v; }));
    for (auto _ : state)
        event.Notify(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The broadcast stream behind the dictionary's notices, without the dictionary's own write.
void SubjectNotify(benchmark::State& state) {
    Orbant::Reactive::Subject<int> subject;
    long long sum = 0;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state)
        subject.OnNext(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void DictionaryReplace(benchmark::State& state) {
    Orbant::Reactive::ObservableDictionary<int, int> map;
    for (int i = 0; i < 64; ++i)
        map.Set(i, i);
    long long sum = 0;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(
            map.ObserveReplace().Subscribe([&sum](const auto& e) { sum += e.NewValue; }));
    int key = 0;
    for (auto _ : state) {
        map.Set(key, key);
        key = (key + 1) & 63;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BoostSignals2Notify(benchmark::State& state) {
    boost::signals2::signal<void(int)> signal;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&sum](int v) { sum += v; });
    for (auto _ : state)
        signal(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SigcNotify(benchmark::State& state) {
    sigc::signal<void(int)> signal;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        signal.connect([&sum](int v) { sum += v; });
    for (auto _ : state)
        signal.emit(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: a plain loop over a vector of std::function, with no protection against a handler
// that changes the list. It sits in an object whose address has escaped, as a signal class's
// member would: each push reads the vector afresh, and the handlers stay opaque calls.
template <class Signature>
struct PlainSignal {
    std::vector<std::function<Signature>> handlers;

    template <class... Args>
    void Emit(const Args&... args) const {
        for (const auto& handler : handlers)
            handler(args...);
    }
};

void PlainFunctionLoop(benchmark::State& state) {
    PlainSignal<void(int)> signal;
    benchmark::DoNotOptimize(&signal);
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        signal.handlers.emplace_back([&sum](int v) { sum += v; });
    for (auto _ : state)
        signal.Emit(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The naive safe broadcast: copy the list of shared handlers before every push.
void SnapshotCopyLoop(benchmark::State& state) {
    std::vector<std::shared_ptr<std::function<void(int)>>> handlers;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        handlers.push_back(std::make_shared<std::function<void(int)>>([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        auto snapshot = handlers;
        for (const auto& handler : snapshot)
            (*handler)(1);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A push whose first subscriber pushes the same trigger once more from inside its handler, so
// every subscriber hears two notifications per outer push, the inner one first.
void TriggerNestedNotify(benchmark::State& state) {
    Orbant::Reactive::ReactiveTrigger trigger;
    long long sum = 0;
    bool inner = false;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    subscriptions.push_back(trigger.Subscribe([&] {
        if (inner)
            return;
        inner = true;
        trigger.Notify();
        inner = false;
    }));
    for (int i = 1; i < state.range(0); ++i)
        subscriptions.push_back(trigger.Subscribe([&sum] { ++sum; }));
    for (auto _ : state)
        trigger.Notify();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// The same for a value cell: the first subscriber writes a second value during the delivery.
void EventNestedNotify(benchmark::State& state) {
    Orbant::Reactive::ReactiveEvent<int> event;
    long long sum = 0;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    subscriptions.push_back(event.SubscribeWithSkip([&](int v) {
        if (v == 1)
            event.Notify(2);
    }));
    for (int i = 1; i < state.range(0); ++i)
        subscriptions.push_back(event.SubscribeWithSkip([&sum](int v) { sum += v; }));
    for (auto _ : state)
        event.Notify(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void EventSubscribeAndDispose(benchmark::State& state) {
    Orbant::Reactive::ReactiveEvent<int> event;
    for (auto _ : state)
        event.SubscribeWithSkip([](int) {})->Dispose();
}

// Each channel against the plain loop under the same conditions: the same handler body and
// subscriber count, pushed in alternating batches of a few microseconds on one thread, so that
// a change of clock speed or of the neighbours' load weighs on both alike. Reports the ratio of
// their total times (channel / loop) and each one's time per push; the order of the two batches
// swaps every iteration.
template <class PushChannel, class PushLoop>
void TimeAgainstPlainLoop(benchmark::State& state, PushChannel pushChannel, PushLoop pushLoop) {
    using Clock = std::chrono::steady_clock;
    const int batch = std::max(8, 4096 / static_cast<int>(state.range(0)));
    Clock::duration channelTime{};
    Clock::duration loopTime{};
    auto timeBatch = [batch](auto& push, Clock::duration& total) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i)
            push();
        total += Clock::now() - start;
    };
    bool channelFirst = true;
    for (auto _ : state) {
        if (channelFirst) {
            timeBatch(pushChannel, channelTime);
            timeBatch(pushLoop, loopTime);
        } else {
            timeBatch(pushLoop, loopTime);
            timeBatch(pushChannel, channelTime);
        }
        channelFirst = !channelFirst;
    }
    const double pushes = static_cast<double>(state.iterations()) * batch;
    const double channelNs = std::chrono::duration<double, std::nano>(channelTime).count();
    const double loopNs = std::chrono::duration<double, std::nano>(loopTime).count();
    state.counters["ratio"] = channelNs / loopNs;
    state.counters["channel_ns"] = channelNs / pushes;
    state.counters["loop_ns"] = loopNs / pushes;
}

void TriggerAgainstPlainLoop(benchmark::State& state) {
    long long sum = 0;
    Orbant::Reactive::ReactiveTrigger trigger;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    PlainSignal<void()> signal;
    benchmark::DoNotOptimize(&signal);
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(trigger.Subscribe([&sum] { ++sum; }));
        signal.handlers.emplace_back([&sum] { ++sum; });
    }
    TimeAgainstPlainLoop(
        state, [&trigger] { trigger.Notify(); }, [&signal] { signal.Emit(); });
    benchmark::DoNotOptimize(sum);
}

void EventAgainstPlainLoop(benchmark::State& state) {
    long long sum = 0;
    Orbant::Reactive::ReactiveEvent<int> event;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    PlainSignal<void(int)> signal;
    benchmark::DoNotOptimize(&signal);
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(event.SubscribeWithSkip([&sum](int v) { sum += v; }));
        signal.handlers.emplace_back([&sum](int v) { sum += v; });
    }
    TimeAgainstPlainLoop(
        state, [&event] { event.Notify(1); }, [&signal] { signal.Emit(1); });
    benchmark::DoNotOptimize(sum);
}

void SubjectAgainstPlainLoop(benchmark::State& state) {
    long long sum = 0;
    Orbant::Reactive::Subject<int> subject;
    std::vector<Orbant::Framework::DisposablePtr> subscriptions;
    PlainSignal<void(const int&)> signal;
    benchmark::DoNotOptimize(&signal);
    for (int i = 0; i < state.range(0); ++i) {
        subscriptions.push_back(subject.Subscribe([&sum](const int& v) { sum += v; }));
        signal.handlers.emplace_back([&sum](const int& v) { sum += v; });
    }
    const int value = 1;
    TimeAgainstPlainLoop(
        state, [&subject, &value] { subject.OnNext(value); },
        [&signal, &value] { signal.Emit(value); });
    benchmark::DoNotOptimize(sum);
}

// libsigc++ under the same conditions, so that each channel can be set beside it at every
// count by way of the same floor, which standalone runs are too noisy to do.
void SigcAgainstPlainLoop(benchmark::State& state) {
    long long sum = 0;
    sigc::signal<void(int)> sigcSignal;
    PlainSignal<void(int)> signal;
    benchmark::DoNotOptimize(&signal);
    for (int i = 0; i < state.range(0); ++i) {
        sigcSignal.connect([&sum](int v) { sum += v; });
        signal.handlers.emplace_back([&sum](int v) { sum += v; });
    }
    TimeAgainstPlainLoop(
        state, [&sigcSignal] { sigcSignal.emit(1); }, [&signal] { signal.Emit(1); });
    benchmark::DoNotOptimize(sum);
}

}  // namespace

BENCHMARK(TriggerNotify)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(EventNotify)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(SubjectNotify)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(DictionaryReplace)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(PlainFunctionLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(SnapshotCopyLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BoostSignals2Notify)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(SigcNotify)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(TriggerNestedNotify)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(EventNestedNotify)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(EventSubscribeAndDispose);
BENCHMARK(TriggerAgainstPlainLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(EventAgainstPlainLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(SubjectAgainstPlainLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(SigcAgainstPlainLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
