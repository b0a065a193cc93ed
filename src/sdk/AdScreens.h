#pragma once

#include <functional>
#include <string>

#include "engine/drawing/Shapes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Sdk {

// The full-screen card of a playing advertisement: a dark translucent panel over the whole
// 540x960 screen, the card with "Advertisement" and a made-up product, the "ad-click" button,
// a countdown line and, once the advertisement may be closed, the "ad-close" button. It is
// built from engine shapes on objects of its own, under a UI root of its own; both buttons are
// overlay buttons, so they work while the card holds the pointer.
class AdCard {
public:
    // An interstitial offers "Install now", a rewarded video "Learn more".
    enum class Kind { Interstitial, Rewarded };

    AdCard() = default;
    AdCard(const AdCard&) = delete;
    AdCard& operator=(const AdCard&) = delete;
    AdCard(AdCard&&) = delete;
    AdCard& operator=(AdCard&&) = delete;
    ~AdCard();

    // Builds the card in the running engine. The callbacks run from the engine's click
    // dispatch.
    void Show(Kind kind, std::function<void()> onClick, std::function<void()> onClose);
    // Removes the card (its objects go at the end of the frame).
    void Hide();

    // The line under the button: "Closes in 3", "Reward in 3", "Reward granted".
    void SetCountdown(const std::string& text);
    // Offers "ad-close" from now on.
    void ShowCloseButton();

    // Whether the card is on the screen.
    [[nodiscard]] bool IsShown() const { return _root.IsAlive() && !_root->IsDestroyed(); }
    // False once another screen-space root has been created after the card, which would then
    // be drawn over it.
    [[nodiscard]] bool IsTopmost() const;
    // Builds the card again as the newest root, with the same texts and buttons.
    void BringToTop();

private:
    void Build();

    Kind _kind = Kind::Interstitial;
    std::function<void()> _onClick;
    std::function<void()> _onClose;
    std::string _countdownText;
    bool _closeButtonShown = false;
    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::TextShape> _countdown;
    Engine::Ref<Engine::GameObject> _closeButton;
};

// A loaded banner: a strip along the bottom of the screen (y 900 to 960) reading "Banner ad",
// with the ordinary button "banner" over it. It is drawn under the game's screens: its root is
// made with the strip's owner, before the game builds any screen, so a screen that dims the
// game dims the banner too.
class BannerStrip {
public:
    BannerStrip();
    BannerStrip(const BannerStrip&) = delete;
    BannerStrip& operator=(const BannerStrip&) = delete;
    BannerStrip(BannerStrip&&) = delete;
    BannerStrip& operator=(BannerStrip&&) = delete;
    ~BannerStrip();

    // Builds the strip in the running engine; `onClick` runs when "banner" is clicked.
    void Show(std::function<void()> onClick);
    // Removes the strip (its objects go at the end of the frame).
    void Hide();
    // Whether the strip is on the screen.
    [[nodiscard]] bool IsShown() const { return _strip.IsAlive() && !_strip->IsDestroyed(); }

private:
    // Made once, inactive while no strip shows; a root made later would draw over the screens.
    void MakeRoot();

    Engine::Ref<Engine::GameObject> _root;
    Engine::Ref<Engine::GameObject> _strip;
};

}  // namespace Sdk
