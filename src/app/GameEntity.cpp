#include "app/GameEntity.h"

#include <limits>

#include "ads/AdsControllerEntity.h"
#include "analytics/AnalyticsControllerEntity.h"
#include "analytics/DailyAnalytics.h"
#include "app/GamePM.h"
#include "app/GameProfile.h"
#include "data/LevelIndex.h"
#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "engine/storage/Prefs.h"
#include "level/LevelEntity.h"
#include "ui/MainScreenEntity.h"
#include "ui/ProgressRecords.h"
#include "ui/WinStars.h"

namespace Game {

using GameData::GameState;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveEvent;

GameEntity::GameEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    _gameState = std::make_shared<ObservableValue<GameState>>(GameState::START);
    _nextLevel = std::make_shared<ReactiveEvent<const GameData::LevelInfo*>>();
    _levelIndex = std::make_shared<ObservableValue<int>>(0);
    _onWin = std::make_shared<Trigger>();
    _onLoss = std::make_shared<Trigger>();
    _onStart = std::make_shared<Trigger>();
    _onStartCalled = std::make_shared<Trigger>();
    _onContinueCalled = std::make_shared<Trigger>();
    _onRestartCalled = std::make_shared<Trigger>();
    _onSkipLevelCalled = std::make_shared<Trigger>();
    _onRewardedAdRequested = std::make_shared<Trigger>();
    _onAdAvailableCheck = std::make_shared<AdEvent>();
    _onAdStartAttempt = std::make_shared<AdEvent>();
    _onAdWatched = std::make_shared<AdEvent>();
    _onPreviewRequested = std::make_shared<Trigger>();
    _movesMade = std::make_shared<ObservableValue<int>>(0);
    _levelPar = std::make_shared<ObservableValue<int>>(0);
    _onNoVideoAvailable = std::make_shared<Trigger>();
    _furthestIndex = std::make_shared<ObservableValue<int>>(0);
    _onLevelChosen = std::make_shared<ReactiveEvent<int>>(0);
    _onVideoFailed = std::make_shared<Trigger>();
    _playHelp = std::make_shared<UI::PlayHelpChannels>();
    _onLevelRetry = std::make_shared<Trigger>();
    _onHintShown = std::make_shared<Trigger>();
    _onLevelStuck = std::make_shared<Trigger>();
    _onDailyChosen = std::make_shared<ReactiveEvent<GameData::CalendarDate>>();
    _onDailyLevelChosen = std::make_shared<ReactiveEvent<const GameData::LevelInfo*>>(nullptr);
    if (_ctx.progress == GameData::ProgressKeeping::Kept)
        _dailyLevels = RunsDailyLevels();

    LoadProfile();
    CreatePM();
    CreateMainScreenUIEntity();
    CreateAnalyticsControllerEntity();
    CreateAdsControllerEntity();
    // A won level is kept at once: the next start opens the next level even if the game is
    // closed on the win screen, before the next level is built (and saved again).
    // The day's level played from the list keeps its result and leaves the list's progress.
    AddUnsafe(_onWin->Subscribe([this] {
        SaveDailyResult();
        if (_dailyLevel)
            return;
        SaveStars();
        SaveProfile(
            GameData::NextLevelIndex(_levelIndex->Value(), _ctx.contentProvider->Levels().size()));
    }));
    // The bar tells the player when a skip or a paid hint finds no video to play, or one that
    // cannot be played.
    AddUnsafe(
        _onAdAvailableCheck->SubscribeWithSkip([this](const Orbant::Ads::AdCallbackInfoPtr& info) {
            if (info && info->adType == Orbant::Ads::AdCallbackInfo::AdType::REWARDED &&
                info->result == Orbant::Ads::kNotAvailableResult)
                _onNoVideoAvailable->Notify();
        }));
    AddUnsafe(
        _onAdStartAttempt->SubscribeWithSkip([this](const Orbant::Ads::AdCallbackInfoPtr& info) {
            if (info && info->adType == Orbant::Ads::AdCallbackInfo::AdType::REWARDED &&
                info->result == Orbant::Ads::kFailedResult)
                _onVideoFailed->Notify();
        }));
    // A video watched for a hint goes to the level that asked for it, not to the game flow's
    // skip.
    AddUnsafe(_onAdWatched->SubscribeWithSkip([this](const Orbant::Ads::AdCallbackInfoPtr& info) {
        if (info && info->adType == Orbant::Ads::AdCallbackInfo::AdType::REWARDED &&
            info->placement == Orbant::Ads::kHintPlacement)
            _playHelp->onHintVideoWatched->Notify();
    }));
    // A retry is Try again without losing first: the same level from its start, at once.
    AddUnsafe(_playHelp->onRetryCalled->Subscribe([this] {
        _onLevelRetry->Notify();
        _quietBuild = true;
        _onRestartCalled->Notify();
        _quietBuild = false;
    }));
    AddUnsafe(_onDailyChosen->SubscribeWithSkip(
        [this](const GameData::CalendarDate& date) { PlayDaily(date); }));
    // The level named by the game flow is remembered by the channel, so this builds the
    // first level at once.
    AddUnsafe(_nextLevel->Subscribe(
        [this](const GameData::LevelInfo* levelInfo) { LoadNewLevel(levelInfo); }));
}

GameEntity::~GameEntity() = default;

namespace {

// What the run registered under `name` among the engine's assets, or null.
template <class T>
T* RunsAsset(const char* name) {
    if (!Engine::Runtime::HasCurrent())
        return nullptr;
    const std::any* asset = Engine::Runtime::Current().templates().FindAsset(name);
    auto* const* found = asset ? std::any_cast<T*>(asset) : nullptr;
    return found ? *found : nullptr;
}

}  // namespace

LineFinder* GameEntity::RunsLineFinder() {
    // The run registers its finder with the engine's assets; a game built without one (in
    // tests) plays without hints and without the stuck check.
    return RunsAsset<LineFinder>(kLineFinderAssetName);
}

DailyLevelSource* GameEntity::RunsDailyLevels() {
    // The generator sits above the game, so the run hands its levels down as an asset; a game
    // built without them has no "Daily" entry.
    return RunsAsset<DailyLevelSource>(kDailyLevelSourceAssetName);
}

const GameData::LevelInfo* GameEntity::currentLevelInfo() const {
    if (!_levelEntity || _levelEntity->IsDisposed())
        return nullptr;
    return _levelEntity->levelInfo();
}

UI::LevelListUIView* GameEntity::levelList() const {
    return _mainScreen && !_mainScreen->IsDisposed() ? _mainScreen->levelList() : nullptr;
}

void GameEntity::LoadProfile() {
    if (_ctx.progress != GameData::ProgressKeeping::Kept)
        return;
    auto profile = LoadStoredGameProfile(Engine::PlayerPrefs::Current());
    if (!profile)
        return;
    ParseProfile(profile);
}

void GameEntity::ParseProfile(const std::shared_ptr<GameProfile>& profile) {
    _levelIndex->SetValue(profile->levelIndex);
    _furthestIndex->SetValue(profile->levelIndex);
    profile->Dispose();
}

void GameEntity::SaveProfile(int levelIndex) {
    if (_ctx.progress != GameData::ProgressKeeping::Kept)
        return;
    // The profile keeps the furthest level reached: a replayed earlier level, or its win,
    // never moves it back. Past the largest index, play goes on from the index Continue wraps
    // to, which is then the furthest.
    const int furthest = _furthestIndex->Value();
    const bool wrapped =
        furthest == std::numeric_limits<int>::max() &&
        levelIndex == GameData::NextLevelIndex(furthest, _ctx.contentProvider->Levels().size());
    if (levelIndex > furthest || wrapped)
        _furthestIndex->SetValue(levelIndex);
    auto profile = std::make_shared<GameProfile>();
    profile->levelIndex = _furthestIndex->Value();
    profile->userLevelAttempts = 0;
    StoreGameProfile(Engine::PlayerPrefs::Current(), *profile);
    profile->Dispose();
}

void GameEntity::SaveDailyResult() {
    const std::string& date = _dailyLevel ? _dailyDate : _ctx.contentProvider->dailyDate;
    if (date.empty())
        return;
    UI::RecordDailyResult(Engine::PlayerPrefs::Current(), date, _movesMade->Value());
    SendDailyComplete(date, _movesMade->Value());
}

void GameEntity::PlayDaily(const GameData::CalendarDate& date) {
    if (!_dailyLevels)
        return;
    const GameData::LevelInfo& level = _dailyLevels->LevelOf(date);
    _dailyLevel = &level;
    _dailyDate = date.ToString();
    // Like a level picked from the list, the level left sends no loss; unlike it, no
    // interstitial stands before the day's level.
    _quietBuild = true;
    _onDailyLevelChosen->Notify(&level);
    _quietBuild = false;
}

void GameEntity::SaveStars() {
    if (_ctx.progress != GameData::ProgressKeeping::Kept)
        return;
    const auto& levels = _ctx.contentProvider->Levels();
    const int par = _levelPar->Value();
    if (levels.empty() || par <= 0)
        return;
    const int index = _levelIndex->Value();
    const int level = (index >= 0 ? index % static_cast<int>(levels.size()) : 0) + 1;
    UI::RecordLevelStars(Engine::PlayerPrefs::Current(), level,
                         UI::StarsFor(_movesMade->Value(), par));
}

void GameEntity::CreatePM() {
    GamePM::Ctx ctx;
    ctx.nextLevel = _nextLevel;
    ctx.levelIndex = _levelIndex;
    ctx.gameState = _gameState;
    ctx.onWin = _onWin;
    ctx.onLoss = _onLoss;
    ctx.onStartCalled = _onStartCalled;
    ctx.onContinueCalled = _onContinueCalled;
    ctx.onRestartCalled = _onRestartCalled;
    ctx.onSkipLevelCalled = _onSkipLevelCalled;
    ctx.onRewardedAdRequested = _onRewardedAdRequested;
    ctx.onAdWatched = _onAdWatched;
    ctx.onPreviewRequested = _onPreviewRequested;
    ctx.contentProvider = _ctx.contentProvider;
    ctx.onLevelChosen = _onLevelChosen;
    ctx.onDailyLevelChosen = _onDailyLevelChosen;
    ctx.furthestLevelIndex = _furthestIndex;
    AddUnsafe(std::make_shared<GamePM>(std::move(ctx)));
}

void GameEntity::CreateMainScreenUIEntity() {
    UI::MainScreenEntity::Ctx ctx;
    ctx.onStartCalled = _onStartCalled;
    ctx.onContinueCalled = _onContinueCalled;
    ctx.onRestartCalled = _onRestartCalled;
    ctx.onSkipLevelCalled = _onSkipLevelCalled;
    ctx.gameState = _gameState;
    ctx.levelIndex = _levelIndex;
    ctx.uiRoot = _ctx.uiRoot;
    ctx.prefabsProvider = _ctx.contentProvider;
    ctx.gameSettings = &_ctx.contentProvider->Settings().GameSettings();
    ctx.movesMade = _movesMade;
    ctx.levelPar = _levelPar;
    ctx.onNoVideoAvailable = _onNoVideoAvailable;
    if (_ctx.progress == GameData::ProgressKeeping::Kept) {
        ctx.furthestLevelIndex = _furthestIndex;
        ctx.onLevelChosen = _onLevelChosen;
        ctx.dailyLevels = _dailyLevels;
        ctx.onDailyChosen = _onDailyChosen;
    }
    ctx.onVideoFailed = _onVideoFailed;
    ctx.playHelp = _playHelp;
    _mainScreen = std::make_shared<UI::MainScreenEntity>(std::move(ctx));
    AddUnsafe(_mainScreen);
}

void GameEntity::CreateAnalyticsControllerEntity() {
    AnalyticsControllerEntity::Ctx ctx;
    ctx.onLevelStart = _onStart;
    ctx.onLevelComplete = _onWin;
    ctx.onLevelFailed = _onLoss;
    ctx.onAdAvailableCheck = _onAdAvailableCheck;
    ctx.onAdStartAttempt = _onAdStartAttempt;
    ctx.onAdWatch = _onAdWatched;
    ctx.levelIndex = _levelIndex;
    ctx.onLevelRetry = _onLevelRetry;
    ctx.onHintShown = _onHintShown;
    ctx.onLevelStuck = _onLevelStuck;
    AddUnsafe(std::make_shared<AnalyticsControllerEntity>(std::move(ctx)));
}

void GameEntity::CreateAdsControllerEntity() {
    // Advertising hears of each level change with the index of the level about to be built;
    // the first level after start-up is skipped on purpose (the remembered value).
    auto onLevelLoad = std::make_shared<ReactiveEvent<int>>(0);
    AddUnsafe(_nextLevel->SubscribeWithSkip([this, onLevelLoad](const GameData::LevelInfo*) {
        if (!_quietBuild)
            onLevelLoad->Notify(_levelIndex->Value());
    }));

    Orbant::Ads::AdsControllerEntity::Ctx ctx;
    ctx.onAdAvailableCheck = _onAdAvailableCheck;
    ctx.onAdStartAttempt = _onAdStartAttempt;
    ctx.onAdWatch = _onAdWatched;
    ctx.onRewardedAdRequest = _onRewardedAdRequested;
    ctx.onLevelLoaded = onLevelLoad;
    ctx.settings = &_ctx.contentProvider->Settings().AdsSettings();
    ctx.onRewardedHintRequest = _playHelp->onHintVideoRequested;
    AddUnsafe(std::make_shared<Orbant::Ads::AdsControllerEntity>(std::move(ctx)));
}

void GameEntity::LoadNewLevel(const GameData::LevelInfo* levelInfo) {
    // The channel's empty initial value is no level; the game flow always names a real one.
    if (!levelInfo)
        return;
    // Any other level ends the day's level.
    if (levelInfo != _dailyLevel) {
        _dailyLevel = nullptr;
        _dailyDate.clear();
    }
    const bool follows = _levelEntity != nullptr;
    if (_levelEntity) {
        _levelEntity->Dispose();
        // A replaced level leaves the owned list, or every level played would stay there
        // until the game ends. It is kept until the next replacement, since a level may be
        // replaced from inside one of its own notifications and must outlive that call.
        ReleaseDisposed(*_levelEntity);
        _replacedLevel = std::move(_levelEntity);
    }

    LevelEntity::Ctx ctx;
    ctx.gameState = _gameState;
    ctx.levelIndex = _levelIndex;
    ctx.onStart = _onStart;
    ctx.onWin = _onWin;
    ctx.onLoss = _onLoss;
    ctx.onStartCalled = _onStartCalled;
    ctx.onPreviewRequested = _onPreviewRequested;
    ctx.levelInfo = levelInfo;
    ctx.uiRoot = _ctx.uiRoot;
    ctx.contentProvider = _ctx.contentProvider;
    ctx.movesMade = _movesMade;
    ctx.playHelp = _playHelp;
    ctx.lineFinder = RunsLineFinder();
    ctx.onHintShown = _onHintShown;
    ctx.onLevelStuck = _onLevelStuck;
    ctx.entrance =
        follows ? LevelEntity::Ctx::Entrance::SlideIn : LevelEntity::Ctx::Entrance::AtRest;
    _levelPar->SetValue(levelInfo->par.value_or(0));
    _levelEntity = std::make_shared<LevelEntity>(std::move(ctx));
    AddUnsafe(_levelEntity);
    if (!_dailyLevel)
        SaveProfile(_levelIndex->Value());
}

}  // namespace Game
