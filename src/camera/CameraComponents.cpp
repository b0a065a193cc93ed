/*
 * Enters the camera, tutorial and hint-drag components in the given registry, each under a string
 * equal to its class name.
 */
#include "camera/CameraComponents.h"

#include "camera/CameraView.h"
#include "camera/HintDragMotion.h"
#include "camera/TutorialView.h"
#include "engine/Template.h"

namespace Game {

void RegisterCameraComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CameraView>("CameraView");
    registry.Register<TutorialView>("TutorialView");
    registry.Register<HintDragMotion>("HintDragMotion");
}

}  // namespace Game
