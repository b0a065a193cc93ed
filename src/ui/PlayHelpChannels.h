#pragma once

#include <memory>

#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace Game::UI {

// What the top band's play-help buttons and the stuck panel share with the level being
// played. The game creates them once; each level writes the two states while it runs.
struct PlayHelpChannels {
    // The band's retry button, or the stuck panel's: restart the level at once.
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onRetryCalled =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    // The band's hint button: show the next move of a winning line.
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onHintCalled =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    // A hint that costs a video asks for its rewarded advertisement.
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onHintVideoRequested =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    // That video was watched to its reward: the hint it paid for shows.
    std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onHintVideoWatched =
        std::make_shared<Orbant::Reactive::ReactiveTrigger>();
    // The level knows that no winning line is left: the stuck panel shows.
    std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> levelStuck =
        std::make_shared<Orbant::Reactive::ObservableValue<bool>>(false);
    // The player holds a unit: no hint is asked for in the middle of a drag.
    std::shared_ptr<Orbant::Reactive::ObservableValue<bool>> unitHeld =
        std::make_shared<Orbant::Reactive::ObservableValue<bool>>(false);
};

}  // namespace Game::UI
