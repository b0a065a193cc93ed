/*
 * Turns the shapes of the scene into one flat list of draw commands in screen pixels, ordered back
 * to front. BuildDrawList starts a DrawListBuilder at each object without a parent, and the walk
 * down puts every drawable shape into a background, world or UI list with its screen origin and
 * scale. Finish sorts the first two lists and then lets the shapes write their commands, list
 * after list. Each kind of shape supplies Fill, which Emit and EmitScaled both end in. Setters on
 * live components report their change to the runtime's drawing instead.
 */
#include "engine/drawing/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/SceneDrawing.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"

namespace Engine {

namespace {

// Shapes nearer than this (world units in front of the camera) are behind it or on its lens
// and are not drawn: their projection would blow up.
constexpr float kNearestDepth = 1e-3f;

// World shapes have y up; the UI and the background are laid out in screen pixels, y down.
bool HasWorldAxes(const Shape& shape) {
    // A shape without an object is settled by the first test, before its transform is asked for,
    // and counts as y down.
    return shape.HasGameObject() && !shape.background && !shape.transform().IsInScreenSpace();
}

Vector2 UniformScale(const Shape& shape, float pixelsPerUnit) {
    // At 50 pixels per unit a world shape gets (50, -50) and a UI shape (50, 50).
    return {pixelsPerUnit, HasWorldAxes(shape) ? -pixelsPerUnit : pixelsPerUnit};
}

float Magnitude(float value) {
    return std::fabs(value);
}

// The smaller of the two axis scales, for lengths that have no axis (corner radii, outlines).
float LengthScale(Vector2 pixelsPerUnit) {
    // Magnitudes are compared because world shapes carry a negative y scale: (40, -20) gives 20,
    // where a signed minimum would give -20.
    return std::min(Magnitude(pixelsPerUnit.x), Magnitude(pixelsPerUnit.y));
}

TextAlign ReadAlign(FieldReader& fields, TextAlign fallback) {
    // A template that leaves the field out keeps the alignment the shape already has.
    if (!fields.Has("align"))
        return fallback;
    const std::string name = fields.String("align", "center");
    if (name == "left")
        return TextAlign::Left;
    if (name == "center")
        return TextAlign::Center;
    if (name == "right")
        return TextAlign::Right;
    // No return follows, so Fail must not hand control back.
    fields.Fail("align", "\"" + name + "\" is not one of \"left\", \"center\", \"right\"");
}

// A shape that survived the filters, with where it lands on the screen.
struct Placed {
    const Shape* shape = nullptr;
    Vector2 origin{};
    // Signed per axis: a negative value means the local axis runs against the screen's.
    Vector2 pixelsPerUnit{};
    // Distance in front of the camera for world shapes; screen-space shapes carry 0, which their
    // sort does not read.
    float depth = 0;
    int layer = 0;
};

bool ByOrder(const Placed& a, const Placed& b) {
    return a.shape->order < b.shape->order;
}

// Far to near; equal depths by order. Used with a stable sort so that hierarchy order decides
// the rest.
bool FarToNear(const Placed& a, const Placed& b) {
    // The layer outranks depth: a shape on layer 1 at depth 20 is drawn after, and so over, one on
    // layer 0 at depth 2.
    if (a.layer != b.layer)
        return a.layer < b.layer;
    if (a.depth != b.depth)
        return a.depth > b.depth;
    return a.shape->order < b.shape->order;
}

// Screen-space placement (background and UI): the transform's world position is logical
// pixels and one local unit is one pixel times the lossy scale.
Placed PlaceOnScreen(const Shape& shape) {
    const Transform& transform = shape.transform();
    const Vector3 position = transform.position();
    const Vector3 scale = transform.lossyScale();
    // Both axes keep their sign, since local y already runs down here. At position x 100, an
    // offset of 10 under scale 2 lands on 120.
    return {&shape,
            {position.x + shape.offset.x * scale.x, position.y + shape.offset.y * scale.y},
            {scale.x, scale.y},
            0};
}

class DrawListBuilder {
public:
    explicit DrawListBuilder(const Camera& camera) : _camera(camera) {}

    // Collects the shapes of an object and its subtree; `underUiRoot` tells whether an
    // ancestor is a UI root (the walk carries it down rather than asking every object).
    void Visit(const GameObject& object, bool underUiRoot, int parentLayer) {
        // Returning here drops the whole subtree. Checking the object's own flag is enough,
        // because the walk only gets here through active ancestors.
        if (object.IsDestroyed() || !object.activeSelf())
            return;
        // The object holding the UI root counts as screen space itself, not just its descendants.
        const bool inScreenSpace = underUiRoot || object.GetComponent<UIRoot>().IsAlive();
        int layer = parentLayer;
        if (!inScreenSpace) {
            // Layers add up on the way down: 3 under a parent's 2 gives 5. A disabled DrawLayer
            // adds nothing, but the parent's sum still passes through to the children.
            if (const auto lift = object.GetComponent<DrawLayer>(); lift && lift->enabled())
                layer += lift->layer;
        }
        std::vector<Placed> uiShapes;
        for (const auto& component : object.components()) {
            if (component->engineKind() != Component::EngineKind::Shape)
                continue;
            // The cast is unchecked and relies on the Shape kind being reported only by classes
            // derived from Shape.
            const auto* shape = static_cast<const Shape*>(component.get());
            if (!shape->enabled())
                continue;
            // Tested before the screen-space case, so a background shape under the UI root also
            // goes behind the world.
            if (shape->background) {
                _background.push_back(PlaceOnScreen(*shape));
            } else if (inScreenSpace) {
                uiShapes.push_back(PlaceOnScreen(*shape));
            } else {
                PlaceInWorld(*shape, layer);
            }
        }
        // Sorted per object and appended before the children are visited: `order` ranks a UI shape
        // only against shapes on the same object, and a child's shapes land over its parent's.
        std::stable_sort(uiShapes.begin(), uiShapes.end(), ByOrder);
        _ui.insert(_ui.end(), uiShapes.begin(), uiShapes.end());
        for (const Transform* child : object.transform().children()) {
            Visit(child->gameObject(), inScreenSpace, layer);
        }
    }

    DrawList Finish() {
        DrawList list;
        // Stable sorts keep the walk's order among equals. The UI list is left as collected, since
        // sorting it by `order` as a whole would break the hierarchy order.
        std::stable_sort(_background.begin(), _background.end(), ByOrder);
        std::stable_sort(_world.begin(), _world.end(), FarToNear);
        for (const auto* group : {&_background, &_world, &_ui}) {
            for (const Placed& placed : *group) {
                placed.shape->EmitScaled(placed.origin, placed.pixelsPerUnit, list.commands);
            }
        }
        return list;
    }

private:
    void PlaceInWorld(const Shape& shape, int layer) {
        const Transform& transform = shape.transform();
        const Vector3 scale = transform.lossyScale();
        // The offset follows the scale but not the transform's rotation, and leaves world z
        // unchanged.
        const Vector3 origin =
            transform.position() + Vector3{shape.offset.x * scale.x, shape.offset.y * scale.y, 0};
        const Vector3 screen = _camera.WorldToScreenPoint(origin);
        // Written as a negation so that a NaN depth, for which every comparison is false, is
        // dropped as well and never reaches the sort, which needs comparable depths.
        if (!(screen.z > kNearestDepth))
            return;
        // The depth of the origin sets the scale for the whole shape, so a shape is drawn flat to
        // the screen without perspective inside it.
        const float pixels = _camera.PixelsPerUnit(screen.z);
        // Screen y runs down while world y runs up.
        _world.push_back(
            {&shape, {screen.x, screen.y}, {pixels * scale.x, -pixels * scale.y}, screen.z, layer});
    }

    // Held by reference, so the camera has to outlive the builder.
    const Camera& _camera;
    std::vector<Placed> _background;
    std::vector<Placed> _world;
    std::vector<Placed> _ui;
};

}  // namespace

void Shape::Deserialize(FieldReader& fields) {
    // Each current value is passed as the fallback, so the defaults in the class stand for fields
    // the template omits.
    color = fields.ColorValue("color", color);
    offset = fields.Vec2("offset", offset);
    order = fields.Float("order", order);
    background = fields.Bool("background", background);
}

void Shape::Restyle() {
    // A shape not yet attached to an object has nothing on screen to renew, so its fields can be
    // changed freely before that.
    if (HasGameObject())
        gameObject().runtime().drawing().Restyled(*this);
}

void Shape::Emit(Vector2 screenOrigin, float pixelsPerUnit, std::vector<DrawCommand>& out) const {
    EmitScaled(screenOrigin, UniformScale(*this, pixelsPerUnit), out);
}

void Shape::EmitScaled(Vector2 screenOrigin, Vector2 pixelsPerUnit,
                       std::vector<DrawCommand>& out) const {
    // Fill writes into a fresh command at the end of the list, so a shape adds exactly one.
    Fill(screenOrigin, pixelsPerUnit, out.emplace_back());
}

void RectShape::Deserialize(FieldReader& fields) {
    Shape::Deserialize(fields);
    size = fields.Vec2("size", size);
    cornerRadius = fields.Float("cornerRadius", cornerRadius);
    // The presence of the field turns the gradient on. Without it, a gradient that is already set
    // stays.
    if (fields.Has("colorBottom")) {
        hasGradient = true;
        colorBottom = fields.ColorValue("colorBottom", color);
    }
    outline = fields.Float("outline", outline);
}

void RectShape::Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const {
    // The command may be a reused one, so every field this kind uses is written again, including
    // those at their defaults.
    command.kind = cornerRadius > 0 ? DrawCommand::Kind::RoundedRect : DrawCommand::Kind::Rect;
    command.color = color;
    command.colorBottom = hasGradient ? colorBottom : color;
    command.center = screenOrigin;
    // Sizes must come out positive although world y scales are negative: 2 by 1 units at (50, -50)
    // becomes 100 by 50 pixels.
    command.size = {Magnitude(size.x * pixelsPerUnit.x), Magnitude(size.y * pixelsPerUnit.y)};
    command.radius = cornerRadius * LengthScale(pixelsPerUnit);
    command.outline = outline * LengthScale(pixelsPerUnit);
}

void CircleShape::Deserialize(FieldReader& fields) {
    Shape::Deserialize(fields);
    radius = fields.Float("radius", radius);
    outline = fields.Float("outline", outline);
}

void CircleShape::Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const {
    command.kind = DrawCommand::Kind::Circle;
    command.color = color;
    command.colorBottom = color;
    command.center = screenOrigin;
    // Only the x scale counts, so an unevenly scaled circle stays round: radius 0.5 at (80, -40)
    // gives 40 pixels.
    command.radius = Magnitude(radius * pixelsPerUnit.x);
    command.outline = outline * Magnitude(pixelsPerUnit.x);
}

void PolygonShape::Deserialize(FieldReader& fields) {
    Shape::Deserialize(fields);
    if (fields.Has("points"))
        points = fields.Points("points");
    outline = fields.Float("outline", outline);
}

void PolygonShape::Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const {
    command.kind = DrawCommand::Kind::Polygon;
    command.color = color;
    command.colorBottom = color;
    command.center = screenOrigin;
    command.outline = outline * LengthScale(pixelsPerUnit);
    command.points.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // The signed scale is used here, unlike for sizes, because it puts the points the right
        // way up. With origin (270, 480) and scale (50, -50), the point (0, 1) becomes (270, 430),
        // above the origin.
        command.points[i] = {screenOrigin.x + points[i].x * pixelsPerUnit.x,
                             screenOrigin.y + points[i].y * pixelsPerUnit.y};
    }
}

void TextShape::Deserialize(FieldReader& fields) {
    Shape::Deserialize(fields);
    text = fields.String("text", text);
    fontSize = fields.Float("fontSize", fontSize);
    align = ReadAlign(fields, align);
    bold = fields.Bool("bold", bold);
    maxWidth = fields.Float("maxWidth", maxWidth);
    // The negated test refuses NaN along with negative values.
    if (!(maxWidth >= 0))
        fields.Fail("maxWidth", "must not be negative");
}

void TextShape::Fill(Vector2 screenOrigin, Vector2 pixelsPerUnit, DrawCommand& command) const {
    command.kind = DrawCommand::Kind::Text;
    command.color = color;
    command.colorBottom = color;
    command.center = screenOrigin;
    command.text = text;
    // Letters are never mirrored; their height follows the vertical scale.
    command.fontSize = Magnitude(fontSize * pixelsPerUnit.y);
    command.align = align;
    command.bold = bold;
    // The width limit follows the horizontal scale while the font size follows the vertical one. A
    // limit of 0 stays 0 and so keeps its meaning of no limit.
    command.maxWidth = Magnitude(maxWidth * pixelsPerUnit.x);
}

void TextShape::SetText(std::string_view newText) {
    if (text == newText)
        return;
    // The new text is stored before Restyle, which hands this shape to the drawing.
    text = newText;
    Restyle();
}

void DrawLayer::Deserialize(FieldReader& fields) {
    layer = fields.Int("layer", layer);
}

void DrawLayer::SetLayer(int newLayer) {
    if (newLayer == layer)
        return;
    layer = newLayer;
    // The whole subtree is affected, because descendants add this layer to their own, so the
    // notice names no single shape.
    if (HasGameObject())
        gameObject().runtime().drawing().LayersChanged();
}

DrawList BuildDrawList() {
    Runtime& runtime = Runtime::Current();
    DrawListBuilder builder(runtime.mainCamera());
    for (const auto& object : runtime.objects()) {
        // Only roots start a walk. Children are reached through their parents, and starting at
        // them too would draw them twice and lose the inherited layer and UI state.
        if (object->transform().parent() == nullptr)
            builder.Visit(*object, false, 0);
    }
    return builder.Finish();
}

}  // namespace Engine
