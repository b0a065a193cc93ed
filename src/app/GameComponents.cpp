/*
 * Assembles the registry that maps component names to types, beginning with the engine's own and
 * adding the game's folder by folder. A new folder of components needs its own call here, or this
 * registry will not know its names.
 */
#include "app/GameComponents.h"

#include "analytics/AnalyticsComponents.h"
#include "app/AppComponents.h"
#include "camera/CameraComponents.h"
#include "level/LevelComponents.h"
#include "sdk/SdkComponents.h"
#include "towers/TowerComponents.h"
#include "tutorial/TutorialComponents.h"
#include "ui/UiComponents.h"

namespace Game {

Engine::ComponentRegistry CreateGameComponentRegistry() {
    auto registry = Engine::ComponentRegistry::WithEngineComponents();
    RegisterTowerComponents(registry);
    RegisterLevelComponents(registry);
    RegisterCameraComponents(registry);
    RegisterTutorialComponents(registry);
    UI::RegisterUiComponents(registry);
    RegisterAppComponents(registry);
    RegisterAnalyticsComponents(registry);
    Sdk::RegisterSdkComponents(registry);
    return registry;
}

}  // namespace Game
