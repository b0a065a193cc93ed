#pragma once

#include <stdexcept>
#include <string>

#include "engine/content/MessageText.h"

namespace Engine {

// A refused content file: reported as one line, "FILE: JSON-PATH: what is wrong".
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string message)
        : std::runtime_error(EscapeForMessage(file, kMaxLocationCharacters) + ": " +
                             EscapeForMessage(jsonPath, kMaxLocationCharacters) + ": " + message),
          _file(std::move(file)),
          _jsonPath(std::move(jsonPath)),
          _message(std::move(message)) {}

    [[nodiscard]] const std::string& file() const { return _file; }
    [[nodiscard]] const std::string& jsonPath() const { return _jsonPath; }
    [[nodiscard]] const std::string& message() const { return _message; }

private:
    // File names and JSON paths are built from names found in content; a message stays one
    // line of reasonable length whatever they hold.
    static constexpr std::size_t kMaxLocationCharacters = 200;

    std::string _file;
    std::string _jsonPath;
    std::string _message;
};

}  // namespace Engine
