#pragma once

#include <vector>

#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Game::UI {

// One cell of the level list: the level's number and best stars on an open look, or a lock on
// a locked look. Its button is named `level:N` after the level it shows and takes presses only
// while the level is open.
class LevelListCellView final : public Engine::Component {
public:
    // Reads "button", "numberText", "openLook", "lockedLook" and "litStars" (one lit look per
    // star, from the left).
    void Deserialize(Engine::FieldReader& fields) override;

    // Shows level `number` (1-based) with its best stars, open or locked.
    void Show(int number, int stars, bool open);
    // Whether the cell's button takes presses where it stands (inside the list's window).
    void SetReachable(bool reachable);

    [[nodiscard]] int number() const { return _number; }
    [[nodiscard]] Engine::Button* button() const { return _button.Get(); }

private:
    void UpdateButton();

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::TextShape> _numberText;
    Engine::Ref<Engine::GameObject> _openLook;
    Engine::Ref<Engine::GameObject> _lockedLook;
    std::vector<Engine::Ref<Engine::Transform>> _litStars;
    int _number = 0;
    bool _open = false;
    bool _reachable = false;
};

}  // namespace Game::UI
