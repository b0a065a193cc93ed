#include "play/PointerDriver.h"

#include "app/GameEntity.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"
#include "play/BlockAim.h"
#include "play/GameQuery.h"
#include "ui/LevelListUIView.h"

namespace Game {

PointerDriver::PointerDriver(FrameDriver& frames) : _frames(frames) {}

StepResult PointerDriver::Frame() {
    if (!_frames.Step())
        return {StepResult::Status::RunOver, {}};
    return {};
}

StepResult PointerDriver::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        if (auto result = Frame(); !result.done())
            return result;
    }
    return {};
}

StepResult PointerDriver::Act(Action action, Engine::Vector2 at) {
    if (_frames.over())
        return {StepResult::Status::RunOver, {}};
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
    return Frame();
}

StepResult PointerDriver::Press(const PointerTarget& at) {
    std::string error;
    auto point = AimAt(at, error);
    if (!point)
        return StepResult::Fail(error);
    return Act(Action::Press, *point);
}

StepResult PointerDriver::Move(const PointerTarget& at) {
    std::string error;
    auto point = AimAt(at, error);
    if (!point)
        return StepResult::Fail(error);
    return Act(Action::Move, *point);
}

StepResult PointerDriver::Release(const PointerTarget& at) {
    std::string error;
    auto point = AimAt(at, error);
    if (!point)
        return StepResult::Fail(error);
    return Act(Action::Release, *point);
}

StepResult PointerDriver::Drag(const PointerTarget& from, const PointerTarget& to) {
    if (auto result = Press(from); !result.done())
        return result;
    for (int step = 1; step <= kDragMoveFrames; ++step) {
        // Both ends are aimed again each frame: the camera may be sliding and floors settling.
        std::string error;
        auto start = AimAt(from, error);
        if (!start)
            return StepResult::Fail(error);
        auto end = AimAt(to, error);
        if (!end)
            return StepResult::Fail(error);
        float t = static_cast<float>(step) / kDragMoveFrames;
        if (auto result = Act(Action::Move, *start + (*end - *start) * t); !result.done())
            return result;
    }
    if (auto result = Release(to); !result.done())
        return result;
    return Frame();
}

StepResult PointerDriver::Tap(const std::string& button) {
    if (_frames.over())
        return {StepResult::Status::RunOver, {}};
    // A level list cell scrolled out of the window is scrolled in first, as a player would.
    if (auto number = LevelButtonNumber(button)) {
        if (GameEntity* game = RunningGameEntity()) {
            if (UI::LevelListUIView* list = game->levelList())
                (void)list->Reveal(*number);
        }
    }
    // A button under a playing advertisement's card is as unreachable as an inactive one.
    Engine::Button* found = Engine::FindReachableButton(button);
    if (!found)
        return StepResult::Fail("no button '" + button + "' is active");
    Engine::Vector2 centre = found->ScreenCenter();
    if (auto result = Act(Action::Press, centre); !result.done())
        return result;
    return Act(Action::Release, centre);
}

}  // namespace Game
