#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "data/DailyLevelSource.h"

namespace Engine {
class TemplateLibrary;
}

namespace Game {

// The daily levels of the running game, made by the generator when a day is first asked for
// and kept for the rest of the run: a replay of the day plays the same record.
class GeneratedDailyLevels final : public DailyLevelSource {
public:
    // `templates` checks each level (its scenery and tutorial come from the content folder);
    // `today` tells the day where the player is and is asked each time the list wants it.
    GeneratedDailyLevels(Engine::TemplateLibrary& templates,
                         std::function<GameData::CalendarDate()> today);

    [[nodiscard]] GameData::CalendarDate Today() const override;
    [[nodiscard]] const GameData::LevelInfo& LevelOf(const GameData::CalendarDate& date) override;

private:
    Engine::TemplateLibrary& _templates;
    std::function<GameData::CalendarDate()> _today;
    // By the day's number.
    std::map<std::int64_t, std::unique_ptr<GameData::LevelInfo>> _levels;
};

}  // namespace Game
