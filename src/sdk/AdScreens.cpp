/*
 * Builds two advertising displays out of engine shapes: a full-screen card and a strip along the
 * bottom. Each hangs under a screen-space root of its own, so positions below it are pixels from
 * the top left corner. AdCard stores its kind, countdown text, callbacks and close-button state
 * outside the objects, which lets Build make the whole card again when it must become the newest
 * root. BannerStrip works the other way round: it holds on to one early root to keep its place in
 * the drawing order, and rebuilds only the strip beneath it.
 */
#include "sdk/AdScreens.h"

#include <array>
#include <utility>

#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"

namespace Sdk {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;

// The logical screen, in pixels.
constexpr float kScreenWidth = 540;
constexpr float kScreenHeight = 960;
// The close button of the card.
constexpr Engine::Vector2 kCloseButtonSize{100, 56};

constexpr Color kDim{8, 10, 20, 225};
constexpr Color kCard{253, 248, 236, 255};
constexpr Color kInk{27, 35, 51, 255};
constexpr Color kMutedInk{86, 96, 116, 255};
constexpr Color kSkyTop{110, 190, 250, 255};
constexpr Color kSkyBottom{214, 238, 255, 255};
constexpr Color kGrass{104, 178, 84, 255};
constexpr Color kStoneGrey{150, 156, 166, 255};
constexpr Color kStoneSand{214, 186, 132, 255};
constexpr Color kStoneMoss{118, 150, 104, 255};
constexpr Color kRoof{226, 84, 70, 255};
constexpr Color kAction{40, 176, 104, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBannerBack{246, 242, 230, 255};
constexpr Color kBannerAccent{255, 196, 64, 255};

// The position is local to the parent and is the centre of the shapes added here; y grows
// downwards.
GameObject& Child(GameObject& parent, std::string name, Vector2 position) {
    GameObject& object = Engine::CreateGameObject(std::move(name), &parent.transform());
    object.transform().SetLocalPosition({position.x, position.y, 0});
    return object;
}

Engine::RectShape& AddRect(GameObject& object, Vector2 size, Color color, float cornerRadius = 0) {
    auto& rect = object.AddComponent<Engine::RectShape>();
    rect.size = size;
    rect.color = color;
    rect.cornerRadius = cornerRadius;
    return rect;
}

Engine::TextShape& AddText(GameObject& object, std::string text, float fontSize, Color color,
                           bool bold = false) {
    auto& label = object.AddComponent<Engine::TextShape>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

Engine::Button& AddButton(GameObject& object, std::string id, Vector2 size, bool overlay,
                          std::function<void()> onClick) {
    auto& button = object.AddComponent<Engine::Button>();
    button.id = std::move(id);
    button.size = size;
    button.overlay = overlay;
    button.AddListener(std::move(onClick));
    return button;
}

// A screen-space root of the stand-in's own, at the top left corner of the screen.
GameObject& NewUiRoot(std::string name) {
    GameObject& root = Engine::CreateGameObject(std::move(name));
    root.AddComponent<Engine::UIRoot>();
    return root;
}

// Also used for the banner's strip, which is not a root. An empty reference or an object already
// destroyed is skipped, so repeated calls do no harm, and the reference ends up null either way.
void DestroyRoot(Engine::Ref<GameObject>& root) {
    if (auto object = root.Lock(); object && !object->IsDestroyed()) {
        // Inactive at once, so its buttons can no longer be found in this frame.
        object->SetActive(false);
        Engine::Destroy(*object);
    }
    root = nullptr;
}

// The made-up product the card advertises: a small tower under a sky.
void BuildIllustration(GameObject& card) {
    GameObject& picture = Child(card, "Picture", {270, 390});
    auto& sky = AddRect(picture, {380, 250}, kSkyTop, 12);
    sky.hasGradient = true;
    sky.colorBottom = kSkyBottom;
    // The picture is 250 high, so its lower edge is at y 125; the grass, 40 high around 105,
    // covers 85 to 125 and ends flush with it.
    AddRect(Child(picture, "Grass", {0, 105}), {380, 40}, kGrass, 12);
    // One colour for each floor: the loop below indexes this array, so both counts must change
    // together.
    const std::array<Color, 3> stones{kStoneGrey, kStoneSand, kStoneMoss};
    for (int floor = 0; floor < 3; ++floor) {
        // Floors rise from the grass in steps of 46 for blocks 42 high, which leaves gaps of 4:
        // the centres are at 62, 16 and -30.
        GameObject& block = Child(picture, "Floor" + std::to_string(floor + 1),
                                  {0, 62.0f - 46.0f * static_cast<float>(floor)});
        AddRect(block, {110, 42}, stones[floor], 6);
    }
    // The roof's base lies at -64 + 20 = -44, while the top block begins at -30 - 21 = -51, so the
    // two overlap by 7 and no sky shows between them.
    auto& roof = Child(picture, "Roof", {0, -64}).AddComponent<Engine::PolygonShape>();
    roof.points = {{-70, 20}, {0, -40}, {70, 20}};
    roof.color = kRoof;
}

}  // namespace

// The button handlers capture `this`, so the card's objects must not outlive it as clickable.
AdCard::~AdCard() {
    Hide();
}

// Starts from a clean state: countdown text or a close button requested before this call is
// discarded, so SetCountdown and ShowCloseButton belong after it.
void AdCard::Show(Kind kind, std::function<void()> onClick, std::function<void()> onClose) {
    Hide();
    _kind = kind;
    _onClick = std::move(onClick);
    _onClose = std::move(onClose);
    _countdownText.clear();
    _closeButtonShown = false;
    Build();
}

// Reads the stored state instead of taking arguments, because both Show and BringToTop end here.
// It overwrites the three references, so the previous root must already have been destroyed.
void AdCard::Build() {
    GameObject& root = NewUiRoot("AdCard");
    _root = Engine::Ref<GameObject>(root.shared_from_this());

    AddRect(Child(root, "Dim", {kScreenWidth / 2, kScreenHeight / 2}),
            {kScreenWidth, kScreenHeight}, kDim);
    GameObject& card = Child(root, "Card", {0, 0});
    AddRect(Child(card, "Panel", {270, 480}), {460, 660}, kCard, 28);
    AddText(Child(card, "Title", {270, 196}), "Advertisement", 30, kInk, true);
    BuildIllustration(card);
    AddText(Child(card, "Product", {270, 562}), "Tower Tycoon", 32, kInk, true);
    AddText(Child(card, "Tagline", {270, 602}), "Build the tallest tower in town!", 21, kMutedInk);

    GameObject& click = Child(card, "ClickButton", {270, 680});
    AddRect(click, {300, 76}, kAction, 38);
    AddText(click, _kind == Kind::Rewarded ? "Learn more" : "Install now", 28, kWhite, true);
    // The handler looks up `_onClick` at the time of the click, so the callback stays in the card
    // and survives a rebuild.
    AddButton(click, "ad-click", {300, 76}, true, [this] {
        if (_onClick)
            _onClick();
    });

    GameObject& countdown = Child(card, "Countdown", {270, 768});
    // shared_from_this yields a pointer to a base type; the cast is sound because AddText has just
    // created a TextShape.
    _countdown = Engine::Ref<Engine::TextShape>(std::static_pointer_cast<Engine::TextShape>(
        AddText(countdown, _countdownText, 24, kMutedInk).shared_from_this()));

    // At least 48 logical pixels both ways, the size a fingertip needs.
    GameObject& close = Child(card, "CloseButton", {440, 196});
    AddRect(close, kCloseButtonSize, kInk, kCloseButtonSize.y / 2);
    AddText(close, "Close", 22, kWhite, true);
    AddButton(close, "ad-close", kCloseButtonSize, true, [this] {
        if (_onClose)
            _onClose();
    });
    // Hidden on a first showing, but visible at once when a card that could already be closed is
    // rebuilt.
    close.SetActive(_closeButtonShown);
    _closeButton = Engine::Ref<GameObject>(close.shared_from_this());
}

// The callbacks and the countdown text stay stored until the next Show replaces them.
void AdCard::Hide() {
    DestroyRoot(_root);
    _countdown = nullptr;
    _closeButton = nullptr;
    _closeButtonShown = false;
}

// The text is stored even when there is no label, since Build takes it from there.
void AdCard::SetCountdown(const std::string& text) {
    _countdownText = text;
    if (auto label = _countdown.Lock())
        label->SetText(text);
}

void AdCard::ShowCloseButton() {
    _closeButtonShown = true;
    if (auto button = _closeButton.Lock())
        button->SetActive(true);
}

// Walks the objects from the newest back to the card's own root, so only those created later are
// examined. With no card there is nothing to raise, and the answer is true.
bool AdCard::IsTopmost() const {
    auto root = _root.Lock();
    if (!root)
        return true;
    const auto& objects = root->runtime().objects();
    for (auto newest = objects.rbegin(); newest != objects.rend(); ++newest) {
        const GameObject& object = **newest;
        if (&object == root.get())
            return true;
        // Destroyed objects can still be in the list, and children are drawn with their root, so
        // neither counts as something above the card.
        if (object.IsDestroyed() || object.transform().parent() != nullptr)
            continue;
        if (object.transform().IsInScreenSpace())
            return false;
    }
    return true;
}

// Destroys only the objects, not the stored state as Hide would, then builds a new root that comes
// after every existing one.
void AdCard::BringToTop() {
    if (!IsShown())
        return;
    const bool closeShown = _closeButtonShown;
    DestroyRoot(_root);
    _closeButtonShown = closeShown;
    Build();
}

// Without a running engine no object can be made yet; Show then creates the root later.
BannerStrip::BannerStrip() {
    if (Engine::Runtime::HasCurrent())
        MakeRoot();
}

BannerStrip::~BannerStrip() {
    DestroyRoot(_root);
}

void BannerStrip::MakeRoot() {
    GameObject& root = NewUiRoot("BannerAd");
    root.SetActive(false);
    _root = Engine::Ref<GameObject>(root.shared_from_this());
}

// Hide comes first because it switches the root off; the root is switched on again only
// afterwards.
void BannerStrip::Show(std::function<void()> onClick) {
    Hide();
    // Covers a strip constructed before the engine ran, and a root that has since been destroyed.
    if (!_root.IsAlive() || _root->IsDestroyed())
        MakeRoot();
    GameObject& root = *_root.Get();
    root.SetActive(true);
    // Centred at y 930 with height 60, the strip spans 900 to 960; its accent line at -29, 2 high,
    // occupies the top two pixels.
    GameObject& strip = Child(root, "Strip", {kScreenWidth / 2, 930});
    _strip = Engine::Ref<GameObject>(strip.shared_from_this());
    AddRect(strip, {kScreenWidth, 60}, kBannerBack);
    AddRect(Child(strip, "Edge", {0, -29}), {kScreenWidth, 2}, kBannerAccent);
    GameObject& tag = Child(strip, "Tag", {-222, 0});
    AddRect(tag, {44, 26}, kBannerAccent, 6);
    AddText(tag, "Ad", 16, kInk, true);
    AddText(Child(strip, "Label", {0, 0}), "Banner ad", 24, kInk, true);
    // Not an overlay button, unlike those of the card, so it does not work through a card that
    // holds the pointer.
    AddButton(strip, "banner", {kScreenWidth, 60}, false, std::move(onClick));
}

void BannerStrip::Hide() {
    DestroyRoot(_strip);
    if (auto root = _root.Lock())
        root->SetActive(false);
}

}  // namespace Sdk
