/*
 * Registers no components; the registry passed in is left unchanged.
 */
#include "sdk/SdkComponents.h"

#include "engine/content/Template.h"

namespace Sdk {

void RegisterSdkComponents(Engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace Sdk
