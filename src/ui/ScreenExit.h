#pragma once

#include "engine/objects/GameObject.h"
#include "framework/Disposable.h"

namespace Game::UI {

// How long a screen or a panel takes to leave, in seconds of game time.
inline constexpr float kScreenExitSeconds = 0.25F;

// Plays a screen or panel out instead of letting it vanish in one frame. The screen itself is
// hidden at once, as the game flow wants it (its buttons are gone in the same call); what the
// player sees leave is a copy of its look, which holds no button, fading away and sinking a
// little (only fading with reduced motion), then removed.
//
// A screen shown and hidden again before any frame was drawn (the start screen of every level
// build) was never seen, and leaves nothing behind.
class ScreenExit {
public:
    ScreenExit() = default;
    ScreenExit(const ScreenExit&) = delete;
    ScreenExit& operator=(const ScreenExit&) = delete;
    ~ScreenExit() = default;

    // The screen's object has just been made active.
    void Shown();
    // The screen's object is about to be hidden: a shown one that has been drawn leaves
    // through its copy, which stands beside it under the same parent and goes with it.
    void Hiding(const Engine::GameObject& screen);
    // Takes a copy still leaving away at once (the screen comes back).
    void Stop();

private:
    Orbant::Framework::DisposablePtr _copy;
    long long _shownFrame = 0;
    bool _shown = false;
};

// A fading, sinking copy of `screen`'s look over `seconds` (see ScreenExit); disposing the
// result removes it at once.
[[nodiscard]] Orbant::Framework::DisposablePtr FadeOutCopy(const Engine::GameObject& screen,
                                                           float seconds);

}  // namespace Game::UI
