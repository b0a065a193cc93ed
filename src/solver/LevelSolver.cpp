#include "solver/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/drawing/Camera.h"
#include "rules/Decision.h"
#include "rules/Level.h"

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
    // `level` gives the gameplay camera; a position made by hand (no definition) is seen
    // through a camera of the defaults.
    Rules(const LevelInfo* level, const SolverLimits& limits) : _limits(limits) {
        const GameData::CmCameraSettings defaults;
        const GameData::CmCameraSettings& camera = level != nullptr && level->gameplayCameraSettings
                                                       ? *level->gameplayCameraSettings
                                                       : defaults;
        _camera.position = camera.position;
        _camera.fieldOfView = camera.FieldOfView;
    }

    [[nodiscard]] bool TracksCurrentTower() const { return _limits.reach == Reach::OnScreen; }

    // Where a tower stands against the gameplay camera, settled on the current enemy tower.
    // The camera only ever moves on to the right, so a tower left of the view never comes back
    // into it and a tower right of it has never been in it (nothing there has changed).
    enum class Sight { LeftBehind, InView, Ahead };

    // The search asks this of every tower of every position it meets, and the answer hangs
    // on the current enemy tower and the slot alone: each pair is worked out once.
    [[nodiscard]] Sight SightOf(const Position& position, int slot) const {
        if (_limits.reach == Reach::AnyBlock)
            return Sight::InView;
        const auto slots = static_cast<int>(position.towers.size());
        if (slots == _sightSlots && position.current >= 0 && slot >= 0 && slot < slots) {
            const auto at =
                static_cast<std::size_t>(position.current) * static_cast<std::size_t>(slots) +
                static_cast<std::size_t>(slot);
            if (at < _sight.size() && _sight[at] != kUnknown)
                return static_cast<Sight>(_sight[at]);
        }
        return NoteSight(position, slot);
    }

    // Whether a block at this index of its tower (0 the lowest standing floor) has its centre
    // inside the play area of the screen; as often asked and as fixed as the sight.
    [[nodiscard]] bool InBand(int index) const {
        if (_limits.reach == Reach::AnyBlock)
            return true;
        if (index < 0)
            return BandHolds(index);
        const auto at = static_cast<std::size_t>(index);
        if (at >= _band.size())
            _band.resize(at + 1, kUnknown);
        if (_band[at] == kUnknown)
            _band[at] = BandHolds(index) ? 1 : 0;
        return _band[at] == 1;
    }

    // Whether the player can press or release on the block at `where`.
    [[nodiscard]] bool InReach(const Position& position, Location where) const {
        return SightOf(position, where.slot) == Sight::InView && InBand(where.index);
    }

    // Whether every standing floor of the tower is in reach; then the order of its floors
    // changes nothing, since destroyed floors only ever lower the others.
    [[nodiscard]] bool WhollyInReach(const Position& position, int slot) const {
        const int floors = static_cast<int>(position.towers[slot].size());
        return SightOf(position, slot) == Sight::InView && (floors == 0 || InBand(floors - 1));
    }

    // Resolves a release of the unit at `from` over the block at `to` by the level's rules,
    // including the floors lost and gained and the post-fight step.
    DropResult Drop(Position& position, Location from, Location to) const {
        const Cell dragged = position.towers[from.slot][from.index].cell;
        const Cell target = position.towers[to.slot][to.index].cell;
        const int targetNumber = position.towers[to.slot][to.index].number;
        const bool sameBlock = from.slot == to.slot && from.index == to.index;
        switch (rules::Decide(OccupantOf(dragged), OccupantOf(target), sameBlock).outcome) {
            case rules::Outcome::Nothing:
                return DropResult::Refused;
            case rules::Outcome::Move:
                Empty(position, from);
                At(position, to.slot, targetNumber) = dragged;
                return DropResult::Moved;
            case rules::Outcome::Merge:
                position.towers[to.slot][to.index].cell.health += dragged.health;
                Empty(position, from);
                return DropResult::Merged;
            case rules::Outcome::FightLost:
                // The player's unit takes the contested block before the outcome is known.
                Empty(position, from);
                return DropResult::FightLost;
            case rules::Outcome::FightWon:
                break;
        }
        Empty(position, from);
        Cell winner = dragged;
        winner.health += target.health;
        At(position, to.slot, targetNumber) = winner;
        --position.remaining;
        if (TracksCurrentTower() && position.remaining > 0) {
            position.current = rules::EnemyTowerAfterWonFight(
                position.current, static_cast<int>(position.towers.size()) - 1, position.remaining,
                IsClear(position, position.current));
        }
        return DropResult::FightWon;
    }

    // What stands in a cell, as the rules of a drop read it.
    static rules::Occupant OccupantOf(const Cell& cell) {
        return {cell.kind != CellKind::Empty,
                cell.kind == CellKind::Enemy ? UnitSide::ENEMY : UnitSide::PLAYER, cell.type,
                cell.health};
    }

private:
    // The logical screen, in pixels.
    static constexpr float kWidth = Engine::Camera::kScreenWidth;
    // Not yet worked out, in the caches below.
    static constexpr std::uint8_t kUnknown = 0xFF;

    // SightOf's first answer for a pair, kept for the next time.
    Sight NoteSight(const Position& position, int slot) const {
        const auto slots = static_cast<int>(position.towers.size());
        if (position.current < 0 || slot < 0 || slot >= slots)
            return SightFrom(position.current, slot);
        if (_sightSlots != slots) {
            _sightSlots = slots;
            _sight.clear();
        }
        const auto at =
            static_cast<std::size_t>(position.current) * static_cast<std::size_t>(slots) +
            static_cast<std::size_t>(slot);
        if (at >= _sight.size())
            _sight.resize(at + 1, kUnknown);
        _sight[at] = static_cast<std::uint8_t>(SightFrom(position.current, slot));
        return static_cast<Sight>(_sight[at]);
    }

    [[nodiscard]] Sight SightFrom(int current, int slot) const {
        const float gap = _limits.layout.towersGap;
        const float towerX = slot == 0 ? -gap / 2 : gap * (static_cast<float>(slot - 1) + 0.5f);
        // The gameplay camera settles centred on the current enemy tower's slot.
        Engine::Camera settled = _camera;
        settled.position.x = gap * static_cast<float>(current);
        const float screenX = settled.WorldToScreenPoint({towerX, 0, 0}).x;
        if (screenX < 0)
            return Sight::LeftBehind;
        if (screenX > kWidth)
            return Sight::Ahead;
        return Sight::InView;
    }

    [[nodiscard]] bool BandHolds(int index) const {
        const SolverLayout& layout = _limits.layout;
        const float height = layout.firstFloorHeight + layout.floorsGap * static_cast<float>(index);
        const float screenY = _camera.WorldToScreenPoint({0, height, 0}).y;
        return screenY >= layout.playArea.top && screenY <= layout.playArea.bottom;
    }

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
    // The gameplay camera; towers stand at z = 0 in front of it.
    Engine::Camera _camera;
    // What SightFrom and BandHolds gave, by current tower and slot (for towers of
    // `_sightSlots` slots) and by floor index.
    mutable std::vector<std::uint8_t> _sight;
    mutable int _sightSlots = 0;
    mutable std::vector<std::uint8_t> _band;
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

// Writes fixed-size fields into a key sized beforehand, one after another.
class KeyWriter {
public:
    explicit KeyWriter(std::string& key) : _at(key.data()) {}

    template <class T>
    void Put(T value) {
        std::memcpy(_at, &value, sizeof(T));
        _at += sizeof(T);
    }
    void PutCell(const Cell& cell) {
        Put(static_cast<std::uint8_t>(cell.kind));
        Put(static_cast<std::uint8_t>(cell.type));
        Put(cell.health);
    }
    [[nodiscard]] const char* at() const { return _at; }

private:
    char* _at;
};

constexpr std::size_t kCellBytes = 2 + sizeof(std::int64_t);
constexpr std::size_t kFloorBytes = sizeof(std::int32_t) + kCellBytes;

template <class T>
T Take(const std::string& key, std::size_t& offset) {
    T value;
    std::memcpy(&value, key.data() + offset, sizeof(T));
    offset += sizeof(T);
    return value;
}

// The position written out whole: its compact storage during the search.
std::string StorageOf(const Position& position) {
    std::size_t size = 3 * sizeof(std::int32_t);
    for (const auto& floors : position.towers)
        size += sizeof(std::int32_t) + floors.size() * kFloorBytes;
    std::string key(size, '\0');
    KeyWriter out(key);
    out.Put(static_cast<std::int32_t>(position.current));
    out.Put(static_cast<std::int32_t>(position.remaining));
    out.Put(static_cast<std::int32_t>(position.towers.size()));
    for (const auto& floors : position.towers) {
        out.Put(static_cast<std::int32_t>(floors.size()));
        for (const auto& floor : floors) {
            out.Put(static_cast<std::int32_t>(floor.number));
            out.PutCell(floor.cell);
        }
    }
    return key;
}

// Writes whole numbers in as few bytes as they need, seven bits a byte, the high bit set on
// every byte but a number's last: a key of small numbers hashes and compares in a fraction of
// the bytes, and the numbers still read back one way only.
class VarintWriter {
public:
    explicit VarintWriter(std::string& key) : _at(key.data()) {}

    void Put(std::uint64_t value) {
        while (value >= 0x80) {
            *_at++ = static_cast<char>((value & 0x7F) | 0x80);
            value >>= 7;
        }
        *_at++ = static_cast<char>(value);
    }
    // Small negative numbers in few bytes too.
    void PutSigned(std::int64_t value) {
        Put((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
    void PutCell(const Cell& cell) {
        Put((static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.type)) << 2) |
            static_cast<std::uint64_t>(cell.kind));
        PutSigned(cell.health);
    }
    [[nodiscard]] const char* at() const { return _at; }

    // The most bytes one number takes.
    static constexpr std::size_t kMostBytes = 10;

private:
    char* _at;
};

// The canonical form of a position: equal for positions that offer the same future. Units
// of one side, type and health are interchangeable; a tower left behind by the camera can
// never be reached again and a tower ahead of it is still as the level began, so neither
// counts; and a tower wholly in reach is a plain collection of cells, whatever their order.
// Written into `key`, whose room is kept from one position to the next, as is `cells`'.
void CanonicalOf(const Rules& rules, const Position& position, std::string& key,
                 std::vector<Cell>& cells) {
    constexpr std::size_t kNumber = VarintWriter::kMostBytes;
    std::size_t room = 2 * kNumber;
    for (const auto& floors : position.towers)
        room += kNumber + floors.size() * 3 * kNumber;
    key.resize(room);
    VarintWriter out(key);
    out.PutSigned(position.current);
    out.PutSigned(position.remaining);
    for (int slot = 0; slot < static_cast<int>(position.towers.size()); ++slot) {
        const auto& floors = position.towers[slot];
        if (rules.SightOf(position, slot) != Rules::Sight::InView) {
            out.PutSigned(-1);
            continue;
        }
        out.PutSigned(static_cast<std::int64_t>(floors.size()));
        if (rules.WhollyInReach(position, slot)) {
            cells.clear();
            for (const auto& floor : floors)
                cells.push_back(floor.cell);
            std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
                return std::tie(a.kind, a.type, a.health) < std::tie(b.kind, b.type, b.health);
            });
            for (const auto& cell : cells)
                out.PutCell(cell);
            continue;
        }
        for (const auto& floor : floors) {
            out.PutSigned(floor.number);
            out.PutCell(floor.cell);
        }
    }
    key.resize(static_cast<std::size_t>(out.at() - key.data()));
}

// Reads a stored position back into `position`, whose towers keep their room.
void PositionOf(const std::string& key, Position& position) {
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
}

// Every location of the position that holds a player unit and is in reach, and every location
// in reach, in tower order and bottom first.
void Reachable(const Rules& rules, const Position& position, std::vector<Location>& locations) {
    locations.clear();
    for (int slot = 0; slot < static_cast<int>(position.towers.size()); ++slot) {
        for (int index = 0; index < static_cast<int>(position.towers[slot].size()); ++index) {
            const Location where{slot, index};
            if (rules.InReach(position, where))
                locations.push_back(where);
        }
    }
}

// Notes how tall each tower in view stands now.
void NoteHeights(const Rules& rules, const Position& position, LineResult& result) {
    result.tallestInView.resize(position.towers.size(), 0);
    for (std::size_t slot = 0; slot < position.towers.size(); ++slot) {
        if (rules.SightOf(position, static_cast<int>(slot)) != Rules::Sight::InView)
            continue;
        result.tallestInView[slot] =
            std::max(result.tallestInView[slot], static_cast<int>(position.towers[slot].size()));
    }
}

LineResult Play(const Rules& rules, Position& position, const std::vector<SolverMove>& moves) {
    LineResult result;
    NoteHeights(rules, position, result);
    for (const auto& move : moves) {
        ++result.movesPlayed;
        const auto from = Find(position, move.from);
        const auto to = Find(position, move.to);
        if (!from || !to || !rules.InReach(position, *from) || !rules.InReach(position, *to) ||
            position.towers[from->slot][from->index].cell.kind != CellKind::Player) {
            result.outcome = LineResult::Outcome::Invalid;
            return result;
        }
        const int cameraBefore = position.current;
        const DropResult drop = rules.Drop(position, *from, *to);
        // The camera shows the towers as they are now a moment before it moves on.
        const int cameraAfter = position.current;
        position.current = cameraBefore;
        NoteHeights(rules, position, result);
        position.current = cameraAfter;
        NoteHeights(rules, position, result);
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
    // The position, written out whole.
    std::string storage;
    // The node this one was reached from (-1 for the start) and the move that reached it.
    std::int64_t parent = -1;
    SolverMove move;
    // Moves from the start.
    int moves = 0;
    // The last enemy has fallen.
    bool won = false;
    // The fewest moves its canonical position has been reached with so far (none for a win).
    const int* fewestMoves = nullptr;
};

std::vector<SolverMove> LineTo(const std::deque<Node>& nodes, std::int64_t last) {
    std::vector<SolverMove> line;
    for (std::int64_t at = last; nodes[at].parent >= 0; at = nodes[at].parent) {
        line.push_back(nodes[at].move);
    }
    return {line.rbegin(), line.rend()};
}

// Whether a drop of `dragged` on `target` (another block) could change anything without
// losing; saves copying the position for drops the rules refuse.
bool WorthTrying(const Cell& dragged, const Cell& target) {
    const rules::Outcome outcome =
        rules::Decide(Rules::OccupantOf(dragged), Rules::OccupantOf(target), false).outcome;
    return outcome != rules::Outcome::Nothing && outcome != rules::Outcome::FightLost;
}

// Whether a move of the unit at `from` onto an empty block can be left out of every shortest
// line. Such a move only carries the unit to the player's tower (or within it), where the
// camera keeps it in reach no longer than where it stood, and the floor it leaves only lowers
// the floors above. Leaving the move out of a winning line keeps the line winning, unless that
// lowering is what brings a floor of a tall tower into the play area.
bool MoveIsPointless(const Rules& rules, const Position& position, Location from) {
    return from.slot == 0 || rules.WhollyInReach(position, from.slot);
}

// Every fight wins exactly one enemy, so the enemies left are never more than the moves left:
// a bound that never overestimates and drops by at most one a move. The search takes
// positions by moves made plus that bound, so it looks at lines with the fewest merges first
// and the first win it takes is a shortest one.
int Estimate(const Node& node, const Position& position) {
    return node.moves + std::max(position.remaining, 0);
}

// The position of a rules::Level in the search's own compact form.
Position PositionOf(const rules::Level& level) {
    Position position;
    for (const rules::Tower& tower : level.towers()) {
        std::vector<Floor>& floors = position.towers.emplace_back();
        for (const rules::Floor& floor : tower.floors) {
            Floor compact;
            compact.number = floor.number;
            if (floor.unit) {
                compact.cell.kind =
                    floor.unit->side == UnitSide::PLAYER ? CellKind::Player : CellKind::Enemy;
                compact.cell.type = floor.unit->type;
                compact.cell.health = floor.unit->health;
            }
            floors.push_back(compact);
        }
    }
    position.current = level.currentEnemyTower();
    position.remaining = level.remainingEnemies();
    return position;
}

}  // namespace

// The search between two slices: every position seen with the fewest moves it was reached in,
// and the positions still to expand, by estimate.
struct SolverSearch::State {
    State(const LevelInfo* level, const SolverLimits& searchLimits)
        : limits(searchLimits), rules(level, searchLimits) {}

    void Start(const Position& start) {
        CanonicalOf(rules, start, canonical, cells);
        const auto entry = fewestMoves.emplace(canonical, 0).first;
        result.statesExplored = 1;
        Node first{StorageOf(start), -1, {}, 0, false, &entry->second};
        // What the kept positions cost: each is held twice (its node and its canonical key).
        bytesPerState =
            static_cast<std::int64_t>(2 * (first.storage.size() + sizeof(Node)) + canonical.size());
        if (bytesPerState > limits.maxBytes) {
            Finish(false, true);
            return;
        }
        const int firstEstimate = Estimate(first, start);
        Enqueue(std::move(first), firstEstimate);
    }

    void Enqueue(Node node, int estimate) {
        nodes.push_back(std::move(node));
        if (static_cast<int>(waiting.size()) <= estimate)
            waiting.resize(estimate + 1);
        waiting[estimate].push_back(static_cast<std::int64_t>(nodes.size() - 1));
    }

    void Finish(bool exhausted, bool tooLarge) {
        result.exhausted = exhausted;
        result.tooLarge = tooLarge;
        done = true;
    }

    // Whether the caller gives the search up where it stands now.
    bool GivesUp() {
        if (!giveUp || !giveUp({static_cast<int>(estimate), result.statesExplored}))
            return false;
        result.gaveUp = true;
        Finish(false, false);
        return true;
    }

    // Expands the next waiting position; false once the search has ended.
    bool ExpandNext() {
        while (estimate < waiting.size() && waiting[estimate].empty())
            ++estimate;
        if (estimate >= waiting.size()) {
            Finish(true, false);
            return false;
        }
        if (giveUp && static_cast<int>(estimate) != askedMoves) {
            askedMoves = static_cast<int>(estimate);
            if (GivesUp())
                return false;
        }
        const std::int64_t at = waiting[estimate].back();
        waiting[estimate].pop_back();
        if (nodes[at].won) {
            result.winnable = true;
            result.moves = LineTo(nodes, at);
            Finish(true, false);
            return false;
        }
        const int moves = nodes[at].moves;
        // Reached again in fewer moves since it was queued: that node is expanded instead.
        if (*nodes[at].fewestMoves < moves)
            return true;
        PositionOf(nodes[at].storage, position);
        Reachable(rules, position, reach);
        for (const Location from : reach) {
            const Cell& dragged = position.towers[from.slot][from.index].cell;
            if (dragged.kind != CellKind::Player)
                continue;
            const bool skipMoves = MoveIsPointless(rules, position, from);
            for (const Location to : reach) {
                const Cell& target = position.towers[to.slot][to.index].cell;
                if ((from.slot == to.slot && from.index == to.index) ||
                    !WorthTrying(dragged, target) ||
                    (skipMoves && target.kind == CellKind::Empty)) {
                    continue;
                }
                child = position;
                const DropResult drop = rules.Drop(child, from, to);
                Node next{{},        at,    SolverMove{RefOf(position, from), RefOf(position, to)},
                          moves + 1, false, nullptr};
                if (drop == DropResult::FightWon && child.remaining <= 0) {
                    next.won = true;
                    Enqueue(std::move(next), moves + 1);
                    continue;
                }
                CanonicalOf(rules, child, canonical, cells);
                const auto known = fewestMoves.find(canonical);
                if (known != fewestMoves.end()) {
                    if (known->second <= moves + 1)
                        continue;
                    known->second = moves + 1;
                    next.fewestMoves = &known->second;
                } else {
                    if (result.statesExplored >= limits.maxStates) {
                        Finish(false, false);
                        return false;
                    }
                    if ((result.statesExplored + 1) * bytesPerState > limits.maxBytes) {
                        Finish(false, true);
                        return false;
                    }
                    ++result.statesExplored;
                    if (giveUp && result.statesExplored >= nextAskAt) {
                        nextAskAt *= 2;
                        if (GivesUp())
                            return false;
                    }
                    next.fewestMoves = &fewestMoves.emplace(canonical, moves + 1).first->second;
                }
                next.storage = StorageOf(child);
                const int childEstimate = Estimate(next, child);
                Enqueue(std::move(next), childEstimate);
            }
        }
        return true;
    }

    SolverLimits limits;
    Rules rules;
    SolveResult result;
    bool done = false;
    std::deque<Node> nodes;
    // The fewest moves each canonical position has been reached with.
    std::unordered_map<std::string, int> fewestMoves;
    // Nodes waiting, by estimate; the newest of the lowest estimate goes first. A child's
    // estimate is never below its parent's, so the search never looks back below `estimate`.
    std::vector<std::vector<std::int64_t>> waiting;
    std::size_t estimate = 0;
    std::int64_t bytesPerState = 0;
    // The caller's give-up, with the least moves it was last asked at and the positions seen
    // at which it is asked next.
    SearchGiveUp giveUp;
    int askedMoves = -1;
    std::int64_t nextAskAt = 2;
    // Room kept from one expansion to the next: the position expanded, a child of it, the
    // locations in reach and a canonical key with the cells it sorts.
    Position position;
    Position child;
    std::vector<Location> reach;
    std::string canonical;
    std::vector<Cell> cells;
};

SolverSearch::SolverSearch(const rules::Level& position, const SolverLimits& limits)
    : _state(std::make_unique<State>(position.info(), limits)) {
    // A level already over, or with nothing left to defeat, has no winning line: the rules
    // only announce a win after a fight.
    if (position.over() || position.remainingEnemies() <= 0 || position.enemyTowerCount() < 1) {
        _state->Finish(true, false);
        return;
    }
    _state->Start(PositionOf(position));
}

SolverSearch::~SolverSearch() = default;
SolverSearch::SolverSearch(SolverSearch&&) noexcept = default;
SolverSearch& SolverSearch::operator=(SolverSearch&&) noexcept = default;

bool SolverSearch::Step(int maxExpansions) {
    for (int expanded = 0; !_state->done && expanded < maxExpansions; ++expanded) {
        if (!_state->ExpandNext())
            break;
    }
    return _state->done;
}

bool SolverSearch::done() const {
    return _state->done;
}

const SolveResult& SolverSearch::Result() const {
    return _state->result;
}

std::string SolverMove::ToString() const {
    return "drag " + from.ToString() + " " + to.ToString();
}

SolveResult SolveFrom(const rules::Level& position, const SolverLimits& limits) {
    SolverSearch search(position, limits);
    while (!search.Step(std::numeric_limits<int>::max())) {
    }
    return search.Result();
}

namespace {

// A shortest winning line after `opening`, the search given up when `giveUp` says so.
SolveResult SearchAfter(const LevelInfo& level, const std::vector<SolverMove>& opening,
                        const SolverLimits& limits, const SearchGiveUp& giveUp) {
    const Rules rules(&level, limits);
    Position position = StartOf(level);
    const LineResult played = Play(rules, position, opening);
    SolveResult result;
    if (played.outcome == LineResult::Outcome::Won) {
        // Moves after the winning fight are never played.
        result.winnable = true;
        result.moves.assign(opening.begin(),
                            opening.begin() + static_cast<std::ptrdiff_t>(played.movesPlayed));
        return result;
    }
    if (played.outcome != LineResult::Outcome::Unfinished)
        return result;
    if (position.remaining <= 0) {
        // Nothing to defeat: the rules only announce a win after a fight, so none ever comes.
        return result;
    }
    SolverSearch::State search(&level, limits);
    search.giveUp = giveUp;
    search.Start(position);
    while (!search.done && search.ExpandNext()) {
    }
    result = std::move(search.result);
    if (result.winnable)
        result.moves.insert(result.moves.begin(), opening.begin(), opening.end());
    return result;
}

}  // namespace

SolveResult SolveLevel(const LevelInfo& level, const SolverLimits& limits) {
    return SearchAfter(level, {}, limits, {});
}

SolveResult SolveLevel(const LevelInfo& level, const SolverLimits& limits,
                       const SearchGiveUp& giveUp) {
    return SearchAfter(level, {}, limits, giveUp);
}

SolveResult SolveLevelAfter(const LevelInfo& level, const std::vector<SolverMove>& opening,
                            const SolverLimits& limits) {
    return SearchAfter(level, opening, limits, {});
}

LineResult PlayLine(const LevelInfo& level, const std::vector<SolverMove>& moves,
                    const SolverLimits& limits) {
    const Rules rules(&level, limits);
    Position position = StartOf(level);
    return Play(rules, position, moves);
}

}  // namespace Game
