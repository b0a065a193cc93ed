#pragma once

namespace Orbant::Ads {

// The game's sound around an advertisement: silent from the moment one opens until it closes,
// and the reward sound once a rewarded advertisement that paid out has closed.
class AdSounds {
public:
    void OnOpened();
    void OnRewarded();
    void OnClosed();

private:
    bool _rewarded = false;
};

}  // namespace Orbant::Ads
