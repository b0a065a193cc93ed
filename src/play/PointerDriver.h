#pragma once

#include <cstdint>
#include <string>

#include "play/FrameDriver.h"
#include "play/Script.h"

namespace Game {

// How a step that runs frames ended.
struct StepResult {
    enum class Status {
        // Every frame of the step ran.
        Done,
        // The run ended first (frame limit reached, window closed).
        RunOver,
        // The step could not go on; `error` says why.
        Failed,
    };

    Status status = Status::Done;
    std::string error;

    [[nodiscard]] bool done() const { return status == Status::Done; }
    [[nodiscard]] static StepResult Fail(std::string why) {
        return {Status::Failed, std::move(why)};
    }
};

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

private:
    enum class Action { Press, Move, Release };
    StepResult Act(Action action, Engine::Vector2 at);
    StepResult Frame();

    FrameDriver& _frames;
};

}  // namespace Game
