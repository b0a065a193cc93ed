#include "audio/SoundBank.h"

namespace Audio {

SoundBank::SoundBank() {
    for (const EffectRecipe& recipe : EffectRecipes()) {
        _samples[static_cast<std::size_t>(recipe.effect)] =
            std::make_shared<const SampleBuffer>(Synthesize(recipe));
    }
}

}  // namespace Audio
