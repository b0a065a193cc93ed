#include "main/LevelSolver.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace Game {

namespace {

using GameData::LevelInfo;
using GameData::UnitSide;
using GameData::UnitType;

enum class CellKind : std::uint8_t { Empty, Enemy, Player };

// What stands in a block. Two player units of one type and health are interchangeable, so a
// cell keeps only that; health is 64-bit so that sums of large healths cannot overflow.
struct Cell {
    CellKind kind = CellKind::Empty;
    UnitType type = UnitType::SOLDIER;
    std::int64_t health = 0;
};

// A floor that still stands, with its fixed floor number.
struct Floor {
    int number = 1;
    Cell cell;
};

// Where a level stands between two drags, once every effect (post-fight step, camera slide)
// has played out.
struct Position {
    // towers[0] is the player's tower, towers[1 + T] enemy tower T; floors bottom first.
    std::vector<std::vector<Floor>> towers;
    // Index of the current enemy tower.
    int current = 0;
    // Enemies still to defeat, counted as the rules count them: every block of every enemy
    // tower at the start, one less for each fight won.
    int remaining = 0;
};

// A block by tower slot (0 the player's tower, 1 + T enemy tower T) and index in the slot's
// standing floors.
struct Location {
    int slot = 0;
    int index = 0;
};

enum class DropResult { Refused, Moved, Merged, FightWon, FightLost };

Cell CellOf(const GameData::TowerBlockInfo& block) {
    Cell cell;
    if (block.initialUnitInfo) {
        cell.kind = block.initialUnitInfo->unitSide == UnitSide::PLAYER ? CellKind::Player
                                                                        : CellKind::Enemy;
        cell.type = block.initialUnitInfo->unitType;
        cell.health = block.initialUnitInfo->startingHealth;
    }
    return cell;
}

std::vector<Floor> FloorsOf(const GameData::TowerInfo* tower) {
    std::vector<Floor> floors;
    if (!tower)
        return floors;
    int number = 1;
    for (const auto& block : tower->towerBlocks) {
        Floor floor;
        floor.number = number++;
        if (block)
            floor.cell = CellOf(*block);
        floors.push_back(floor);
    }
    return floors;
}

Position StartOf(const LevelInfo& level) {
    Position start;
    start.towers.push_back(FloorsOf(level.playerTower.get()));
    for (const auto& tower : level.enemyTowers) {
        start.towers.push_back(FloorsOf(tower.get()));
        if (tower)
            start.remaining += static_cast<int>(tower->towerBlocks.size());
    }
    return start;
}

// The rules of one level: what a drop does, what is in reach, when the level is won.
class Rules {
public:
    Rules(const LevelInfo& level, const SolverLimits& limits) : _limits(limits) {
        const GameData::CmCameraSettings defaults;
        const GameData::CmCameraSettings& camera =
            level.gameplayCameraSettings ? *level.gameplayCameraSettings : defaults;
        // The towers stand at z = 0 and the camera looks along +z from in front of them.
        const float depth = std::abs(camera.position.z);
        const float halfHeightRadians = camera.FieldOfView * 0.5f * 3.14159265358979f / 180.0f;
        _halfHeight = depth * std::tan(halfHeightRadians);
        _halfWidth = _halfHeight * (540.0f / 960.0f);
        _cameraY = camera.position.y;
    }

    [[nodiscard]] bool TracksCurrentTower() const { return _limits.reach == Reach::OnScreen; }

    // Whether the player can press or release on the block at `where`.
    [[nodiscard]] bool InReach(const Position& position, Location where) const {
        if (_limits.reach == Reach::AnyBlock)
            return true;
        const SolverLayout& layout = _limits.layout;
        const float gap = layout.towersGap;
        const float towerX =
            where.slot == 0 ? -gap / 2 : gap * (static_cast<float>(where.slot - 1) + 0.5f);
        const float cameraX = gap * static_cast<float>(position.current);
        const float screenX = 270.0f + (towerX - cameraX) / _halfWidth * 270.0f;
        if (screenX < 0 || screenX > 540.0f)
            return false;
        const float height =
            layout.firstFloorHeight + layout.floorsGap * static_cast<float>(where.index);
        const float screenY = 480.0f - (height - _cameraY) / _halfHeight * 480.0f;
        return screenY >= layout.playAreaTop && screenY <= layout.playAreaBottom;
    }

    // Resolves a release of the unit at `from` over the block at `to`, as the level rules do,
    // including the floors lost and gained and the post-fight step.
    DropResult Drop(Position& position, Location from, Location to) const {
        if (from.slot == to.slot && from.index == to.index)
            return DropResult::Refused;
        const Cell dragged = position.towers[from.slot][from.index].cell;
        const Cell target = position.towers[to.slot][to.index].cell;
        const int targetNumber = position.towers[to.slot][to.index].number;
        if (target.kind == CellKind::Empty) {
            Empty(position, from);
            At(position, to.slot, targetNumber) = dragged;
            return DropResult::Moved;
        }
        if (target.type != dragged.type)
            return DropResult::Refused;
        if (target.kind == CellKind::Player) {
            position.towers[to.slot][to.index].cell.health += dragged.health;
            Empty(position, from);
            return DropResult::Merged;
        }
        // The player's unit takes the contested block before the outcome is known.
        Empty(position, from);
        if (dragged.health < target.health)
            return DropResult::FightLost;
        Cell winner = dragged;
        winner.health += target.health;
        At(position, to.slot, targetNumber) = winner;
        --position.remaining;
        if (position.remaining > 0 && TracksCurrentTower() && IsClear(position, position.current) &&
            position.current + 2 < static_cast<int>(position.towers.size())) {
            ++position.current;
        }
        return DropResult::FightWon;
    }

private:
    // A block loses its unit: an enemy tower loses that floor and the player's tower gains an
    // empty one on top; a block of the player's own tower just stands empty.
    static void Empty(Position& position, Location where) {
        if (where.slot == 0) {
            position.towers[0][where.index].cell = Cell{};
            return;
        }
        auto& floors = position.towers[where.slot];
        floors.erase(floors.begin() + where.index);
        auto& player = position.towers[0];
        Floor gained;
        gained.number = player.empty() ? 1 : player.back().number + 1;
        player.push_back(gained);
    }

    static Cell& At(Position& position, int slot, int number) {
        for (auto& floor : position.towers[slot]) {
            if (floor.number == number)
                return floor.cell;
        }
        // The target block of a drop never belongs to the floor that the drop destroyed.
        return position.towers[slot].back().cell;
    }

    static bool IsClear(const Position& position, int enemyTower) {
        for (const auto& floor : position.towers[1 + enemyTower]) {
            if (floor.cell.kind == CellKind::Enemy)
                return false;
        }
        return true;
    }

    SolverLimits _limits;
    float _halfHeight = 1;
    float _halfWidth = 1;
    float _cameraY = 0;
};

BlockRef RefOf(const Position& position, Location where) {
    return BlockRef{where.slot - 1, position.towers[where.slot][where.index].number};
}

std::optional<Location> Find(const Position& position, const BlockRef& block) {
    const int slot = block.tower + 1;
    if (slot < 0 || slot >= static_cast<int>(position.towers.size()))
        return std::nullopt;
    const auto& floors = position.towers[slot];
    for (int index = 0; index < static_cast<int>(floors.size()); ++index) {
        if (floors[index].number == block.floor)
            return Location{slot, index};
    }
    return std::nullopt;
}

template <class T>
void Append(std::string& key, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

template <class T>
T Take(const std::string& key, std::size_t& offset) {
    T value;
    std::memcpy(&value, key.data() + offset, sizeof(T));
    offset += sizeof(T);
    return value;
}

// The canonical form of a position: equal exactly for positions that offer the same future,
// since player units of one type and health are interchangeable. It is also the position's
// compact storage during the search.
std::string KeyOf(const Position& position) {
    std::string key;
    Append(key, static_cast<std::int32_t>(position.current));
    Append(key, static_cast<std::int32_t>(position.remaining));
    Append(key, static_cast<std::int32_t>(position.towers.size()));
    for (const auto& floors : position.towers) {
        Append(key, static_cast<std::int32_t>(floors.size()));
        for (const auto& floor : floors) {
            Append(key, static_cast<std::int32_t>(floor.number));
            Append(key, static_cast<std::uint8_t>(floor.cell.kind));
            Append(key, static_cast<std::uint8_t>(floor.cell.type));
            Append(key, floor.cell.health);
        }
    }
    return key;
}

Position PositionOf(const std::string& key) {
    Position position;
    std::size_t offset = 0;
    position.current = Take<std::int32_t>(key, offset);
    position.remaining = Take<std::int32_t>(key, offset);
    position.towers.resize(static_cast<std::size_t>(Take<std::int32_t>(key, offset)));
    for (auto& floors : position.towers) {
        floors.resize(static_cast<std::size_t>(Take<std::int32_t>(key, offset)));
        for (auto& floor : floors) {
            floor.number = Take<std::int32_t>(key, offset);
            floor.cell.kind = static_cast<CellKind>(Take<std::uint8_t>(key, offset));
            floor.cell.type = static_cast<UnitType>(Take<std::uint8_t>(key, offset));
            floor.cell.health = Take<std::int64_t>(key, offset);
        }
    }
    return position;
}

// Every location of the position that holds a player unit and is in reach, and every location
// in reach, in tower order and bottom first.
std::vector<Location> Reachable(const Rules& rules, const Position& position) {
    std::vector<Location> locations;
    for (int slot = 0; slot < static_cast<int>(position.towers.size()); ++slot) {
        for (int index = 0; index < static_cast<int>(position.towers[slot].size()); ++index) {
            const Location where{slot, index};
            if (rules.InReach(position, where))
                locations.push_back(where);
        }
    }
    return locations;
}

LineResult Play(const Rules& rules, Position& position, const std::vector<SolverMove>& moves) {
    LineResult result;
    for (const auto& move : moves) {
        ++result.movesPlayed;
        const auto from = Find(position, move.from);
        const auto to = Find(position, move.to);
        if (!from || !to || !rules.InReach(position, *from) || !rules.InReach(position, *to) ||
            position.towers[from->slot][from->index].cell.kind != CellKind::Player) {
            result.outcome = LineResult::Outcome::Invalid;
            return result;
        }
        const DropResult drop = rules.Drop(position, *from, *to);
        if (drop == DropResult::FightLost) {
            result.outcome = LineResult::Outcome::Lost;
            return result;
        }
        if (drop == DropResult::FightWon && position.remaining <= 0) {
            result.outcome = LineResult::Outcome::Won;
            return result;
        }
    }
    result.outcome = LineResult::Outcome::Unfinished;
    return result;
}

struct Node {
    // The position, in its canonical form.
    std::string key;
    // The node this one was reached from (-1 for the start) and the move that reached it.
    std::int64_t parent = -1;
    SolverMove move;
};

std::vector<SolverMove> LineTo(const std::deque<Node>& nodes, std::int64_t last) {
    std::vector<SolverMove> line;
    for (std::int64_t at = last; nodes[at].parent >= 0; at = nodes[at].parent) {
        line.push_back(nodes[at].move);
    }
    return {line.rbegin(), line.rend()};
}

// Whether a drop of `dragged` on `target` could change anything without losing; saves
// copying the position for drops the rules refuse.
bool WorthTrying(const Cell& dragged, const Cell& target) {
    if (target.kind == CellKind::Empty)
        return true;
    if (target.type != dragged.type)
        return false;
    return target.kind == CellKind::Player || dragged.health >= target.health;
}

SolveResult Search(const Rules& rules, const Position& start, const SolverLimits& limits) {
    SolveResult result;
    // Nodes are kept in the order they are found, which is breadth-first order, so the queue
    // is an index into them. A deque keeps every key where it is, for the views in `seen`.
    std::deque<Node> nodes;
    std::unordered_set<std::string_view> seen;
    nodes.push_back(Node{KeyOf(start), -1, {}});
    seen.insert(nodes.back().key);
    result.statesExplored = 1;
    for (std::size_t next = 0; next < nodes.size(); ++next) {
        const Position position = PositionOf(nodes[next].key);
        const std::vector<Location> reach = Reachable(rules, position);
        for (const Location from : reach) {
            const Cell& dragged = position.towers[from.slot][from.index].cell;
            if (dragged.kind != CellKind::Player)
                continue;
            for (const Location to : reach) {
                if ((from.slot == to.slot && from.index == to.index) ||
                    !WorthTrying(dragged, position.towers[to.slot][to.index].cell)) {
                    continue;
                }
                Position child = position;
                const DropResult drop = rules.Drop(child, from, to);
                const SolverMove move{RefOf(position, from), RefOf(position, to)};
                if (drop == DropResult::FightWon && child.remaining <= 0) {
                    result.winnable = true;
                    result.moves = LineTo(nodes, static_cast<std::int64_t>(next));
                    result.moves.push_back(move);
                    return result;
                }
                std::string key = KeyOf(child);
                if (seen.contains(key))
                    continue;
                if (result.statesExplored >= limits.maxStates) {
                    result.exhausted = false;
                    return result;
                }
                ++result.statesExplored;
                nodes.push_back(Node{std::move(key), static_cast<std::int64_t>(next), move});
                seen.insert(nodes.back().key);
            }
        }
    }
    return result;
}

}  // namespace

std::string BlockRef::ToString() const {
    if (tower < 0)
        return "player:" + std::to_string(floor);
    return "enemy:" + std::to_string(tower) + ":" + std::to_string(floor);
}

std::string SolverMove::ToString() const {
    return "drag " + from.ToString() + " " + to.ToString();
}

SolveResult SolveLevel(const LevelInfo& level, const SolverLimits& limits) {
    return SolveLevelAfter(level, {}, limits);
}

SolveResult SolveLevelAfter(const LevelInfo& level, const std::vector<SolverMove>& opening,
                            const SolverLimits& limits) {
    const Rules rules(level, limits);
    Position position = StartOf(level);
    const LineResult played = Play(rules, position, opening);
    SolveResult result;
    if (played.outcome == LineResult::Outcome::Won) {
        result.winnable = true;
        result.moves = opening;
        return result;
    }
    if (played.outcome != LineResult::Outcome::Unfinished)
        return result;
    if (position.remaining <= 0) {
        // Nothing to defeat: the rules only announce a win after a fight, so none ever comes.
        return result;
    }
    result = Search(rules, position, limits);
    if (result.winnable)
        result.moves.insert(result.moves.begin(), opening.begin(), opening.end());
    return result;
}

LineResult PlayLine(const LevelInfo& level, const std::vector<SolverMove>& moves,
                    const SolverLimits& limits) {
    const Rules rules(level, limits);
    Position position = StartOf(level);
    return Play(rules, position, moves);
}

}  // namespace Game
