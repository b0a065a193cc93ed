#pragma once

#include "camera/CameraComponents.h"
#include "common/FixtureRuntime.h"

namespace CamuiTest {

// A runtime over the camera fixtures with the engine's and this folder's components.
using CameraTestRuntime = FixtureRuntime<&Game::RegisterCameraComponents>;

}  // namespace CamuiTest
