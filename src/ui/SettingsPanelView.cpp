/*
 * Opens and closes the settings panel, keeping three things in step with _open: the panel's
 * visibility, the pointer capture and the running fade. Open and Close return early when there is
 * nothing to change, so repeated clicks don't restart a fade.
 */
#include "ui/SettingsPanelView.h"

#include "engine/content/Template.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"
#include "ui/SettingsToggleView.h"
#include "ui/ShapeFade.h"

namespace Game::UI {

namespace {

// How long the panel takes to fade in, in seconds.
constexpr float kFadeSeconds = 0.25F;

}  // namespace

void SettingsPanelView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("panel", panel);
    fields.ComponentRef("closeButton", closeButton);
    fields.ComponentRefs("toggles", toggles);
}

void SettingsPanelView::Awake() {
    if (auto button = GetComponent<Engine::Button>())
        Engine::AddTo(button->onClick().Subscribe([this] { Open(); }), *this);
}

// The panel's objects stand in another root of the scene: they are all built by now.
void SettingsPanelView::Start() {
    if (closeButton)
        Engine::AddTo(closeButton->onClick().Subscribe([this] { Close(); }), *this);
}

// Gives the pointer back if the panel goes while open; otherwise the capture would outlast it. The
// runtime may already be gone at this point, hence the check.
void SettingsPanelView::OnDestroy() {
    if (_open && Engine::Runtime::HasCurrent())
        Engine::Runtime::Current().pointer().SetCapturedByOverlay(false);
    if (_fade)
        _fade->Dispose();
}

void SettingsPanelView::Open() {
    if (_open || !panel)
        return;
    _open = true;
    // The switches are redrawn before the panel appears, since a setting may have changed while it
    // was closed.
    for (const auto& toggle : toggles) {
        if (toggle)
            toggle->Refresh();
    }
    panel->SetActive(true);
    // Also removes a copy still fading from a quick close, so it doesn't overlap the reopened
    // panel.
    _exit.Shown();
    Engine::Runtime::Current().pointer().SetCapturedByOverlay(true);
    if (_fade)
        _fade->Dispose();
    _fade = FadeInShapes(*panel, kFadeSeconds);
}

void SettingsPanelView::Close() {
    if (!_open)
        return;
    _open = false;
    if (_fade) {
        _fade->Dispose();
        _fade = nullptr;
    }
    if (panel) {
        // Comes before SetActive(false), because an inactive panel would count as never seen and
        // vanish without its exit.
        _exit.Hiding(*panel);
        panel->SetActive(false);
    }
    Engine::Runtime::Current().pointer().SetCapturedByOverlay(false);
}

}  // namespace Game::UI
