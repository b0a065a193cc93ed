#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "audio/Limiter.h"
#include "audio/Synthesizer.h"

namespace Audio {

// Mixes the effects that are sounding into one mono stream: a fixed set of voices, a master
// volume, and the limiter last. Every change of level is a short ramp, never a step: a voice
// cut short (taken for a newer sound) fades out over kFadeSamples, and the master level moves
// to its target over kMasterRampSamples, so muting, pausing or a full house of voices never
// clicks. Under the effects a music loop may play at a quiet level of its own, ducking further
// while any effect sounds; it follows the master level too, so muting or pausing silences it.
class Mixer {
public:
    // 1.5 ms: the fade of a voice that is cut short.
    static constexpr std::size_t kFadeSamples = 64;
    // 10 ms: how long the master level takes to reach a new target.
    static constexpr std::size_t kMasterRampSamples = 441;

    explicit Mixer(std::size_t voices = 16);

    // Starts `samples` at `gain` (1: as synthesised), played `rate` times faster (a higher
    // pitch, shorter). When every voice is busy the oldest one fades out to make room.
    void Play(std::shared_ptr<const SampleBuffer> samples, float gain = 1, float rate = 1);
    // Plays like Play, but so that the new sound (at `gain`), the effects already sounding and
    // the music under them peak at or below `ceiling` together: it may wait up to kLongestWait
    // samples to miss their loudest moment, and its gain is lowered as far as still needed.
    void PlayUnder(float ceiling, std::shared_ptr<const SampleBuffer> samples, float gain = 1,
                   float rate = 1);
    // 40 ms at most, tried in steps of 2 ms: too short a wait to be heard as late.
    static constexpr std::size_t kLongestWait = 1764;
    static constexpr std::size_t kWaitStep = 88;
    // A lowering of 2 dB or less is good enough to stop waiting longer.
    static constexpr float kGoodFit = 0.8F;

    // The master volume, 0 to 1; reached over kMasterRampSamples.
    void SetMasterVolume(float volume);
    [[nodiscard]] float masterVolume() const { return _masterTarget; }
    // Closed, the mix fades to silence over kMasterRampSamples, the voices then stop, and new
    // sounds are not started until it opens again.
    void SetOpen(bool open);
    [[nodiscard]] bool open() const { return _open; }

    // The music's level with no effect sounding, and while one does: far below the effects.
    static constexpr float kMusicGain = 0.22F;
    static constexpr float kMusicDuckedGain = 0.09F;
    // 80 ms: how long the music takes to go from silence to its full level (and back).
    static constexpr std::size_t kMusicRampSamples = 3528;

    // The loop the music plays, from its start; null removes it.
    void SetMusic(std::shared_ptr<const SampleBuffer> loop);
    // Whether the music plays; it fades in and out over kMusicRampSamples and, turned off,
    // holds its place in the loop.
    void SetMusicOn(bool on);
    [[nodiscard]] bool musicOn() const { return _musicOn; }

    // Mixes the next samples into `out` (overwriting it).
    void Render(std::span<float> out);

    // Voices sounding now, cut-short ones still fading included.
    [[nodiscard]] std::size_t activeVoices() const;

private:
    struct Voice {
        std::shared_ptr<const SampleBuffer> samples;
        double position = 0;
        float rate = 1;
        float gain = 1;
        // Samples left of the fade-out of a cut-short voice; 0 while it plays normally.
        std::size_t fadeLeft = 0;
        unsigned long long started = 0;
        // Samples of silence before it starts.
        std::size_t wait = 0;
        [[nodiscard]] bool playing() const { return samples != nullptr; }
    };

    // Adds the music into `out` at its ramped level.
    void MixMusic(std::span<float> out, bool effectsSounding);
    // Adds `loop` into `out` from `position` at `level`, which ramps towards `target` sample by
    // sample; both move on as Render moves the music's own.
    static void AddMusic(std::span<float> out, const SampleBuffer* loop, std::size_t& position,
                         float& level, float target);
    // Adds one voice into `out`; false once it has finished.
    static bool MixVoice(Voice& voice, std::span<float> out);
    // The largest gain, at most 1, at which `added` over `under` keeps within `ceiling`; once
    // it is known to be at or below `giveUpAt`, some value at or below that.
    [[nodiscard]] static float FittingGain(float ceiling, std::span<const float> under,
                                           std::span<const float> added, float giveUpAt = -1);

    std::vector<Voice> _voices;
    // Voices cut short, finishing their fade-out.
    std::vector<Voice> _fading;
    unsigned long long _starts = 0;
    float _masterTarget = 1;
    float _master = 1;
    bool _open = true;
    std::shared_ptr<const SampleBuffer> _music;
    std::size_t _musicPosition = 0;
    float _musicLevel = 0;
    bool _musicOn = false;
    Limiter _limiter;
};

}  // namespace Audio
