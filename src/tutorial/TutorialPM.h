#pragma once

#include <memory>

#include "data/Enums.h"
#include "data/LevelMaps.h"
#include "framework/BaseDisposable.h"
#include "framework/ObservableValue.h"

namespace Game {

// Decides when the first-move hint is visible: in play, until a block's occupant first changes.
class TutorialPM final : public Orbant::Framework::BaseDisposable {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> show;
        std::shared_ptr<const GameData::IReadOnlyUnitsByTowerBlocks> unitsByTowerBlocks;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
    };

    // Watches the block -> unit map's replace notices, then the game state.
    explicit TutorialPM(Ctx ctx);

private:
    Ctx _ctx;
};

}  // namespace Game
