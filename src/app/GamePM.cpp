#include "app/GamePM.h"

#include "data/LevelIndex.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "framework/DebugLog.h"

namespace Game {

using GameData::GameState;
using Orbant::Framework::DebugLog;

namespace {

// Logs every state the game enters by its name; shared by every game flow, it keeps nothing.
void LogGameState(const GameState& state) {
    DebugLog::Log(GameData::ToString(state));
}

}  // namespace

GamePM::GamePM(Ctx ctx) : _ctx(std::move(ctx)) {
    SetTargetFrameRate();
    AddUnsafe(_ctx.onWin->Subscribe([this] { OnWin(); }));
    AddUnsafe(_ctx.onLoss->Subscribe([this] { OnLoss(); }));
    AddUnsafe(_ctx.onStartCalled->Subscribe([this] { OnStartCalled(); }));
    AddUnsafe(_ctx.onRestartCalled->Subscribe([this] { OnRestartCalled(); }));
    AddUnsafe(_ctx.onSkipLevelCalled->Subscribe([this] { OnSkipLevelCalled(); }));
    AddUnsafe(_ctx.onAdWatched->SubscribeWithSkip(
        [this](const Orbant::Ads::AdCallbackInfoPtr& info) { OnAdWatched(info); }));
    AddUnsafe(_ctx.onPreviewRequested->Subscribe([this] { OnPreviewRequested(); }));
    LoadLevel();
    AddUnsafe(_ctx.onContinueCalled->Subscribe([this] { OnContinueCalled(); }));
    if (_ctx.onLevelChosen) {
        AddUnsafe(_ctx.onLevelChosen->SubscribeWithSkip(
            [this](const int& levelIndex) { OnLevelChosen(levelIndex); }));
    }
    if (_ctx.onDailyLevelChosen) {
        AddUnsafe(_ctx.onDailyLevelChosen->SubscribeWithSkip(
            [this](const GameData::LevelInfo* const& level) { OnDailyLevelChosen(level); }));
    }
    AddUnsafe(_ctx.gameState->Subscribe(&LogGameState));
    _ctx.gameState->SetValue(GameState::START);
}

void GamePM::SetTargetFrameRate() {
    Engine::Application::SetTargetFrameRate(kTargetFrameRate);
}

void GamePM::LoadLevel() {
    ++_levelLoads;
    if (_dailyLevel) {
        _ctx.nextLevel->Notify(_dailyLevel);
        return;
    }
    const auto& levels = _ctx.contentProvider->Levels();
    // Content loading refuses an empty level list and the profile reader a negative index, so
    // both guards only keep a hand-made provider or index from reaching a bad position.
    if (levels.empty())
        return;
    const int index = _ctx.levelIndex->Value();
    const int count = static_cast<int>(levels.size());
    const int position = index >= 0 ? index % count : 0;
    _ctx.nextLevel->Notify(levels[static_cast<size_t>(position)].get());
}

void GamePM::RaiseLevelIndex() {
    _ctx.levelIndex->SetValue(
        GameData::NextLevelIndex(_ctx.levelIndex->Value(), _ctx.contentProvider->Levels().size()));
}

void GamePM::MoveOn() {
    if (!_dailyLevel) {
        RaiseLevelIndex();
        return;
    }
    // The day's level has no place in the list: the player goes back to where their own play
    // stands, whichever earlier level they were replaying before it.
    _dailyLevel = nullptr;
    if (_ctx.furthestLevelIndex)
        _ctx.levelIndex->SetValue(_ctx.furthestLevelIndex->Value());
}

void GamePM::SkipLevel() {
    DebugLog::Log("Skipping level");
    MoveOn();
    _ctx.gameState->SetValue(GameState::START);
    LoadLevel();
}

void GamePM::OnRewardedAdWatched() {
    SkipLevel();
}

void GamePM::OnWin() {
    // The delay belongs to the level that was won: once another level has been named (a
    // rewarded skip, or Continue between two wins of one level), it must not win that one.
    // One delay is kept at a time, in a slot of its own (handed to this owner, which lives as
    // long as the game, every win would stay there for good): a second win of a level whose
    // delay is still running leaves that one, which sets WIN first anyway, and a delay of an
    // earlier level can only do nothing more.
    const unsigned wonLevel = _levelLoads;
    if (_winDelayRunning && _winDelayLevel == wonLevel)
        return;
    if (_winDelay)
        _winDelay->Dispose();
    _winDelayLevel = wonLevel;
    _winDelayRunning = true;
    _winDelay = Engine::Timer(kWinDelaySeconds, [this, wonLevel] {
        _winDelayRunning = false;
        if (wonLevel == _levelLoads)
            _ctx.gameState->SetValue(GameState::WIN);
    });
}

void GamePM::OnDispose() {
    BaseDisposable::OnDispose();
    if (_winDelay)
        _winDelay->Dispose();
    _winDelay.reset();
}

void GamePM::OnLoss() {
    _ctx.gameState->SetValue(GameState::GAMEOVER);
}

void GamePM::OnStartCalled() {
    _ctx.gameState->SetValue(GameState::ACTION);
}

void GamePM::OnRestartCalled() {
    _ctx.gameState->SetValue(GameState::START);
    LoadLevel();
}

void GamePM::OnSkipLevelCalled() {
    _ctx.onRewardedAdRequested->Notify();
}

void GamePM::OnAdWatched(const Orbant::Ads::AdCallbackInfoPtr& info) {
    // A video watched for a hint pays for that hint; every other rewarded video is the skip's.
    if (info && info->adType == Orbant::Ads::AdCallbackInfo::AdType::REWARDED &&
        info->placement != Orbant::Ads::kHintPlacement)
        SkipLevel();
}

void GamePM::OnPreviewRequested() {
    _ctx.gameState->SetValue(GameState::PREVIEW);
}

void GamePM::OnContinueCalled() {
    MoveOn();
    _ctx.gameState->SetValue(GameState::START);
    LoadLevel();
}

void GamePM::OnLevelChosen(int levelIndex) {
    // The list names a level by its place in the list; from there the index counts on as
    // usual, so Continue plays the next level of the list.
    if (levelIndex < 0)
        return;
    _dailyLevel = nullptr;
    _ctx.levelIndex->SetValue(levelIndex);
    _ctx.gameState->SetValue(GameState::START);
    LoadLevel();
}

void GamePM::OnDailyLevelChosen(const GameData::LevelInfo* level) {
    // The level index stays where the player left the list, so the road map still shows
    // where they are.
    if (!level)
        return;
    _dailyLevel = level;
    _ctx.gameState->SetValue(GameState::START);
    LoadLevel();
}

}  // namespace Game
