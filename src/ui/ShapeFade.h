#pragma once

#include "engine/objects/GameObject.h"
#include "framework/Disposable.h"

namespace Game::UI {

// Fades every shape of an object and of everything under it in from transparent to the colour
// it was given, over `seconds` of game time, eased out. The objects stay where they are, so a
// button under a fade is pressable from its first frame. Disposing the result, or the object
// going, leaves every shape at its own colour.
[[nodiscard]] Orbant::Framework::DisposablePtr FadeInShapes(Engine::GameObject& root,
                                                            float seconds);

}  // namespace Game::UI
