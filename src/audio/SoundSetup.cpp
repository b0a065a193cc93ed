#include "audio/SoundSetup.h"

#include <memory>
#include <span>
#include <string>

#include "audio/OpenAlOutput.h"
#include "audio/WavWriter.h"
#include "engine/core/Log.h"

namespace Audio {
namespace {

// The audio device, opened with the second frame's sound rather than before the first frame is
// drawn: opening one takes from a few to a hundred and more milliseconds (a browser's audio
// context, a desktop's sound server), which the first picture need not wait for. The first
// frame's sound is the first sixtieth of a second of the music's fade-in, and is not played.
class DeviceOutput final : public SoundOutput {
public:
    void Write(std::span<const std::int16_t> samples) override {
        if (!_firstFrameOut) {
            _firstFrameOut = true;
            return;
        }
        if (!_device && !_refused) {
            std::string why;
            _device = OpenAlOutput::Open(why);
            if (!_device) {
                _refused = true;
                Engine::ReportDiagnostic("No audio device (" + why + "); the game plays silently.");
            }
        }
        if (_device)
            _device->Write(samples);
    }
    [[nodiscard]] bool live() const override { return true; }

private:
    bool _firstFrameOut = false;
    bool _refused = false;
    std::unique_ptr<OpenAlOutput> _device;
};

}  // namespace

std::shared_ptr<SoundSystem> StartSound(const SoundSetup& setup) {
    auto system = std::make_shared<SoundSystem>(setup.muted);
    system->AllowMusic(setup.music);
    system->SetMusicOn(setup.musicOn);
    if (setup.wavFile)
        system->AddOutput(std::make_unique<WavWriter>(*setup.wavFile));
    if (setup.device)
        system->AddOutput(std::make_unique<DeviceOutput>());
    return system;
}

}  // namespace Audio
