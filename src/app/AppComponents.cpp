/*
 * Makes the game's starting component available to scenes by its registered name.
 */
#include "app/AppComponents.h"

#include "app/EnterPoint.h"
#include "engine/content/Template.h"

namespace Game {

void RegisterAppComponents(Engine::ComponentRegistry& registry) {
    registry.Register<EnterPoint>("EnterPoint");
}

}  // namespace Game
