#include "solver/LevelGenerator.h"

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace Game {

namespace {

using GameData::UnitSide;
using GameData::UnitType;

// SplitMix64: a small generator whose sequence is fixed by its seed on every machine.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        _state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = _state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from `low` to `high`, both included.
    int Between(int low, int high) {
        if (high <= low)
            return low;
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(Next() % span);
    }
    bool OneIn(int n) { return Between(1, n) == 1; }

private:
    std::uint64_t _state;
};

// The cameras a plan can take: position y and z as the file writes them, and the tallest
// tower (in floors, roof included) each keeps out of the top band.
struct CameraPreset {
    const char* y;
    const char* z;
    float yValue;
    float zValue;
    int tallestFloors;
};
constexpr CameraPreset kCameras[] = {
    {"9", "-132", 9.0f, -132.0f, 5},
    {"9.7", "-142", 9.7f, -142.0f, 6},
    {"10.9", "-160", 10.9f, -160.0f, 7},
};
constexpr int kCameraCount = static_cast<int>(std::size(kCameras));

// The size of level a difficulty asks for.
struct Shape {
    int towersLow = 1;
    int towersHigh = 1;
    int floorsHigh = 1;
    int playerLow = 2;
    int playerHigh = 3;
    int slackHigh = 3;
};

Shape ShapeFor(int difficulty) {
    Shape shape;
    if (difficulty < 12) {
        shape = {1, 1, 2, 1, 3, 3};
    } else if (difficulty < 30) {
        shape = {1, 2, 3, 2, 4, 2};
    } else if (difficulty < 50) {
        shape = {2, 3, 3, 3, 5, 2};
    } else if (difficulty < 70) {
        shape = {2, 3, 4, 4, 6, 1};
    } else {
        shape = {3, 4, 4, 5, 6, 1};
    }
    return shape;
}

UnitType RandomType(SeededRandom& random) {
    return random.OneIn(2) ? UnitType::SOLDIER : UnitType::GIANT;
}

// Builds a candidate by playing a plan forwards: the player's units of each type form a pool;
// every enemy, tower by tower and floor by floor, is sized from a few units of its type merged
// together (minus a little slack), and the merged winner goes back into the pool with the
// enemy's health on top, as the fight would leave it.
LevelPlan BuildCandidate(SeededRandom& random, int difficulty) {
    const Shape shape = ShapeFor(difficulty);
    LevelPlan plan;
    const int playerUnits = random.Between(shape.playerLow, shape.playerHigh);
    for (int i = 0; i < playerUnits; ++i)
        plan.player.push_back({RandomType(random), random.Between(1, 9)});
    std::vector<int> pools[2];
    for (const auto& unit : plan.player)
        pools[static_cast<int>(unit.type)].push_back(unit.health);

    const int towers = random.Between(shape.towersLow, shape.towersHigh);
    for (int t = 0; t < towers; ++t) {
        std::vector<LevelPlan::Unit> tower;
        const int floors = random.Between(1, shape.floorsHigh);
        for (int f = 0; f < floors; ++f) {
            int type = random.Between(0, 1);
            if (pools[type].empty())
                type = 1 - type;
            auto& pool = pools[type];
            // Take one to three units of the pool, strongest first now and then, to merge.
            const int take = random.Between(1, std::min(3, static_cast<int>(pool.size())));
            int merged = 0;
            for (int k = 0; k < take; ++k) {
                const int at = random.Between(0, static_cast<int>(pool.size()) - 1);
                merged += pool[static_cast<std::size_t>(at)];
                pool.erase(pool.begin() + at);
            }
            const int slack = random.Between(0, std::min(shape.slackHigh, merged - 1));
            const int health = std::max(1, merged - slack);
            tower.push_back({static_cast<UnitType>(type), health});
            pool.push_back(merged + health);
        }
        // Towers are climbed from the top in the plan; a tower's floors are shuffled so that
        // the order to take them in is the player's to find.
        for (std::size_t i = tower.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(random.Between(0, static_cast<int>(i) - 1));
            std::swap(tower[i - 1], tower[j]);
        }
        plan.enemies.push_back(std::move(tower));
    }
    return plan;
}

// A small change to a kept candidate: one health up or down, a unit's type, or a floor more
// or less, so that the search around a good level finds a more interesting one.
LevelPlan Mutate(const LevelPlan& source, SeededRandom& random) {
    LevelPlan plan = source;
    plan.par = 0;
    const int choice = random.Between(0, 5);
    const auto pickEnemy = [&]() -> LevelPlan::Unit& {
        auto& tower = plan.enemies[static_cast<std::size_t>(
            random.Between(0, static_cast<int>(plan.enemies.size()) - 1))];
        return tower[static_cast<std::size_t>(
            random.Between(0, static_cast<int>(tower.size()) - 1))];
    };
    const auto pickPlayer = [&]() -> LevelPlan::Unit& {
        return plan.player[static_cast<std::size_t>(
            random.Between(0, static_cast<int>(plan.player.size()) - 1))];
    };
    switch (choice) {
        case 0:
            pickEnemy().health += random.Between(1, 2);
            break;
        case 1: {
            auto& unit = pickEnemy();
            unit.health = std::max(1, unit.health - random.Between(1, 2));
            break;
        }
        case 2: {
            auto& unit = pickPlayer();
            unit.health = std::max(1, unit.health + (random.OneIn(2) ? 1 : -1));
            break;
        }
        case 3: {
            auto& unit = pickPlayer();
            unit.type = unit.type == UnitType::SOLDIER ? UnitType::GIANT : UnitType::SOLDIER;
            break;
        }
        case 4: {
            auto& tower = plan.enemies[static_cast<std::size_t>(
                random.Between(0, static_cast<int>(plan.enemies.size()) - 1))];
            if (tower.size() > 1)
                tower.erase(tower.begin() + random.Between(0, static_cast<int>(tower.size()) - 1));
            break;
        }
        default:
            std::swap(pickPlayer(), pickPlayer());
            break;
    }
    return plan;
}

// Whether a solved candidate's score falls in the window.
bool InWindow(const DifficultyFigures& figures, int low, int high) {
    return figures.winnable && figures.score >= low && figures.score <= high;
}

// What the first moves say of a candidate with `unsolved` of them still to solve: whether it
// is worth keeping, or nothing yet while those could tip it. A first move that any drop gets
// right is no puzzle.
std::optional<bool> FirstMovesPass(const DifficultyFigures& figures, int unsolved) {
    if (figures.firstMoves == 0)
        return false;
    if (figures.par < 3)
        return true;
    if (figures.winningFirstMoves * 100 > figures.firstMoves * 60)
        return false;
    if ((figures.winningFirstMoves + unsolved) * 100 <= figures.firstMoves * 60)
        return true;
    return std::nullopt;
}

// Whether a solved candidate has a line worth finding for a level aiming at the window: a
// level of one move has nothing to find, past the first levels.
bool LineAcceptable(const DifficultyFigures& figures, int low, int high) {
    return InWindow(figures, low, high) && (figures.par >= 2 || high <= 10);
}

// Interest among acceptable candidates: fewer first moves that still win (a more unique
// line), then a wider search; larger is better. It only falls as more first moves are found to
// win, so figures solved part of the way give the most a candidate can still reach.
std::int64_t Interest(const DifficultyFigures& figures) {
    const std::int64_t unique =
        figures.firstMoves > 0
            ? 100 - static_cast<std::int64_t>(figures.winningFirstMoves) * 100 / figures.firstMoves
            : 0;
    return unique * 1'000'000 + std::min<std::int64_t>(figures.statesExplored, 999'999);
}

// Chooses the nearest camera that keeps the tallest tower the par line shows out of the top
// band; false when even the furthest cannot.
bool FrameCamera(LevelPlan& plan, const LineResult& line) {
    int tallest = 0;
    for (const int floors : line.tallestInView)
        tallest = std::max(tallest, floors);
    for (int camera = 0; camera < kCameraCount; ++camera) {
        if (tallest <= kCameras[camera].tallestFloors) {
            plan.camera = camera;
            return true;
        }
    }
    return false;
}

const char* TypeName(UnitType type) {
    return type == UnitType::SOLDIER ? "SOLDIER" : "GIANT";
}

void WriteTower(std::ostringstream& out, const char* side,
                const std::vector<LevelPlan::Unit>& units, const char* indent) {
    out << indent << "{ \"side\": \"" << side << "\", \"towerBlocks\": [\n";
    for (std::size_t i = 0; i < units.size(); ++i) {
        out << indent << "  { \"initialUnitInfo\": { \"unitSide\": \"" << side
            << "\", \"unitType\": \"" << TypeName(units[i].type)
            << "\", \"startingHealth\": " << units[i].health << " } }"
            << (i + 1 < units.size() ? ",\n" : " ] }");
    }
}

}  // namespace

std::unique_ptr<GameData::LevelInfo> LevelOfPlan(const LevelPlan& plan) {
    auto level = std::make_unique<GameData::LevelInfo>();
    const auto tower = [](UnitSide side, const std::vector<LevelPlan::Unit>& units) {
        auto info = std::make_unique<GameData::TowerInfo>();
        info->side = side;
        for (const auto& unit : units) {
            auto block = std::make_unique<GameData::TowerBlockInfo>();
            block->initialUnitInfo = std::make_unique<GameData::UnitInfo>(
                GameData::UnitInfo{side, unit.type, unit.health});
            info->towerBlocks.push_back(std::move(block));
        }
        return info;
    };
    level->playerTower = tower(UnitSide::PLAYER, plan.player);
    for (const auto& enemies : plan.enemies)
        level->enemyTowers.push_back(tower(UnitSide::ENEMY, enemies));
    const CameraPreset& camera = kCameras[std::clamp(plan.camera, 0, kCameraCount - 1)];
    for (auto* settings : {level->gameplayCameraSettings.get(), level->previewCameraSettings.get()})
        settings->position = {0, camera.yValue, camera.zValue};
    level->environmentSceneName = plan.scenery;
    if (plan.par > 0)
        level->par = plan.par;
    return level;
}

std::string RenderLevelFile(const LevelPlan& plan) {
    const CameraPreset& camera = kCameras[std::clamp(plan.camera, 0, kCameraCount - 1)];
    const std::string cameraText = std::string("{ \"position\": [0, ") + camera.y + ", " +
                                   camera.z + "], \"FieldOfView\": 10 }";
    std::ostringstream out;
    out << "{\n  \"playerTower\": { \"side\": \"PLAYER\", \"towerBlocks\": [\n";
    for (std::size_t i = 0; i < plan.player.size(); ++i) {
        out << "      { \"initialUnitInfo\": { \"unitSide\": \"PLAYER\", \"unitType\": \""
            << TypeName(plan.player[i].type) << "\", \"startingHealth\": " << plan.player[i].health
            << " } }" << (i + 1 < plan.player.size() ? ",\n" : " ] },\n");
    }
    out << "  \"enemyTowers\": [\n";
    for (std::size_t t = 0; t < plan.enemies.size(); ++t) {
        WriteTower(out, "ENEMY", plan.enemies[t], "    ");
        out << (t + 1 < plan.enemies.size() ? ",\n" : " ],\n");
    }
    out << "  \"gameplayCameraSettings\": " << cameraText << ",\n"
        << "  \"showPreview\": false,\n"
        << "  \"previewCameraSettings\": " << cameraText << ",\n"
        << "  \"tutorial\": null,\n"
        << "  \"environmentSceneName\": \"" << plan.scenery << "\",\n"
        << "  \"par\": " << plan.par << "\n}\n";
    return out.str();
}

int TargetDifficulty(int index, int count, int from, int to) {
    const int rise = count > 1 ? from + (to - from) * index / (count - 1) : from;
    // Every fourth level climbs a little above the curve, and the next one rests below it.
    int target = rise;
    if (index % 4 == 3)
        target += 5;
    else if (index % 4 == 0 && index > 0)
        target -= 6;
    return std::clamp(target, std::min(from, to), std::max(from, to));
}

std::vector<GeneratedLevel> GenerateLevels(
    const GeneratorOptions& options,
    const std::function<void(int index, const GeneratedLevel&)>& onLevel) {
    std::vector<GeneratedLevel> levels;
    SeededRandom random(options.seed);
    std::set<std::string> seen;
    // How many mutations of the best candidate are tried once one is acceptable.
    constexpr int kPolishRounds = 6;
    // Rounds of attempts, each with a wider window, before a level is given up.
    constexpr int kGiveUpRounds = 40;
    for (int index = 0; index < options.count; ++index) {
        const int target =
            TargetDifficulty(index, options.count, options.difficultyFrom, options.difficultyTo);
        std::string scenery;
        if (!options.scenery.empty())
            scenery =
                options.scenery[static_cast<std::size_t>(index / 10) % options.scenery.size()];
        std::optional<GeneratedLevel> best;
        std::int64_t bestInterest = -1;
        int polish = 0;
        for (int attempt = 0; polish < kPolishRounds; ++attempt) {
            if (!best && attempt >= kGiveUpRounds * std::max(1, options.attemptsPerLevel)) {
                throw std::runtime_error("no level found near difficulty " +
                                         std::to_string(target));
            }
            // The window widens by one on each side for every full round of attempts that
            // found nothing, so that generation always ends.
            const int widen = 3 + attempt / std::max(1, options.attemptsPerLevel);
            const int low = std::max(0, target - widen);
            const int high = std::min(100, target + widen);
            LevelPlan plan = best && !random.OneIn(4) ? Mutate(best->plan, random)
                                                      : BuildCandidate(random, target);
            if (best)
                ++polish;
            plan.scenery = scenery;
            // Every test below depends on the candidate alone, so they run cheapest first:
            // the line and its framing before the first moves' solves, which cost the most.
            auto level = LevelOfPlan(plan);
            // A candidate whose score can only come out above the window is given up as soon
            // as its search shows it.
            const int towers = static_cast<int>(plan.enemies.size());
            const SearchGiveUp aboveWindow = [towers, high](const SearchProgress& progress) {
                return LeastScore(towers, progress) > high;
            };
            SolveResult solved = SolveLevel(*level, options.limits, aboveWindow);
            DifficultyFigures figures = FiguresOfSolution(*level, solved);
            if (!LineAcceptable(figures, low, high) ||
                !FrameCamera(plan, PlayLine(*level, solved.moves, options.limits)))
                continue;
            // The candidate as first solved, through the camera it came with, when the camera
            // that frames it is another: its first moves must pass there too.
            std::unique_ptr<GameData::LevelInfo> firstView;
            DifficultyFigures firstFigures;
            if (plan.camera != 0) {
                // A camera further back shows more: what is in reach, and so the par, may
                // change with it.
                firstView = std::move(level);
                firstFigures = figures;
                level = LevelOfPlan(plan);
                const int camera = plan.camera;
                solved = SolveLevel(*level, options.limits, aboveWindow);
                figures = FiguresOfSolution(*level, solved);
                if (!LineAcceptable(figures, low, high) ||
                    !FrameCamera(plan, PlayLine(*level, solved.moves, options.limits)) ||
                    plan.camera > camera)
                    continue;
                plan.camera = camera;
            }
            LevelPlan kept = plan;
            kept.par = figures.par;
            const auto keptLevel = LevelOfPlan(kept);
            if (options.accept &&
                !options.accept(*keptLevel, PlayLine(*keptLevel, solved.moves, options.limits)))
                continue;
            if (seen.count(RenderLevelFile(kept)) > 0)
                continue;
            if (firstView) {
                // Solved only until they pass or fail for certain.
                std::optional<bool> pass;
                const auto settled = [&pass](const DifficultyFigures& soFar, int unsolved) {
                    pass = FirstMovesPass(soFar, unsolved);
                    return pass.has_value();
                };
                if (MeasureFirstMoves(*firstView, options.limits, firstFigures, settled))
                    pass = FirstMovesPass(firstFigures, 0);
                if (!pass.value_or(false))
                    continue;
            }
            // Solved only as far as the candidate could still pass and beat the best so far.
            const auto hopeless = [bestInterest](const DifficultyFigures& soFar, int unsolved) {
                const std::optional<bool> pass = FirstMovesPass(soFar, unsolved);
                return (pass && !*pass) || Interest(soFar) <= bestInterest;
            };
            if (!MeasureFirstMoves(*level, options.limits, figures, hopeless) ||
                !FirstMovesPass(figures, 0).value_or(false))
                continue;
            const std::int64_t interest = Interest(figures);
            if (interest > bestInterest) {
                bestInterest = interest;
                best = GeneratedLevel{std::move(kept), figures};
            }
        }
        seen.insert(RenderLevelFile(best->plan));
        levels.push_back(*best);
        if (onLevel)
            onLevel(index, levels.back());
    }
    return levels;
}

}  // namespace Game
