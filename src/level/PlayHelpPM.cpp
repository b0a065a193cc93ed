#include "level/PlayHelpPM.h"

#include <utility>

#include "engine/objects/Scheduler.h"
#include "framework/DebugLog.h"

namespace Game {

PlayHelpPM::PlayHelpPM(Ctx ctx) : _ctx(std::move(ctx)) {
    _ctx.playHelp->levelStuck->SetValue(false);
    AddUnsafe(_ctx.onMoveResolved->SubscribeWithSkip(
        [this](const GameData::TowerBlockInfo* from, const GameData::TowerBlockInfo* to) {
            OnMoveResolved(from, to);
        }));
    AddUnsafe(_ctx.playHelp->onHintCalled->Subscribe([this] { OnHintCalled(); }));
    AddUnsafe(_ctx.playHelp->onHintVideoWatched->Subscribe([this] { OnHintVideoWatched(); }));
    // The hand stays until the player presses a unit.
    AddUnsafe(_ctx.draggedUnit->SubscribeWithSkip([this](const GameData::UnitInfo* unit) {
        if (unit != nullptr && _hintShown) {
            _hintShown = false;
            _ctx.showMove(std::nullopt);
        }
    }));
    AddUnsafe(Engine::EveryUpdate([this] { EveryUpdate(); }));
}

bool PlayHelpPM::InPlay() const {
    return _ctx.gameState->Value() == GameData::GameState::ACTION;
}

std::optional<BlockRef> PlayHelpPM::RefOf(const GameData::TowerBlockInfo* block) const {
    const auto floorIn = [&](const GameData::TowerInfo* tower) -> std::optional<int> {
        const auto found = _ctx.towerBlocksByTowers->find(tower);
        if (found == _ctx.towerBlocksByTowers->end() || !found->second.Contains(block))
            return std::nullopt;
        // Blocks are kept in the order they were built, which is their floor numbers' order.
        int floor = 1;
        for (const GameData::TowerBlockInfo* each : found->second) {
            if (each == block)
                return floor;
            ++floor;
        }
        return std::nullopt;
    };
    if (const auto floor = floorIn(_ctx.levelInfo->playerTower.get()))
        return BlockRef{-1, *floor};
    for (std::size_t tower = 0; tower < _ctx.levelInfo->enemyTowers.size(); ++tower) {
        if (const auto floor = floorIn(_ctx.levelInfo->enemyTowers[tower].get()))
            return BlockRef{static_cast<int>(tower), *floor};
    }
    return std::nullopt;
}

void PlayHelpPM::OnMoveResolved(const GameData::TowerBlockInfo* from,
                                const GameData::TowerBlockInfo* to) {
    const auto fromRef = RefOf(from);
    const auto toRef = RefOf(to);
    if (!fromRef || !toRef)
        return;
    _played.push_back(LineMove{*fromRef, *toRef});
    // What was known is of the position before this move.
    _answer.reset();
    _hintAsked = false;
    if (_hintShown) {
        _hintShown = false;
        _ctx.showMove(std::nullopt);
    }
    if (InPlay() && !_saidStuck)
        StartSearch();
    else
        _search.reset();
}

void PlayHelpPM::StartSearch() {
    _search.reset();
    if (_ctx.lineFinder == nullptr)
        return;
    _search = _ctx.lineFinder->Start(*_ctx.levelInfo, _played);
}

void PlayHelpPM::OnHintCalled() {
    if (!InPlay() || _ctx.draggedUnit->Value() != nullptr || _ctx.lineFinder == nullptr)
        return;
    // Stuck already: the panel says so, and there is no move to show.
    if (_saidStuck)
        return;
    _hintAsked = true;
    if (!_search && !_answer)
        StartSearch();
}

void PlayHelpPM::OnHintVideoWatched() {
    // Only the video this level asked for pays for its hint.
    if (!_videoAsked)
        return;
    _videoAsked = false;
    _hintPaid = true;
    _hintAsked = true;
    if (!_search && !_answer)
        StartSearch();
}

void PlayHelpPM::EveryUpdate() {
    if (_search) {
        if (auto answer = _search->Poll()) {
            _search.reset();
            _answer = *answer;
            OnAnswer(*answer);
            return;
        }
    }
    // A hint asked for a position already answered shows a frame after the press, as one
    // that needs a search does.
    if (_hintAsked && _answer && !_search)
        OnAnswer(*_answer);
}

void PlayHelpPM::OnAnswer(const LineAnswer& answer) {
    if (!InPlay())
        return;
    if (answer.verdict == LineAnswer::Verdict::NoLine) {
        _hintAsked = false;
        SayStuck();
        return;
    }
    if (_hintAsked && answer.verdict == LineAnswer::Verdict::Winnable && answer.next) {
        _hintAsked = false;
        // The video is asked for only once the level is known to be winnable: a stuck level
        // shows its panel instead, free.
        if (_ctx.hintCostsVideo && !_hintPaid) {
            _videoAsked = true;
            _ctx.playHelp->onHintVideoRequested->Notify();
            return;
        }
        _hintPaid = false;
        ShowHint(*answer.next);
    }
}

void PlayHelpPM::SayStuck() {
    if (_saidStuck)
        return;
    _saidStuck = true;
    Orbant::Framework::DebugLog::Log("No winning line left");
    if (_ctx.onLevelStuck)
        _ctx.onLevelStuck->Notify();
    _ctx.playHelp->levelStuck->SetValue(true);
}

void PlayHelpPM::ShowHint(const LineMove& move) {
    Orbant::Framework::DebugLog::Log(HintLine(move));
    if (_ctx.onHintShown)
        _ctx.onHintShown->Notify();
    _hintShown = true;
    _ctx.showMove(move);
}

std::string PlayHelpPM::HintLine(const LineMove& move) {
    return "Hint: " + move.from.ToString() + " -> " + move.to.ToString();
}

}  // namespace Game
