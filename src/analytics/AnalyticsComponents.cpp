#include "analytics/AnalyticsComponents.h"

#include "engine/Template.h"

namespace Game {

void RegisterAnalyticsComponents(Engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace Game
