/*
 * Builds a level's position, from records or by hand, and answers lookups on it. Both non-default
 * constructors fill `_towers`, work out the number of the next gained floor and finish with
 * IndexRecords, which derives two address maps from the towers. Lookups by tower and floor number
 * search the towers themselves, while lookups by record or unit use the maps, so code that changes
 * floors or moves units has to keep the maps in step.
 */
#include "rules/Level.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace rules {

namespace {

// A null block still takes a number and a place: block, null, block becomes floors 1, 2 and 3,
// with no record or unit on floor 2.
Tower TowerOf(const GameData::TowerInfo& info) {
    Tower tower;
    tower.info = &info;
    int number = 1;
    for (const auto& block : info.towerBlocks) {
        Floor floor;
        floor.number = number++;
        floor.block = block.get();
        if (block && block->initialUnitInfo) {
            const GameData::UnitInfo& unit = *block->initialUnitInfo;
            floor.unit = Unit{unit.unitType, unit.unitSide, unit.startingHealth, &unit};
        }
        tower.floors.push_back(floor);
    }
    return tower;
}

}  // namespace

// A missing tower becomes an empty one instead of being skipped, which keeps enemy tower T in slot
// T + 1. Enemies are counted by block, occupied or not: towers of 3 and 2 blocks give 5.
Level::Level(const GameData::LevelInfo& info) : _info(&info) {
    _towers.push_back(info.playerTower ? TowerOf(*info.playerTower) : Tower{});
    for (const auto& tower : info.enemyTowers) {
        _towers.push_back(tower ? TowerOf(*tower) : Tower{});
        if (tower)
            _remainingEnemies += static_cast<int>(tower->towerBlocks.size());
    }
    _nextPlayerFloor = static_cast<int>(_towers.front().floors.size()) + 1;
    IndexRecords();
}

Level::Level(std::vector<Tower> towers, int currentEnemyTower, int remainingEnemies)
    : _towers(std::move(towers)),
      _currentEnemyTower(currentEnemyTower),
      _remainingEnemies(remainingEnemies) {
    if (_towers.size() < 2)
        throw std::invalid_argument("a level needs the player's tower and an enemy tower");
    if (currentEnemyTower < 0 || currentEnemyTower >= enemyTowerCount()) {
        throw std::invalid_argument("enemy tower " + std::to_string(currentEnemyTower) +
                                    " does not exist");
    }
    // Absolute values keep negative health from offsetting a large positive one, and widening
    // before abs covers INT32_MIN.
    std::int64_t totalHealth = 0;
    for (std::size_t slot = 0; slot < _towers.size(); ++slot) {
        // Starting from 0 makes 1 the lowest number accepted. Gaps pass but repeats do not: 1, 3,
        // 4 is accepted, 1, 3, 3 throws.
        int previous = 0;
        for (const Floor& floor : _towers[slot].floors) {
            if (floor.number <= previous) {
                throw std::invalid_argument("tower " + std::to_string(slot) +
                                            ": floor numbers must rise from the bottom");
            }
            previous = floor.number;
            if (floor.unit)
                totalHealth += std::abs(static_cast<std::int64_t>(floor.unit->health));
        }
    }
    if (totalHealth > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("the units' health adds up to more than 2147483647");
    const auto& player = _towers.front().floors;
    // Follows the top number, not the floor count: after floors 1 and 4 comes 5.
    _nextPlayerFloor = player.empty() ? 1 : player.back().number + 1;
    IndexRecords();
}

// Rebuilds both maps from nothing. Floors and units without a record are left out, and if a record
// appears twice, emplace keeps the lowest slot and floor.
void Level::IndexRecords() {
    _refs.clear();
    _unitRefs.clear();
    for (std::size_t slot = 0; slot < _towers.size(); ++slot) {
        for (const Floor& floor : _towers[slot].floors) {
            const Game::BlockRef ref = RefAt(static_cast<int>(slot), floor.number);
            if (floor.block != nullptr)
                _refs.emplace(floor.block, ref);
            if (floor.unit && floor.unit->info != nullptr)
                _unitRefs.emplace(floor.unit->info, ref);
        }
    }
}

const Tower* Level::TowerAt(int tower) const {
    const int slot = tower + 1;
    if (slot < 0 || slot >= static_cast<int>(_towers.size()))
        return nullptr;
    return &_towers[static_cast<std::size_t>(slot)];
}

// A number is not an index: once floor 2 has gone from 1, 2, 3, floor 3 sits at index 1, and a
// search for 2 lands on it and returns null. The pointer refers into the tower's vector, so adding
// or erasing floors there can invalidate it.
const Floor* Level::Find(const Game::BlockRef& block) const {
    const Tower* tower = TowerAt(block.tower);
    if (tower == nullptr)
        return nullptr;
    // Numbers rise from the bottom: a tall tower is searched, not walked.
    const auto found =
        std::lower_bound(tower->floors.begin(), tower->floors.end(), block.floor,
                         [](const Floor& floor, int number) { return floor.number < number; });
    if (found == tower->floors.end() || found->number != block.floor)
        return nullptr;
    return &*found;
}

Floor* Level::FindFloor(const Game::BlockRef& block) {
    return const_cast<Floor*>(std::as_const(*this).Find(block));
}

std::optional<Game::BlockRef> Level::RefOf(const GameData::TowerBlockInfo* block) const {
    if (block == nullptr)
        return std::nullopt;
    const auto found = _refs.find(block);
    if (found == _refs.end())
        return std::nullopt;
    return found->second;
}

std::optional<Game::BlockRef> Level::BlockOf(const GameData::UnitInfo* unit) const {
    if (unit == nullptr)
        return std::nullopt;
    const auto found = _unitRefs.find(unit);
    if (found == _unitRefs.end())
        return std::nullopt;
    return found->second;
}

// Compares addresses, so a record with equal contents does not count.
bool Level::OwnsRecord(const GameData::TowerBlockInfo* block) const {
    return std::any_of(_gainedRecords.begin(), _gainedRecords.end(),
                       [block](const auto& record) { return record.get() == block; });
}

}  // namespace rules
