/*
 * Plays the button sound on each click of the Button on the same object; without a Button it does
 * nothing.
 */
#include "ui/ButtonSound.h"

#include "audio/SoundSystem.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Scheduler.h"

namespace Game::UI {

void ButtonSound::Awake() {
    if (auto button = GetComponent<Engine::Button>()) {
        Engine::AddTo(
            button->onClick().Subscribe([] { Audio::Sounds::Play(Audio::SoundEffect::Button); }),
            *this);
    }
}

}  // namespace Game::UI
