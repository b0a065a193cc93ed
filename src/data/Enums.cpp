/*
 * Converts the game's enums to and from their upper-case names through one constant table per
 * enum. Both directions search the same table, so a name that ToString takes from it is one the
 * matching parser accepts. A new enumerator must be added to its table too: without an entry it
 * still compiles, but prints as a number and cannot be parsed by name.
 */
#include "data/Enums.h"

#include <array>
#include <utility>

namespace GameData {

namespace {

constexpr std::array<std::pair<GameState, std::string_view>, 5> kStates{{
    {GameState::START, "START"},
    {GameState::PREVIEW, "PREVIEW"},
    {GameState::ACTION, "ACTION"},
    {GameState::WIN, "WIN"},
    {GameState::GAMEOVER, "GAMEOVER"},
}};
constexpr std::array<std::pair<UnitSide, std::string_view>, 2> kSides{{
    {UnitSide::PLAYER, "PLAYER"},
    {UnitSide::ENEMY, "ENEMY"},
}};
constexpr std::array<std::pair<UnitType, std::string_view>, 2> kTypes{{
    {UnitType::SOLDIER, "SOLDIER"},
    {UnitType::GIANT, "GIANT"},
}};

template <class E, size_t N>
std::string NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [candidate, name] : names) {
        if (candidate == value)
            return std::string(name);
    }
    // A value outside the table, such as one cast from an integer, prints as its number: GameState
    // 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(value));
}

template <class E, size_t N>
std::optional<E> Parse(const std::array<std::pair<E, std::string_view>, N>& names,
                       std::string_view text) {
    // The match is exact and case-sensitive: "ENEMY" gives UnitSide::ENEMY, "enemy" gives nothing.
    for (const auto& [candidate, name] : names) {
        if (name == text)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::string ToString(GameState state) {
    return NameOf(kStates, state);
}
std::string ToString(UnitSide side) {
    return NameOf(kSides, side);
}
std::string ToString(UnitType type) {
    return NameOf(kTypes, type);
}
std::optional<GameState> ParseGameState(std::string_view name) {
    return Parse(kStates, name);
}
std::optional<UnitSide> ParseUnitSide(std::string_view name) {
    return Parse(kSides, name);
}
std::optional<UnitType> ParseUnitType(std::string_view name) {
    return Parse(kTypes, name);
}

}  // namespace GameData
