#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/Mixer.h"
#include "audio/SoundBank.h"
#include "audio/SoundEffect.h"
#include "audio/SoundOutput.h"

namespace Audio {

// The game's sound: the synthesised effects, the mixer and where the mix goes. The main loop
// advances it once after every frame by that frame's time, so the sound is in step with the
// frames (at the fixed 1/60 s step exactly 735 samples a frame). It is silent while muted,
// while an advertisement plays and while the application is paused; effects asked for while it
// is silent are not played later. With no output it mixes nothing. The music loop plays
// under the effects where the run allows it (a window, the page, or a headless run asked for
// it) and the player has it on; it is silent whenever the effects are.
class SoundSystem {
public:
    explicit SoundSystem(bool muted);

    // The installed sound system, or null (nothing plays).
    [[nodiscard]] static SoundSystem* Current();
    // Installs the sound system that Sounds plays on (null removes it).
    static void SetCurrent(std::shared_ptr<SoundSystem> system);

    void AddOutput(std::unique_ptr<SoundOutput> output);
    [[nodiscard]] bool hasOutput() const { return !_outputs.empty(); }

    // Starts an effect now, `rate` times faster than written (a higher pitch), at `gain`
    // times its written level (an accent under another sound); over other effects it may wait
    // a few milliseconds or play softer, so that together they stay at or below −6 dBFS.
    void Play(SoundEffect effect, float rate = 1, float gain = 1);

    // Whether this run plays music at all; off, the mix holds the effects alone.
    void AllowMusic(bool allowed);
    [[nodiscard]] bool musicAllowed() const { return _musicAllowed; }
    // The player's music setting.
    void SetMusicOn(bool on);
    [[nodiscard]] bool musicOn() const { return _musicOn; }

    void SetMuted(bool muted);
    [[nodiscard]] bool muted() const { return _muted; }
    // An advertisement covers the game: its sound is silent until it closes.
    void SetAdvertisementPlaying(bool playing);
    [[nodiscard]] bool advertisementPlaying() const { return _advertisement; }

    // Mixes `seconds` of sound (the frame just run) and hands it to every output.
    void AdvanceFrame(double seconds);
    // The game's loop is about to stop (the window was hidden): live outputs get a short fade
    // to silence, so the device does not end on a cut. Files get nothing: they stay in step.
    void FadeOutLive();

    [[nodiscard]] const SoundBank& bank() const { return _bank; }
    [[nodiscard]] Mixer& mixer() { return _mixer; }

private:
    [[nodiscard]] bool silent() const;
    void WriteToOutputs(std::span<const float> mix, bool liveOnly);

    SoundBank _bank;
    Mixer _mixer;
    std::vector<std::unique_ptr<SoundOutput>> _outputs;
    bool _muted = false;
    bool _musicAllowed = false;
    bool _musicOn = true;
    bool _musicLoaded = false;
    bool _advertisement = false;
    // Samples owed to the outputs: a frame's time rarely makes a whole number of samples.
    double _owedSamples = 0;
    std::vector<float> _mix;
    std::vector<std::int16_t> _pcm;
};

// What the game's views call; each does nothing while no sound system is installed.
namespace Sounds {
void Play(SoundEffect effect, float rate = 1, float gain = 1);
[[nodiscard]] bool IsMuted();
void SetMuted(bool muted);
[[nodiscard]] bool IsMusicOn();
void SetMusicOn(bool on);
void SetAdvertisementPlaying(bool playing);
}  // namespace Sounds

}  // namespace Audio
