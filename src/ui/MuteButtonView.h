#pragma once

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Game::UI {

// The mute button in the top band: a click turns the game's sound off or on again, saves the
// choice in the key-value store, and swaps the speaker's icon. Sits on the object that carries
// the "mute" button.
class MuteButtonView final : public Engine::Component {
public:
    // Reads "soundOnIcon" and "soundOffIcon", the objects shown while the sound is on or off.
    void Deserialize(Engine::FieldReader& fields) override;
    // Shows the sound's state at start-up and listens to the button.
    void Awake() override;

private:
    void OnClick();
    void ShowIcon();

    Engine::Ref<Engine::GameObject> soundOnIcon;
    Engine::Ref<Engine::GameObject> soundOffIcon;
    bool _muted = false;
};

}  // namespace Game::UI
