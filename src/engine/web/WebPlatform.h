#pragma once

#include <memory>

#include "engine/objects/Platform.h"

namespace Engine::Web {

struct PlatformOptions {
    // When the game gives the browser back its turn.
    enum class Pacing {
        // One game frame per animation frame, drawn at once: a player at the page.
        AnimationFrames,
        // As many fixed-step frames as fit in an animation frame, the last one drawn: a
        // script, which must not wait for the display between its frames.
        FixedStep,
    };
    Pacing pacing = Pacing::AnimationFrames;
};

// The browser backend: draws the draw list on the page's canvas at the device's pixel ratio,
// letterboxed like the window; touch and mouse through Pointer Events as the one pointer;
// hiding the page pauses the game. Each wait for the next frame returns to the browser.
[[nodiscard]] std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options);

}  // namespace Engine::Web
