#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// The pointer (mouse or touch, one pointer) as the game sees it in the current frame.
// Positions are logical screen pixels of the 540x960 layout, origin top left, y down. Only
// button 0 exists; while an overlay holds the pointer the buttons read as up and unchanged,
// but the position still moves.
class Input {
public:
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static Vector2 mousePosition();
    // Where the pointer went down in this frame (the last press of the frame); the position of
    // the frame can be elsewhere already when the press and a move came in one frame.
    [[nodiscard]] static Vector2 mousePressPosition();
};

// The state behind Input, fed by the platform (or a script) before each frame.
class PointerState {
public:
    // Events for the coming frame, applied in the order they came by BeginFrame. A press and a
    // release may both arrive for one frame (a quick tap); a release while the pointer is not
    // down only moves it.
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);

    // While captured (an advertisement covers the screen) the game sees no presses or
    // releases; only overlay buttons are clicked.
    void SetCapturedByOverlay(bool captured) { _captured = captured; }
    [[nodiscard]] bool capturedByOverlay() const { return _captured; }

    // Frame bookkeeping, called by the runtime.
    void BeginFrame();
    void EndFrame();

    [[nodiscard]] bool pressedThisFrame() const { return _pressedThisFrame; }
    [[nodiscard]] bool releasedThisFrame() const { return _releasedThisFrame; }
    [[nodiscard]] bool isDown() const { return _down; }
    [[nodiscard]] Vector2 position() const { return _position; }
    // Where the last press and the last release of this frame happened.
    [[nodiscard]] Vector2 pressPosition() const { return _pressPosition; }
    [[nodiscard]] Vector2 releasePosition() const { return _releasePosition; }

private:
    struct Event {
        enum class Kind { Press, Move, Release };
        Kind kind = Kind::Move;
        Vector2 position{};
    };

    bool _down = false;
    bool _pressedThisFrame = false;
    bool _releasedThisFrame = false;
    bool _captured = false;
    Vector2 _position{};
    Vector2 _pressPosition{};
    Vector2 _releasePosition{};
    std::vector<Event> _pending;
};

}  // namespace Engine
