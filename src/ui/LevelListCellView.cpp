/*
 * Shows one level of the list: its number, its open or locked look and its stars. Show and
 * SetReachable may come in either order, as each stores its part and UpdateButton combines them.
 */
#include "ui/LevelListCellView.h"

#include <string>

#include "engine/content/Template.h"

namespace Game::UI {

void LevelListCellView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("button", _button);
    fields.ComponentRef("numberText", _numberText);
    fields.ObjectRef("openLook", _openLook);
    fields.ObjectRef("lockedLook", _lockedLook);
    fields.ComponentRefs("litStars", _litStars);
}

void LevelListCellView::Show(int number, int stars, bool open) {
    _number = number;
    _open = open;
    if (auto text = _numberText.Get())
        text->SetText(std::to_string(number));
    if (auto look = _openLook.Get())
        look->SetActive(open);
    if (auto look = _lockedLook.Get())
        look->SetActive(!open);
    // Stars light from the first on: with 2 stars and three marks, indices 0 and 1 are lit and 2
    // is off. A locked level lights none.
    for (std::size_t i = 0; i < _litStars.size(); ++i) {
        if (auto star = _litStars[i].Get())
            star->gameObject().SetActive(open && static_cast<int>(i) < stars);
    }
    UpdateButton();
}

void LevelListCellView::SetReachable(bool reachable) {
    _reachable = reachable;
    UpdateButton();
}

void LevelListCellView::UpdateButton() {
    auto button = _button.Get();
    if (!button)
        return;
    // The id follows the number, so a cell reused for another level gets that level's id.
    button->id = "level:" + std::to_string(_number);
    // A locked level, or a cell under the list's header or footer, takes no press.
    button->SetEnabled(_open && _reachable);
}

}  // namespace Game::UI
