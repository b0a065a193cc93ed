/*
 * Decides whether a screen being hidden was ever on view, and if so lets a copy of its look fade
 * out in its place. Shown notes the frame, Hiding compares against it and starts the copy, and
 * Stop removes a copy still leaving. At most one copy per ScreenExit is tracked.
 */
#include "ui/ScreenExit.h"

#include <memory>

#include "engine/drawing/LookCopy.h"
#include "engine/objects/Ref.h"
#include "engine/objects/Time.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"

namespace Game::UI {

namespace {

// How far a leaving screen sinks, in logical pixels.
constexpr float kSinkPixels = 28;

}  // namespace

void ScreenExit::Shown() {
    Stop();
    _shown = true;
    _shownFrame = Engine::Time::frameCount();
}

// Must be called while the screen is still active, or it counts as unseen. Shown and hidden both
// in frame 10 gives 10 > 10, so no copy is made; hidden in frame 11, it is.
void ScreenExit::Hiding(const Engine::GameObject& screen) {
    const bool seen = _shown && screen.activeSelf() && Engine::Time::frameCount() > _shownFrame;
    _shown = false;
    if (!seen)
        return;
    Stop();
    _copy = FadeOutCopy(screen, kScreenExitSeconds);
}

void ScreenExit::Stop() {
    if (_copy) {
        _copy->Dispose();
        _copy = nullptr;
    }
}

Orbant::Framework::DisposablePtr FadeOutCopy(const Engine::GameObject& screen, float seconds) {
    Engine::GameObject& copy = Engine::CopyLook(screen);
    // The callback checks this handle on each step, since the copy can be destroyed with its
    // parent before the tween ends.
    Engine::Ref<Engine::GameObject> handle(copy.shared_from_this());
    auto alphas = std::make_shared<Engine::ShapeAlphas>(copy);
    const bool reduced =
        Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting);
    // Each step offsets from this fixed start, so the movement does not add up: at t = 0.5 the
    // offset is 14.
    const Engine::Vector3 rest = copy.transform().localPosition();
    auto tween = Engine::TweenProgress(
        copy.transform(), seconds, Engine::Ease::OutQuad, [handle, alphas, reduced, rest](float t) {
            Engine::GameObject* leaving = handle.Get();
            if (leaving == nullptr)
                return;
            alphas->Apply(1 - t);
            if (!reduced)
                leaving->transform().SetLocalPosition(rest +
                                                      Engine::Vector3{0, kSinkPixels * t, 0});
            if (t >= 1)
                Engine::Destroy(*leaving);
        });
    return Orbant::Framework::MakeDisposable([tween, handle] {
        tween->Dispose();
        Engine::Destroy(handle);
    });
}

}  // namespace Game::UI
