/*
 * Hit-tests buttons in logical pixels and looks them up by id. Both public lookups go through
 * FindButton and differ only in whether an overlay holding the pointer narrows the search to
 * overlay buttons.
 */
#include "engine/drawing/UI.h"

#include <cmath>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"

namespace Engine {

void Button::Deserialize(FieldReader& fields) {
    id = fields.String("id", id);
    size = fields.Vec2("size", size);
    overlay = fields.Bool("overlay", overlay);
}

void Button::AddListener(std::function<void()> listener) {
    // The subscription is bound to this component, so callers have nothing to unsubscribe.
    BindToLifetime(_onClick.Subscribe(std::move(listener)));
}

Vector2 Button::ScreenCenter() const {
    Vector3 center = transform().position();
    return {center.x, center.y};
}

bool Button::Contains(Vector2 screenPoint) const {
    Vector3 scale = transform().lossyScale();
    // A mirrored scale would make the half width negative and no point would fit. With size 200
    // and scale -1 it is 100, and the edges count as inside.
    float halfWidth = std::fabs(size.x * scale.x) / 2;
    float halfHeight = std::fabs(size.y * scale.y) / 2;
    Vector2 center = ScreenCenter();
    return std::fabs(screenPoint.x - center.x) <= halfWidth &&
           std::fabs(screenPoint.y - center.y) <= halfHeight;
}

namespace {

Button* FindButton(const std::string& id, bool overlayOnly) {
    // The registry is in attach order; the first in hierarchy order wins, and on one object
    // the first component.
    Button* found = nullptr;
    for (const auto& weak : Runtime::Current().Buttons()) {
        auto button = weak.lock();
        // Entries may have expired or lost their object, which is ruled out before the object is
        // compared below.
        if (!button || !button->HasGameObject() || button->id != id || !button->IsActive())
            continue;
        if (overlayOnly && !button->overlay)
            continue;
        if (!found || ComesBefore(button->gameObject(), found->gameObject()))
            found = button.get();
    }
    // The pointer does not keep the button alive, so use it at once rather than storing it.
    return found;
}

}  // namespace

Button* FindActiveButton(const std::string& id) {
    return FindButton(id, false);
}

Button* FindReachableButton(const std::string& id) {
    return FindButton(id, Runtime::Current().pointer().capturedByOverlay());
}

}  // namespace Engine
