/*
 * Spots software OpenGL by searching a lowercased copy of the name for known words.
 */
#include "engine/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Engine::Sdl {

bool IsSoftwareOpenGlName(std::string_view name) {
    std::string lower(name);
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "software"}) {
        if (lower.find(software) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace Engine::Sdl
