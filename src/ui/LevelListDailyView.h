#pragma once

#include <optional>

#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Game::UI {

// The level list's "Daily" entry: its button (`daily`) plays the day's level, and once that
// level has been won today the entry says in how many moves, on a look of its own.
class LevelListDailyView final : public Engine::Component {
public:
    // Reads "button", "resultText", "newLook" and "wonLook".
    void Deserialize(Engine::FieldReader& fields) override;

    // Shows the day's result: the moves of its best win, or none yet.
    void Show(std::optional<int> moves);

    [[nodiscard]] Engine::Button* button() const { return _button.Get(); }

private:
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::TextShape> _resultText;
    Engine::Ref<Engine::GameObject> _newLook;
    Engine::Ref<Engine::GameObject> _wonLook;
};

}  // namespace Game::UI
