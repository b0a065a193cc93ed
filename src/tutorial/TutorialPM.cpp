#include "tutorial/TutorialPM.h"

#include <utility>

namespace Game {

TutorialPM::TutorialPM(Ctx ctx) : _ctx(std::move(ctx)) {
    // Building a level only adds keys, so the first replace notice is the player's first move,
    // merge or fight emptying the block the unit left.
    AddUnsafe(_ctx.unitsByTowerBlocks->ObserveReplace().Subscribe(
        [this](const auto&) { _ctx.show->SetValue(false); }));
    AddUnsafe(_ctx.gameState->Subscribe([this](const GameData::GameState& state) {
        _ctx.show->SetValue(state == GameData::GameState::ACTION);
    }));
}

}  // namespace Game
