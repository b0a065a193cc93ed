#pragma once

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Game::UI {

// "Progress could not be saved": shown while the last save of the key-value store was refused
// (a full disk, a data folder made read-only, a browser out of storage), gone with the next
// save that is kept. Sits on an object under the UI root; while the notice shows, that object
// is the root's last child, so the notice stands over any screen opened since.
class SaveNoticeView final : public Engine::Component {
public:
    // Reads "notice", the object shown while saves are refused.
    void Deserialize(Engine::FieldReader& fields) override;
    // Shows the store's state at once and follows it every frame.
    void Awake() override;

    [[nodiscard]] bool IsShown() const { return notice.IsAlive() && notice->activeSelf(); }

private:
    void Follow();

    Engine::Ref<Engine::GameObject> notice;
    bool _shown = false;
};

}  // namespace Game::UI
