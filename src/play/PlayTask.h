#pragma once

#include <exception>
#include <utility>

#include "play/Coroutine.h"
#include "play/StepResult.h"

namespace Game {

class FrameDriver;

// A piece of play that runs across frames (a script, a drag, autoplay), written as a
// coroutine: it waits for each frame with `co_await NextFrame{}` and awaits the pieces it is
// made of with `co_await`. It runs nothing of its own: a TaskFrames runs its frames one at a
// time, so that the same play runs inside a desktop loop and from the browser's frame
// callback, which must return between frames.
class [[nodiscard]] PlayTask {
public:
    struct promise_type;
    using Handle = Coroutines::coroutine_handle<promise_type>;

    // What the tasks of one run share: the innermost task waiting for a frame, and what the
    // wait resumes with; and the task to run next, when a task starts the one it awaits or
    // ends and hands back to its awaiter. The runner resumes those one after another rather
    // than one from inside another, so that the stack never grows with the play.
    struct Waiting {
        Handle task;
        bool frameRan = false;
        Coroutines::coroutine_handle<> next;
    };

    struct promise_type {
        StepResult result;
        std::exception_ptr error;
        Coroutines::coroutine_handle<> awaiter;
        Waiting* waiting = nullptr;

        PlayTask get_return_object() { return PlayTask(Handle::from_promise(*this)); }
        // Nothing runs until the task is awaited or run.
        Coroutines::suspend_always initial_suspend() noexcept { return {}; }
        // An ended task hands back to the one that awaited it.
        struct Ended {
            [[nodiscard]] bool await_ready() const noexcept { return false; }
            void await_suspend(Handle ended) const noexcept {
                if (ended.promise().awaiter)
                    ended.promise().waiting->next = ended.promise().awaiter;
            }
            void await_resume() const noexcept {}
        };
        Ended final_suspend() noexcept { return {}; }
        void return_value(StepResult value) { result = std::move(value); }
        void unhandled_exception() { error = std::current_exception(); }
    };

    PlayTask(PlayTask&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    PlayTask& operator=(PlayTask&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    PlayTask(const PlayTask&) = delete;
    PlayTask& operator=(const PlayTask&) = delete;
    ~PlayTask() { Release(); }

    // Awaited, the task runs in its awaiter's place, waiting for frames the same way.
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Handle awaiter) const noexcept {
        _handle.promise().awaiter = awaiter;
        _handle.promise().waiting = awaiter.promise().waiting;
        _handle.promise().waiting->next = _handle;
    }
    StepResult await_resume() const { return Result(); }

private:
    friend class TaskFrames;

    explicit PlayTask(Handle handle) : _handle(handle) {}
    void Release() {
        if (_handle)
            _handle.destroy();
    }
    // What the ended task came to; an error it raised is raised here.
    [[nodiscard]] StepResult Result() const {
        if (_handle.promise().error)
            std::rethrow_exception(_handle.promise().error);
        return std::move(_handle.promise().result);
    }

    Handle _handle;
};

// Awaited by a task for its next frame; goes on with true once the frame ran, false when the
// run was over instead (the frame limit, the window closed).
struct NextFrame {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(PlayTask::Handle task) noexcept {
        _waiting = task.promise().waiting;
        _waiting->task = task;
    }
    [[nodiscard]] bool await_resume() const noexcept { return _waiting->frameRan; }

    PlayTask::Waiting* _waiting = nullptr;
};

// Runs a task's frames on a frame driver, one per Step.
class TaskFrames {
public:
    TaskFrames(PlayTask task, FrameDriver& frames);
    TaskFrames(const TaskFrames&) = delete;
    TaskFrames& operator=(const TaskFrames&) = delete;
    ~TaskFrames() = default;

    // Runs the task up to the frame it waits for, that frame, and the task again up to its
    // next frame; while the window is hidden no frame runs. False once the task has ended,
    // and then `Result` tells how.
    [[nodiscard]] bool Step();
    [[nodiscard]] StepResult Result() const { return _task.Result(); }
    // Steps to the end (a caller that may wait, such as a desktop loop or a test).
    [[nodiscard]] StepResult RunToEnd();

private:
    // Resumes `task`, then whatever it hands on to, until a task waits for a frame or the
    // whole play has ended.
    void Run(Coroutines::coroutine_handle<> task);

    PlayTask _task;
    FrameDriver& _frames;
    PlayTask::Waiting _waiting;
    bool _started = false;
};

}  // namespace Game
