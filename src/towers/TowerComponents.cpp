#include "towers/TowerComponents.h"

#include "engine/Template.h"

namespace Game {

void RegisterTowerComponents(Engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace Game
