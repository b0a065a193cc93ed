#pragma once

#include "engine/objects/GameObject.h"

namespace Game::UI {

// Lines up the children of its object in one horizontal row, centred on the object, in child
// order. The road map puts it on the object that receives the cells.
class RowLayout final : public Engine::Component {
public:
    // Pixels between the centres of neighbouring children.
    float spacing = 48;
    // The widest the row may get, in pixels; a longer row is squeezed to fit.
    float maxWidth = 300;

    // Reads "spacing" and "maxWidth"; both must be positive.
    void Deserialize(Engine::FieldReader& fields) override;

    // Places every child now; call it after adding children.
    void Arrange() const;
};

}  // namespace Game::UI
