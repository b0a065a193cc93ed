#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rules/Drop.h"
#include "rules/Level.h"
#include "solver/LevelSolver.h"

namespace {

using Game::BlockRef;
using Game::LineResult;
using Game::Reach;
using Game::SolverLimits;
using Game::SolverMove;
using GameData::LevelInfo;
using GameData::UnitSide;
using GameData::UnitType;

// A tower written as one word per floor, bottom first: the letter is the unit's type (S
// soldier, G giant), upper case for a player unit and lower case for an enemy, then its
// health ("S7", "g12").
std::unique_ptr<GameData::TowerInfo> Tower(UnitSide side, const std::vector<std::string>& floors) {
    auto tower = std::make_unique<GameData::TowerInfo>();
    // The tower's side comes from the argument but each unit's side from the case of its letter.
    // Nothing here compares the two, so a row has to keep them in step.
    tower->side = side;
    for (const auto& word : floors) {
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        auto unit = std::make_unique<GameData::UnitInfo>();
        const char letter = word.front();
        // The cast matters because isupper and toupper are undefined for negative char values.
        unit->unitSide =
            std::isupper(static_cast<unsigned char>(letter)) ? UnitSide::PLAYER : UnitSide::ENEMY;
        // Every letter other than G gives a soldier, so a mistyped letter is not caught.
        unit->unitType = std::toupper(static_cast<unsigned char>(letter)) == 'G'
                             ? UnitType::GIANT
                             : UnitType::SOLDIER;
        // Everything after the letter is the health, so "g12" gives 12. A word without digits
        // makes stoi throw.
        unit->startingHealth = std::stoi(word.substr(1));
        block->initialUnitInfo = std::move(unit);
        // Keeps the order of the words, so the first word becomes the floor that P and E call 1.
        tower->towerBlocks.push_back(std::move(block));
    }
    return tower;
}

std::unique_ptr<LevelInfo> Level(const std::vector<std::string>& player,
                                 const std::vector<std::vector<std::string>>& enemies) {
    auto level = std::make_unique<LevelInfo>();
    level->playerTower = Tower(UnitSide::PLAYER, player);
    // The order given here is the order of play, and E counts these towers from 0.
    for (const auto& enemy : enemies)
        level->enemyTowers.push_back(Tower(UnitSide::ENEMY, enemy));
    return level;
}

// Changes the reach alone and leaves the other limits at their defaults.
SolverLimits WithReach(Reach reach) {
    SolverLimits limits;
    limits.reach = reach;
    return limits;
}

// Tower -1 stands for the player's tower, and floors count from 1 at the bottom.
BlockRef P(int floor) {
    return BlockRef{-1, floor};
}
// E(0, 1) is the lowest floor of the first enemy tower.
BlockRef E(int tower, int floor) {
    return BlockRef{tower, floor};
}

// For a level that cannot be won the test returns before it looks at the move count, so those rows
// leave it at 0.
struct SolveCase {
    std::string name;
    std::vector<std::string> player;
    std::vector<std::vector<std::string>> enemies;
    Reach reach = Reach::OnScreen;
    bool winnable = false;
    // Length of the shortest winning line.
    std::size_t moves = 0;
};

class LevelSolverSolves : public ::testing::TestWithParam<SolveCase> {};

TEST_P(LevelSolverSolves, FindsAShortestWinningLineOrNone) {
    const SolveCase& row = GetParam();
    const auto level = Level(row.player, row.enemies);
    const auto limits = WithReach(row.reach);

    const Game::SolveResult result = Game::SolveLevel(*level, limits);

    ASSERT_EQ(result.winnable, row.winnable);
    EXPECT_TRUE(result.exhausted);

    // A give-up that never gives up changes nothing, and what it is told only ever grows and
    // never passes what the search ends with.
    std::vector<Game::SearchProgress> told;
    const Game::SolveResult watched =
        Game::SolveLevel(*level, limits, [&told](const Game::SearchProgress& progress) {
            told.push_back(progress);
            return false;
        });
    EXPECT_EQ(watched.winnable, result.winnable);
    EXPECT_EQ(watched.moves, result.moves);
    EXPECT_EQ(watched.statesExplored, result.statesExplored);
    EXPECT_EQ(watched.exhausted, result.exhausted);
    EXPECT_FALSE(watched.gaveUp);
    ASSERT_FALSE(told.empty());
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_LE(told[i].statesExplored, result.statesExplored);
        if (row.winnable) {
            EXPECT_LE(told[i].leastMoves, static_cast<int>(row.moves));
        }
        if (i > 0) {
            EXPECT_GE(told[i].leastMoves, told[i - 1].leastMoves);
            EXPECT_GE(told[i].statesExplored, told[i - 1].statesExplored);
        }
    }

    if (!row.winnable) {
        EXPECT_TRUE(result.moves.empty());
        return;
    }
    EXPECT_EQ(result.moves.size(), row.moves);
    const LineResult played = Game::PlayLine(*level, result.moves, limits);
    EXPECT_EQ(played.outcome, LineResult::Outcome::Won);
    EXPECT_EQ(played.movesPlayed, result.moves.size());
}

// Merging and winning both add up health, and equal health is enough to win. In
// WeakestEnemiesFirst 4 beats 3 and becomes 7, beats 5 and becomes 12, then beats 9. In
// GiantOnlyAfterMerges 3 + 4 = 7 falls short of 8, while 2 + 3 + 4 = 9 is enough, so two merges
// and a fight make three moves. In ReserveJoinsBeforeTheTowerFalls 5 + 4 + 3 = 12 beats 10, but 5
// + 3 = 8 without the reserve does not.
INSTANTIATE_TEST_SUITE_P(
    SmallLevels, LevelSolverSolves,
    ::testing::Values(
        SolveCase{"SingleFight", {"S7"}, {{"s5"}}, Reach::OnScreen, true, 1},
        SolveCase{"EqualHealthWins", {"S5"}, {{"s5"}}, Reach::OnScreen, true, 1},
        SolveCase{"MergeBeforeFight", {"S3", "S4"}, {{"s6"}}, Reach::OnScreen, true, 2},
        // No two giants beat the enemy giant; all three do, and the soldier is no help.
        SolveCase{
            "GiantOnlyAfterMerges", {"G2", "G3", "G4", "S9"}, {{"g8"}}, Reach::OnScreen, true, 3},
        // Only the weakest first lets the soldier grow enough for the next.
        SolveCase{"WeakestEnemiesFirst", {"S4"}, {{"s9", "s3", "s5"}}, Reach::OnScreen, true, 3},
        SolveCase{"TooWeakEvenMerged", {"S3", "S1"}, {{"s5"}}, Reach::OnScreen, false, 0},
        SolveCase{"TypesNeverFight", {"S9"}, {{"g1"}}, Reach::OnScreen, false, 0},
        // The giants must meet in the enemy giant's captured block before the soldier falls,
        // or the camera moves on without them.
        SolveCase{"CapturedBlockAsMeetingPoint",
                  {"G4", "G5", "S4"},
                  {{"g2", "s3"}, {"g9"}},
                  Reach::OnScreen,
                  true,
                  4},
        // Once the first tower is clear the player's tower is off screen, so the reserve has
        // to join the attacker first.
        SolveCase{"ReserveJoinsBeforeTheTowerFalls",
                  {"S5", "S4"},
                  {{"s3"}, {"s10"}},
                  Reach::OnScreen,
                  true,
                  3},
        SolveCase{
            "NoGiantCanFollowTheFront", {"G9", "S4"}, {{"s3"}, {"g5"}}, Reach::OnScreen, false, 0},
        SolveCase{"AnyBlockLetsTheGiantAttackLater",
                  {"G9", "S4"},
                  {{"s3"}, {"g5"}},
                  Reach::AnyBlock,
                  true,
                  2},
        // Floor 8 of the player's tower stands behind the top bar of the screen.
        SolveCase{"FloorAboveThePlayAreaIsOutOfReach",
                  {"G1", "G1", "G1", "G1", "G1", "G1", "G1", "S9"},
                  {{"s5"}},
                  Reach::OnScreen,
                  false,
                  0},
        SolveCase{"AnyBlockReachesTheHighFloor",
                  {"G1", "G1", "G1", "G1", "G1", "G1", "G1", "S9"},
                  {{"s5"}},
                  Reach::AnyBlock,
                  true,
                  1}),
    [](const ::testing::TestParamInfo<SolveCase>& info) { return info.param.name; });

TEST(LevelSolver, GreedyOpeningLeavesTheReserveBehind) {
    const auto level = Level({"S5", "S4"}, {{"s3"}, {"s10"}});
    // The soldier of 5 takes the 3 and stands at 8, which clears the first tower but is too weak
    // for the 10 in the second.
    const std::vector<SolverMove> greedy{{P(1), E(0, 1)}};

    const auto onScreen = Game::SolveLevelAfter(*level, greedy, WithReach(Reach::OnScreen));
    EXPECT_FALSE(onScreen.winnable);
    EXPECT_TRUE(onScreen.exhausted);

    // Were the player's tower still in reach, the reserve could merge in afterwards.
    const auto anyBlock = Game::SolveLevelAfter(*level, greedy, WithReach(Reach::AnyBlock));
    ASSERT_TRUE(anyBlock.winnable);
    // The count includes the opening move given by the caller: opening, merge to 8 + 4 = 12, then
    // the fight against 10.
    ASSERT_EQ(anyBlock.moves.size(), 3u);
    EXPECT_EQ(anyBlock.moves.front(), greedy.front());
}

// The position after an opening, searched as it stands, offers what the level offers after
// that opening: the same shortest line, and the enemy tower under attack counts (after the
// greedy fight the player's tower is off screen, so the reserve is lost).
struct FromCase {
    std::string name;
    std::vector<std::string> player;
    std::vector<std::vector<std::string>> enemies;
    std::vector<SolverMove> opening;
    Reach reach = Reach::OnScreen;
};

class SolveFromRows : public ::testing::TestWithParam<FromCase> {};

TEST_P(SolveFromRows, ContinuesWhereTheLevelStands) {
    const FromCase& row = GetParam();
    const auto level = Level(row.player, row.enemies);
    const auto limits = WithReach(row.reach);
    rules::Level position(*level);
    for (const SolverMove& move : row.opening)
        ASSERT_NE(rules::Drop::Apply(position, move.from, move.to).outcome,
                  rules::Outcome::Nothing);

    const auto after = Game::SolveLevelAfter(*level, row.opening, limits);
    const auto from = Game::SolveFrom(position, limits);

    ASSERT_EQ(from.winnable, after.winnable);
    EXPECT_TRUE(from.exhausted);
    if (after.winnable) {
        const std::vector<SolverMove> rest(
            after.moves.begin() + static_cast<std::ptrdiff_t>(row.opening.size()),
            after.moves.end());
        EXPECT_EQ(from.moves, rest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Openings, SolveFromRows,
    ::testing::Values(
        FromCase{"AtTheStart", {"S3", "S4"}, {{"s6"}}, {}},
        FromCase{"AfterAMerge", {"G4", "G5", "S4"}, {{"g2", "s3"}, {"g9"}}, {{P(1), P(2)}}},
        FromCase{"GreedyFightMovesTheCameraOn", {"S5", "S4"}, {{"s3"}, {"s10"}}, {{P(1), E(0, 1)}}},
        FromCase{"GreedyFightWithEveryBlockInReach",
                 {"S5", "S4"},
                 {{"s3"}, {"s10"}},
                 {{P(1), E(0, 1)}},
                 Reach::AnyBlock},
        FromCase{"OutOfACapturedFloor",
                 {"G4", "G5", "S4"},
                 {{"g2", "s3"}, {"g9"}},
                 {{P(2), E(0, 1)}, {E(0, 1), P(1)}}}),
    [](const ::testing::TestParamInfo<FromCase>& info) { return info.param.name; });

TEST(SolveFrom, NoLineOnceTheLevelIsOver) {
    const auto level = Level({"S5", "S9"}, {{"s7"}, {"s1"}});
    rules::Level position(*level);
    ASSERT_TRUE(Game::SolveFrom(position).winnable);
    rules::Drop::Apply(position, P(1), E(0, 1));
    ASSERT_TRUE(position.lost());

    const auto result = Game::SolveFrom(position);

    EXPECT_FALSE(result.winnable);
    EXPECT_TRUE(result.moves.empty());
}

// A search run a position at a time ends where the whole search ends.
TEST(SolverSearch, SlicesEndWithTheWholeSearchsLine) {
    const auto level = Level({"G4", "G5", "S4"}, {{"g2", "s3"}, {"g9"}});
    const rules::Level position(*level);
    const auto whole = Game::SolveFrom(position);
    ASSERT_TRUE(whole.winnable);

    Game::SolverSearch search(position);
    int slices = 1;
    while (!search.Step(1))
        ++slices;

    EXPECT_TRUE(search.done());
    EXPECT_GT(slices, 1);
    EXPECT_EQ(search.Result().moves, whole.moves);
    EXPECT_EQ(search.Result().statesExplored, whole.statesExplored);
    EXPECT_TRUE(search.Step(1)) << "a search that has ended stays ended";
    EXPECT_EQ(search.Result().moves, whole.moves);
}

// A random level of one to four player floors and one to three enemy towers of one to three
// floors, soldiers and giants of health 1 to 9.
std::unique_ptr<LevelInfo> RandomLevel(std::mt19937& random) {
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto floors = [&](bool player, int count) {
        std::vector<std::string> words;
        for (int i = 0; i < count; ++i) {
            const char letter = pick(0, 2) == 0 ? 'G' : 'S';
            std::string word(1, player ? letter : static_cast<char>(letter + 32));
            word += std::to_string(pick(1, 9));
            words.push_back(word);
        }
        return words;
    };
    std::vector<std::vector<std::string>> enemies(static_cast<std::size_t>(pick(1, 3)));
    for (auto& tower : enemies)
        tower = floors(false, pick(1, 3));
    return Level(floors(true, pick(1, 4)), enemies);
}

// The solver keeps its own compact position; played along random lines of drops the rules
// allow, it ends where the rules' position ends (won, lost, or still going), and searching on
// from the rules' position finds the line it finds after replaying the same opening itself.
TEST(LevelSolver, PlaysEveryDropAsTheRulesDo) {
    std::mt19937 random(20270103);
    const auto limits = WithReach(Reach::AnyBlock);
    for (int round = 0; round < 300; ++round) {
        const auto level = RandomLevel(random);
        rules::Level position(*level);
        std::vector<SolverMove> line;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 6)(random);
        while (!position.over() && line.size() < length) {
            const std::vector<rules::LegalDrop> drops = rules::LegalDrops(position);
            if (drops.empty())
                break;
            const rules::LegalDrop& drop =
                drops[std::uniform_int_distribution<std::size_t>(0, drops.size() - 1)(random)];
            rules::Drop::Apply(position, drop.from, drop.to);
            line.push_back({drop.from, drop.to});
        }
        SCOPED_TRACE(testing::Message() << "round " << round);

        const LineResult played = Game::PlayLine(*level, line, limits);
        const LineResult::Outcome expected = position.won()    ? LineResult::Outcome::Won
                                             : position.lost() ? LineResult::Outcome::Lost
                                                               : LineResult::Outcome::Unfinished;
        ASSERT_EQ(played.outcome, expected);
        ASSERT_EQ(played.movesPlayed, line.size());
        if (position.over())
            continue;
        const auto after = Game::SolveLevelAfter(*level, line, limits);
        const auto from = Game::SolveFrom(position, limits);
        ASSERT_EQ(from.winnable, after.winnable);
        if (after.winnable) {
            EXPECT_EQ(from.moves,
                      std::vector<SolverMove>(
                          after.moves.begin() + static_cast<std::ptrdiff_t>(line.size()),
                          after.moves.end()));
        }
    }
}

// A search given up where the caller says: at its first step, or once it has seen a few
// positions; a give-up past the shortest line leaves the line.
TEST(LevelSolver, GiveUpStopsTheSearch) {
    const auto level = Level({"S4"}, {{"s9", "s3", "s5"}});
    const std::vector<Game::SearchGiveUp> stops = {
        [](const Game::SearchProgress&) { return true; },
        [](const Game::SearchProgress& progress) { return progress.statesExplored >= 2; },
    };
    for (std::size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE("give-up " + std::to_string(i));
        const auto result = Game::SolveLevel(*level, {}, stops[i]);
        EXPECT_FALSE(result.winnable);
        EXPECT_TRUE(result.moves.empty());
        EXPECT_FALSE(result.exhausted);
        EXPECT_TRUE(result.gaveUp);
    }
    const auto beyond = Game::SolveLevel(
        *level, {}, [](const Game::SearchProgress& progress) { return progress.leastMoves > 3; });
    EXPECT_TRUE(beyond.winnable);
    EXPECT_EQ(beyond.moves.size(), 3u);
    EXPECT_FALSE(beyond.gaveUp);
}

TEST(LevelSolver, StateLimitStopsTheSearch) {
    // This level can be won, since the five soldiers merge to exactly 5 in four moves and then
    // fight. A result of not winnable thus comes from the limit alone, and the exhausted flag is
    // what tells the caller so.
    const auto level = Level({"S1", "S1", "S1", "S1", "S1"}, {{"s5"}});
    SolverLimits limits;
    limits.maxStates = 2;

    const auto result = Game::SolveLevel(*level, limits);

    EXPECT_FALSE(result.winnable);
    EXPECT_FALSE(result.exhausted);
    EXPECT_LE(result.statesExplored, 2);
}

// A level far past any shipped size stops the search at the memory bound, reported as too
// large to solve, instead of exhausting memory.
TEST(LevelSolver, MemoryBoundStopsTheSearchAsTooLarge) {
    std::vector<std::string> player(1000, "S1");
    const auto level = Level(player, {std::vector<std::string>(1000, "s1")});
    SolverLimits limits;
    // One mebibyte, far too little for the search on two towers of a thousand floors.
    limits.maxBytes = 1 << 20;

    const auto result = Game::SolveLevel(*level, limits);

    EXPECT_FALSE(result.winnable);
    EXPECT_FALSE(result.exhausted);
    EXPECT_TRUE(result.tooLarge);

    // The same bound must leave a tiny level solvable, so the flag depends on the level and not
    // just on a low limit. The temporary level lives until the end of this statement, long enough
    // for the call.
    const auto small = Game::SolveLevel(*Level({"S2"}, {{"s1"}}), limits);
    EXPECT_TRUE(small.winnable);
    EXPECT_FALSE(small.tooLarge);
}

// The expected move count includes the move that ended play, be it a win, a loss or an invalid
// move. In LostFightEndsTheLevel the first of two moves loses, so the count is 1.
struct LineCase {
    std::string name;
    std::vector<std::string> player;
    std::vector<std::vector<std::string>> enemies;
    std::vector<SolverMove> line;
    Reach reach = Reach::OnScreen;
    LineResult::Outcome outcome = LineResult::Outcome::Unfinished;
    std::size_t movesPlayed = 0;
};

class LevelSolverPlaysLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(LevelSolverPlaysLines, EndsAsTheRulesSay) {
    const LineCase& row = GetParam();
    const auto level = Level(row.player, row.enemies);

    const LineResult result = Game::PlayLine(*level, row.line, WithReach(row.reach));

    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_EQ(result.movesPlayed, row.movesPlayed);
}

// The enemy of 20 keeps this tower from ever being cleared: all other health adds up to 5 + 1 + 2
// + 3 = 11. The first tower therefore stays in play and valid lines end as Unfinished.
const std::vector<std::string> kCapturePlayer{"S5", "S1"};
const std::vector<std::vector<std::string>> kCaptureEnemies{{"s2", "s3", "s20"}};

// A refused drop differs from an invalid move. In RefusedDropsChangeNothing a unit dropped on its
// own block and a giant dropped on soldiers of either side change nothing, yet they count as
// moves, so the winning fight is the fourth. An invalid move instead ends the line, as when a
// block is missing, off screen or held by an enemy that is dragged. In
// FightFromACapturedBlockGainsAFloor 5 beats 2 and becomes 7, beats 3 from the captured block, and
// the player's tower then has a floor 3 for the other soldier.
INSTANTIATE_TEST_SUITE_P(
    RulesOfPlay, LevelSolverPlaysLines,
    ::testing::Values(
        // The winner leaves the captured block: enemy floor 1 goes, the player's tower gains
        // floor 3, which takes a unit; floor 2 of the enemy keeps its number.
        LineCase{"LeavingACapturedBlockMovesTheFloorOver",
                 kCapturePlayer,
                 kCaptureEnemies,
                 {{P(1), E(0, 1)}, {E(0, 1), P(1)}, {P(1), P(3)}, {P(3), E(0, 2)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Unfinished,
                 4},
        LineCase{"ALeftEnemyFloorIsGone",
                 kCapturePlayer,
                 kCaptureEnemies,
                 {{P(1), E(0, 1)}, {E(0, 1), P(1)}, {P(2), E(0, 1)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Invalid,
                 3},
        // A fight from a captured block also hands its floor over.
        LineCase{"FightFromACapturedBlockGainsAFloor",
                 kCapturePlayer,
                 kCaptureEnemies,
                 {{P(1), E(0, 1)}, {E(0, 1), E(0, 2)}, {P(2), P(3)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Unfinished,
                 3},
        LineCase{"EmptiedOwnBlockGainsNothing",
                 {"S5", "S1"},
                 {{"s2", "s3"}},
                 {{P(2), P(1)}, {P(1), P(2)}, {P(2), P(3)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Invalid,
                 3},
        LineCase{"LostFightEndsTheLevel",
                 {"S3", "S9"},
                 {{"s5"}},
                 {{P(1), E(0, 1)}, {P(2), E(0, 1)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Lost,
                 1},
        LineCase{"RefusedDropsChangeNothing",
                 {"S3", "G2"},
                 {{"s1"}},
                 {{P(1), P(1)}, {P(2), P(1)}, {P(2), E(0, 1)}, {P(1), E(0, 1)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Won,
                 4},
        LineCase{"EnemiesCannotBeDragged",
                 {"S3"},
                 {{"s1"}},
                 {{E(0, 1), P(1)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Invalid,
                 1},
        LineCase{"LaterTowerIsOffScreen",
                 {"S9"},
                 {{"s1"}, {"s1"}},
                 {{P(1), E(1, 1)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Invalid,
                 1},
        LineCase{"AnyBlockReachesALaterTower",
                 {"S9"},
                 {{"s1"}, {"s1"}},
                 {{P(1), E(1, 1)}},
                 Reach::AnyBlock,
                 LineResult::Outcome::Unfinished,
                 1},
        LineCase{"ClearedTowerMovesTheCameraOn",
                 {"S9", "S1"},
                 {{"s1"}, {"s1"}},
                 {{P(1), E(0, 1)}, {P(2), E(1, 1)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Invalid,
                 2},
        LineCase{"FrontFightsTheNextTower",
                 {"S9", "S1"},
                 {{"s1"}, {"s1"}},
                 {{P(1), E(0, 1)}, {E(0, 1), E(1, 1)}},
                 Reach::OnScreen,
                 LineResult::Outcome::Won,
                 2}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// The notation prints the enemy tower counted from 0 and the floor counted from 1, as P and E take
// them.
TEST(SolverMove, WritesScriptNotation) {
    EXPECT_EQ(P(1).ToString(), "player:1");
    EXPECT_EQ(E(0, 3).ToString(), "enemy:0:3");
    EXPECT_EQ(E(2, 12).ToString(), "enemy:2:12");
    // The extra parentheses keep the macro from reading the comma inside the braces as an argument
    // separator.
    EXPECT_EQ((SolverMove{P(7), E(1, 2)}).ToString(), "drag player:7 enemy:1:2");
}

}  // namespace
