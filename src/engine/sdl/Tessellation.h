#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine::Sdl {

// Cuts a simple polygon (either winding) into triangles, given as index triples into `points`.
// A convex polygon becomes a fan; a concave one is cut by ear clipping. Fewer than three points
// or no area give no triangles. A self-crossing polygon is cut as far as ears allow and the
// rest drawn as a fan, so something close to it is drawn.
[[nodiscard]] std::vector<int> TriangulatePolygon(const std::vector<Vector2>& points);

// Twice the signed area of a polygon (positive when clockwise on a y-down screen).
[[nodiscard]] float TwiceSignedArea(const std::vector<Vector2>& points);

// How many straight segments draw an arc of `radius` pixels over `sweepRadians` smoothly.
[[nodiscard]] int ArcSegments(float radius, float sweepRadians);

// The border of a circle, `segments` points, clockwise on screen starting at the right.
[[nodiscard]] std::vector<Vector2> CirclePath(Vector2 center, float radius, int segments);

// The border of a rounded rectangle, clockwise on screen, with `segmentsPerCorner` segments on
// each corner (a zero radius repeats the corner point, so two paths with the same segment count
// pair up point by point).
[[nodiscard]] std::vector<Vector2> RoundedRectPath(Vector2 center, Vector2 size, float radius,
                                                   int segmentsPerCorner);

}  // namespace Engine::Sdl
