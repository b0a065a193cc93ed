#pragma once

#include <string_view>

namespace Engine::Sdl {

// True for the name of an OpenGL driver that draws on the processor (Mesa's llvmpipe, softpipe
// and swrast, or any "software rasterizer"), as glGetString(GL_RENDERER) gives it. SDL's own
// software renderer does the same work for a fraction of the cost: it skips copying every
// frame through a second software rasteriser.
[[nodiscard]] bool IsSoftwareOpenGlName(std::string_view name);

}  // namespace Engine::Sdl
