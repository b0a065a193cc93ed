#pragma once

#include <cstdint>
#include <string>

#include "play/FrameDriver.h"
#include "play/PlayTask.h"
#include "play/Script.h"
#include "play/StepResult.h"

namespace Game {

// Plays pointer input into the game a frame at a time, as a player's finger would: presses,
// moves, releases, drags between blocks (re-aimed every frame, since blocks and the camera
// move) and taps on buttons. Scripts and autoplay share it, so both drag with the same timing.
class PointerDriver {
public:
    // Frames a drag runs after its press: moving towards the target in equal steps.
    static constexpr int kDragMoveFrames = 5;

    explicit PointerDriver(FrameDriver& frames);

    // `count` frames with no new input.
    [[nodiscard]] StepResult RunFrames(std::int64_t count);
    // The pointer goes down / moves / goes up at the target; one frame each.
    [[nodiscard]] StepResult Press(const PointerTarget& at);
    [[nodiscard]] StepResult Move(const PointerTarget& at);
    [[nodiscard]] StepResult Release(const PointerTarget& at);
    // Press at `from` (1 frame), move towards `to` (5 frames), release at `to` (1 frame), then
    // one more frame: 8 frames.
    [[nodiscard]] StepResult Drag(const PointerTarget& from, const PointerTarget& to);
    // Press and release (2 frames) at the centre of the active button with this id.
    [[nodiscard]] StepResult Tap(const std::string& button);

    // The same steps as tasks.
    [[nodiscard]] PlayTask RunFramesTask(std::int64_t count);
    [[nodiscard]] PlayTask PressTask(PointerTarget at);
    [[nodiscard]] PlayTask MoveTask(PointerTarget at);
    [[nodiscard]] PlayTask ReleaseTask(PointerTarget at);
    [[nodiscard]] PlayTask DragTask(PointerTarget from, PointerTarget to);
    [[nodiscard]] PlayTask TapTask(std::string button);

private:
    enum class Action { Press, Move, Release };
    [[nodiscard]] PlayTask ActTask(Action action, Engine::Vector2 at);
    [[nodiscard]] PlayTask AimedTask(Action action, PointerTarget at);
    [[nodiscard]] StepResult RunToEnd(PlayTask task);

    FrameDriver& _frames;
};

}  // namespace Game
