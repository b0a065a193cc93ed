#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/LevelInfo.h"

namespace GameData {

// A level read straight from its file's text, without a JSON tree: every start reads all the
// levels, and building a tree for each cost more than the rest of the start but the PNG.
struct PlainLevel {
    // Everything but the tutorial's template, which only the template library can load.
    std::unique_ptr<LevelInfo> level;
    // The template file `tutorial` names; none when it is null or absent.
    std::optional<std::string> tutorial;
};

// The level in `text` when the text is plain JSON (no escapes, no characters past ASCII, no
// byte order mark, each member once) of a level's members and keeps every rule of a level;
// none otherwise. A level that is not plain is read, or refused with its one line, by the
// reader over the full JSON grammar, so that a text this accepts is one that reader takes
// to the same level, and anything else goes to it.
[[nodiscard]] std::optional<PlainLevel> ReadPlainLevel(std::string_view text);

}  // namespace GameData
