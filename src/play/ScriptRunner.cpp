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
        std::filesystem::create_directories(file.parent_path(), error);
    }
    if (const Engine::ScreenshotResult saved = platform->SaveScreenshot(file); !saved) {
        std::string why = "screenshot ";
        why.append(Engine::QuoteForMessage(file.string())).append(": ").append(saved.error);
        return StepResult::Fail(std::move(why));
    }
    return {};
}

StepResult RunCommand(const ScriptCommand& command, PointerDriver& pointer) {
    switch (command.kind) {
        case Kind::Frames:
        case Kind::Wait:
            return pointer.RunFrames(command.frames);
        case Kind::Press:
            return pointer.Press(command.from);
        case Kind::Move:
            return pointer.Move(command.from);
        case Kind::Release:
            return pointer.Release(command.from);
        case Kind::Drag:
            return pointer.Drag(command.from, command.to);
        case Kind::Tap: {
            auto result = pointer.Tap(command.button);
            if (result.status == StepResult::Status::Failed)
                result.error = "tap " + command.button + ": " + result.error;
            return result;
        }
        case Kind::Screenshot:
            return Screenshot(command.file);
        case Kind::Pause:
            Engine::Application::NotifyPause(true);
            return pointer.RunFrames(1);
        case Kind::Resume:
            Engine::Application::NotifyPause(false);
            return pointer.RunFrames(1);
        case Kind::ExpectState:
            return ExpectState(command.state);
        case Kind::Quit:
            return {};
    }
    return {};
}

}  // namespace

StepResult RunScript(const Script& script, FrameDriver& frames) {
    PointerDriver pointer(frames);
    for (const auto& command : script.commands) {
        if (command.kind == Kind::Quit)
            break;
        // The frame limit ends the run wherever the script is, like closing the window.
        if (frames.over())
            return {StepResult::Status::RunOver, {}};
        StepResult result = RunCommand(command, pointer);
        if (result.status == StepResult::Status::Failed) {
            result.error =
                script.fileName + ":" + std::to_string(command.line) + ": " + result.error;
            return result;
        }
        if (result.status == StepResult::Status::RunOver)
            return result;
    }
    return {};
}

}  // namespace Game
