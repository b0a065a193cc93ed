#pragma once

#include "audio/EffectRecipe.h"
#include "audio/Synthesizer.h"

namespace Audio {

// The game's music: a short tune of four bars that repeats, written as data in the effects'
// own tones (a soft bass, a plucked arpeggio and a slow melody over C, A minor, F and G), so it
// sits with them in colour. Every note ends before the loop does, so the seam is silent.
struct MusicLoop {
    EffectRecipe tune;
    // The loop's length: four bars of 4/4 at 100 beats a minute.
    float seconds = 9.6F;
};

[[nodiscard]] const MusicLoop& TheMusicLoop();

// The loop rendered once, exactly `seconds` long, its loudest sample at the effects' peak (the
// mixer plays it far below that).
[[nodiscard]] SampleBuffer SynthesizeMusicLoop(const MusicLoop& loop);

}  // namespace Audio
