#pragma once

namespace Engine {

// Game time and real time of the running engine. Game time advances by the frame time times
// the time scale; real time since start-up ignores the scale. Headless runs advance both by
// exactly 1/60 s a frame.
class Time {
public:
    [[nodiscard]] static double time();
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float unscaledDeltaTime();
    [[nodiscard]] static float timeScale();
    static void SetTimeScale(float scale);
    [[nodiscard]] static float realtimeSinceStartup();
    [[nodiscard]] static long long frameCount();
};

// Application-wide settings and notices.
class Application {
public:
    enum class NetworkReachability {
        NotReachable,
        ReachableViaCarrierDataNetwork,
        ReachableViaLocalAreaNetwork
    };

    [[nodiscard]] static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    [[nodiscard]] static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    // Tells every live component of the pause (true) or resume (false).
    static void NotifyPause(bool paused);
    [[nodiscard]] static bool isPaused();
};

}  // namespace Engine
