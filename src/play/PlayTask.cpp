/*
 * Alternates between resuming a play's coroutines and advancing the frame driver, using the shared
 * waiting record to know which task goes on next.
 */
#include "play/PlayTask.h"

#include "play/FrameDriver.h"

namespace Game {

TaskFrames::TaskFrames(PlayTask task, FrameDriver& frames)
    : _task(std::move(task)), _frames(frames) {
    _task._handle.promise().waiting = &_waiting;
}

bool TaskFrames::Step() {
    if (!_started) {
        _started = true;
        Run(_task._handle);
    }
    if (_task._handle.done())
        return false;
    const FrameDriver::Outcome outcome = _frames.Advance();
    if (outcome == FrameDriver::Outcome::Waiting)
        return true;
    // An ended run still resumes the task, with false, so that it can finish itself.
    _waiting.frameRan = outcome == FrameDriver::Outcome::Ran;
    // The slot is emptied first because the resumed task may fill it again.
    Run(std::exchange(_waiting.task, {}));
    return !_task._handle.done();
}

void TaskFrames::Run(Coroutines::coroutine_handle<> task) {
    _waiting.next = task;
    while (_waiting.next) {
        Coroutines::coroutine_handle<> next = std::exchange(_waiting.next, {});
        next.resume();
    }
}

StepResult TaskFrames::RunToEnd() {
    while (Step()) {
    }
    return Result();
}

}  // namespace Game
