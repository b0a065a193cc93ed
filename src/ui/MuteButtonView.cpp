#include "ui/MuteButtonView.h"

#include "audio/MuteSetting.h"
#include "audio/SoundSystem.h"
#include "engine/content/Template.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Scheduler.h"
#include "engine/storage/Prefs.h"

namespace Game::UI {

void MuteButtonView::Deserialize(Engine::FieldReader& fields) {
    fields.ObjectRef("soundOnIcon", soundOnIcon);
    fields.ObjectRef("soundOffIcon", soundOffIcon);
}

void MuteButtonView::Awake() {
    // The run's sound system already holds the saved setting (or --mute); without one the
    // store's setting is shown.
    const Audio::SoundSystem* sound = Audio::SoundSystem::Current();
    _muted = sound ? sound->muted() : Audio::ReadMuteSetting(Engine::PlayerPrefs::Current());
    ShowIcon();
    if (auto button = GetComponent<Engine::Button>())
        Engine::AddTo(button->onClick().Subscribe([this] { OnClick(); }), *this);
    // The settings panel's sound switch is the same setting: the icon follows it.
    Engine::AddTo(Engine::EveryUpdate([this] {
                      const bool muted = Audio::Sounds::IsMuted();
                      if (Audio::SoundSystem::Current() != nullptr && muted != _muted) {
                          _muted = muted;
                          ShowIcon();
                      }
                  }),
                  *this);
}

void MuteButtonView::OnClick() {
    _muted = !_muted;
    Audio::Sounds::SetMuted(_muted);
    Audio::SaveMuteSetting(Engine::PlayerPrefs::Current(), _muted);
    // Turning the sound back on answers with the button's own sound.
    if (!_muted)
        Audio::Sounds::Play(Audio::SoundEffect::Button);
    ShowIcon();
}

void MuteButtonView::ShowIcon() {
    if (auto icon = soundOnIcon.Get())
        icon->SetActive(!_muted);
    if (auto icon = soundOffIcon.Get())
        icon->SetActive(_muted);
}

}  // namespace Game::UI
