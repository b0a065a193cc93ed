#pragma once

#include "common/FixtureRuntime.h"
#include "tutorial/TutorialComponents.h"

namespace CamuiTest {

// A runtime over the camera fixtures with the engine's and the tutorial's components.
using TutorialTestRuntime = FixtureRuntime<&Game::RegisterTutorialComponents>;

}  // namespace CamuiTest
