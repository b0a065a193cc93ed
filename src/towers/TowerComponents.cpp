#include "towers/TowerComponents.h"

#include "engine/content/Template.h"
#include "towers/EffectMotion.h"
#include "towers/LevelEffect.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerView.h"

namespace Game {

void RegisterTowerComponents(Engine::ComponentRegistry& registry) {
    registry.Register<TowerViewPlayer>("TowerViewPlayer");
    registry.Register<TowerViewEnemy>("TowerViewEnemy");
    registry.Register<TowerBlockViewBase>("TowerBlockViewBase");
    registry.Register<TowerBlockViewPlayer>("TowerBlockViewPlayer");
    registry.Register<TowerBlockViewEnemy>("TowerBlockViewEnemy");
    // Floors and units alike spawn effects; this folder is the lowest both build on.
    registry.Register<LevelEffect>("LevelEffect");
    registry.Register<EffectMotion>("EffectMotion");
}

}  // namespace Game
