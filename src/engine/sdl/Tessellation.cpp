/*
 * Turns outlines into triangles and builds the outlines of circles and rounded rectangles.
 * Triangles are triples of indices into the caller's points, which are neither copied nor moved.
 * The sign of the outline's area gives its winding, and multiplying each turn by it lets one set
 * of tests serve both directions. Convex outlines become a fan at once; others lose one ear at a
 * time until three corners are left.
 */
#include "engine/sdl/Tessellation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Sdl {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Twice the signed area of the triangle origin, a, b: positive when the turn from a to b is
// clockwise on a y-down screen, zero when the three points lie on a line.
float Cross(Vector2 origin, Vector2 a, Vector2 b) {
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// Inside or on the border of triangle abc, whatever its winding.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = Cross(a, b, p);
    const float d2 = Cross(b, c, p);
    const float d3 = Cross(c, a, p);
    // A zero counts for neither sign, so a point on an edge is still inside; only mixed signs put
    // it outside.
    const bool hasNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool hasPositive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(hasNegative && hasPositive);
}

bool IsConvex(const std::vector<Vector2>& points, float winding) {
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        const float turn =
            Cross(points[i], points[(i + 1) % count], points[(i + 2) % count]) * winding;
        // Straight runs give zero and pass, so extra points along an edge do not cost an outline
        // the quick path.
        if (turn < 0)
            return false;
    }
    return true;
}

// Every triangle shares ring[0]: a ring of four gives (0, 1, 2) and (0, 2, 3). Fewer than three
// entries add nothing.
void AppendFan(const std::vector<int>& ring, std::vector<int>& triangles) {
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        triangles.insert(triangles.end(), {ring[0], ring[i], ring[i + 1]});
    }
}

}  // namespace

// The shoelace sum: the unit square (0,0), (1,0), (1,1), (0,1) gives 2, and the same points in
// reverse give -2.
float TwiceSignedArea(const std::vector<Vector2>& points) {
    float sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<int> TriangulatePolygon(const std::vector<Vector2>& points) {
    std::vector<int> triangles;
    if (points.size() < 3)
        return triangles;
    const float area = TwiceSignedArea(points);
    // An outline with next to no area has no usable winding sign and nothing to fill.
    if (std::fabs(area) < 1e-6f)
        return triangles;
    const float winding = area > 0 ? 1.0f : -1.0f;

    std::vector<int> ring(points.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<int>(i);
    if (IsConvex(points, winding)) {
        AppendFan(ring, triangles);
        return triangles;
    }

    while (ring.size() > 3) {
        const size_t count = ring.size();
        bool clipped = false;
        // The loop stops after one removal, because count and the neighbours were taken from the
        // ring before it shrank.
        for (size_t i = 0; i < count && !clipped; ++i) {
            const int previous = ring[(i + count - 1) % count];
            const int current = ring[i];
            const int next = ring[(i + 1) % count];
            const Vector2 a = points[static_cast<size_t>(previous)];
            const Vector2 b = points[static_cast<size_t>(current)];
            const Vector2 c = points[static_cast<size_t>(next)];
            const float turn = Cross(a, b, c) * winding;
            if (turn < 0)
                continue;
            if (turn == 0) {
                // A point on a straight run adds no area; drop it.
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                continue;
            }
            bool empty = true;
            for (const int other : ring) {
                if (other == previous || other == current || other == next)
                    continue;
                const Vector2 p = points[static_cast<size_t>(other)];
                // A repeated outline point lying on a corner would test as inside and block a good
                // ear.
                if (p == a || p == b || p == c)
                    continue;
                if (InTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty)
                continue;
            triangles.insert(triangles.end(), {previous, current, next});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // With no corner removed, another pass would find the same and never end; the fan below
        // takes what is left.
        if (!clipped)
            break;
    }
    AppendFan(ring, triangles);
    return triangles;
}

int ArcSegments(float radius, float sweepRadians) {
    // About one segment per four pixels of arc keeps edges smooth at phone sizes.
    const float length = std::fabs(radius * sweepRadians);
    // A quarter arc of radius 10 is about 15.7 long and gets 4 segments; a full circle of radius
    // 100 would need 158 and is held to 64.
    return std::clamp(static_cast<int>(std::ceil(length / 4.0f)), 2, 64);
}

// The first point is not repeated at the end, since the outline closes by itself.
std::vector<Vector2> CirclePath(Vector2 center, float radius, int segments) {
    std::vector<Vector2> path;
    path.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        path.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    return path;
}

std::vector<Vector2> RoundedRectPath(Vector2 center, Vector2 size, float radius,
                                     int segmentsPerCorner) {
    const float halfWidth = size.x / 2;
    const float halfHeight = size.y / 2;
    // A radius over half the shorter side would make the arcs overlap: a 20x10 box asked for 8
    // gets 5.
    radius = std::clamp(radius, 0.0f, std::min(halfWidth, halfHeight));
    // Corner centres clockwise on a y-down screen from the bottom right, each with the angle
    // its quarter arc starts at.
    const Vector2 corners[4] = {{center.x + halfWidth - radius, center.y + halfHeight - radius},
                                {center.x - halfWidth + radius, center.y + halfHeight - radius},
                                {center.x - halfWidth + radius, center.y - halfHeight + radius},
                                {center.x + halfWidth - radius, center.y - halfHeight + radius}};
    std::vector<Vector2> path;
    path.reserve(4 * static_cast<size_t>(segmentsPerCorner + 1));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = kPi / 2 * static_cast<float>(corner);
        // Both ends of each arc are included, so the straight sides arise between one arc's last
        // point and the next one's first. Three segments give 16 points in all; segmentsPerCorner
        // must be at least 1, as the angle is divided by it.
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float angle =
                start + kPi / 2 * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
            path.push_back({corners[corner].x + radius * std::cos(angle),
                            corners[corner].y + radius * std::sin(angle)});
        }
    }
    return path;
}

}  // namespace Engine::Sdl
