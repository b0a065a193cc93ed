/*
 * Plays a checked script one command at a time as a coroutine. ScriptTask awaits RunCommand for
 * each command; pointer input and waiting go through a PointerDriver, while screenshots, state
 * checks and pause notices are handled here. The first result that is Failed or RunOver ends the
 * script. A screenshot or a state check runs no frame of its own, so it sees the game as the
 * command before left it. RunScript drives the same task to its end in one call.
 */
#include "play/ScriptRunner.h"

#include <system_error>

#include "engine/content/MessageText.h"
#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"
#include "play/GameQuery.h"

namespace Game {
namespace {

using Kind = ScriptCommand::Kind;

// Looks once and does not wait for the state to arrive, so a script has to run enough frames
// before it.
StepResult ExpectState(GameData::GameState expected) {
    auto state = CurrentGameState();
    if (!state)
        return StepResult::Fail("expected " + GameData::ToString(expected) +
                                ", but the game is not running");
    if (*state != expected) {
        return StepResult::Fail("expected " + GameData::ToString(expected) +
                                ", but the game is in " + GameData::ToString(*state));
    }
    return {};
}

StepResult Screenshot(const std::filesystem::path& file) {
    Engine::Platform* platform = Engine::Runtime::Current().platform();
    if (!platform)
        return StepResult::Fail("screenshot " + Engine::QuoteForMessage(file.string()) +
                                ": nothing is drawn");
    if (file.has_parent_path()) {
        std::error_code error;
        // The error_code form does not throw when the folder cannot be made; the step's result
        // rests on the save below.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    if (const Engine::ScreenshotResult saved = platform->SaveScreenshot(file); !saved) {
        std::string why = "screenshot ";
        why.append(Engine::QuoteForMessage(file.string())).append(": ").append(saved.error);
        return StepResult::Fail(std::move(why));
    }
    return {};
}

// Both parameters are references held across suspensions, so they must outlive the task.
// ScriptTask awaits it at once, while both are alive.
PlayTask RunCommand(const ScriptCommand& command, PointerDriver& pointer) {
    switch (command.kind) {
        case Kind::Frames:
        case Kind::Wait:
            co_return co_await pointer.RunFramesTask(command.frames);
        case Kind::Press:
            co_return co_await pointer.PressTask(command.from);
        case Kind::Move:
            co_return co_await pointer.MoveTask(command.from);
        case Kind::Release:
            co_return co_await pointer.ReleaseTask(command.from);
        case Kind::Drag:
            co_return co_await pointer.DragTask(command.from, command.to);
        case Kind::Tap: {
            auto result = co_await pointer.TapTask(command.button);
            // The button's name goes in front of a failure only, before ScriptTask adds the file
            // and line.
            if (result.status == StepResult::Status::Failed)
                result.error = "tap " + command.button + ": " + result.error;
            co_return result;
        }
        case Kind::Screenshot:
            co_return Screenshot(command.file);
        case Kind::Pause:
            // One frame follows the notice, so `pause` and `resume` each use up a frame of the
            // run.
            Engine::Application::NotifyPause(true);
            co_return co_await pointer.RunFramesTask(1);
        case Kind::Resume:
            Engine::Application::NotifyPause(false);
            co_return co_await pointer.RunFramesTask(1);
        case Kind::ExpectState:
            co_return ExpectState(command.state);
        case Kind::Quit:
            co_return StepResult{};
    }
    co_return StepResult{};
}

}  // namespace

PlayTask ScriptTask(const Script& script, FrameDriver& frames) {
    // Lives in the coroutine's own frame, so a press and its release several commands later go
    // through the same driver.
    PointerDriver pointer(frames);
    for (const auto& command : script.commands) {
        // Tested before the frame limit, so a script that reaches `quit` just as the frames run
        // out still ends as Done.
        if (command.kind == Kind::Quit)
            break;
        // The frame limit ends the run wherever the script is, like closing the window.
        if (frames.over())
            co_return StepResult{StepResult::Status::RunOver, {}};
        StepResult result = co_await RunCommand(command, pointer);
        if (result.status == StepResult::Status::Failed) {
            result.error =
                script.fileName + ":" + std::to_string(command.line) + ": " + result.error;
            co_return result;
        }
        if (result.status == StepResult::Status::RunOver)
            co_return result;
    }
    co_return StepResult{};
}

StepResult RunScript(const Script& script, FrameDriver& frames) {
    TaskFrames steps(ScriptTask(script, frames), frames);
    return steps.RunToEnd();
}

}  // namespace Game
