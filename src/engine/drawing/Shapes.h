#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drawing/DrawList.h"
#include "engine/objects/GameObject.h"

namespace Engine {

class Camera;

// A drawable look described by a template. Sizes and offsets are world units for objects in
// the world and logical pixels under the UI root; both follow the transform's scale.
//
// Drawing order: first every background shape (screen space, behind the world), then world
// shapes from the farthest to the nearest (by depth of the transform, then `order`), then the
// UI in hierarchy order (then `order` among siblings' shapes). Only active objects with
// enabled shapes are drawn.
//
// The runtime keeps the frame's list from one frame to the next and redraws a shape only when
// its place, its object's activity or the camera changed, or when it was told that the look
// changed: the fields below are read when the shape is attached and after each Restyle (the
// setters call it), so code that changes a field of a shape already in the scene calls
// Restyle afterwards.
class Shape : public Component {
public:
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::Shape; }

    // The colour and the flag first, in the component's padding after its own flags: a level
    // builds shapes by the hundred thousand, and the four kinds' fields then end a slot of
    // the pool sooner.
    Color color{};
    // Draw in screen space behind the world even outside the UI root (the sky).
    bool background = false;
    Vector2 offset{};
    float order = 0;

    void Deserialize(FieldReader& fields) override;
    // The look's fields changed: the shape is drawn anew with the next frame.
    void Restyle();
    // Appends this shape's commands, given where its origin lands on the screen and how many
    // pixels one local unit spans there.
    void Emit(Vector2 screenOrigin, float pixelsPerUnit, std::vector<DrawCommand>& out) const;
    // Appends this shape's commands with a signed scale per screen axis: the pixels one local
    // unit spans along screen x and y, negative where the local axis runs against the screen's
    // (world y is up while screen y is down; a mirrored transform flips x). Emit is this with
    // the same scale on both axes, y flipped for shapes in the world.
    void EmitScaled(Vector2 screenOrigin, Vector2 pixelsPerUnit,
                    std::vector<DrawCommand>& out) const;
    // Writes this shape's one command over `command`, which holds this shape's command of an
    // earlier frame or a fresh one, so that a kept list reuses its text's and points' room.
    virtual void Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const = 0;

private:
    friend class SceneDrawing;
    // The shape's place in the runtime's kept list, or -1 while it has none. A copy of a shape
    // (a template's) has no place of its own yet.
    struct DrawSlot {
        std::int32_t index = -1;
        DrawSlot() = default;
        DrawSlot(const DrawSlot& /*other*/) {}
        DrawSlot& operator=(const DrawSlot& /*other*/) { return *this; }
        ~DrawSlot() = default;
    };
    DrawSlot _drawSlot;
};

// A rectangle, optionally with rounded corners and a vertical gradient.
class RectShape final : public Shape {
public:
    Vector2 size{1, 1};
    float cornerRadius = 0;
    bool hasGradient = false;
    Color colorBottom{};
    float outline = 0;

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<RectShape>(pool, *this);
    }
    void Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const override;
};

// A disc, or a ring when it has an outline.
class CircleShape final : public Shape {
public:
    float radius = 0.5f;
    float outline = 0;

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<CircleShape>(pool, *this);
    }
    void Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const override;
};

// A convex or concave polygon; points are local units with y up in the world and y down
// under the UI root.
class PolygonShape final : public Shape {
public:
    std::vector<Vector2> points;
    // Outline width in local units; above 0 only the outline is drawn.
    float outline = 0;

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<PolygonShape>(pool, *this);
    }
    void Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const override;
};

// A text label. fontSize is in local units (world units or pixels).
class TextShape final : public Shape {
public:
    std::string text;
    float fontSize = 0.5f;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // The widest the line may be, in local units; a longer text is drawn smaller so that it
    // fits (a badge, a circle). 0 leaves the size alone.
    float maxWidth = 0;

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<TextShape>(pool, *this);
    }
    // Changes the text, drawn from the next frame on; the same text costs nothing.
    void SetText(std::string_view newText);
    void Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const override;
};

// Lifts the shapes of its scene object and everything under it to a drawing layer of the
// world: layers add up along the hierarchy, and a higher layer is drawn over a lower one
// whatever the depths (a unit's badge over the figures, a unit held by the player over
// everything). Shapes without a layer stand on layer 0. Ignored under the UI root.
class DrawLayer final : public Component {
public:
    [[nodiscard]] EngineKind engineKind() const override { return EngineKind::DrawLayer; }

    // Read when attached; change it with SetLayer once the object is in the scene.
    int layer = 0;
    // Moves the subtree to another layer; the frame's list is sorted again.
    void SetLayer(int newLayer);

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<DrawLayer>(pool, *this);
    }
};

// Builds a draw list from every active shape afresh (see Shape for the order), whatever the
// runtime's kept list holds.
[[nodiscard]] DrawList BuildDrawList();

}  // namespace Engine
