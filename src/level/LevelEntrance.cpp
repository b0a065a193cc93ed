/*
 * Puts each tower at its starting place or transparency, starts a tween back to normal and returns
 * without waiting for it.
 */
#include "level/LevelEntrance.h"

#include <memory>

#include "engine/drawing/LookCopy.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"

namespace Game {

void LevelEntrance::Play(const std::vector<Engine::Transform*>& towers, float towersGap) {
    const bool reduced =
        Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting);
    for (Engine::Transform* tower : towers) {
        if (tower == nullptr)
            continue;
        if (reduced) {
            // Shared with the tween's callback, which keeps it alive after this loop has moved on.
            auto alphas = std::make_shared<Engine::ShapeAlphas>(tower->gameObject());
            alphas->Apply(0);
            (void)Engine::TweenProgress(*tower, kSeconds, Engine::Ease::OutQuad,
                                        [alphas](float t) { alphas->Apply(t); });
            continue;
        }
        // Read before the shift, since it is the tween's target: with a gap of 10 the tower starts
        // 6 to the right.
        const Engine::Vector3 rest = tower->position();
        tower->SetPosition(rest + Engine::Vector3{towersGap * kSlideGaps, 0, 0});
        (void)Engine::TweenMoveX(*tower, rest.x, kSeconds, Engine::Ease::OutQuad);
    }
}

}  // namespace Game
