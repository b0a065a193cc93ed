#pragma once

#include <stdexcept>
#include <string>

namespace Orbant::Framework {

// Raised by a channel that is used after it was disposed.
class ObjectDisposedError : public std::logic_error {
public:
    explicit ObjectDisposedError(const std::string& objectName)
        : std::logic_error("Cannot access a disposed object. Object name: '" + objectName + "'.") {}
};

}  // namespace Orbant::Framework
