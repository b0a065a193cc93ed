/*
 * Converts block references to and from text: Parse strips the side's prefix and reads the numbers
 * behind it, and ToString writes the same two forms.
 */
#include "data/BlockRef.h"

namespace Game {

namespace {

// A whole number of at most six digits, so that it fits an int with room to spare.
std::optional<int> ReadNumber(std::string_view text) {
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        // Signs and spaces are refused too, so "enemy:-1:2" cannot turn into the player's tower.
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<BlockRef> BlockRef::Parse(std::string_view text) {
    BlockRef block;
    if (text.starts_with("player:")) {
        text.remove_prefix(7);
    } else if (text.starts_with("enemy:")) {
        text.remove_prefix(6);
        // For "enemy:2:5" the rest is "2:5" with the colon at 1, so the tower is 2 and "5" is left
        // for the floor.
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        const auto tower = ReadNumber(text.substr(0, colon));
        if (!tower)
            return std::nullopt;
        block.tower = *tower;
        text.remove_prefix(colon + 1);
    } else {
        return std::nullopt;
    }
    const auto floor = ReadNumber(text);
    if (!floor || *floor < 1)
        return std::nullopt;
    block.floor = *floor;
    return block;
}

std::string BlockRef::ToString() const {
    // Any negative tower is written as the player's.
    if (tower < 0)
        return "player:" + std::to_string(floor);
    return "enemy:" + std::to_string(tower) + ":" + std::to_string(floor);
}

}  // namespace Game
