#pragma once

#include "data/CalendarDate.h"
#include "data/LevelInfo.h"

namespace Game {

// Where the running game gets the daily level from inside the level list. The levels are made
// by the generator, which sits above the game, so the game sees only this.
class DailyLevelSource {
public:
    virtual ~DailyLevelSource() = default;
    // The day it is where the player is: the day whose level the list offers.
    [[nodiscard]] virtual GameData::CalendarDate Today() const = 0;
    // The level of `date`, checked as content is. It is the same record for every call with
    // that date and lives as long as the source, since a level being played holds on to it.
    [[nodiscard]] virtual const GameData::LevelInfo& LevelOf(
        const GameData::CalendarDate& date) = 0;
};

// The name under which the running game's source is registered among the engine's assets.
inline constexpr const char* kDailyLevelSourceAssetName = "dailyLevels";

}  // namespace Game
