/*
 * Ties the camera's view component to the name "CameraView" in the component registry.
 */
#include "camera/CameraComponents.h"

#include "camera/CameraView.h"
#include "engine/content/Template.h"

namespace Game {

void RegisterCameraComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CameraView>("CameraView");
}

}  // namespace Game
