#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Orbant::Reactive::Detail {

// The subscriber list behind every channel, in order of subscription.
//
// A push walks the list in place: a broadcast push up to the count the list had when it
// began (so a subscriber added meanwhile first hears the next push), a live push up to the
// current end. Each node is allocated once, when it subscribes. A subscriber removed while any
// push runs is only marked, with the removal's sequence number: a broadcast push that began
// before the removal still reaches it, anything later skips it. Marked nodes leave the list
// when the outermost push ends; a removal with no push running takes the node out at once.
// Nodes are freed only once the list is consistent again, because freeing a handler may end
// other subscriptions of the same list.
template <class Handler>
class SubscriberList {
public:
    struct Node {
        Handler handler;
        // 0 while subscribed, else the sequence number of the removal.
        std::uint64_t removedAt = 0;
    };

    SubscriberList() = default;
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    Node& Add(Handler handler) {
        _nodes.push_back(std::make_unique<Node>(Node{std::move(handler)}));
        return *_nodes.back();
    }

    // Ends one subscription; nothing happens once the list has been cleared.
    void Remove(Node& node) {
        if (_cleared || node.removedAt != 0)
            return;
        node.removedAt = ++_sequence;
        if (_pushing > 0) {
            ++_marked;
            return;
        }
        for (size_t i = _nodes.size(); i-- > 0;) {
            if (_nodes[i].get() == &node) {
                std::unique_ptr<Node> gone = std::move(_nodes[i]);
                _nodes.erase(_nodes.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // How a cleared list treats the pushes still running.
    enum class Ending {
        // They finish on their lists (a broadcast's subscribers are not told).
        AfterRunningPushes,
        // They stop: every subscriber counts as removed at once.
        Now,
    };
    // Drops every subscriber for good (the channel is disposed).
    void Clear(Ending ending) {
        if (_cleared)
            return;
        if (ending == Ending::Now) {
            const std::uint64_t at = ++_sequence;
            for (auto& node : _nodes) {
                if (node->removedAt == 0)
                    node->removedAt = at;
            }
        }
        _cleared = true;
        if (_pushing == 0)
            FreeAll();
    }

    // Delivers to the subscribers the list had when this push began.
    template <class... Args>
    void PushBroadcast(const Args&... args) {
        const size_t count = _nodes.size();
        const std::uint64_t began = _sequence;
        Scope scope(*this);
        for (size_t i = 0; i < count; ++i) {
            Node& node = *_nodes[i];
            if ((node.removedAt == 0 || node.removedAt > began) && node.handler)
                node.handler(args...);
        }
    }

    // Delivers to every subscriber on the list as it goes, newcomers included.
    template <class... Args>
    void PushLive(const Args&... args) {
        Scope scope(*this);
        for (size_t i = 0; i < _nodes.size(); ++i) {
            Node& node = *_nodes[i];
            if (node.removedAt == 0 && node.handler)
                node.handler(args...);
        }
    }

    [[nodiscard]] size_t Count() const { return _cleared ? 0 : _nodes.size() - _marked; }

private:
    // Counts the pushes running and settles the list when the outermost one ends, also when a
    // handler fails.
    struct Scope {
        explicit Scope(SubscriberList& list) : list(list) { ++list._pushing; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
            if (--list._pushing == 0)
                list.Settle();
        }
        SubscriberList& list;
    };

    void Settle() {
        if (_cleared) {
            FreeAll();
            return;
        }
        if (_marked == 0)
            return;
        std::vector<std::unique_ptr<Node>> gone;
        gone.reserve(_marked);
        size_t kept = 0;
        for (size_t i = 0; i < _nodes.size(); ++i) {
            if (_nodes[i]->removedAt != 0)
                gone.push_back(std::move(_nodes[i]));
            else if (kept++ != i)
                _nodes[kept - 1] = std::move(_nodes[i]);
        }
        _nodes.resize(kept);
        _marked = 0;
    }

    void FreeAll() {
        auto gone = std::move(_nodes);
        _nodes.clear();
        _marked = 0;
    }

    std::vector<std::unique_ptr<Node>> _nodes;
    std::uint64_t _sequence = 0;
    int _pushing = 0;
    size_t _marked = 0;
    bool _cleared = false;
};

}  // namespace Orbant::Reactive::Detail
