#include "audio/SoundSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/MusicLoop.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"

namespace Audio {

namespace {

std::shared_ptr<SoundSystem>& Installed() {
    static std::shared_ptr<SoundSystem> installed;
    return installed;
}

std::int16_t ToPcm(float sample) {
    const float scaled = std::clamp(sample, -1.0F, 1.0F) * 32767.0F;
    // Rounded half away from zero, as std::lround does, without its call per sample: adding
    // the half in double precision is exact for any float, and the conversion truncates.
    return static_cast<std::int16_t>(static_cast<double>(scaled) + (scaled < 0 ? -0.5 : 0.5));
}

}  // namespace

SoundSystem::SoundSystem(bool muted) : _muted(muted) {
    _mixer.SetOpen(!silent());
}

SoundSystem* SoundSystem::Current() {
    return Installed().get();
}

void SoundSystem::SetCurrent(std::shared_ptr<SoundSystem> system) {
    // This drops the reference to the previous system, so a pointer from Current() must not be
    // kept across the call.
    Installed() = std::move(system);
}

void SoundSystem::AddOutput(std::unique_ptr<SoundOutput> output) {
    if (output)
        _outputs.push_back(std::move(output));
}

bool SoundSystem::silent() const {
    return _muted || _advertisement ||
           (Engine::Runtime::HasCurrent() && Engine::Application::isPaused());
}

namespace {

// Whatever sounds together peaks no louder than −6 dBFS. A move's sound and the floor it wins
// or loses come in the same moment, and a quick player picks the next unit up while a merge or
// the win jingle still rings: whichever starts later fits under what already sounds, the music
// included, waiting a few milliseconds or playing softer; a sound alone plays as synthesised.
constexpr float kMixCeiling = 0.5F;

}  // namespace

void SoundSystem::Play(SoundEffect effect, float rate, float gain) {
    if (_outputs.empty() || silent())
        return;
    _mixer.SetOpen(true);
    _mixer.PlayUnder(kMixCeiling, _bank.Samples(effect), gain, rate);
}

void SoundSystem::AllowMusic(bool allowed) {
    _musicAllowed = allowed;
}

void SoundSystem::SetMusicOn(bool on) {
    _musicOn = on;
}

void SoundSystem::SetMuted(bool muted) {
    _muted = muted;
}

void SoundSystem::SetAdvertisementPlaying(bool playing) {
    _advertisement = playing;
}

void SoundSystem::AdvanceFrame(double seconds) {
    _owedSamples += std::max(0.0, seconds) * kSampleRate;
    const auto count = static_cast<std::size_t>(std::floor(_owedSamples + 1e-6));
    _owedSamples = std::max(0.0, _owedSamples - static_cast<double>(count));
    if (_outputs.empty() || count == 0)
        return;
    _mixer.SetOpen(!silent());
    const bool music = _musicAllowed && _musicOn;
    // The loop is synthesised the first time it is wanted: most headless runs never are.
    if (music && !_musicLoaded) {
        _musicLoaded = true;
        _mixer.SetMusic(std::make_shared<const SampleBuffer>(SynthesizeMusicLoop(TheMusicLoop())));
    }
    _mixer.SetMusicOn(music);
    _mix.resize(count);
    _mixer.Render(_mix);
    WriteToOutputs(_mix, false);
}

void SoundSystem::FadeOutLive() {
    _mixer.SetOpen(false);
    _mix.resize(Mixer::kMasterRampSamples);
    _mixer.Render(_mix);
    WriteToOutputs(_mix, true);
}

void SoundSystem::WriteToOutputs(std::span<const float> mix, bool liveOnly) {
    _pcm.resize(mix.size());
    std::transform(mix.begin(), mix.end(), _pcm.begin(), ToPcm);
    for (const auto& output : _outputs) {
        if (!liveOnly || output->live())
            output->Write(_pcm);
    }
}

namespace Sounds {

void Play(SoundEffect effect, float rate, float gain) {
    if (SoundSystem* system = SoundSystem::Current())
        system->Play(effect, rate, gain);
}

bool IsMuted() {
    SoundSystem* system = SoundSystem::Current();
    return system != nullptr && system->muted();
}

void SetMuted(bool muted) {
    if (SoundSystem* system = SoundSystem::Current())
        system->SetMuted(muted);
}

bool IsMusicOn() {
    SoundSystem* system = SoundSystem::Current();
    return system == nullptr || system->musicOn();
}

void SetMusicOn(bool on) {
    if (SoundSystem* system = SoundSystem::Current())
        system->SetMusicOn(on);
}

void SetAdvertisementPlaying(bool playing) {
    if (SoundSystem* system = SoundSystem::Current())
        system->SetAdvertisementPlaying(playing);
}

}  // namespace Sounds

}  // namespace Audio
