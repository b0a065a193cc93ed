#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/BlockRef.h"
#include "data/LevelInfo.h"

namespace rules {

// A unit as the rules see it. Built from records, `info` is the unit's identity in the
// running level; a position made by hand may leave it null.
struct Unit {
    GameData::UnitType type = GameData::UnitType::SOLDIER;
    GameData::UnitSide side = GameData::UnitSide::PLAYER;
    std::int32_t health = 0;
    const GameData::UnitInfo* info = nullptr;

    friend bool operator==(const Unit&, const Unit&) = default;
};

// A standing floor: its fixed number (1 at the bottom, gained floors continue upwards; a
// number never changes, also not when floors below it fall), its record and its unit.
struct Floor {
    int number = 1;
    const GameData::TowerBlockInfo* block = nullptr;
    std::optional<Unit> unit;
};

// One tower's standing floors, bottom first (numbers rising).
struct Tower {
    const GameData::TowerInfo* info = nullptr;
    std::vector<Floor> floors;
};

// A level's position between two drops: the towers (slot 0 the player's, slot 1 + T enemy
// tower T), the enemy tower under attack and the enemies still to defeat. It is what the
// level's rules, the drop hint and the solver agree on; only Drop::Apply changes it.
//
// Health: content loading refuses a level whose units' health adds up past INT32_MAX, and
// health only moves between units, so no sum leaves 32 bits.
class Level {
public:
    // An empty position with no towers.
    Level() = default;
    // The start of a level: every defined floor with its unit, the first enemy tower under
    // attack, and as many enemies to defeat as the enemy towers have blocks.
    explicit Level(const GameData::LevelInfo& info);
    // A position made by hand (an editor, a generator, a test): towers[0] the player's, at
    // least one enemy tower. Throws std::invalid_argument when the towers do not make a
    // position (no enemy tower, floor numbers not rising, health that could leave 32 bits,
    // an enemy tower out of range).
    Level(std::vector<Tower> towers, int currentEnemyTower, int remainingEnemies);

    [[nodiscard]] const std::vector<Tower>& towers() const { return _towers; }
    [[nodiscard]] const Tower& playerTower() const { return _towers.front(); }
    [[nodiscard]] int enemyTowerCount() const { return static_cast<int>(_towers.size()) - 1; }
    [[nodiscard]] const Tower& enemyTower(int index) const {
        return _towers.at(static_cast<std::size_t>(index) + 1);
    }
    // The tower a BlockRef names (tower -1 the player's), or null.
    [[nodiscard]] const Tower* TowerAt(int tower) const;

    // Index of the enemy tower under attack.
    [[nodiscard]] int currentEnemyTower() const { return _currentEnemyTower; }
    // Enemies still to defeat: every block of the enemy towers at the start, one less for each
    // fight won. The level is won when a won fight brings it to zero or below.
    [[nodiscard]] int remainingEnemies() const { return _remainingEnemies; }
    [[nodiscard]] bool won() const { return _won; }
    // A fight was lost: the level is over.
    [[nodiscard]] bool lost() const { return _lost; }
    [[nodiscard]] bool over() const { return _won || _lost; }

    // The standing floor a reference names, or null.
    [[nodiscard]] const Floor* Find(const Game::BlockRef& block) const;
    // The reference of a standing floor by its record, or none (a destroyed floor, a record
    // of another level).
    [[nodiscard]] std::optional<Game::BlockRef> RefOf(const GameData::TowerBlockInfo* block) const;
    // The block a unit stands in, by identity; none once it has gone.
    [[nodiscard]] std::optional<Game::BlockRef> BlockOf(const GameData::UnitInfo* unit) const;
    // The record of a floor the player's tower gained, while this position (or a copy) lives.
    [[nodiscard]] bool OwnsRecord(const GameData::TowerBlockInfo* block) const;

    // The definition the position was built from; null for one made by hand.
    [[nodiscard]] const GameData::LevelInfo* info() const { return _info; }

private:
    friend class Drop;

    [[nodiscard]] Floor* FindFloor(const Game::BlockRef& block);
    [[nodiscard]] static Game::BlockRef RefAt(int slot, int number) { return {slot - 1, number}; }
    void IndexRecords();

    const GameData::LevelInfo* _info = nullptr;
    std::vector<Tower> _towers;
    int _currentEnemyTower = 0;
    int _remainingEnemies = 0;
    bool _won = false;
    bool _lost = false;
    // The number the next floor the player's tower gains takes.
    int _nextPlayerFloor = 1;
    // Records of the floors gained, shared by copies so that their identities stay put.
    std::vector<std::shared_ptr<const GameData::TowerBlockInfo>> _gainedRecords;
    // Where each standing floor's record stands, and each unit with a record: the drop hint
    // asks every frame of a drag.
    std::unordered_map<const GameData::TowerBlockInfo*, Game::BlockRef> _refs;
    std::unordered_map<const GameData::UnitInfo*, Game::BlockRef> _unitRefs;
};

}  // namespace rules
