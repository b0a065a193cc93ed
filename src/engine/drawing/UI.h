#pragma once

#include <string>

#include "engine/objects/GameObject.h"
#include "framework/ReactiveTrigger.h"

namespace Engine {

// Marks the screen-space root under which screens are instantiated. Its subtree is drawn over
// the world and positioned in logical pixels.
class UIRoot final : public Component {
public:
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::UIRoot; }
};

// A clickable rectangle of the UI, centred on its transform's world position (logical pixels),
// `size` times the lossy scale. The runtime's click dispatch remembers the topmost active
// button under a press (the latest in hierarchy order) and clicks it on the release if it is
// still active and the release is inside it, in the same frame or a later one. While an
// overlay holds the pointer only overlay buttons take part. The button is active when it and
// all its ancestors are active and it is enabled.
class Button final : public Component {
public:
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::Button; }
    // The name scripts tap it by ("play", "continue", "restart", "skip", ...).
    std::string id;
    Vector2 size{200, 80};
    // Overlay buttons (advertisements) still work while the overlay holds the pointer.
    bool overlay = false;

    void Deserialize(FieldReader& fields) override;

    // The click stream.
    [[nodiscard]] const Orbant::Reactive::IReadOnlyReactiveTrigger& onClick() const {
        return _onClick;
    }
    // Adds a click listener for the button's lifetime.
    void AddListener(std::function<void()> listener);
    // Fires the click (the runtime's UI dispatch calls it).
    void Click() { _onClick.Notify(); }

    [[nodiscard]] bool IsActive() const { return isActiveAndEnabled(); }
    [[nodiscard]] bool Contains(Vector2 screenPoint) const;
    [[nodiscard]] Vector2 ScreenCenter() const;

private:
    Orbant::Reactive::ReactiveTrigger _onClick;
};

// Finds the first active button with this id in hierarchy order, or null.
[[nodiscard]] Button* FindActiveButton(const std::string& id);
// The same, among the buttons a press can reach now: while an overlay holds the pointer, only
// overlay buttons; a button under an advertisement's card is out of reach.
[[nodiscard]] Button* FindReachableButton(const std::string& id);

}  // namespace Engine
