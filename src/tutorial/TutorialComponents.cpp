/*
 * Fills a given registry with the tutorial's view and hint motion; content naming either needs
 * this call first.
 */
#include "tutorial/TutorialComponents.h"

#include "engine/content/Template.h"
#include "tutorial/HintDragMotion.h"
#include "tutorial/TutorialView.h"

namespace Game {

void RegisterTutorialComponents(Engine::ComponentRegistry& registry) {
    registry.Register<TutorialView>("TutorialView");
    registry.Register<HintDragMotion>("HintDragMotion");
}

}  // namespace Game
