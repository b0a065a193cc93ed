/*
 * Ties the names of the two SDK start-up components to their classes, so that scene data can
 * create them.
 */
#include "analytics/AnalyticsComponents.h"

#include "analytics/FacebookInitializer.h"
#include "analytics/TenjinInitializer.h"
#include "engine/content/Template.h"

namespace Game {

void RegisterAnalyticsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<TenjinInitializer>("TenjinInitializer");
    registry.Register<FacebookInitializer>("FacebookInitializer");
}

}  // namespace Game
