/*
 * Registers nothing: the registry passed in is left untouched.
 */
#include "sdk/SdkComponents.h"

#include "engine/Template.h"

namespace Sdk {

void RegisterSdkComponents(Engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace Sdk
