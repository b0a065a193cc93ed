#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/objects/Platform.h"
#include "engine/sdl/HeadlessStart.h"

namespace Engine::Sdl {

// The font folder set at build time (the STACKSIEGE_FONT_DIR setting, by default Debian's
// DejaVu folder).
[[nodiscard]] std::filesystem::path ConfiguredFontDir();

struct PlatformOptions {
    // Offscreen drawing at 540x960 with no window (no display needed).
    bool headless = true;
    std::string windowTitle = "Stack Siege";
    // The folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    std::filesystem::path fontDir = ConfiguredFontDir();
};

// True when a display can be opened (a window is possible).
[[nodiscard]] bool DisplayAvailable();

// The SDL2 backend: a resizable window that letterboxes the 540x960 portrait layout, mouse and
// touch as one pointer, drawing of the draw list, and PNG screenshots of the last frame; or
// the same drawing offscreen when headless. Null with a message on stderr when SDL fails.
[[nodiscard]] std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options);
// The same, headless, from what StartHeadless made ahead.
[[nodiscard]] std::unique_ptr<Platform> CreatePlatform(const PlatformOptions& options,
                                                       HeadlessStart started);

}  // namespace Engine::Sdl
