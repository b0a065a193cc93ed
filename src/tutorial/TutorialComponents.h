#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game {

// Registers this folder's component types under the names templates and scenes use.
void RegisterTutorialComponents(Engine::ComponentRegistry& registry);

}  // namespace Game
