/*
 * Turns drawing commands into SDL render calls, mapping logical points through the placement to
 * target pixels. A filled rectangle goes to SDL directly; other shapes become triangles gathered
 * in _vertices, which Flush sends after each command, as pixel rows or through SDL_RenderGeometry.
 * Placement and row limits persist between calls, so they are set before the drawing they are
 * meant for. A frame runs in the order clear, commands, end, and alpha blending is the resting
 * mode while commands are drawn, which the opaque fills rely on.
 */
#include "engine/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/sdl/Tessellation.h"
#include "engine/sdl/TriangleSpans.h"

namespace Engine::Sdl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Linear blend of one channel, rounded to nearest: Mix(10, 20, 0.25) is 12.5 and gives 13. With t
// in 0 to 1 the result stays between the two inputs, so the narrowing cast loses nothing.
std::uint8_t Mix(std::uint8_t top, std::uint8_t bottom, float t) {
    return static_cast<std::uint8_t>(std::lround(
        static_cast<float>(top) + (static_cast<float>(bottom) - static_cast<float>(top)) * t));
}

// The colour of a command at screen row `y`: rectangles may carry a vertical gradient from
// `color` at their top edge to `colorBottom` at their bottom edge.
SDL_Color ColorAt(const DrawCommand& command, float y) {
    const Color top = command.color;
    const Color bottom = command.colorBottom;
    // Requiring a positive height also protects the division by size.y below.
    const bool gradient = (command.kind == DrawCommand::Kind::Rect ||
                           command.kind == DrawCommand::Kind::RoundedRect) &&
                          !(top == bottom) && command.size.y > 0;
    if (!gradient)
        return {top.r, top.g, top.b, top.a};
    // For a centre at y 100 and a height of 40 the top edge is 80, so row 90 gives t = 0.25. The
    // clamp gives points beyond either edge that edge's colour.
    const float t =
        std::clamp((y - (command.center.y - command.size.y / 2)) / command.size.y, 0.0f, 1.0f);
    return {Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t),
            Mix(top.a, bottom.a, t)};
}

bool IsInvisible(const DrawCommand& command) {
    // Both ends must be transparent: a rectangle that fades in from alpha 0 still has to be drawn.
    return command.color.a == 0 && command.colorBottom.a == 0;
}

// The outline width that still leaves a hole; anything wider fills the shape.
bool OutlineFills(float outline, float halfExtent) {
    // Equality counts as filled: a 10 by 20 rectangle has a half extent of 5, and an outline of 5
    // leaves a hole of no width.
    return outline >= halfExtent;
}

// Opaque fills skip blending while it lives: the result is the same, and the software renderer
// then fills straight into the frame instead of blending pixel by pixel.
class OpaqueFillScope {
public:
    OpaqueFillScope(SDL_Renderer& renderer, bool opaque) : _renderer(renderer), _opaque(opaque) {
        if (_opaque)
            SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_NONE);
    }
    // A copy's destructor would switch blending back on while the first scope was still filling.
    OpaqueFillScope(const OpaqueFillScope&) = delete;
    OpaqueFillScope& operator=(const OpaqueFillScope&) = delete;
    ~OpaqueFillScope() {
        // Sets BLEND whatever the mode was before, so a scope belongs only where blending is the
        // current mode.
        if (_opaque)
            SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_BLEND);
    }

private:
    SDL_Renderer& _renderer;
    bool _opaque;
};

// Moves each point towards the centre, keeping count and order, so that DrawRing can pair the
// result with the original path point by point.
std::vector<Vector2> Inset(const std::vector<Vector2>& path, Vector2 center, float scale) {
    std::vector<Vector2> inset;
    inset.reserve(path.size());
    for (const Vector2 point : path)
        inset.push_back(center + (point - center) * scale);
    return inset;
}

}  // namespace

namespace {

// The row fill reproduces SDL's software triangle filler; a GPU renderer draws the triangles
// as they are, in one call.
bool FillsInSoftware(SDL_Renderer& renderer) {
    // A failed query counts as not software, which sends all triangles through SDL_RenderGeometry.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(&renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

Painter::Painter(SDL_Renderer& renderer, const std::filesystem::path& fontDir,
                 std::map<std::filesystem::path, FontFileBytes> fontFiles,
                 std::optional<TtfLoad> ttf)
    : _renderer(renderer), _fillsInSoftware(FillsInSoftware(renderer)) {
    _text.emplace(renderer, fontDir, std::move(fontFiles), std::move(ttf));
}

Painter::Painter(SDL_Renderer& renderer)
    : _renderer(renderer), _fillsInSoftware(FillsInSoftware(renderer)) {}

void Painter::SetPlacement(const Letterbox& placement, SDL_Point target) {
    _placement = placement;
    _targetHeight = target.y;
    // Dropped first, so that a placement given without a target size does not keep the edges of an
    // earlier one.
    _toEdges.reset();
    if (target.x > 0 && target.y > 0) {
        _toEdges = VisibleLogicalArea(placement, static_cast<float>(target.x),
                                      static_cast<float>(target.y));
    }
    // Kept because sizes and arc smoothness need the scale alone, without the placement's offset.
    _scale = LetterboxScale(placement);
    if (_text)
        _text->SetPlacement(placement);
}

void Painter::SetRows(int top, int bottom) {
    _rowsTop = top;
    _rowsBottom = bottom;
}

int Painter::FirstRow() const {
    // Rounding outwards keeps rows that are only partly covered: a placement at y 10.4 with height
    // 100 starts at row 10 and, in EndRow, ends before row 111.
    const int top = _targetHeight > 0 ? 0 : static_cast<int>(std::floor(_placement.y));
    return std::max(top, _rowsTop);
}

int Painter::EndRow() const {
    const int bottom = _targetHeight > 0
                           ? _targetHeight
                           : static_cast<int>(std::ceil(_placement.y + _placement.height));
    return std::min(bottom, _rowsBottom);
}

Vector2 Painter::ToOutput(Vector2 logical) const {
    return LogicalToWindow(_placement, logical);
}

void Painter::Draw(const DrawList& frame, Clearing clearing) {
    Clear(frame, clearing);
    DrawCommands(frame.commands, 0, frame.commands.size());
    EndFrame();
}

void Painter::Clear(const DrawList& frame, Clearing clearing) {
    // Replaces pixels instead of blending, since the rectangle fill below obeys the blend mode and
    // a translucent clear colour would let the previous picture show through.
    SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_NONE);
    const Color clear = frame.clearColor;
    SDL_SetRenderDrawColor(&_renderer, clear.r, clear.g, clear.b, clear.a);
    if (clearing == Clearing::WholeTarget) {
        SDL_RenderClear(&_renderer);
    } else {
        const SDL_FRect screen{_placement.x, _placement.y, _placement.width, _placement.height};
        SDL_RenderFillRectF(&_renderer, &screen);
    }
}

void Painter::DrawCommands(const std::vector<DrawCommand>& commands, std::size_t begin,
                           std::size_t end) {
    // Clear leaves blending off, and a call for a later part of a frame cannot count on the mode
    // either.
    SDL_SetRenderDrawBlendMode(&_renderer, SDL_BLENDMODE_BLEND);
    for (std::size_t at = begin; at < end; ++at) {
        const DrawCommand& command = commands[at];
        // Text bypasses the triangle buffer, and is handed on before the visibility test, which
        // applies to shapes only.
        if (command.kind == DrawCommand::Kind::Text) {
            if (_text)
                _text->Draw(command);
            continue;
        }
        if (IsInvisible(command))
            continue;
        switch (command.kind) {
            case DrawCommand::Kind::Rect:
                // Only plain rectangles are carried past the logical screen, and only when
                // SetPlacement was given a target size.
                if (_toEdges && ReachesTheEdges(command))
                    DrawRect(ExtendedToEdges(command, *_toEdges));
                else
                    DrawRect(command);
                break;
            case DrawCommand::Kind::RoundedRect:
                DrawRoundedRect(command);
                break;
            case DrawCommand::Kind::Circle:
                DrawCircle(command);
                break;
            case DrawCommand::Kind::Polygon:
                DrawPolygon(command);
                break;
            case DrawCommand::Kind::Text:
                break;
        }
        // Flushing after each command keeps the list's order on screen, since a filled rectangle
        // is drawn at once and must not overtake earlier triangles. It also lets the opacity and
        // colour tests judge each command by itself.
        Flush();
    }
}

void Painter::PrepareText(const std::vector<DrawCommand>& commands, std::size_t begin,
                          std::size_t end) {
    if (!_text)
        return;
    for (std::size_t at = begin; at < end; ++at) {
        if (commands[at].kind == DrawCommand::Kind::Text)
            _text->Prepare(commands[at]);
    }
}

void Painter::EndFrame() {
    if (_text)
        _text->EndFrame();
}

void Painter::AddVertex(Vector2 position, const DrawCommand& command) {
    const Vector2 output = ToOutput(position);
    // The colour is looked up with the logical y, because the command's centre and size are
    // logical; only the position is converted.
    _vertices.push_back({{output.x, output.y}, ColorAt(command, position.y), {0, 0}});
}

void Painter::AddTriangle(Vector2 a, Vector2 b, Vector2 c, const DrawCommand& command) {
    AddVertex(a, command);
    AddVertex(b, command);
    AddVertex(c, command);
}

void Painter::Flush() {
    if (_vertices.empty())
        return;
    const bool opaque = std::all_of(_vertices.begin(), _vertices.end(),
                                    [](const SDL_Vertex& vertex) { return vertex.color.a == 255; });
    // The order of the tests matters: FillOneColour draws as it answers, so it is asked only for
    // opaque triangles on a software renderer. When it returns true the drawing is done; when
    // false, SDL takes the same triangles.
    if (!opaque || !_fillsInSoftware || !FillOneColour()) {
        const OpaqueFillScope fill(_renderer, opaque);
        SDL_RenderGeometry(&_renderer, nullptr, _vertices.data(),
                           static_cast<int>(_vertices.size()), nullptr, 0);
    }
    // Keeps the capacity for the next command while making sure these triangles are not drawn
    // again.
    _vertices.clear();
}

bool Painter::FillOneColour() {
    // Needs at least one vertex, which Flush has checked.
    const SDL_Color first = _vertices.front().color;
    const bool oneColour =
        std::all_of(_vertices.begin(), _vertices.end(), [first](const SDL_Vertex& vertex) {
            const SDL_Color c = vertex.color;
            return c.r == first.r && c.g == first.g && c.b == first.b && c.a == first.a;
        });
    // Every corner is tested before any span is built, so a refusal leaves the whole command to
    // SDL_RenderGeometry rather than half drawn.
    if (!oneColour || !std::all_of(_vertices.begin(), _vertices.end(), [](const SDL_Vertex& v) {
            return SpansCanHold({v.position.x, v.position.y});
        })) {
        return false;
    }
    // Only the rows of the logical screen that are drawn on; SDL clips what lies beside it.
    _spans.Begin(FirstRow(), EndRow());
    const auto corner = [this](size_t at) {
        return Vector2{_vertices[at].position.x, _vertices[at].position.y};
    };
    // Vertices come in threes, one triple to a triangle, as AddTriangle pushes them.
    for (size_t i = 0; i + 2 < _vertices.size(); i += 3)
        _spans.Add(corner(i), corner(i + 1), corner(i + 2));
    _rects.clear();
    // The right end is exclusive: a span from 3 to 7 becomes a rectangle 4 pixels wide, covering
    // columns 3 to 6.
    for (const PixelSpan& span : _spans.spans())
        _rects.push_back({span.left, span.y, span.right - span.left, 1});
    // Always opaque here, because Flush calls this only when every alpha is 255.
    const OpaqueFillScope fill(_renderer, true);
    SDL_SetRenderDrawColor(&_renderer, first.r, first.g, first.b, first.a);
    SDL_RenderFillRects(&_renderer, _rects.data(), static_cast<int>(_rects.size()));
    return true;
}

void Painter::DrawRect(const DrawCommand& command) {
    const float width = command.size.x;
    const float height = command.size.y;
    if (width <= 0 || height <= 0)
        return;
    const float left = command.center.x - width / 2;
    const float top = command.center.y - height / 2;
    if (command.outline > 0 && !OutlineFills(command.outline, std::min(width, height) / 2)) {
        const Vector2 corners[4] = {
            {left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}};
        const std::vector<Vector2> outer(std::begin(corners), std::end(corners));
        const float w = command.outline;
        // Corners run in the same order as the outer ones, as DrawRing pairs them by index. A 100
        // by 40 rectangle at the origin with an outline of 5 gets a hole from (5, 5) to (95, 35).
        const std::vector<Vector2> inner = {{left + w, top + w},
                                            {left + width - w, top + w},
                                            {left + width - w, top + height - w},
                                            {left + w, top + height - w}};
        DrawRing(outer, inner, command);
        return;
    }
    const Vector2 corner = ToOutput({left, top});
    // Sizes take the scale only; the placement's offset is already in the corner.
    const float outWidth = width * _scale;
    const float outHeight = height * _scale;
    if (command.color == command.colorBottom) {
        const Color c = command.color;
        const OpaqueFillScope fill(_renderer, c.a == 255);
        SDL_SetRenderDrawColor(&_renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{corner.x, corner.y, outWidth, outHeight};
        SDL_RenderFillRectF(&_renderer, &rect);
        return;
    }
    // A vertical gradient, one horizontal line per output row, each in the colour at its
    // middle; only the rows on the screen are drawn, however tall the rectangle is.
    const float bottom = std::min(corner.y + outHeight, static_cast<float>(EndRow()));
    const OpaqueFillScope fill(_renderer, command.color.a == 255 && command.colorBottom.a == 255);
    // Starts on a whole row so that each step covers one output row, with the first and last cut
    // to the rectangle. From 10.5 to 12.5 the strips are 10.5 to 11, 11 to 12 and 12 to 12.5.
    for (float row = std::max(std::floor(corner.y), static_cast<float>(FirstRow())); row < bottom;
         row += 1) {
        const float from = std::max(row, corner.y);
        const float to = std::min(row + 1, bottom);
        // Converts the strip's middle back to logical units for ColorAt: with the placement at y
        // 20 and a scale of 2, row 50 has its middle at 50.5, which is logical 15.25.
        const SDL_Color c = ColorAt(command, ((from + to) / 2 - _placement.y) / _scale);
        SDL_SetRenderDrawColor(&_renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect line{corner.x, from, outWidth, to - from};
        SDL_RenderFillRectF(&_renderer, &line);
    }
}

void Painter::DrawRoundedRect(const DrawCommand& command) {
    const Vector2 size = command.size;
    if (size.x <= 0 || size.y <= 0)
        return;
    const float halfExtent = std::min(size.x, size.y) / 2;
    // Corners can take at most half the shorter side: a radius of 50 on a 100 by 40 rectangle
    // becomes 20.
    const float radius = std::clamp(command.radius, 0.0f, halfExtent);
    // Measured at the output radius, so the smoothness follows the size seen on the target.
    const int segments = ArcSegments(radius * _scale, kPi / 2);
    const std::vector<Vector2> outer = RoundedRectPath(command.center, size, radius, segments);
    if (command.outline > 0 && !OutlineFills(command.outline, halfExtent)) {
        const float w = command.outline;
        // Shrinking the radius by the outline keeps the band equally wide around the corners; an
        // outline wider than the radius gives the hole square corners. The segment count is shared
        // so that the two paths pair up.
        const std::vector<Vector2> inner = RoundedRectPath(
            command.center, {size.x - 2 * w, size.y - 2 * w}, std::max(radius - w, 0.0f), segments);
        DrawRing(outer, inner, command);
        return;
    }
    DrawConvex(outer, command);
}

void Painter::DrawCircle(const DrawCommand& command) {
    if (command.radius <= 0)
        return;
    const std::vector<Vector2> outer =
        CirclePath(command.center, command.radius,
                   std::max(ArcSegments(command.radius * _scale, 2 * kPi), 12));
    // The inner circle is the outer one scaled down: radius 20 with outline 5 gives 0.75, so an
    // inner radius of 15. The fill test guarantees a scale above zero.
    if (command.outline > 0 && !OutlineFills(command.outline, command.radius)) {
        DrawRing(outer, Inset(outer, command.center, 1 - command.outline / command.radius),
                 command);
        return;
    }
    DrawConvex(outer, command);
}

void Painter::DrawPolygon(const DrawCommand& command) {
    if (command.outline > 0) {
        DrawPolygonOutline(command);
        return;
    }
    // The result holds indices into the command's points, three to a triangle.
    const std::vector<int> triangles = TriangulatePolygon(command.points);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        AddTriangle(command.points[static_cast<size_t>(triangles[i])],
                    command.points[static_cast<size_t>(triangles[i + 1])],
                    command.points[static_cast<size_t>(triangles[i + 2])], command);
    }
}

void Painter::DrawRing(const std::vector<Vector2>& outer, const std::vector<Vector2>& inner,
                       const DrawCommand& command) {
    const size_t count = std::min(outer.size(), inner.size());
    for (size_t i = 0; i < count; ++i) {
        // Wraps from the last point to the first to close the band. With an empty path the loop
        // never runs, so there is no remainder by zero.
        const size_t next = (i + 1) % count;
        // The two triangles split the four-cornered piece between neighbouring points along the
        // diagonal from outer[i] to inner[next].
        AddTriangle(outer[i], outer[next], inner[next], command);
        AddTriangle(outer[i], inner[next], inner[i], command);
    }
}

void Painter::DrawConvex(const std::vector<Vector2>& path, const DrawCommand& command) {
    const size_t count = path.size();
    if (count < 3)
        return;
    // Zig-zag from the topmost point down both sides, so each triangle is a band across the
    // shape. The software renderer tests every pixel of a triangle's bounding box, and the thin
    // slices of a fan from the centre have boxes many times their area.
    const auto top = static_cast<size_t>(
        std::min_element(path.begin(), path.end(),
                         [](const Vector2& a, const Vector2& b) { return a.y < b.y; }) -
        path.begin());
    size_t backward = top;
    size_t forward = (top + 1) % count;
    size_t previous = top;
    size_t current = forward;
    // Each new point forms a triangle with the two before it, taken in turn from either side. With
    // 6 points and the top at 0 the triangles are 0-1-5, 1-5-2, 5-2-4 and 2-4-3, always two fewer
    // than the points.
    for (size_t emitted = 2; emitted < count; ++emitted) {
        size_t next = 0;
        if (emitted % 2 == 0) {
            // Adding count first keeps the unsigned index from wrapping below zero when backward
            // is 0.
            backward = (backward + count - 1) % count;
            next = backward;
        } else {
            forward = (forward + 1) % count;
            next = forward;
        }
        AddTriangle(path[previous], path[current], path[next], command);
        previous = current;
        current = next;
    }
}

void Painter::DrawPolygonOutline(const DrawCommand& command) {
    // Each edge is a band of the outline's width centred on it; round joints close the gaps
    // that bands leave at the corners.
    const std::vector<Vector2>& points = command.points;
    if (points.size() < 2)
        return;
    const float half = command.outline / 2;
    // Thin outlines still get joints of at least 8 segments, so they stay round.
    const int jointSegments = std::max(ArcSegments(half * _scale, 2 * kPi), 8);
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        const Vector2 along = b - a;
        const float length = std::hypot(along.x, along.y);
        // Repeated points make an edge of no length, which has no direction and would divide by
        // zero; the joint below is still drawn.
        if (length > 0) {
            // Perpendicular to the edge and half the outline long: from (0, 0) to (10, 0) with a
            // half width of 2 it is (0, 2), so the band spans y -2 to 2.
            const Vector2 normal{-along.y / length * half, along.x / length * half};
            AddTriangle(a + normal, b + normal, b - normal, command);
            AddTriangle(a + normal, b - normal, a - normal, command);
        }
        // One joint at each edge's start is enough, since every point starts exactly one edge of
        // the closed outline.
        DrawConvex(CirclePath(a, half, jointSegments), command);
    }
}

}  // namespace Engine::Sdl
