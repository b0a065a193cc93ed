#pragma once

#include <map>
#include <optional>
#include <string>

namespace Engine {
class PlayerPrefs;
}

namespace Game::UI {

// The key of the best stars won per level: the JSON text of an object from the level's number
// (its 1-based place in content.json's list, as a string) to its best stars, {"1":3,"2":2}.
inline constexpr const char* kLevelStarsKey = "LevelStars";
// The key of the daily levels' results: the JSON text of an object from the date
// (YYYY-MM-DD) to the moves the win took, {"2027-01-03":7}.
inline constexpr const char* kDailyResultsKey = "DailyResults";

// Best stars by level number.
using LevelStars = std::map<int, int>;
// Moves by date, in date order.
using DailyResults = std::map<std::string, int>;

// A stored record read back: the values, and why the text was refused (empty when it was read
// or was empty; a refused text reads as no values).
template <typename Record>
struct RecordReading {
    Record values;
    std::string problem;
};

// Reads a stored LevelStars text. Refused: text that is not a JSON object, a member name that
// is not a level number from 1, a value that is not a whole number from 0 to 3.
[[nodiscard]] RecordReading<LevelStars> ReadLevelStars(const std::string& text);
// The compact stored form, members in level order.
[[nodiscard]] std::string RenderLevelStars(const LevelStars& stars);

// Reads a stored DailyResults text. Refused: text that is not a JSON object, a member name
// that is not a date of the form YYYY-MM-DD, a value that is not a whole number from 0.
[[nodiscard]] RecordReading<DailyResults> ReadDailyResults(const std::string& text);
// The compact stored form, members in date order.
[[nodiscard]] std::string RenderDailyResults(const DailyResults& results);

// The stars kept in the store; none when nothing is kept or the text cannot be read (then the
// text is kept under "LevelStars.unreadable" and reported in one line on standard error, so
// the next save does not lose it).
[[nodiscard]] LevelStars LoadLevelStars(Engine::PlayerPrefs& prefs);
// Keeps `stars` for `level` when they beat what is kept; the store is written by the save of
// the profile that follows every win, so a win is one write.
void RecordLevelStars(Engine::PlayerPrefs& prefs, int level, int stars);

// The daily results kept in the store, read as LoadLevelStars reads the stars.
[[nodiscard]] DailyResults LoadDailyResults(Engine::PlayerPrefs& prefs);
// Keeps the moves of a won daily level (the fewest when it was won before) and writes the
// store at once.
void RecordDailyResult(Engine::PlayerPrefs& prefs, const std::string& date, int moves);

}  // namespace Game::UI
