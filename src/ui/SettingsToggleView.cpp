/*
 * Shows one player setting as a switch and flips it on a click. The state is not kept here:
 * Refresh asks IsOn each time, so the look follows the stored setting even when something else
 * changed it.
 */
#include "ui/SettingsToggleView.h"

#include <string>

#include "engine/content/Template.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"

namespace Game::UI {

void SettingsToggleView::Deserialize(Engine::FieldReader& fields) {
    _setting = PlayerSettingNamed(fields.String("setting", ""));
    fields.ObjectRef("row", row);
    fields.ObjectRef("onLook", onLook);
    fields.ObjectRef("offLook", offLook);
    fields.TransformRef("knob", knob);
    knobOnX = fields.Float("knobOnX", knobOnX);
    knobOffX = fields.Float("knobOffX", knobOffX);
}

void SettingsToggleView::Awake() {
    if (_setting == PlayerSetting::Haptics) {
        // A missing runtime or platform is treated like one without haptics, and the row is
        // hidden.
        const Engine::Platform* platform =
            Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().platform() : nullptr;
        if ((platform == nullptr || !platform->hasHaptics()) && row)
            row->SetActive(false);
    }
    if (auto button = GetComponent<Engine::Button>())
        Engine::AddTo(button->onClick().Subscribe([this] { OnClick(); }), *this);
    Refresh();
}

void SettingsToggleView::OnClick() {
    if (!_setting)
        return;
    // The new look is read back through Refresh instead of being assumed from the value just set.
    SetOn(*_setting, !IsOn(*_setting));
    Refresh();
}

void SettingsToggleView::Refresh() {
    // Without a setting the switch shows as off, and OnClick leaves it so.
    const bool on = _setting && IsOn(*_setting);
    if (onLook)
        onLook->SetActive(on);
    if (offLook)
        offLook->SetActive(!on);
    if (knob) {
        Engine::Vector3 at = knob->localPosition();
        at.x = on ? knobOnX : knobOffX;
        knob->SetLocalPosition(at);
    }
}

}  // namespace Game::UI
