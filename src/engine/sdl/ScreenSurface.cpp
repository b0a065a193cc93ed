/*
 * Makes the offscreen pixel surface for one frame, sized by the camera's screen constants, and
 * passes its ownership to the caller.
 */
#include "engine/sdl/ScreenSurface.h"

#include "engine/drawing/Camera.h"

namespace Engine::Sdl {

SurfaceHandle NewFrameSurface() {
    return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(Camera::kScreenWidth),
                                                        static_cast<int>(Camera::kScreenHeight), 32,
                                                        SDL_PIXELFORMAT_ARGB8888));
}

}  // namespace Engine::Sdl
