/*
 * Spreads an object's children evenly about its centre, narrowing the gap when the row would pass
 * maxWidth.
 */
#include "ui/RowLayout.h"

#include <algorithm>

#include "engine/content/Template.h"

namespace Game::UI {

void RowLayout::Deserialize(Engine::FieldReader& fields) {
    spacing = fields.Float("spacing", spacing);
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(spacing > 0))
        fields.Fail("spacing", "must be a positive number of pixels");
    maxWidth = fields.Float("maxWidth", maxWidth);
    if (!(maxWidth > 0))
        fields.Fail("maxWidth", "must be a positive number of pixels");
}

void RowLayout::Arrange() const {
    const auto& children = transform().children();
    const int count = static_cast<int>(children.size());
    if (count == 0)
        return;
    // The span runs from the first child's centre to the last one's.
    const float step = count > 1 ? std::min(spacing, maxWidth / static_cast<float>(count - 1)) : 0;
    // With the default sizes, 4 children keep step 48 and start at -72; 11 children get 300 / 10 =
    // 30 and start at -150, ending at 150.
    const float first = -step * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        Engine::Transform* child = children[static_cast<size_t>(i)];
        // Starts from the present position so that z is kept.
        Engine::Vector3 local = child->localPosition();
        local.x = first + step * static_cast<float>(i);
        local.y = 0;
        child->SetLocalPosition(local);
    }
}

}  // namespace Game::UI
