#pragma once

#include <functional>
#include <memory>

#include "data/ContentProvider.h"
#include "data/Enums.h"
#include "data/LevelInfo.h"
#include "engine/drawing/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/ObservableValue.h"
#include "framework/ReactiveTrigger.h"

namespace Game {

// The camera template's component: places the gameplay and preview virtual cameras, flies the
// level preview, cuts to play and slides the gameplay camera from enemy tower to enemy tower.
class CameraView final : public Engine::Component {
public:
    // The channels, records and templates this object is given, in the order it is given them.
    struct Ctx {
        std::shared_ptr<
            const Orbant::Reactive::IReadOnlyObservableValue<const GameData::TowerInfo*>>
            currentEnemyTower;
        std::shared_ptr<const Orbant::Reactive::IReadOnlyObservableValue<GameData::GameState>>
            gameState;
        std::shared_ptr<Orbant::Reactive::ReactiveTrigger> onPreviewEnd;
        const GameData::LevelInfo* levelInfo = nullptr;
        const GameData::GameSettings* gameSettings = nullptr;
    };

    // Seconds the preview camera holds still before the blend back to the gameplay camera.
    static constexpr float kPreviewHoldSeconds = 0.75f;
    // Seconds between a new current enemy tower and the start of the slide towards it.
    static constexpr float kTowerMoveDelaySeconds = 0.3f;
    // Seconds the slide to an enemy tower takes.
    static constexpr float kTowerMoveSeconds = 0.5f;

    // Stores the context, follows the current enemy tower, places the gameplay camera and
    // follows the game state, in that order.
    void SetCtx(Ctx ctx);

    // Reads the template references and "blendSpeed"; a blend speed that is not positive is
    // refused, since the preview's closing blend would have no usable duration.
    void Deserialize(Engine::FieldReader& fields) override;

    // The rig pieces the template wired, for tools and checks.
    [[nodiscard]] const Engine::Ref<Engine::CameraBlender>& blender() const {
        return cameraBlender;
    }
    [[nodiscard]] const Engine::Ref<Engine::VirtualCamera>& gameplayCamera() const {
        return cmGameplayCamera;
    }
    [[nodiscard]] const Engine::Ref<Engine::VirtualCamera>& previewCamera() const {
        return cmPreviewCamera;
    }

private:
    void OnGameStateChanged(GameData::GameState state);
    void OnCurrentEnemyTowerSet(const GameData::TowerInfo* tower);
    void MoveToTower(const GameData::TowerInfo* tower);
    void ShowPreview(std::function<void()> onComplete);
    void SetActiveCamera(const Engine::Ref<Engine::VirtualCamera>& camera, float blendDuration);
    static void SetCameraSettings(const Engine::Ref<Engine::VirtualCamera>& camera,
                                  const GameData::CmCameraSettings& settings);

    Engine::Ref<Engine::CameraBlender> cameraBlender;
    Engine::Ref<Engine::VirtualCamera> cmGameplayCamera;
    Engine::Ref<Engine::VirtualCamera> cmPreviewCamera;
    float blendSpeed = 1;
    Ctx _ctx;
};

}  // namespace Game
