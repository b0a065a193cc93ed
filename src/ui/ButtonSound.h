#pragma once

#include "engine/objects/GameObject.h"

namespace Game::UI {

// Gives the button on its own object the game's button sound: every click plays it.
class ButtonSound final : public Engine::Component {
public:
    void Awake() override;
};

}  // namespace Game::UI
