#pragma once

#include "engine/core/Math.h"
#include "engine/input/Physics.h"
#include "engine/objects/GameObject.h"

namespace Engine {

// A field of view the projection can draw with: wider than nothing, narrower than a half turn.
[[nodiscard]] inline bool IsFieldOfView(float degrees) {
    return degrees > 0 && degrees < 180;
}
inline constexpr const char* kFieldOfViewRange = "expected degrees above 0 and below 180";

// The main camera: a perspective camera looking along +z with no rotation, vertical field of
// view in degrees, drawing the 540x960 logical screen. Screen points are logical pixels
// (origin top left, y down) with z the depth in front of the camera. With
// f = 480 / tan(fieldOfView / 2): x = 270 + (wx - px) / dz * f, y = 480 - (wy - py) / dz * f,
// z = dz = wz - pz.
class Camera {
public:
    static constexpr float kScreenWidth = 540;
    static constexpr float kScreenHeight = 960;

    Vector3 position{0, 9, -132};
    float fieldOfView = 10;

    // The running engine's main camera.
    [[nodiscard]] static Camera& main();

    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;
    // Screen pixels per world unit at a depth in front of the camera.
    [[nodiscard]] float PixelsPerUnit(float depth) const;
};

// A virtual camera of the rig: its transform's world position and a field of view. The
// enabled flag (Component::SetEnabled) says whether it wants to be live.
class VirtualCamera final : public Component {
public:
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::VirtualCamera; }
    float fieldOfView = 10;
    void Deserialize(FieldReader& fields) override;
    // Taken when the camera is attached and each time it is enabled again: of the enabled
    // cameras, the one with the highest came on last.
    [[nodiscard]] unsigned long long enabledSequence() const { return _enabledSequence; }

private:
    void OnEnableSequence(unsigned long long sequence) override { _enabledSequence = sequence; }

    unsigned long long _enabledSequence = 0;
};

// Drives the main camera from the virtual cameras. The live camera is the enabled virtual
// camera on an active object with the highest enabledSequence. When it changes, the view moves
// from where the main camera stands to the new camera over `defaultBlendDuration` seconds
// (read at the change) of scaled game time with a smoothstep ease; 0, or no camera live
// before, is a cut. During and after the blend the view follows the live camera's current
// position and field of view.
class CameraBlender final : public Component {
public:
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::CameraBlender; }
    float defaultBlendDuration = 2;
    void Deserialize(FieldReader& fields) override;

    // The camera now live, and whether a blend is running.
    [[nodiscard]] Ref<VirtualCamera> liveCamera() const { return _live; }
    [[nodiscard]] bool isBlending() const {
        return _blendDuration > 0 && _blendElapsed < _blendDuration;
    }

    // Called by the runtime once a frame, after tweens.
    void UpdateRig(float deltaTime);

private:
    Ref<VirtualCamera> _live;
    Vector3 _fromPosition{};
    float _fromFieldOfView = 10;
    float _blendDuration = 0;
    float _blendElapsed = 0;
};

}  // namespace Engine
