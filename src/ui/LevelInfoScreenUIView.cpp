#include "ui/LevelInfoScreenUIView.h"

#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"

namespace Game::UI {

void LevelInfoScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("skipLevelButton", skipLevelButton);
    fields.ObjectRef("noVideoNotice", noVideoNotice);
}

void LevelInfoScreenUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(
        skipLevelButton->onClick().Subscribe([this] { _ctx.onSkipLevelCalled->Notify(); }), *this);
    Engine::AddTo(_ctx.gameState->Subscribe(
                      [this](const GameData::GameState& state) { OnGameStateChanged(state); }),
                  *this);
    if (noVideoNotice)
        noVideoNotice->SetActive(false);
    if (_ctx.onNoVideoAvailable)
        Engine::AddTo(_ctx.onNoVideoAvailable->Subscribe([this] { ShowNoVideoNotice(); }), *this);
}

void LevelInfoScreenUIView::ShowNoVideoNotice() {
    if (!noVideoNotice)
        return;
    noVideoNotice->SetActive(true);
    if (_noticeTimer)
        _noticeTimer->Dispose();
    _noticeTimer = Engine::Timer(kNoticeSeconds, [this] {
        if (noVideoNotice)
            noVideoNotice->SetActive(false);
    });
    Engine::AddTo(_noticeTimer, *this);
}

void LevelInfoScreenUIView::OnGameStateChanged(GameData::GameState state) {
    // The button itself is toggled, not a separate root.
    skipLevelButton->gameObject().SetActive(state == GameData::GameState::ACTION);
}

}  // namespace Game::UI
