#include "level/LevelComponents.h"

#include "engine/Template.h"

namespace Game {

void RegisterLevelComponents(Engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace Game
