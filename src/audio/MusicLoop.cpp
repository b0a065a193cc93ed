#include "audio/MusicLoop.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace Audio {

namespace {

constexpr float kBeat = 0.6F;  // 100 beats a minute

// Hz of a note given in semitones from A4.
float Note(int semitonesFromA4) {
    return 440.0F * std::pow(2.0F, static_cast<float>(semitonesFromA4) / 12.0F);
}

// Semitones from A4 of the notes used.
constexpr int kC3 = -21;
constexpr int kF2 = -28;
constexpr int kG2 = -26;
constexpr int kA2 = -24;

// One chord of a bar: its bass note and the three notes its arpeggio walks.
struct Chord {
    int bass;
    std::array<int, 3> arpeggio;
};

// C, A minor, F, G.
constexpr std::array<Chord, 4> kChords = {{
    {kC3, {-9, -5, -2}},    // C4 E4 G4
    {kA2, {-12, -9, -5}},   // A3 C4 E4
    {kF2, {-16, -12, -9}},  // F3 A3 C4
    {kG2, {-14, -10, -7}},  // G3 B3 D4
}};

// The melody, a note (or -100 for a rest) per half bar: a slow line over the chords.
constexpr std::array<int, 8> kMelody = {3, 7, 0, 3, -4, 0, -2, 2};
constexpr int kRest = -100;

MusicLoop Compose() {
    MusicLoop loop;
    loop.tune.effect = SoundEffect::Button;
    auto& tones = loop.tune.tones;
    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * kBeat;
        const Chord& chord = kChords[bar];
        // The bass on beats one and three, held most of two beats.
        for (int half = 0; half < 2; ++half) {
            tones.push_back({Wave::Triangle,
                             barStart + static_cast<float>(half) * 2 * kBeat,
                             1.7F * kBeat,
                             Note(chord.bass),
                             Note(chord.bass),
                             0.9F,
                             {0.02F, 0.9F, 0.25F}});
        }
        // The arpeggio in eighths: up and down the chord, plucked.
        for (int eighth = 0; eighth < 8; ++eighth) {
            constexpr std::array<int, 8> kWalk = {0, 1, 2, 1, 0, 1, 2, 1};
            const float hz = Note(chord.arpeggio[static_cast<std::size_t>(kWalk[eighth])]);
            tones.push_back({Wave::Sine,
                             barStart + static_cast<float>(eighth) * kBeat / 2,
                             0.45F * kBeat,
                             hz,
                             hz,
                             0.35F,
                             {0.004F, 0.12F, 0.06F}});
        }
        for (int half = 0; half < 2; ++half) {
            const int melody = kMelody[bar * 2 + static_cast<std::size_t>(half)];
            if (melody == kRest)
                continue;
            const float hz = Note(melody);
            tones.push_back({Wave::Sine,
                             barStart + static_cast<float>(half) * 2 * kBeat,
                             1.8F * kBeat,
                             hz,
                             hz * 1.002F,
                             0.45F,
                             {0.04F, 0.6F, 0.3F}});
        }
    }
    return loop;
}

}  // namespace

const MusicLoop& TheMusicLoop() {
    static const MusicLoop loop = Compose();
    return loop;
}

SampleBuffer SynthesizeMusicLoop(const MusicLoop& loop) {
    SampleBuffer samples = Synthesize(loop.tune);
    samples.resize(static_cast<std::size_t>(std::lround(loop.seconds * kSampleRate)), 0.0F);
    return samples;
}

}  // namespace Audio
