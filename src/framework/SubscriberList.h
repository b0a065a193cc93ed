#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "framework/ObjectPool.h"

namespace Orbant::Reactive::Detail {

// The subscriber list behind every channel, in order of subscription.
//
// A push walks the list in place: a broadcast push up to the count the list had when it
// began (so a subscriber added meanwhile first hears the next push), a live push up to the
// current end. A subscriber removed while any push runs is only marked, with the removal's
// sequence number: a broadcast push that began before the removal still reaches it, anything
// later skips it.
//
// A removal with no push running takes the subscriber out at once (its handler is freed
// then): from the end of the list it shortens it, anywhere else it leaves a gap, a stand-in
// that does nothing, which the list closes up once the gaps outnumber the subscribers. So
// subscribers that leave in the order they came (a level's units taken down one after
// another) cost a constant each, not a shift of every later subscriber.
//
// The subscribers sit side by side in one vector, so a push reads them the way a plain loop
// over handlers would. Nothing in that vector moves while a push runs (a handler being called
// lives there): subscribers added during a push wait in a side list of their own nodes, which
// the pushes walk after the main one, and both lists are settled (marked subscribers out,
// newcomers in) when the outermost push ends. A removal with no push running takes the
// subscriber out at once. Handlers are freed only once the list is consistent again, because
// freeing a handler may end other subscriptions of the same list.
//
// So the outermost push, which is nearly every push, finds nothing marked and nobody waiting:
// a broadcast is the plain loop over the handlers, and a live push is that loop up to the
// first subscriber marked meanwhile (usually none), checking each one only from there.
// Whatever happens during a push (a subscriber added or removed, the list cleared, its
// channel let go of) raises one flag, which the push reads when it ends.
template <class Handler>
class SubscriberList {
public:
    // Names one subscription for its whole life; ids grow in order of subscription.
    using Id = std::uint64_t;

    SubscriberList() = default;
    // The subscribers' places come from `pool` (from the heap without one).
    explicit SubscriberList(const Framework::ObjectPool::Handle& pool)
        : _nodes(Framework::PoolAllocator<Node>(pool)) {}
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    Id Add(Handler handler) {
        const Id id = _lastId + 1;
        Add(std::move(handler), id);
        return id;
    }

    // Subscribes under an id the caller counts, above every id the list has seen: lists that
    // share one count keep one order of subscription between them (PushBroadcastMerged).
    void Add(Handler handler, Id id) {
        // An empty handler hears nothing; a no-op in its place spares every push the test.
        if (!handler)
            handler = Idle();
        _lastId = id;
        if (_pushing > 0) {
            _arrivals.push_back(std::make_unique<Node>(Node{std::move(handler), kSubscribed, id}));
            _unsettled = true;
        } else {
            _nodes.push_back(Node{std::move(handler), kSubscribed, id});
            ForgetMarks();
        }
    }

    // Ends one subscription; nothing happens once the list has been cleared.
    void Remove(Id id) {
        if (_cleared)
            return;
        Node* const inMain = FindInMain(id);
        Node* const node = inMain != nullptr ? inMain : FindArrival(id);
        if (node == nullptr || node->removedAt != kSubscribed)
            return;
        node->removedAt = ++_sequence;
        if (_pushing > 0) {
            ++_marked;
            _unsettled = true;
            if (inMain != nullptr && inMain < _markedFrom)
                _markedFrom = inMain;
            return;
        }
        // No push runs, so every subscriber is in the main list.
        Handler gone = std::exchange(node->handler, Idle());
        if (node == &_nodes.back()) {
            _nodes.pop_back();
        } else if (++_gaps > Count()) {
            CloseGaps();
        }
        ForgetMarks();
    }

    // How a cleared list treats the pushes still running.
    enum class Ending {
        // They finish on the subscribers they would have reached without the clear.
        AfterRunningPushes,
        // Every subscriber counts as removed at once: a live push running stops there, and a
        // push begun after the clear (inside a handler) reaches no one. A broadcast already
        // running still reaches everyone it began with, as it does a subscriber removed
        // during it.
        Now,
    };
    // Drops every subscriber for good (the channel is disposed).
    void Clear(Ending ending) {
        if (_cleared)
            return;
        if (ending == Ending::Now) {
            const std::uint64_t at = ++_sequence;
            for (auto& node : _nodes)
                node.removedAt = std::min(node.removedAt, at);
            for (auto& node : _arrivals)
                node->removedAt = std::min(node->removedAt, at);
            _markedFrom = _nodes.data();
        }
        _cleared = true;
        if (_pushing == 0)
            FreeAll();
        else
            _unsettled = true;
    }

    // Delivers to the subscribers the list had when this push began.
    template <class... Args>
    void PushBroadcast(const Args&... args) {
        if (_pushing > 0) {
            PushBroadcastNested(args...);
            return;
        }
        // No push runs, so no subscriber is marked and none waits beside the list; the ones
        // removed during this push still hear it.
        Scope scope(*this);
        const Node* node = _nodes.data();
        const Node* const end = node + _nodes.size();
        for (; node != end; ++node)
            node->handler(args...);
    }

    // Delivers to every subscriber on the list as it goes, newcomers included.
    template <class... Args>
    void PushLive(const Args&... args) {
        Scope scope(*this);
        // No subscriber before the first one marked needs a look; a handler may move that mark
        // down, so it is read again each time. With nothing marked it is the list's end.
        const Node* node = _nodes.data();
        for (; node < _markedFrom; ++node)
            node->handler(args...);
        // Marked subscribers and newcomers are only there while the list is unsettled.
        if (_unsettled)
            PushLiveChecked(node, args...);
    }

    // Delivers to the subscribers two lists had when this push began, as PushBroadcast does
    // for one, in order of their ids across both lists: with ids from one count (the Add that
    // takes an id) that is their order of subscription. The two lists must be distinct.
    template <class... Args>
    static void PushBroadcastMerged(SubscriberList& first, SubscriberList& second,
                                    const Args&... args) {
        BroadcastCursor a(first);
        BroadcastCursor b(second);
        for (;;) {
            const Node* fromA = a.Peek();
            const Node* fromB = b.Peek();
            if (fromA == nullptr && fromB == nullptr)
                return;
            const bool takeA = fromB == nullptr || (fromA != nullptr && fromA->id < fromB->id);
            BroadcastCursor& cursor = takeA ? a : b;
            const Node& node = takeA ? *fromA : *fromB;
            cursor.Advance();
            if (node.removedAt > cursor.began)
                node.handler(args...);
        }
    }

    [[nodiscard]] bool Pushing() const { return _pushing > 0; }

    // Keeps the state that holds this list (its channel's) alive until the outermost push
    // ends: its last owner let go of it from inside a handler.
    void HoldUntilPushEnds(std::shared_ptr<const void> state) noexcept {
        // A second reference is dropped: the first one keeps the state.
        if (!_held)
            _held = std::move(state);
        _unsettled = true;
    }

    [[nodiscard]] size_t Count() const {
        return _cleared ? 0 : _nodes.size() + _arrivals.size() - _marked - _gaps;
    }

    // Where the list, and the channel that holds it, take their memory from.
    [[nodiscard]] Framework::ObjectPool::Handle pool() const {
        return _nodes.get_allocator().pool();
    }

private:
    static constexpr std::uint64_t kSubscribed = std::numeric_limits<std::uint64_t>::max();

    // What a gap, or an empty handler, holds: it ignores every push.
    static Handler Idle() {
        return [](const auto&...) {};
    }

    struct Node {
        Handler handler;
        // kSubscribed while subscribed, else the sequence number of the removal.
        std::uint64_t removedAt = kSubscribed;
        Id id = 0;
    };

    // A push begun inside another: earlier pushes may have marked subscribers and left
    // newcomers beside the list. Kept out of line, so that the plain loop's caller saves no
    // more registers than that loop needs.
    template <class... Args>
    [[gnu::noinline]] void PushBroadcastNested(const Args&... args) {
        const size_t arrived = _arrivals.size();
        const std::uint64_t began = _sequence;
        Scope scope(*this);
        // The main list does not move during a push; the arrivals' list may.
        const Node* node = _nodes.data();
        const Node* const end = node + _nodes.size();
        for (; node != end; ++node) {
            if (node->removedAt > began)
                node->handler(args...);
        }
        for (size_t i = 0; i < arrived; ++i) {
            Node& node = *_arrivals[i];
            if (node.removedAt > began)
                node.handler(args...);
        }
    }

    // The rest of a live push, from the first subscriber marked during it.
    template <class... Args>
    [[gnu::noinline]] void PushLiveChecked(const Node* node, const Args&... args) {
        // The main list cannot grow during a push: newcomers join the arrivals.
        const Node* const end = _nodes.data() + _nodes.size();
        for (; node != end; ++node) {
            if (node->removedAt == kSubscribed)
                node->handler(args...);
        }
        for (size_t i = 0; i < _arrivals.size(); ++i) {
            const Node& arrival = *_arrivals[i];
            if (arrival.removedAt == kSubscribed)
                arrival.handler(args...);
        }
    }

    // Counts the pushes running and settles the list when the outermost one ends, also when a
    // handler fails.
    struct Scope {
        explicit Scope(SubscriberList& list) : list(list) { ++list._pushing; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
            if (--list._pushing == 0 && list._unsettled)
                list.Settle();
        }
        SubscriberList& list;
    };

    // One list's part in a broadcast over two: the subscribers it had when the push began,
    // the main list and then the arrivals there were, with the sequence the push began at.
    struct BroadcastCursor {
        explicit BroadcastCursor(SubscriberList& list)
            : scope(list),
              list(list),
              began(list._sequence),
              mainCount(list._nodes.size()),
              count(mainCount + list._arrivals.size()) {}

        // The next subscriber of the push, or null at its end. The main list does not move
        // during a push; the arrivals' list may, but not the nodes it points to.
        [[nodiscard]] const Node* Peek() const {
            if (next < mainCount)
                return &list._nodes[next];
            return next < count ? list._arrivals[next - mainCount].get() : nullptr;
        }
        void Advance() { ++next; }

        Scope scope;
        const SubscriberList& list;
        const std::uint64_t began;
        const size_t mainCount;
        const size_t count;
        size_t next = 0;
    };

    // Both lists stay in order of subscription, and every arrival came after the main list.
    Node* FindInMain(Id id) {
        auto byId = [](const Node& node, Id wanted) { return node.id < wanted; };
        auto it = std::lower_bound(_nodes.begin(), _nodes.end(), id, byId);
        return it != _nodes.end() && it->id == id ? &*it : nullptr;
    }

    Node* FindArrival(Id id) {
        auto arrival = std::lower_bound(
            _arrivals.begin(), _arrivals.end(), id,
            [](const std::unique_ptr<Node>& node, Id wanted) { return node->id < wanted; });
        if (arrival != _arrivals.end() && (*arrival)->id == id)
            return arrival->get();
        return nullptr;
    }

    void Settle() {
        // Let go of last: it may be the only reference left to the state that holds this list.
        const std::shared_ptr<const void> held = std::move(_held);
        _unsettled = false;
        if (_cleared) {
            FreeAll();
            return;
        }
        std::vector<Handler> gone;
        gone.reserve(_marked + _gaps);
        size_t kept = 0;
        for (size_t i = 0; i < _nodes.size(); ++i) {
            if (_nodes[i].removedAt != kSubscribed)
                gone.push_back(std::move(_nodes[i].handler));
            else if (kept++ != i)
                _nodes[kept - 1] = std::move(_nodes[i]);
        }
        _nodes.resize(kept);
        _gaps = 0;
        auto arrivals = std::move(_arrivals);
        _arrivals.clear();
        for (auto& node : arrivals) {
            if (node->removedAt != kSubscribed)
                gone.push_back(std::move(node->handler));
            else
                _nodes.push_back(std::move(*node));
        }
        _marked = 0;
        ForgetMarks();
        // `gone` and the emptied arrival nodes are freed here, with the list consistent.
    }

    void FreeAll() {
        auto gone = std::move(_nodes);
        auto goneArrivals = std::move(_arrivals);
        _nodes.clear();
        _arrivals.clear();
        _marked = 0;
        _gaps = 0;
        ForgetMarks();
    }

    // Takes the gaps out of the main list, with no push running; their handlers are stand-ins,
    // so nothing is freed that could end another subscription.
    void CloseGaps() {
        std::erase_if(_nodes, [](const Node& node) { return node.removedAt != kSubscribed; });
        _gaps = 0;
    }

    // With no push running nothing is marked, and the main list may have moved.
    void ForgetMarks() { _markedFrom = _nodes.data() + _nodes.size(); }

    std::vector<Node, Framework::PoolAllocator<Node>> _nodes;
    std::vector<std::unique_ptr<Node>> _arrivals;
    Id _lastId = 0;
    std::uint64_t _sequence = 0;
    // The count and the flags side by side: a level keeps a list for each of thousands of
    // keys and channels, and apart each would take a word of its own.
    int _pushing = 0;
    bool _cleared = false;
    // Something happened during a push that its end must settle.
    bool _unsettled = false;
    size_t _marked = 0;
    // Subscribers removed with no push running that still hold their place in the main list.
    size_t _gaps = 0;
    // Every subscriber of the main list before it is still subscribed, or a gap whose stand-in
    // ignores the push (the list's end when none is marked).
    const Node* _markedFrom = nullptr;
    std::shared_ptr<const void> _held;
};

// A channel's shared reference to its state (a subscriber list, or something that holds one
// and answers Pushing and HoldUntilPushEnds for it). It copies, moves and lets go like the
// shared_ptr it wraps, except that letting go during one of the state's pushes leaves the
// state to the push, which lets go of it when the outermost push ends. So a push need not
// hold its channel, yet a channel released or replaced by a handler stays whole until its
// push is over.
template <class State>
class SharedState {
public:
    explicit SharedState(std::shared_ptr<State> state) : _state(std::move(state)) {}
    SharedState(const SharedState&) = default;
    SharedState(SharedState&&) noexcept = default;
    SharedState& operator=(const SharedState& other) {
        if (this != &other)
            Release(std::exchange(_state, other._state));
        return *this;
    }
    SharedState& operator=(SharedState&& other) noexcept {
        if (this != &other)
            Release(std::exchange(_state, std::move(other._state)));
        return *this;
    }
    ~SharedState() { Release(std::move(_state)); }

    State& operator*() const { return *_state; }
    State* operator->() const { return _state.get(); }
    [[nodiscard]] const std::shared_ptr<State>& Shared() const { return _state; }

private:
    static void Release(std::shared_ptr<State> state) noexcept {
        if (state && state->Pushing()) {
            State& pushing = *state;
            pushing.HoldUntilPushEnds(std::move(state));
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace Orbant::Reactive::Detail
