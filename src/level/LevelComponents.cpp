/*
 * Ties each of the level's view component types to a string key equal to its class name, in the
 * registry that the caller passes in and keeps.
 */
#include "level/LevelComponents.h"

#include "engine/content/Template.h"
#include "level/DropHintView.h"
#include "level/LevelView.h"
#include "level/UnitHealthInfoView.h"
#include "level/UnitView.h"

namespace Game {

void RegisterLevelComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UnitViewPlayer>("UnitViewPlayer");
    registry.Register<UnitViewEnemy>("UnitViewEnemy");
    registry.Register<UnitHealthInfoView>("UnitHealthInfoView");
    registry.Register<LevelView>("LevelView");
    registry.Register<DropHintView>("DropHintView");
}

}  // namespace Game
