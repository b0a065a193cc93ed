#include "solver/Difficulty.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

// The raw figure of the easiest hand-made level and the span up to a little past the hardest,
// which the score maps onto 0 to 100.
constexpr int kScoreFloor = 80;
constexpr int kScoreSpan = 1143;

int CeilLog2(std::int64_t value) {
    int bits = 0;
    while (bits < 62 && (std::int64_t{1} << bits) < value)
        ++bits;
    return bits;
}

// The drops a player can try at the start: every block holds a unit then, so a drop is a
// merge onto another player unit of the same type or a fight with an enemy of the same type
// in the first enemy tower. Which of them are in reach the solver's line play decides.
std::vector<SolverMove> FirstDrops(const GameData::LevelInfo& level) {
    std::vector<SolverMove> drops;
    const auto& player = level.playerTower->towerBlocks;
    const auto typeOf = [](const GameData::TowerBlockInfo& block) {
        return block.initialUnitInfo ? block.initialUnitInfo->unitType
                                     : GameData::UnitType::SOLDIER;
    };
    for (std::size_t from = 0; from < player.size(); ++from) {
        const BlockRef source{-1, static_cast<int>(from) + 1};
        for (std::size_t to = 0; to < player.size(); ++to) {
            if (to != from && typeOf(*player[to]) == typeOf(*player[from]))
                drops.push_back({source, {-1, static_cast<int>(to) + 1}});
        }
        const auto& enemies = level.enemyTowers.front()->towerBlocks;
        for (std::size_t to = 0; to < enemies.size(); ++to) {
            if (typeOf(*enemies[to]) == typeOf(*player[from]))
                drops.push_back({source, {0, static_cast<int>(to) + 1}});
        }
    }
    return drops;
}

}  // namespace

int DifficultyScore(const DifficultyFigures& figures) {
    if (!figures.winnable)
        return 100;
    // Weights fitted to the order of the thirty hand-made levels (content/README.md gives the
    // fit, Spearman rho 0.980): the par, how far the search branches and the towers to take.
    // The share of safe first moves added nothing to the order, so it is a filter of the
    // generator rather than a part of the score.
    // LeastScore counts on the score taking nothing else from the search, and on it never
    // falling as the par or the search grows.
    const int raw = 40 * figures.par + 20 * figures.searchBits + 40 * figures.enemyTowers;
    return std::clamp((raw - kScoreFloor) * 100 / kScoreSpan, 0, 100);
}

int LeastScore(int enemyTowers, const SearchProgress& progress) {
    DifficultyFigures least;
    least.winnable = true;
    least.enemyTowers = enemyTowers;
    least.par = progress.leastMoves;
    least.statesExplored = progress.statesExplored;
    least.searchBits = CeilLog2(progress.statesExplored);
    return DifficultyScore(least);
}

DifficultyFigures FiguresOfSolution(const GameData::LevelInfo& level, const SolveResult& solved) {
    DifficultyFigures figures;
    figures.enemyTowers = static_cast<int>(level.enemyTowers.size());
    for (const auto& tower : level.enemyTowers)
        figures.enemyFloors += static_cast<int>(tower->towerBlocks.size());
    figures.playerUnits = static_cast<int>(level.playerTower->towerBlocks.size());
    figures.winnable = solved.winnable;
    figures.statesExplored = solved.statesExplored;
    figures.searchBits = CeilLog2(solved.statesExplored);
    figures.par = solved.winnable ? static_cast<int>(solved.moves.size()) : 0;
    figures.score = DifficultyScore(figures);
    return figures;
}

void MeasureFirstMoves(const GameData::LevelInfo& level, const SolverLimits& limits,
                       DifficultyFigures& figures) {
    MeasureFirstMoves(level, limits, figures, nullptr);
}

bool MeasureFirstMoves(const GameData::LevelInfo& level, const SolverLimits& limits,
                       DifficultyFigures& figures, const FirstMovesSettled& settled) {
    figures.firstMoves = figures.winningFirstMoves = figures.losingFirstMoves = 0;
    // The drops decided by their own fight are counted first, so that the solves can stop
    // as soon as the rest no longer matter.
    std::vector<SolverMove> unsolved;
    for (const SolverMove& drop : FirstDrops(level)) {
        const LineResult played = PlayLine(level, {drop}, limits);
        if (played.outcome == LineResult::Outcome::Invalid)
            continue;
        ++figures.firstMoves;
        if (played.outcome == LineResult::Outcome::Lost)
            ++figures.losingFirstMoves;
        else if (played.outcome == LineResult::Outcome::Won)
            ++figures.winningFirstMoves;
        else
            unsolved.push_back(drop);
    }
    auto left = static_cast<int>(unsolved.size());
    for (const SolverMove& drop : unsolved) {
        if (settled && settled(figures, left))
            return false;
        if (SolveLevelAfter(level, {drop}, limits).winnable)
            ++figures.winningFirstMoves;
        --left;
    }
    return true;
}

DifficultyFigures MeasureDifficulty(const GameData::LevelInfo& level, const SolverLimits& limits,
                                    SolveResult* solvedOut) {
    SolveResult own;
    SolveResult& solved = solvedOut ? *solvedOut : own;
    solved = SolveLevel(level, limits);
    DifficultyFigures figures = FiguresOfSolution(level, solved);
    if (figures.winnable)
        MeasureFirstMoves(level, limits, figures);
    return figures;
}

double RankCorrelationWithOrder(const std::vector<int>& scores) {
    const std::size_t count = scores.size();
    if (count < 2)
        return 0;
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&scores](std::size_t a, std::size_t b) { return scores[a] < scores[b]; });
    std::vector<double> rank(count);
    for (std::size_t start = 0; start < count;) {
        std::size_t end = start;
        while (end < count && scores[order[end]] == scores[order[start]])
            ++end;
        const double mean = static_cast<double>(start + end - 1) / 2;
        for (std::size_t k = start; k < end; ++k)
            rank[order[k]] = mean;
        start = end;
    }
    const double centre = static_cast<double>(count - 1) / 2;
    double covariance = 0;
    double orderSpread = 0;
    double scoreSpread = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double byOrder = static_cast<double>(i) - centre;
        const double byScore = rank[i] - centre;
        covariance += byOrder * byScore;
        orderSpread += byOrder * byOrder;
        scoreSpread += byScore * byScore;
    }
    return scoreSpread > 0 ? covariance / std::sqrt(orderSpread * scoreSpread) : 0;
}

}  // namespace Game
