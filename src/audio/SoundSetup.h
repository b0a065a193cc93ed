#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "audio/SoundSystem.h"

namespace Audio {

// How a run sounds.
struct SoundSetup {
    // Start with the sound off.
    bool muted = false;
    // Record the whole run's mix into this WAV file.
    std::optional<std::filesystem::path> wavFile;
    // Play on the audio device (a window; never headless).
    bool device = false;
    // Play the music loop under the effects (a window, the page, or --music).
    bool music = false;
    // The player's music setting.
    bool musicOn = true;
};

// Builds the run's sound system: synthesises the effects and opens the outputs asked for, the
// device with the second frame's sound. A device that cannot be opened is said once on
// standard error and the game plays silently; a WAV file that cannot be written throws
// std::runtime_error naming it.
[[nodiscard]] std::shared_ptr<SoundSystem> StartSound(const SoundSetup& setup);

}  // namespace Audio
