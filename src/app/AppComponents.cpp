#include "app/AppComponents.h"

#include "engine/Template.h"

namespace Game {

void RegisterAppComponents(Engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace Game
