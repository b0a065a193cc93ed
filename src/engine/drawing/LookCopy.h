#pragma once

#include <cstdint>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace Engine {

class Shape;

// A copy of how an object looks at this moment: the shapes and draw layers of the object and
// of everything active under it, in the same places, and nothing that acts (no button, no
// collider, no behaviour). Something that has to be gone at once for the game (a closed
// screen, a destroyed floor) leaves through its copy, which a press can never reach.
// The copy stands beside the object, under the same parent with the same local placement,
// and goes with that parent; it is made active whatever the object's own flag says.
GameObject& CopyLook(const GameObject& source);

// The alpha every shape under an object had when this was made, to fade them all together.
class ShapeAlphas {
public:
    explicit ShapeAlphas(const GameObject& root);
    // Sets every shape still there to `level` (0 to 1) of its alpha.
    void Apply(float level) const;

private:
    struct Entry {
        Ref<Shape> shape;
        std::uint8_t alpha = 255;
        std::uint8_t alphaBottom = 255;
    };
    std::vector<Entry> _entries;
};

}  // namespace Engine
