/*
 * Builds the game's overlay screens in its constructor, handing each one the channels it needs out
 * of one shared context. Each screen is registered with AddUnsafe on this object. The level list
 * alone is also kept in a member, so that levelList() can hand out its view later.
 */
#include "ui/MainScreenEntity.h"

#include <utility>

#include "ui/GameOverScreenUIEntity.h"
#include "ui/LevelInfoScreenUIEntity.h"
#include "ui/LevelListUIEntity.h"
#include "ui/StartScreenUIEntity.h"
#include "ui/WinScreenUIEntity.h"

namespace Game::UI {

// The context is stored first because the Create methods read it. The list comes last, after the
// four screens.
MainScreenEntity::MainScreenEntity(Ctx ctx) : _ctx(std::move(ctx)) {
    CreateStartScreenUIEntity();
    CreateWinScreenUIEntity();
    CreateLevelInfoScreenUIEntity();
    CreateGameOverScreenUIEntity();
    CreateLevelListUIEntity();
}

void MainScreenEntity::CreateLevelListUIEntity() {
    const Engine::Template* screen = _ctx.prefabsProvider->UI().LevelListScreen;
    // The list is optional: without a template or a channel for the chosen level, `_levelList`
    // stays null and levelList() returns null.
    if (!screen || !_ctx.onLevelChosen)
        return;
    LevelListUIView::Ctx ctx;
    ctx.furthestLevelIndex = _ctx.furthestLevelIndex;
    ctx.onLevelChosen = _ctx.onLevelChosen;
    // The count is taken once, here; the view works out its rows and scroll range from it.
    ctx.levelCount = static_cast<int>(_ctx.prefabsProvider->Levels().size());
    ctx.dailyLevels = _ctx.dailyLevels;
    ctx.onDailyChosen = _ctx.onDailyChosen;
    _levelList = std::make_shared<LevelListUIEntity>(std::move(ctx), *screen, _ctx.uiRoot);
    AddUnsafe(_levelList);
}

LevelListUIView* MainScreenEntity::levelList() const {
    // The pointer held here keeps the entity object in memory after disposal, so a null test alone
    // is not enough.
    if (!_levelList || _levelList->IsDisposed())
        return nullptr;
    return _levelList->GetView().Get();
}

void MainScreenEntity::CreateStartScreenUIEntity() {
    // The values fill Ctx by position, here and in the methods below, so their order must follow
    // that struct's fields.
    AddUnsafe(std::make_shared<StartScreenUI::StartScreenUIEntity>(
        StartScreenUI::StartScreenUIEntity::Ctx{_ctx.gameState, _ctx.onStartCalled, _ctx.uiRoot,
                                                _ctx.prefabsProvider}));
}

void MainScreenEntity::CreateWinScreenUIEntity() {
    AddUnsafe(std::make_shared<WinScreenUI::WinScreenUIEntity>(
        WinScreenUI::WinScreenUIEntity::Ctx{_ctx.gameState, _ctx.onContinueCalled, _ctx.uiRoot,
                                            _ctx.prefabsProvider, _ctx.movesMade, _ctx.levelPar}));
}

void MainScreenEntity::CreateLevelInfoScreenUIEntity() {
    AddUnsafe(std::make_shared<LevelInfoScreenUIEntity>(LevelInfoScreenUIEntity::Ctx{
        _ctx.onSkipLevelCalled, _ctx.levelIndex, _ctx.gameState, _ctx.uiRoot, _ctx.prefabsProvider,
        _ctx.onNoVideoAvailable, _ctx.onVideoFailed, _ctx.playHelp}));
}

void MainScreenEntity::CreateGameOverScreenUIEntity() {
    AddUnsafe(std::make_shared<GameOverScreenUIEntity>(GameOverScreenUIEntity::Ctx{
        _ctx.gameState, _ctx.onRestartCalled, _ctx.uiRoot, _ctx.prefabsProvider}));
}

}  // namespace Game::UI
