/*
 * Reads and writes the clock record of the current Runtime: times, scale, frame rate, reachability
 * and the pause flag live there, and nothing is kept here. Apart from NotifyPause, which also
 * calls the components, a setter just stores its value for later readers.
 */
#include "engine/objects/Time.h"

#include <memory>

#include "engine/objects/Runtime.h"

namespace Engine {

double Time::time() {
    return Runtime::Current().clock().time;
}

float Time::deltaTime() {
    return Runtime::Current().clock().deltaTime;
}

float Time::unscaledDeltaTime() {
    return Runtime::Current().clock().unscaledDeltaTime;
}

float Time::timeScale() {
    return Runtime::Current().clock().timeScale;
}

void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -0.5 stops game time rather than running it backwards.
    Runtime::Current().clock().timeScale = scale < 0 ? 0 : scale;
}

float Time::realtimeSinceStartup() {
    return static_cast<float>(Runtime::Current().clock().realtimeSinceStartup);
}

long long Time::frameCount() {
    return Runtime::Current().clock().frameCount;
}

int Application::targetFrameRate() {
    return Runtime::Current().clock().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    Runtime::Current().clock().targetFrameRate = framesPerSecond;
}

Application::NetworkReachability Application::internetReachability() {
    return Runtime::Current().clock().reachability;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
    Runtime::Current().clock().reachability = reachability;
}

void Application::NotifyPause(bool paused) {
    Runtime& runtime = Runtime::Current();
    // Set before the handlers run, so that isPaused() already gives the new state inside them.
    runtime.clock().paused = paused;
    // A snapshot: a handler may create or destroy objects while it is told.
    auto objects = runtime.objects();
    for (const auto& object : objects) {
        // Copied as well, since a handler may add or remove components on its own object.
        auto components = object->components();
        for (const auto& component : components)
            component->OnApplicationPause(paused);
    }
}

bool Application::isPaused() {
    return Runtime::Current().clock().paused;
}

}  // namespace Engine
