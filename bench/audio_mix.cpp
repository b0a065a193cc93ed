#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/Mixer.h"
#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"

namespace {

// Samples of one frame of the fixed 1/60 s step.
constexpr std::size_t kFrameSamples = Audio::kSampleRate / 60;

// Mixing one frame with `range(0)` voices sounding the whole time (the longest effect, each
// at its own pitch, started again as it ends), through the master ramp and the limiter.
void BM_MixFrame(benchmark::State& state) {
    const Audio::SoundBank bank;
    const auto voices = static_cast<std::size_t>(state.range(0));
    Audio::Mixer mixer;
    const auto& jingle = bank.Samples(Audio::SoundEffect::LevelWon);
    auto topUp = [&] {
        for (std::size_t i = mixer.activeVoices(); i < voices; ++i)
            mixer.Play(jingle, 1, 1.0F + 0.05F * static_cast<float>(i));
    };
    std::vector<float> frame(kFrameSamples);
    for (auto _ : state) {
        topUp();
        mixer.Render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFrameSamples));
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// Starting one effect while eight sound, plain (range 0) and fitted under them as the game starts
// every effect (range 1): the fitting renders what sounds ahead over the newcomer's length and
// every wait it may try. The eight are jingles at full voice, so the pick-up always needs it.
void BM_StartEffectOverEight(benchmark::State& state) {
    const Audio::SoundBank bank;
    const bool fitted = state.range(0) == 1;
    Audio::Mixer mixer;
    const auto& jingle = bank.Samples(Audio::SoundEffect::LevelWon);
    const auto& pickUp = bank.Samples(Audio::SoundEffect::PickUp);
    for (int i = 0; i < 8; ++i)
        mixer.Play(jingle, 1, 1.0F + 0.05F * static_cast<float>(i));
    std::vector<float> frame(kFrameSamples);
    mixer.Render(frame);
    for (auto _ : state) {
        // Each start is made on the same eight, untimed.
        state.PauseTiming();
        Audio::Mixer eight = mixer;
        state.ResumeTiming();
        if (fitted) {
            eight.PlayUnder(0.5F, pickUp);
        } else {
            eight.Play(pickUp);
        }
        benchmark::DoNotOptimize(eight.activeVoices());
    }
}
BENCHMARK(BM_StartEffectOverEight)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the game does after every frame with eight voices sounding: mix, convert to 16 bits
// and hand the frame to an output (one that keeps nothing, to measure the game's own work).
void BM_SoundSystemFrameEightVoices(benchmark::State& state) {
    class Discard final : public Audio::SoundOutput {
    public:
        void Write(std::span<const std::int16_t> samples) override {
            benchmark::DoNotOptimize(samples.data());
        }
        [[nodiscard]] bool live() const override { return false; }
    };
    Audio::SoundSystem sound(false);
    sound.AddOutput(std::make_unique<Discard>());
    for (auto _ : state) {
        for (std::size_t i = sound.mixer().activeVoices(); i < 8; ++i)
            sound.Play(Audio::SoundEffect::LevelLost, 1.0F + 0.05F * static_cast<float>(i));
        sound.AdvanceFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_SoundSystemFrameEightVoices)->Unit(benchmark::kMicrosecond);

// The same with the music alone, no effect sounding: what the game mixes in most frames of
// play at a window or in the page.
void BM_SoundSystemFrameMusicAlone(benchmark::State& state) {
    class Discard final : public Audio::SoundOutput {
    public:
        void Write(std::span<const std::int16_t> samples) override {
            benchmark::DoNotOptimize(samples.data());
        }
        [[nodiscard]] bool live() const override { return false; }
    };
    Audio::SoundSystem sound(false);
    sound.AllowMusic(true);
    sound.SetMusicOn(true);
    sound.AddOutput(std::make_unique<Discard>());
    // Past the music's fade-in: the level it keeps.
    for (int frame = 0; frame < 60; ++frame)
        sound.AdvanceFrame(1.0 / 60.0);
    for (auto _ : state)
        sound.AdvanceFrame(1.0 / 60.0);
}
BENCHMARK(BM_SoundSystemFrameMusicAlone)->Unit(benchmark::kMicrosecond);

// Synthesising every effect from its recipe (each is synthesised when first played).
void BM_SynthesizeAllEffects(benchmark::State& state) {
    for (auto _ : state) {
        const Audio::SoundBank bank;
        for (Audio::SoundEffect effect : Audio::kAllSoundEffects)
            benchmark::DoNotOptimize(bank.Samples(effect).get());
    }
}
BENCHMARK(BM_SynthesizeAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace
