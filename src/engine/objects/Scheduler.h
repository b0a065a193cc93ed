#pragma once

#include <chrono>
#include <functional>

#include "framework/Disposable.h"

namespace Engine {

class Component;

// The frame-driven streams of the running engine (Runtime::Current()). Every call returns a
// subscription; disposing it cancels what is still pending.
//
// Timing rules: a per-frame subscription made during a frame first runs in the next frame; a
// next-frame callback registered in frame k runs in frame k + 1; a timer never fires inside
// the call that starts it (a zero delay fires in the next frame); timers count game time
// (scaled), fire in order of due time, then of start.

// Runs `action` every frame, in subscription order.
Orbant::Framework::DisposablePtr EveryUpdate(std::function<void()> action);
// Runs `action` once after `delay` of game time.
Orbant::Framework::DisposablePtr Timer(std::chrono::milliseconds delay,
                                       std::function<void()> action);
// Seconds are rounded to whole milliseconds, half away from zero (0.3f is 300 ms).
Orbant::Framework::DisposablePtr Timer(float seconds, std::function<void()> action);
// Runs `action` once in the next frame (the update phase of frame k + 1).
Orbant::Framework::DisposablePtr NextFrame(std::function<void()> action);
// A routine that yields once and then runs `action`: it completes in the next-frame phase of
// the frame after it was started, as long as `owner` still exists then (an owner destroyed in
// the meantime and removed at the end of its frame cancels it).
void StartOneFrameCoroutine(Component& owner, std::function<void()> action);

// Binds a subscription's lifetime to a component: it ends when the component is removed at
// the end of the frame, a timer already when its object is destroyed. Nothing is returned: the
// component keeps its bindings in one block that a later binding may move, so a reference into
// it would not last. A fresh one moves in: nearly every view binds a few as it is set up, and a
// copy of the handle costs two locked instructions (taking the count and letting it go) once
// a thread has run.
void AddTo(Orbant::Framework::DisposablePtr&& subscription, Component& component);
void AddTo(const Orbant::Framework::DisposablePtr& subscription, Component& component);

}  // namespace Engine
