/*
 * Turns one optional move count into the entry's look and text, with an absent count standing for
 * a day not yet won.
 */
#include "ui/LevelListDailyView.h"

#include <string>

#include "engine/content/Template.h"

namespace Game::UI {

void LevelListDailyView::Deserialize(Engine::FieldReader& fields) {
    fields.ComponentRef("button", _button);
    fields.ComponentRef("resultText", _resultText);
    fields.ObjectRef("newLook", _newLook);
    fields.ObjectRef("wonLook", _wonLook);
}

void LevelListDailyView::Show(std::optional<int> moves) {
    if (auto look = _newLook.Get())
        look->SetActive(!moves);
    if (auto look = _wonLook.Get())
        look->SetActive(moves.has_value());
    // Zero is a result too: it takes the won look and reads "0 moves"; only 1 gets the singular.
    if (auto text = _resultText.Get()) {
        if (!moves)
            text->SetText("New today");
        else
            text->SetText(std::to_string(*moves) + (*moves == 1 ? " move" : " moves"));
    }
}

}  // namespace Game::UI
