/*
 * Drives two virtual cameras and the blender between them from two subscriptions, the current
 * enemy tower and the game state. ACTION cuts to the gameplay camera, while PREVIEW cuts to the
 * preview camera, holds it, blends back and then notifies onPreviewEnd. A change of enemy tower
 * slides the gameplay camera along X after a short delay. Deserialize has to run before SetCtx,
 * because the cameras are placed through the references it reads.
 */
#include "camera/CameraView.h"

#include <algorithm>
#include <utility>

#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Tween.h"
#include "framework/DebugLog.h"

namespace Game {

using GameData::GameState;

void CameraView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("cameraBlender", cameraBlender);
    fields.ComponentRef("cmGameplayCamera", cmGameplayCamera);
    fields.ComponentRef("cmPreviewCamera", cmPreviewCamera);
    blendSpeed = fields.Float("blendSpeed", blendSpeed);
    // The negated comparison refuses NaN as well as zero and negative numbers; ShowPreview divides
    // by this value.
    if (!(blendSpeed > 0)) {
        fields.Fail("blendSpeed", "must be a positive number of world units per second");
    }
}

void CameraView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    Engine::AddTo(_ctx.currentEnemyTower->Subscribe(
                      [this](const GameData::TowerInfo* tower) { OnCurrentEnemyTowerSet(tower); }),
                  *this);
    // Placed before the state is followed, so the first state handled finds the gameplay camera
    // already at its authored position.
    SetCameraSettings(cmGameplayCamera, *_ctx.levelInfo->gameplayCameraSettings);
    Engine::AddTo(
        _ctx.gameState->Subscribe([this](const GameState& state) { OnGameStateChanged(state); }),
        *this);
}

void CameraView::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::ACTION:
            SetActiveCamera(cmGameplayCamera, 0);
            break;
        case GameState::PREVIEW:
            ShowPreview([this] { _ctx.onPreviewEnd->Notify(); });
            break;
        // These states leave the active camera and the blend duration as they are.
        case GameState::START:
        case GameState::WIN:
        case GameState::GAMEOVER:
            break;
    }
}

void CameraView::ShowPreview(std::function<void()> onComplete) {
    Orbant::Framework::DebugLog::Log("Starting Preview");
    const auto& gameplaySettings = *_ctx.levelInfo->gameplayCameraSettings;
    const auto& previewSettings = *_ctx.levelInfo->previewCameraSettings;
    SetCameraSettings(cmPreviewCamera, previewSettings);
    SetActiveCamera(cmPreviewCamera, 0);

    // The closing blend covers the distance between the two authored positions at blendSpeed,
    // wherever the cameras happen to stand now.
    const float blendDuration =
        Engine::Vector3::Distance(gameplaySettings.position, previewSettings.position) / blendSpeed;
    // With authored positions 10 units apart and a blendSpeed of 4, blendDuration is 2.5, so
    // onComplete runs 0.75 + 2.5 = 3.25 seconds after the preview starts.
    Engine::AddTo(Engine::Timer(kPreviewHoldSeconds,
                                [this, blendDuration, onComplete = std::move(onComplete)] {
                                    SetActiveCamera(cmGameplayCamera, blendDuration);
                                    // Started together with the blend and just as long, so
                                    // onComplete runs when the blend is due to end.
                                    Engine::AddTo(Engine::Timer(blendDuration, onComplete), *this);
                                }),
                  *this);
}

void CameraView::SetActiveCamera(const Engine::Ref<Engine::VirtualCamera>& camera,
                                 float blendDuration) {
    // The duration goes in before the cameras are switched, so that it already applies when the
    // enabled flags change.
    if (auto rig = cameraBlender.Get())
        rig->defaultBlendDuration = blendDuration;
    if (auto gameplay = cmGameplayCamera.Get())
        gameplay->SetEnabled(camera == cmGameplayCamera);
    if (auto preview = cmPreviewCamera.Get())
        preview->SetEnabled(camera == cmPreviewCamera);
}

void CameraView::SetCameraSettings(const Engine::Ref<Engine::VirtualCamera>& camera,
                                   const GameData::CmCameraSettings& settings) {
    auto target = camera.Get();
    if (!target)
        return;
    target->transform().SetPosition(settings.position);
    target->fieldOfView = settings.FieldOfView;
}

void CameraView::OnCurrentEnemyTowerSet(const GameData::TowerInfo* tower) {
    // Every change leads to its own move; a newer tower does not cancel a pending one.
    Engine::AddTo(Engine::Timer(kTowerMoveDelaySeconds, [this, tower] { MoveToTower(tower); }),
                  *this);
}

// The pointer is only compared with the level's towers, never read through. The slide ends at
// index times towersGap: with a gap of 6, the third tower (index 2) puts the camera at X 12.
void CameraView::MoveToTower(const GameData::TowerInfo* tower) {
    const auto& towers = _ctx.levelInfo->enemyTowers;
    auto found = std::find_if(towers.begin(), towers.end(),
                              [tower](const auto& candidate) { return candidate.get() == tower; });
    // A pointer not found in the list gives -1, which is a target one gap to the negative side of
    // the first tower.
    const int index = found == towers.end() ? -1 : static_cast<int>(found - towers.begin());
    Orbant::Framework::DebugLog::Log("Camera is moving to a tower");
    auto gameplay = cmGameplayCamera.Get();
    if (!gameplay)
        return;
    Engine::AddTo(Engine::TweenMoveX(gameplay->transform(),
                                     _ctx.gameSettings->towersGap * static_cast<float>(index),
                                     kTowerMoveSeconds),
                  *this);
}

}  // namespace Game
