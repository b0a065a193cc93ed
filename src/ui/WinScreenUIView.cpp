/*
 * Runs the win screen from the moment a level is won until the state changes again. Each state
 * notice first hides the screen and undoes the last entrance; WIN then lights the earned stars
 * and, a frame later, switches the root on, plays the jingle and starts the entrance. The stars
 * are lit before the entrance because it pops only those already active. The scales recorded in
 * SetCtx are what both the reset and the pops return to.
 */
#include "ui/WinScreenUIView.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "audio/EffectRecipe.h"
#include "audio/SoundSystem.h"
#include "engine/content/Template.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"
#include "ui/ShapeFade.h"
#include "ui/WinStars.h"

namespace Game::UI::WinScreenUI {

void WinScreenUIView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("playButton", playButton);
    fields.ObjectRef("viewRoot", viewRoot);
    fields.ObjectRef("stars", stars);
    fields.ComponentRefs("litStars", litStars);
    fields.ComponentRef("movesText", movesText);
}

void WinScreenUIView::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    // Recorded before the subscription, whose handler resets the stars from this list. An empty
    // reference still takes a slot, so index i means the same star in both lists.
    for (const auto& star : litStars)
        _starScales.push_back(star ? star->localScale() : Engine::Vector3{1, 1, 1});
    playButton->AddListener([this] { _ctx.onContinueCalled->Notify(); });
    Engine::AddTo(_ctx.gameState->Subscribe(
                      [this](const GameData::GameState& state) { OnGameStateChanged(state); }),
                  *this);
}

void WinScreenUIView::OnGameStateChanged(GameData::GameState state) {
    // Hidden first in every case, so that a screen created during WIN also waits its frame
    // whatever the template's own active flag says.
    _exit.Hiding(*viewRoot);
    viewRoot->SetActive(false);
    // Disposing puts the shapes' alphas back; the loop below does the same for the scales, which a
    // pop cut short leaves part-way.
    if (_entrance) {
        _entrance->Dispose();
        _entrance = nullptr;
    }
    for (size_t i = 0; i < litStars.size() && i < _starScales.size(); ++i) {
        if (litStars[i])
            litStars[i]->SetLocalScale(_starScales[i]);
    }
    if (state == GameData::GameState::WIN) {
        ShowStars();
        EnableScreenWithDelay();
    }
}

void WinScreenUIView::ShowStars() {
    const int moves = _ctx.movesMade ? _ctx.movesMade->Value() : 0;
    const int par = _ctx.levelPar ? _ctx.levelPar->Value() : 0;
    // A par of 0 or less becomes no par and so no stars. With par 10, 12 moves earn two stars and
    // 13 earn one.
    const int count = StarsFor(moves, par > 0 ? std::optional<int>(par) : std::nullopt);
    if (stars)
        stars->SetActive(count > 0);
    for (size_t i = 0; i < litStars.size(); ++i) {
        if (litStars[i])
            litStars[i]->gameObject().SetActive(static_cast<int>(i) < count);
    }
    if (movesText) {
        movesText->SetText(count > 0 ? std::to_string(moves) + (moves == 1 ? " move" : " moves") +
                                           " · par " + std::to_string(par)
                                     : std::string());
    }
}

// Counts active flags rather than working the stars out again, so it tells what is shown; a hidden
// stars group makes it 0 whatever the single looks say.
int WinScreenUIView::StarsShown() const {
    if (!stars || !stars->activeSelf())
        return 0;
    int lit = 0;
    for (const auto& star : litStars) {
        if (star && star->gameObject().activeSelf())
            ++lit;
    }
    return lit;
}

void WinScreenUIView::EnableScreenWithDelay() {
    Engine::StartOneFrameCoroutine(*this, [this] {
        // The root is looked up again because it can be destroyed during the frame waited.
        if (auto root = viewRoot.Get()) {
            root->SetActive(true);
            _exit.Shown();
            Audio::Sounds::Play(Audio::SoundEffect::LevelWon);
            PlayEntrance(*root);
        }
    });
}

namespace {

// The screen's fade, and when each lit star pops after it, in seconds.
constexpr float kFadeSeconds = 0.3F;
// Three lit stars start at 0.35, 0.57 and 0.79 seconds, the last one settling at 1.04.
constexpr float kFirstStarSeconds = 0.35F;
constexpr float kStarSpacingSeconds = 0.22F;
constexpr float kStarPopSeconds = 0.25F;
// The stars' notes ring over the win jingle: quiet enough that the two stay under the
// effects' peak together.
constexpr float kStarNoteGain = 0.3F;

// A star's scale through its pop: from nothing past its size and back, ending on exactly 1.
float PopScale(float t) {
    // At t = 0.7 this is 0.91 + 0.28, about 1.19 times the resting size.
    return Engine::Evaluate(Engine::Ease::OutQuad, t) + 0.35F * std::sin(3.14159265F * t);
}

}  // namespace

void WinScreenUIView::PlayEntrance(Engine::GameObject& root) {
    // An unfinished fade has to be ended first, or FadeInShapes would record its dimmed alphas as
    // the shapes' own.
    if (_entrance)
        _entrance->Dispose();
    _entrance = FadeInShapes(root, kFadeSeconds);
    if (Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting))
        return;
    int popped = 0;
    for (size_t i = 0; i < litStars.size() && i < _starScales.size(); ++i) {
        Engine::Transform* look = litStars[i].Get();
        if (look == nullptr || !look->gameObject().activeSelf())
            continue;
        const Engine::Vector3 rest = _starScales[i];
        // Shrunk now, so the star stays unseen until its timer fires.
        look->SetLocalScale(rest * 0.0F);
        const float at = kFirstStarSeconds + kStarSpacingSeconds * static_cast<float>(popped);
        // Counts lit stars only, so a skipped one leaves no gap in the timing.
        const int index = popped++;
        Engine::Ref<Engine::Transform> handle = litStars[i];
        Engine::Ref<Engine::GameObject> screen = viewRoot;
        Engine::AddTo(Engine::Timer(at,
                                    [handle, screen, rest, index] {
                                        Engine::Transform* popping = handle.Get();
                                        // A screen left before its stars came shows them whole next
                                        // time.
                                        if (popping == nullptr || !screen || !screen->activeSelf())
                                            return;
                                        // The first three stars pass 4, 16 and 64 to MergePitch.
                                        Audio::Sounds::Play(Audio::SoundEffect::Merge,
                                                            Audio::MergePitch(4 << (index * 2)),
                                                            kStarNoteGain);
                                        (void)Engine::TweenProgress(
                                            *popping, kStarPopSeconds, Engine::Ease::Linear,
                                            [handle, rest](float t) {
                                                if (Engine::Transform* target = handle.Get())
                                                    target->SetLocalScale(rest * PopScale(t));
                                            });
                                    }),
                      *this);
    }
}

}  // namespace Game::UI::WinScreenUI
