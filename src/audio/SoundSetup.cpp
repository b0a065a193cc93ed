#include "audio/SoundSetup.h"

#include <string>

#include "audio/OpenAlOutput.h"
#include "audio/WavWriter.h"
#include "engine/core/Log.h"

namespace Audio {

std::shared_ptr<SoundSystem> StartSound(const SoundSetup& setup) {
    auto system = std::make_shared<SoundSystem>(setup.muted);
    system->AllowMusic(setup.music);
    system->SetMusicOn(setup.musicOn);
    if (setup.wavFile)
        system->AddOutput(std::make_unique<WavWriter>(*setup.wavFile));
    if (setup.device) {
        std::string why;
        auto device = OpenAlOutput::Open(why);
        if (device) {
            system->AddOutput(std::move(device));
        } else {
            Engine::ReportDiagnostic("No audio device (" + why + "); the game plays silently.");
        }
    }
    return system;
}

}  // namespace Audio
