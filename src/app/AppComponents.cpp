/*
 * Lets scene data create the game's entry component by its name.
 */
#include "app/AppComponents.h"

#include "app/EnterPoint.h"
#include "engine/Template.h"

namespace Game {

void RegisterAppComponents(Engine::ComponentRegistry& registry) {
    registry.Register<EnterPoint>("EnterPoint");
}

}  // namespace Game
