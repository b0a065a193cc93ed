#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace GameData {

// The saved level index counts every level played and keeps growing past the level list; at
// the largest 32-bit index it goes on with the smallest index that plays the same next level,
// so the play order is kept and no sum of an index wraps.
[[nodiscard]] constexpr int NextLevelIndex(int index, std::size_t levelCount) {
    if (index < 0)
        return 0;
    if (index < std::numeric_limits<int>::max())
        return index + 1;
    const auto count = static_cast<std::int64_t>(levelCount == 0 ? 1 : levelCount);
    return static_cast<int>((index % count + 1) % count);
}

// The one-based number a player sees for a level index, which may pass 32 bits.
[[nodiscard]] constexpr std::int64_t LevelNumber(int index) {
    return static_cast<std::int64_t>(index) + 1;
}

}  // namespace GameData
