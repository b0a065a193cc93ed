#pragma once

#include "engine/sdl/SdlHandles.h"

namespace Engine::Sdl {

// A new 540x960 surface in the frame's pixel format (ARGB8888), cleared; null when SDL cannot
// make one.
[[nodiscard]] SurfaceHandle NewFrameSurface();

}  // namespace Engine::Sdl
