#pragma once

#include <optional>

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "ui/PlayerSettings.h"

namespace Game::UI {

// One switch of the settings panel, on the object of its button: a click flips its setting,
// which is saved and honoured at once, and the switch shows the setting's state. A row whose
// setting the platform cannot honour (vibration on a desktop) is hidden.
class SettingsToggleView final : public Engine::Component {
public:
    // Reads "setting" (sound, music, haptics or motion), "row" (the object hidden where the
    // setting has no meaning), "onLook" and "offLook" (objects shown while it is on / off)
    // and "knob" with "knobOnX" / "knobOffX", where the switch's knob stands.
    void Deserialize(Engine::FieldReader& fields) override;
    void Awake() override;

    // Shows the setting's state as it is now.
    void Refresh();

private:
    void OnClick();

    std::optional<PlayerSetting> _setting;
    Engine::Ref<Engine::GameObject> row;
    Engine::Ref<Engine::GameObject> onLook;
    Engine::Ref<Engine::GameObject> offLook;
    Engine::Ref<Engine::Transform> knob;
    float knobOnX = 0;
    float knobOffX = 0;
};

}  // namespace Game::UI
