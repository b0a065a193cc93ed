#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Sdk {

// One kind of event an SDK raises: handlers are added and stay registered for the rest of the
// run; raising calls them in the order they were added. A handler added while the event is
// being raised first hears the next one.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Registers a handler for every later event of this kind.
    void Add(Handler handler) {
        _handlers.push_back(std::make_shared<const Handler>(std::move(handler)));
    }

    // Calls every registered handler with the event's arguments.
    void Raise(Args... args) const {
        const auto snapshot = _handlers;
        for (const auto& handler : snapshot) {
            if (*handler)
                (*handler)(args...);
        }
    }

    // How many handlers are registered.
    [[nodiscard]] std::size_t HandlerCount() const { return _handlers.size(); }

private:
    std::vector<std::shared_ptr<const Handler>> _handlers;
};

}  // namespace Sdk
