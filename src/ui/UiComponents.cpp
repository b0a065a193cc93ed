#include "ui/UiComponents.h"

#include "engine/Template.h"

namespace Game::UI {

void RegisterUiComponents(Engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace Game::UI
