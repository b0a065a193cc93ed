#pragma once

#include <memory>
#include <string>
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
class Shape : public Component {
public:
    Color color{};
    Vector2 offset{};
    float order = 0;
    // Draw in screen space behind the world even outside the UI root (the sky).
    bool background = false;

    void Deserialize(FieldReader& fields) override;
    // Appends this shape's commands, given where its origin lands on the screen and how many
    // pixels one local unit spans there.
    virtual void Emit(Vector2 screenOrigin, float pixelsPerUnit,
                      std::vector<DrawCommand>& out) const = 0;
    // Appends this shape's commands with a signed scale per screen axis: the pixels one local
    // unit spans along screen x and y, negative where the local axis runs against the screen's
    // (world y is up while screen y is down; a mirrored transform flips x). Emit is this with
    // the same scale on both axes, y flipped for shapes in the world.
    virtual void EmitScaled(Vector2 screenOrigin, Vector2 pixelsPerUnit,
                            std::vector<DrawCommand>& out) const = 0;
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
    void Emit(Vector2 screenOrigin, float pixelsPerUnit,
              std::vector<DrawCommand>& out) const override;
    void EmitScaled(Vector2 screenOrigin, Vector2 pixelsPerUnit,
                    std::vector<DrawCommand>& out) const override;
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
    void Emit(Vector2 screenOrigin, float pixelsPerUnit,
              std::vector<DrawCommand>& out) const override;
    void EmitScaled(Vector2 screenOrigin, Vector2 pixelsPerUnit,
                    std::vector<DrawCommand>& out) const override;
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
    void Emit(Vector2 screenOrigin, float pixelsPerUnit,
              std::vector<DrawCommand>& out) const override;
    void EmitScaled(Vector2 screenOrigin, Vector2 pixelsPerUnit,
                    std::vector<DrawCommand>& out) const override;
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
    void Emit(Vector2 screenOrigin, float pixelsPerUnit,
              std::vector<DrawCommand>& out) const override;
    void EmitScaled(Vector2 screenOrigin, Vector2 pixelsPerUnit,
                    std::vector<DrawCommand>& out) const override;
};

// Lifts the shapes of its scene object and everything under it to a drawing layer of the
// world: layers add up along the hierarchy, and a higher layer is drawn over a lower one
// whatever the depths (a unit's badge over the figures, a unit held by the player over
// everything). Shapes without a layer stand on layer 0. Ignored under the UI root.
class DrawLayer final : public Component {
public:
    int layer = 0;

    void Deserialize(FieldReader& fields) override;
    [[nodiscard]] std::shared_ptr<Component> CopyOfFields(
        const ObjectPool::Handle& pool) const override {
        return MakePooled<DrawLayer>(pool, *this);
    }
};

// Builds the frame's draw list from every active shape (see Shape for the order).
[[nodiscard]] DrawList BuildDrawList();

}  // namespace Engine
