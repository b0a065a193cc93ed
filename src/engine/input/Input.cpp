/*
 * Queues pointer events as they arrive and applies them at the start of a frame, so that the game
 * reads one steady state throughout it. The platform feeds Press, Move and Release, BeginFrame
 * folds them into the state, the Input queries read it, and EndFrame drops the one-frame flags.
 */
#include "engine/input/Input.h"

#include "engine/objects/Runtime.h"

namespace Engine {

namespace {

// The game sees the primary button only, and nothing while an overlay holds the pointer.
const PointerState* GamePointer(int button) {
    if (button != 0)
        return nullptr;
    const PointerState& pointer = Runtime::Current().pointer();
    return pointer.capturedByOverlay() ? nullptr : &pointer;
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    const PointerState* pointer = GamePointer(button);
    return pointer && pointer->pressedThisFrame();
}

bool Input::GetMouseButtonUp(int button) {
    const PointerState* pointer = GamePointer(button);
    return pointer && pointer->releasedThisFrame();
}

bool Input::GetMouseButton(int button) {
    const PointerState* pointer = GamePointer(button);
    return pointer && pointer->isDown();
}

Vector2 Input::mousePosition() {
    // Skips the overlay filter of the button queries, so the position is still reported while they
    // read false.
    return Runtime::Current().pointer().position();
}

Vector2 Input::mousePressPosition() {
    return Runtime::Current().pointer().pressPosition();
}

void PointerState::Press(Vector2 position) {
    _pending.push_back({Event::Kind::Press, position});
}

void PointerState::Move(Vector2 position) {
    _pending.push_back({Event::Kind::Move, position});
}

void PointerState::Release(Vector2 position) {
    _pending.push_back({Event::Kind::Release, position});
}

void PointerState::BeginFrame() {
    // The flags gather over all events: a press and release in one frame leave both flags set and
    // the pointer up.
    for (const Event& event : _pending) {
        // Set before the kind is looked at, so even an ignored release moves the pointer.
        _position = event.position;
        switch (event.kind) {
            case Event::Kind::Press:
                _down = true;
                _pressedThisFrame = true;
                _pressPosition = event.position;
                break;
            case Event::Kind::Release:
                // A release without a press (the press fell outside the game) is no release.
                if (!_down)
                    break;
                _down = false;
                _releasedThisFrame = true;
                _releasePosition = event.position;
                break;
            case Event::Kind::Move:
                break;
        }
    }
    // Applied events must go, or the next frame would replay them.
    _pending.clear();
}

void PointerState::EndFrame() {
    // The held state and the positions carry over into the next frame; only the edges end here.
    _pressedThisFrame = false;
    _releasedThisFrame = false;
}

}  // namespace Engine
