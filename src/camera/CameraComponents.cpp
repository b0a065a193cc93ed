#include "camera/CameraComponents.h"

#include "engine/Template.h"

namespace Game {

void RegisterCameraComponents(Engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace Game
