/*
 * Projects between world and screen for a camera that looks along +z without rotation, and drives
 * that camera from the virtual ones. Each rig update picks the live virtual camera, starts a blend
 * or a cut when the choice changes, then writes position and field of view into the main camera.
 * The projections read those same two values, so their results depend on whether the rig has
 * already run in the frame.
 */
#include "engine/drawing/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {

constexpr float kHalfWidth = Camera::kScreenWidth / 2;
constexpr float kHalfHeight = Camera::kScreenHeight / 2;

// Pixels per world unit at depth 1: half the screen height over tan(half the field of view).
float FocalLength(float fieldOfViewDegrees) {
    float halfAngle = fieldOfViewDegrees * std::numbers::pi_v<float> / 360.0f;
    return kHalfHeight / std::tan(halfAngle);
}

// Eases in and out: the slope is 0 at both ends, and a quarter of the time covers about 0.156 of
// the way. Expects `t` within 0 to 1.
float SmoothStep(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

Camera& Camera::main() {
    return Runtime::Current().mainCamera();
}

// Screen y grows downward, hence the subtraction. At a 90 degree field of view the focal length is
// 480, so a point 1 right, 2 up and 10 ahead lands at (318, 384). The depth must be above 0 for a
// meaningful point; it is returned as z so that ScreenToWorldPoint can reverse the projection.
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float f = FocalLength(fieldOfView);
    float depth = world.z - position.z;
    return {kHalfWidth + (world.x - position.x) / depth * f,
            kHalfHeight - (world.y - position.y) / depth * f, depth};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float f = FocalLength(fieldOfView);
    float depth = screen.z;
    return {position.x + (screen.x - kHalfWidth) * depth / f,
            position.y + (kHalfHeight - screen.y) * depth / f, position.z + depth};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    float f = FocalLength(fieldOfView);
    Vector3 direction{(screen.x - kHalfWidth) / f, (kHalfHeight - screen.y) / f, 1};
    return {position, direction / direction.Magnitude()};
}

float Camera::PixelsPerUnit(float depth) const {
    return FocalLength(fieldOfView) / depth;
}

void VirtualCamera::Deserialize(FieldReader& fields) {
    fieldOfView = fields.Float("fieldOfView", fieldOfView);
    if (!IsFieldOfView(fieldOfView))
        fields.Fail("fieldOfView", kFieldOfViewRange);
    SetEnabled(fields.Bool("enabled", enabled()));
}

void CameraBlender::Deserialize(FieldReader& fields) {
    defaultBlendDuration = fields.Float("defaultBlendDuration", defaultBlendDuration);
}

void CameraBlender::UpdateRig(float deltaTime) {
    Runtime& runtime = gameObject().runtime();
    std::shared_ptr<VirtualCamera> live;
    for (const auto& weak : runtime.VirtualCameras()) {
        auto camera = weak.lock();
        if (!camera || !camera->enabled() || !camera->HasGameObject() ||
            !camera->gameObject().activeInHierarchy())
            continue;
        // The highest enable sequence wins, so the camera enabled last takes over; on a tie the
        // earlier one in the list stays.
        if (!live || camera->enabledSequence() > live->enabledSequence())
            live = camera;
    }
    Camera& main = runtime.mainCamera();
    auto previous = _live.Lock();
    if (live != previous) {
        if (live && previous && defaultBlendDuration > 0) {
            // Starting from the main camera's present view, not the previous virtual camera's,
            // keeps the picture from jumping when a change interrupts a blend.
            _fromPosition = main.position;
            _fromFieldOfView = main.fieldOfView;
            _blendDuration = defaultBlendDuration;
        } else {
            // With no camera before or after the change, or no default duration, the view cuts.
            _blendDuration = 0;
        }
        // The frame of the change shows the view it starts from.
        _blendElapsed = 0;
        _live = live;
    } else if (isBlending()) {
        _blendElapsed += deltaTime;
        // Frame steps summed in single precision land within a hair of the duration.
        if (_blendElapsed >= _blendDuration - 1e-6f)
            _blendElapsed = _blendDuration;
    }
    // With no live camera the main one keeps its last view.
    if (!live)
        return;

    // Read anew on each update, so a blend homes in on a camera that is itself moving.
    Vector3 target = live->transform().position();
    if (isBlending()) {
        float t = SmoothStep(std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f));
        main.position = Vector3::Lerp(_fromPosition, target, t);
        main.fieldOfView = _fromFieldOfView + (live->fieldOfView - _fromFieldOfView) * t;
    } else {
        main.position = target;
        main.fieldOfView = live->fieldOfView;
    }
}

}  // namespace Engine
