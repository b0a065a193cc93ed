#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game {

// Registers this folder's component types under the names templates and scenes use.
void RegisterAnalyticsComponents(Engine::ComponentRegistry& registry);

}  // namespace Game
