/*
 * Keeps two records, best stars by level and best moves by date, each as the text of one JSON
 * object under its own key. Loading checks every member and falls back to an empty record when one
 * is refused, after setting the text aside. Recording loads the whole record, changes one entry
 * only if the new result is better, and writes the whole text back.
 */
#include "ui/ProgressRecords.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/CalendarDate.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace Game::UI {

namespace {

// A member value that is a whole number from `low` to `high`.
std::optional<int> WholeNumber(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
    // Refuses fractions, strings and also 3.0, which JSON parsing stores as a floating-point
    // number.
    if (!value.is_number_integer())
        return std::nullopt;
    // Parsed numbers without a minus sign are held as unsigned. Comparing them unsigned keeps a
    // value such as 18446744073709551615 from turning into -1. `low` is not tested here, so it
    // must not be above 0, as in both calls below.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(high))
            return std::nullopt;
        return static_cast<int>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < low || number > high)
        return std::nullopt;
    return static_cast<int>(number);
}

// A level number written as a member name: decimal digits without a leading zero, from 1.
std::optional<int> LevelNumber(const std::string& name) {
    // With "0" and "007" refused, each level has just one spelling.
    if (name.empty() || name[0] == '0')
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // Reading must use up the whole name: "12a" stops at the "a", "99999999999" overflows an int,
    // and "-5" parses but is below 1.
    if (error != std::errc() || end != name.data() + name.size() || number < 1)
        return std::nullopt;
    return number;
}

// Parses the text of one stored object and hands each member to `take`, which says why it
// refuses one (empty to accept it).
template <typename Record, typename Take>
RecordReading<Record> ReadObject(const std::string& text, Take take) {
    RecordReading<Record> reading;
    // No text is an empty record, not a problem; LoadRecord passes this for a key that was never
    // saved.
    if (text.empty())
        return reading;
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        reading.problem = "not valid JSON";
        return reading;
    }
    if (!json.is_object()) {
        reading.problem = "not a JSON object";
        return reading;
    }
    for (const auto& member : json.items()) {
        std::string why = take(reading.values, member.key(), member.value());
        if (!why.empty()) {
            // One refused member voids the record, so no caller sees half of it. For
            // {"1":3,"2":5}, level 1 is taken, then 5 stars are refused and the result is empty
            // with a reason.
            reading.values.clear();
            reading.problem = why;
            return reading;
        }
    }
    return reading;
}

// Reads a record from the store; an unreadable text is kept under KEY.unreadable, in memory
// until the next save writes it, and reported.
template <typename Record>
Record LoadRecord(Engine::PlayerPrefs& prefs, const std::string& key,
                  RecordReading<Record> (*read)(const std::string&)) {
    const std::string text = prefs.GetString(key, "");
    auto reading = read(text);
    if (!reading.problem.empty()) {
        const std::string aside = key + ".unreadable";
        // The next Record call replaces the text under `key` with a record built from the empty
        // one, so the old text must be copied first.
        prefs.SetString(aside, text);
        Engine::ReportDiagnostic("saved \"" + key + "\" is unreadable (" + reading.problem +
                                 "); starting without it, the text is kept under \"" + aside +
                                 "\"");
    }
    return std::move(reading.values);
}

}  // namespace

RecordReading<LevelStars> ReadLevelStars(const std::string& text) {
    return ReadObject<LevelStars>(
        text, [](LevelStars& stars, const std::string& name, const nlohmann::json& value) {
            const auto level = LevelNumber(name);
            if (!level)
                return "\"" + name + "\" is not a level number";
            const auto count = WholeNumber(value, 0, 3);
            if (!count)
                return "the stars of level " + name + " are not a whole number from 0 to 3";
            stars[*level] = *count;
            return std::string();
        });
}

std::string RenderLevelStars(const LevelStars& stars) {
    // Starts as an object so that an empty record renders as {} and not null, which the reader
    // refuses. The ordered type keeps the map's order, where plain JSON would sort the names as
    // text, "10" before "2".
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [level, count] : stars)
        json[std::to_string(level)] = count;
    return json.dump();
}

RecordReading<DailyResults> ReadDailyResults(const std::string& text) {
    return ReadObject<DailyResults>(
        text, [](DailyResults& results, const std::string& name, const nlohmann::json& value) {
            if (!GameData::ParseCalendarDate(name))
                return "\"" + name + "\" is not a date (YYYY-MM-DD)";
            const auto moves = WholeNumber(value, 0, std::numeric_limits<int>::max());
            if (!moves)
                return "the moves of " + name + " are not a whole number from 0";
            results[name] = *moves;
            return std::string();
        });
}

std::string RenderDailyResults(const DailyResults& results) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [date, moves] : results)
        json[date] = moves;
    return json.dump();
}

LevelStars LoadLevelStars(Engine::PlayerPrefs& prefs) {
    return LoadRecord<LevelStars>(prefs, kLevelStarsKey, &ReadLevelStars);
}

// `level` must be at least 1 and `stars` from 0 to 3: they are not checked here, and the next load
// would refuse the whole record over one bad entry.
void RecordLevelStars(Engine::PlayerPrefs& prefs, int level, int stars) {
    LevelStars kept = LoadLevelStars(prefs);
    // Inserts only if the level is new, so a first result is saved even with 0 stars. With 2 kept,
    // 3 replaces it, while 2 or 1 returns without writing.
    auto [place, added] = kept.try_emplace(level, stars);
    if (!added && place->second >= stars)
        return;
    place->second = stars;
    prefs.SetString(kLevelStarsKey, RenderLevelStars(kept));
}

DailyResults LoadDailyResults(Engine::PlayerPrefs& prefs) {
    return LoadRecord<DailyResults>(prefs, kDailyResultsKey, &ReadDailyResults);
}

// `date` must parse as a calendar date and `moves` must not be negative, or the next load refuses
// the record.
void RecordDailyResult(Engine::PlayerPrefs& prefs, const std::string& date, int moves) {
    DailyResults kept = LoadDailyResults(prefs);
    auto [place, added] = kept.try_emplace(date, moves);
    // Fewer moves are better, the reverse of the stars: with 12 kept, 9 is written, while 12 or 15
    // changes nothing.
    if (!added && place->second <= moves)
        return;
    place->second = moves;
    prefs.SetString(kDailyResultsKey, RenderDailyResults(kept));
    prefs.Save();
}

}  // namespace Game::UI
