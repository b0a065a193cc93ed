#pragma once

#include <vector>

#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "framework/Disposable.h"
#include "ui/ScreenExit.h"

namespace Game::UI {

class SettingsToggleView;

// The settings button in the top band and the panel it opens. Open, the panel covers the
// game and holds the pointer, as an advertisement's card does, so that only its own buttons
// take presses; the game plays on underneath. The panel's close button carries the same name
// as the settings button ("settings"), so one name opens and closes it. The panel fades in,
// its buttons standing where they are from the first frame.
class SettingsPanelView final : public Engine::Component {
public:
    // Reads "panel" (the object shown while open), "closeButton" and "toggles".
    void Deserialize(Engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] bool isOpen() const { return _open; }

private:
    void Open();
    void Close();

    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Button> closeButton;
    std::vector<Engine::Ref<SettingsToggleView>> toggles;
    Orbant::Framework::DisposablePtr _fade;
    ScreenExit _exit;
    bool _open = false;
};

}  // namespace Game::UI
