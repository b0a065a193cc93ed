/*
 * Tells the sound system when an advertisement runs and holds an earned reward's sound back until
 * the close.
 */
#include "ads/AdSounds.h"

#include <utility>

#include "audio/SoundSystem.h"

namespace Orbant::Ads {

void AdSounds::OnOpened() {
    _rewarded = false;
    Audio::Sounds::SetAdvertisementPlaying(true);
}

void AdSounds::OnRewarded() {
    _rewarded = true;
}

void AdSounds::OnClosed() {
    Audio::Sounds::SetAdvertisementPlaying(false);
    // Reads and clears the flag together, so a repeated close plays nothing.
    if (std::exchange(_rewarded, false))
        Audio::Sounds::Play(Audio::SoundEffect::AdReward);
}

}  // namespace Orbant::Ads
