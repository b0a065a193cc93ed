#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::UI {

// Registers this folder's component types under the names templates and scenes use.
void RegisterUiComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::UI
