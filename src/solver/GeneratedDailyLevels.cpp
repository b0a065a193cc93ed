#include "solver/GeneratedDailyLevels.h"

#include <utility>

#include "data/ContentLoader.h"
#include "solver/DailyLevel.h"

namespace Game {

GeneratedDailyLevels::GeneratedDailyLevels(Engine::TemplateLibrary& templates,
                                           std::function<GameData::CalendarDate()> today)
    : _templates(templates), _today(std::move(today)) {}

GameData::CalendarDate GeneratedDailyLevels::Today() const {
    return _today();
}

const GameData::LevelInfo& GeneratedDailyLevels::LevelOf(const GameData::CalendarDate& date) {
    auto& level = _levels[date.DaysSinceEpoch()];
    // Checked as the command line's daily is, so both play the very same level.
    if (!level)
        level = GameData::LoadLevelText(_templates, DailyLevelName(date), DailyLevelText(date));
    return *level;
}

}  // namespace Game
