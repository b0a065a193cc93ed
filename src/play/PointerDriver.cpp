/*
 * Plays presses, moves, releases, drags and taps through the runtime's pointer, each input
 * followed by a frame that lets the game react. The work is done by coroutine tasks built on one
 * another, down to a single input and its frame. The plain methods run the matching task to its
 * end on the same frame driver. A result that is not done stops the larger gesture at once and is
 * passed up unchanged.
 */
#include "play/PointerDriver.h"

#include "app/GameEntity.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"
#include "play/BlockAim.h"
#include "play/GameQuery.h"
#include "ui/LevelListUIView.h"

namespace Game {

PointerDriver::PointerDriver(FrameDriver& frames) : _frames(frames) {}

StepResult PointerDriver::RunToEnd(PlayTask task) {
    TaskFrames frames(std::move(task), _frames);
    return frames.RunToEnd();
}

StepResult PointerDriver::RunFrames(std::int64_t count) {
    return RunToEnd(RunFramesTask(count));
}

StepResult PointerDriver::Press(const PointerTarget& at) {
    return RunToEnd(PressTask(at));
}

StepResult PointerDriver::Move(const PointerTarget& at) {
    return RunToEnd(MoveTask(at));
}

StepResult PointerDriver::Release(const PointerTarget& at) {
    return RunToEnd(ReleaseTask(at));
}

StepResult PointerDriver::Drag(const PointerTarget& from, const PointerTarget& to) {
    return RunToEnd(DragTask(from, to));
}

StepResult PointerDriver::Tap(const std::string& button) {
    return RunToEnd(TapTask(button));
}

// A count of zero or less succeeds without running a frame.
PlayTask PointerDriver::RunFramesTask(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (!co_await NextFrame{})
            co_return StepResult{StepResult::Status::RunOver, {}};
    }
    co_return StepResult{};
}

PlayTask PointerDriver::ActTask(Action action, Engine::Vector2 at) {
    // Checked before the runtime is touched, so no input is sent once no frame can follow it.
    if (_frames.over())
        co_return StepResult{StepResult::Status::RunOver, {}};
    auto& pointer = Engine::Runtime::Current().pointer();
    switch (action) {
        case Action::Press:
            pointer.Press(at);
            break;
        case Action::Move:
            pointer.Move(at);
            break;
        case Action::Release:
            pointer.Release(at);
            break;
    }
    // The input is set before the wait, so the coming frame is the one that sees it.
    if (!co_await NextFrame{})
        co_return StepResult{StepResult::Status::RunOver, {}};
    co_return StepResult{};
}

// Tasks start suspended, so the aim is taken when this one is first run, not when it is created.
// The target is held by value because the task may outlive the caller's argument.
PlayTask PointerDriver::AimedTask(Action action, PointerTarget at) {
    std::string error;
    const auto point = AimAt(at, error);
    if (!point)
        co_return StepResult::Fail(error);
    co_return co_await ActTask(action, *point);
}

PlayTask PointerDriver::PressTask(PointerTarget at) {
    return AimedTask(Action::Press, at);
}

PlayTask PointerDriver::MoveTask(PointerTarget at) {
    return AimedTask(Action::Move, at);
}

PlayTask PointerDriver::ReleaseTask(PointerTarget at) {
    return AimedTask(Action::Release, at);
}

PlayTask PointerDriver::DragTask(PointerTarget from, PointerTarget to) {
    if (auto result = co_await PressTask(from); !result.done())
        co_return result;
    for (int step = 1; step <= kDragMoveFrames; ++step) {
        // Both ends are aimed again each frame: the camera may be sliding and floors settling.
        std::string error;
        auto start = AimAt(from, error);
        if (!start)
            co_return StepResult::Fail(error);
        auto end = AimAt(to, error);
        if (!end)
            co_return StepResult::Fail(error);
        // Goes from 1/kDragMoveFrames up to exactly 1, so the last move already lies on the target
        // before the release. Halfway between x 100 and x 200 the pointer is at 150.
        float t = static_cast<float>(step) / kDragMoveFrames;
        if (auto result = co_await ActTask(Action::Move, *start + (*end - *start) * t);
            !result.done())
            co_return result;
    }
    if (auto result = co_await ReleaseTask(to); !result.done())
        co_return result;
    // One more frame after the release's own, which makes a full drag kDragMoveFrames + 3 frames
    // long.
    co_return co_await RunFramesTask(1);
}

PlayTask PointerDriver::TapTask(std::string button) {
    if (_frames.over())
        co_return StepResult{StepResult::Status::RunOver, {}};
    // A level list cell scrolled out of the window is scrolled in first, as a player would.
    if (auto number = LevelButtonNumber(button)) {
        if (GameEntity* game = RunningGameEntity()) {
            // Whether the list could reveal the cell is ignored, since the button lookup below
            // decides if the tap can go on.
            if (UI::LevelListUIView* list = game->levelList())
                (void)list->Reveal(*number);
        }
    }
    // A button under a playing advertisement's card is as unreachable as an inactive one.
    Engine::Button* found = Engine::FindReachableButton(button);
    if (!found)
        co_return StepResult::Fail("no button '" + button + "' is active");
    // Kept as a point so that the release lands where the press did, and the button is not used
    // again after the press frame, which may have changed the screen.
    const Engine::Vector2 centre = found->ScreenCenter();
    if (auto result = co_await ActTask(Action::Press, centre); !result.done())
        co_return result;
    co_return co_await ActTask(Action::Release, centre);
}

}  // namespace Game
