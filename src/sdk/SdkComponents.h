#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Sdk {

// Registers this folder's component types under the names templates and scenes use.
void RegisterSdkComponents(Engine::ComponentRegistry& registry);

}  // namespace Sdk
