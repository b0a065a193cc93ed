/*
 * Judges level files and turns each outcome into JSON. A LevelJudge builds its runtime once and
 * takes the tower layout and tower-top extents from the content folder, then keeps them for every
 * Judge call. Judge loads a file through that runtime's templates, searches it for a winning line
 * and, when there is one, checks the framing along it and works out the difficulty. VerdictJson
 * works from the finished verdict alone and writes just the fields that belong to its kind.
 */
#include "editor/LevelVerdict.h"

#include <nlohmann/json.hpp>

#include "data/ContentLoader.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "tutorial/TutorialComponents.h"

namespace Game::Editor {

namespace {

Engine::ComponentRegistry LevelFileComponents() {
    auto registry = Engine::ComponentRegistry::WithEngineComponents();
    RegisterTutorialComponents(registry);
    return registry;
}

}  // namespace

SolverLimits EditorLimits() {
    SolverLimits limits;
    limits.maxStates = 2'000'000;
    // 256 shifted by 20 bits is 268,435,456 bytes, or 256 MiB.
    limits.maxBytes = std::int64_t{256} << 20;
    return limits;
}

std::string VerdictJson(const LevelVerdict& verdict) {
    // The ordered variant keeps members in the order they are added, so "kind" comes first.
    nlohmann::ordered_json json;
    switch (verdict.kind) {
        case LevelVerdict::Kind::Refused:
            json["kind"] = "refused";
            json["refusal"] = verdict.refusal;
            // A refusal can carry a file name that is not valid UTF-8, on which a plain dump()
            // would throw; the replace handler writes a substitute character instead. Returning
            // here also leaves "states" out, since nothing was searched.
            return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case LevelVerdict::Kind::Winnable:
            json["kind"] = "winnable";
            json["moves"] = verdict.line.size();
            // Made an array up front, so a line without moves is written as [] and not left out.
            json["line"] = nlohmann::json::array();
            for (const auto& move : verdict.line)
                json["line"].push_back(move.from.ToString() + " " + move.to.ToString());
            json["framing"]["inFrame"] = verdict.inFrame;
            if (!verdict.inFrame)
                json["framing"]["problem"] = verdict.framingProblem;
            if (verdict.difficulty) {
                const DifficultyFigures& figures = *verdict.difficulty;
                auto& difficulty = json["difficulty"];
                difficulty["score"] = figures.score;
                difficulty["par"] = figures.par;
                difficulty["searchBits"] = figures.searchBits;
                difficulty["enemyTowers"] = figures.enemyTowers;
                difficulty["enemyFloors"] = figures.enemyFloors;
                difficulty["playerUnits"] = figures.playerUnits;
                // Left out when not measured, so that the page cannot take unmeasured figures for
                // real counts.
                if (verdict.firstMovesMeasured) {
                    difficulty["firstMoves"] = figures.firstMoves;
                    difficulty["winningFirstMoves"] = figures.winningFirstMoves;
                    difficulty["losingFirstMoves"] = figures.losingFirstMoves;
                }
            }
            break;
        case LevelVerdict::Kind::NoWinningLine:
            json["kind"] = "no-winning-line";
            break;
        case LevelVerdict::Kind::TooLarge:
            json["kind"] = "too-large";
            break;
    }
    json["states"] = verdict.statesExplored;
    return json.dump();
}

LevelJudge::LevelJudge(const std::filesystem::path& contentDir, SolverLimits limits)
    : _runtime(std::make_unique<Engine::Runtime>(
          Engine::Runtime::Options{.contentDir = contentDir, .dataDir = std::nullopt, .seed = 0},
          LevelFileComponents())),
      _limits(limits) {
    // The runtime has to exist by now, since its templates read the settings. The layout in
    // `limits` is overwritten with the content's own values whatever the caller passed, and the
    // search and the framing check then share it.
    const GameData::SettingsContent settings = GameData::LoadContentSettings(_runtime->templates());
    _limits.layout.towersGap = settings.GameSettings().towersGap;
    _limits.layout.floorsGap = settings.TowerSettings().FloorsGap();
    _limits.layout.firstFloorHeight = settings.TowerSettings().FirstFloorHeight();
    _limits.layout.playArea = settings.PlayArea();
    _tops = MeasureTowerTops(TowerTop("playerTowerTop"), TowerTop("enemyTowerTop"));
}

// Reads content.json anew on each call. A missing "tower" object or a name that is not a string
// gives null, which the constructor passes on to MeasureTowerTops.
const Engine::Template* LevelJudge::TowerTop(const char* name) {
    Engine::TemplateLibrary& templates = _runtime->templates();
    nlohmann::json content = templates.ReadParsed("content.json", Engine::NamedBy::User).TakeJson();
    const auto tower = content.find("tower");
    if (tower == content.end() || !tower->is_object())
        return nullptr;
    const auto top = tower->find(name);
    if (top == tower->end() || !top->is_string())
        return nullptr;
    return &templates.Load(top->get<std::string>(), std::string("content.json: $.tower.") + name);
}

// Defined here because the header only declares Engine::Runtime, and the unique_ptr needs the
// complete type to delete it.
LevelJudge::~LevelJudge() = default;

LevelVerdict LevelJudge::Judge(const std::filesystem::path& file) {
    LevelVerdict verdict;
    std::unique_ptr<GameData::LevelInfo> level;
    try {
        level = GameData::LoadLevelFile(_runtime->templates(), file);
    } catch (const Engine::ContentError& refused) {
        // The kind is Refused from the start, so only the text is set. Exceptions other than
        // ContentError go on to the caller.
        verdict.refusal = refused.what();
        return verdict;
    }
    const SolveResult result = SolveLevel(*level, _limits);
    verdict.statesExplored = result.statesExplored;
    if (result.winnable) {
        verdict.kind = LevelVerdict::Kind::Winnable;
        verdict.line = result.moves;
        const FramingResult framing =
            CheckFraming(*level, PlayLine(*level, result.moves, _limits), _limits.layout, _tops);
        verdict.inFrame = framing.ok;
        verdict.framingProblem = framing.problem;
        // Must be filled before MeasureFirstMoves, which is handed the dereferenced optional.
        verdict.difficulty = FiguresOfSolution(*level, result);
        // Each first move is a search of its own: beyond this size they would keep the
        // verdict waiting for figures the score does not use.
        constexpr std::int64_t kFirstMovesStates = 100'000;
        // With EditorLimits a search may reach 2,000,000 states, so a winnable level of, say,
        // 500,000 gets its score but no first-move figures.
        if (result.statesExplored <= kFirstMovesStates) {
            MeasureFirstMoves(*level, _limits, *verdict.difficulty);
            verdict.firstMovesMeasured = true;
        }
    } else if (result.exhausted && !result.tooLarge) {
        // Claimed only when the search ran out of positions without hitting a limit; any other
        // search without a win counts as too large, since a line might still exist.
        verdict.kind = LevelVerdict::Kind::NoWinningLine;
    } else {
        verdict.kind = LevelVerdict::Kind::TooLarge;
    }
    return verdict;
}

}  // namespace Game::Editor
