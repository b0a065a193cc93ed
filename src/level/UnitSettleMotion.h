#pragma once

#include "engine/core/Math.h"

namespace Game {

// How a unit that is let go comes to rest in its block: it glides from where it was dropped to
// its resting place, and a refused drop shakes it a little on the way, so the player sees both
// where the unit belongs and that the drop did nothing. Positions are local to the block.
class UnitSettleMotion {
public:
    // Seconds of the glide.
    static constexpr float kSeconds = 0.15f;
    // Greatest sideways swing of the shake, in world units, and its number of swings.
    static constexpr float kShakeAmplitude = 0.12f;
    static constexpr float kShakeSwings = 2;

    enum class Shake { No, Yes };

    // Starts a glide from `from`; a glide still running is replaced.
    void Start(Engine::Vector3 from, Shake shake);
    // Advances by `seconds` and gives where the unit stands, on the way to `rest`; `rest`
    // itself once the glide is over (or when none was started).
    [[nodiscard]] Engine::Vector3 Step(float seconds, Engine::Vector3 rest);
    // Ends a running glide where it is; the next step gives the resting place.
    void Stop() { _running = false; }
    [[nodiscard]] bool running() const { return _running; }

private:
    Engine::Vector3 _from{};
    float _elapsed = 0;
    bool _shake = false;
    bool _running = false;
};

}  // namespace Game
