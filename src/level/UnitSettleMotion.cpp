/*
 * Computes a timed glide one step at a time: Start records the origin, and each Step eases towards
 * the rest place passed in that call.
 */
#include "level/UnitSettleMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/Tween.h"

namespace Game {

void UnitSettleMotion::Start(Engine::Vector3 from, Shake shake) {
    _from = from;
    _elapsed = 0;
    _shake = shake == Shake::Yes;
    _running = true;
}

Engine::Vector3 UnitSettleMotion::Step(float seconds, Engine::Vector3 rest) {
    if (!_running)
        return rest;
    _elapsed += std::max(seconds, 0.0f);
    const float t = std::min(_elapsed / kSeconds, 1.0f);
    if (t >= 1) {
        _running = false;
        return rest;
    }
    Engine::Vector3 at = _from + (rest - _from) * Engine::Evaluate(Engine::Ease::Default, t);
    if (_shake) {
        constexpr float kTurn = 6.28318530718f;
        // The swing fades with 1 - t: at t = 0.125 the sine peaks, giving 0.12 * 0.875 = 0.105.
        at.x += kShakeAmplitude * (1 - t) * std::sin(t * kShakeSwings * kTurn);
    }
    return at;
}

}  // namespace Game
