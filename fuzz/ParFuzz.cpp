// The level tool's par edit on any text, its first byte choosing the par: a text that is one
// JSON object (as the game reads it) comes back reading as the same level with only `par`
// changed; any other text is refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "stacksiege-levels/LevelFilePar.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "par: %s: %s\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // 0 takes the par out; anything else sets it, once to a par past a byte.
    const std::optional<int> par =
        data[0] == 0 ? std::nullopt : std::optional<int>(data[0] == 255 ? 2147483647 : data[0]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    // What the game's loader reads: one JSON object, with no NUL byte anywhere.
    nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
    const bool isLevelObject =
        text.find('\0') == std::string::npos && !level.is_discarded() && level.is_object();
    std::string written;
    try {
        written = Game::WithPar(text, par);
    } catch (const std::runtime_error& error) {
        if (isLevelObject)
            Fail("a level object was refused", error.what());
        return 0;
    }
    if (!isLevelObject)
        Fail("a text that is no level object was accepted", text);
    if (par)
        level["par"] = *par;
    else
        level.erase("par");
    const auto reread = nlohmann::json::parse(written, nullptr, false);
    if (written.find('\0') != std::string::npos || reread != level)
        Fail("the written level reads differently", written);
    return 0;
}
