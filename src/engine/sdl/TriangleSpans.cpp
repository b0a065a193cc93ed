#include "engine/sdl/TriangleSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Sdl {

namespace {

// Corner coordinates beyond this many pixels are left to SDL.
constexpr float kLargestCoordinate = 16777216.0f;

std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    if (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}

std::int64_t CeilDivide(std::int64_t numerator, std::int64_t denominator) {
    return -FloorDivide(-numerator, denominator);
}

struct Corner {
    std::int64_t x;
    std::int64_t y;
};

Corner WholePixels(Vector2 point) {
    return {static_cast<std::int64_t>(static_cast<int>(point.x)),
            static_cast<std::int64_t>(static_cast<int>(point.y))};
}

// One edge's test along the rows: pixel centre x of the current row is inside the edge when
// slope * (2x + 1) + offset >= least (centres and corners in half pixels).
struct EdgeTest {
    std::int64_t slope;
    std::int64_t offset;
    std::int64_t offsetPerRow;
    std::int64_t least;
};

}  // namespace

bool SpansCanHold(Vector2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y) &&
           std::fabs(point.x) < kLargestCoordinate && std::fabs(point.y) < kLargestCoordinate;
}

void TriangleSpans::Begin(int top, int bottom) {
    _top = top;
    _bottom = std::max(top, bottom);
    _spans.clear();
    _lastOnRow.assign(static_cast<size_t>(_bottom - _top), -1);
}

void TriangleSpans::Add(Vector2 a, Vector2 b, Vector2 c) {
    Corner corners[3] = {WholePixels(a), WholePixels(b), WholePixels(c)};
    const std::int64_t area = (corners[1].x - corners[0].x) * (corners[2].y - corners[0].y) -
                              (corners[1].y - corners[0].y) * (corners[2].x - corners[0].x);
    if (area == 0)
        return;
    // Wound so that the inside lies on the positive side of every edge.
    if (area < 0)
        std::swap(corners[1], corners[2]);
    const std::int64_t highest = std::min({corners[0].y, corners[1].y, corners[2].y});
    const std::int64_t lowest = std::max({corners[0].y, corners[1].y, corners[2].y});
    // Rows whose centres can lie inside: from the highest corner to the row above the lowest.
    const auto first = static_cast<int>(std::max<std::int64_t>(_top, highest));
    const auto last = static_cast<int>(std::min<std::int64_t>(_bottom - 1, lowest - 1));
    if (first > last)
        return;
    EdgeTest edges[3];
    const std::int64_t firstCentreY = 2 * static_cast<std::int64_t>(first) + 1;
    for (int i = 0; i < 3; ++i) {
        const Corner from = corners[i];
        const Corner to = corners[(i + 1) % 3];
        const std::int64_t dx = to.x - from.x;
        const std::int64_t dy = to.y - from.y;
        // A centre on a left or top edge is inside; on any other edge it is not.
        edges[i] = {.slope = -dy,
                    .offset = dx * (firstCentreY - 2 * from.y) + 2 * dy * from.x,
                    .offsetPerRow = 2 * dx,
                    .least = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : 1};
    }
    for (int y = first; y <= last; ++y) {
        std::int64_t left = std::numeric_limits<int>::min();
        std::int64_t right = std::numeric_limits<int>::max();
        bool empty = false;
        for (EdgeTest& edge : edges) {
            const std::int64_t numerator = edge.least - edge.offset - edge.slope;
            if (edge.slope > 0) {
                left = std::max(left, CeilDivide(numerator, 2 * edge.slope));
            } else if (edge.slope < 0) {
                right = std::min(right, FloorDivide(numerator, 2 * edge.slope));
            } else if (edge.offset < edge.least) {
                empty = true;
            }
            edge.offset += edge.offsetPerRow;
        }
        if (!empty && left <= right)
            AddSpan(y, static_cast<int>(left), static_cast<int>(right + 1));
    }
}

void TriangleSpans::AddSpan(int y, int left, int right) {
    int& last = _lastOnRow[static_cast<size_t>(y - _top)];
    if (last >= 0) {
        PixelSpan& joined = _spans[static_cast<size_t>(last)];
        if (left <= joined.right && right >= joined.left) {
            joined.left = std::min(joined.left, left);
            joined.right = std::max(joined.right, right);
            return;
        }
    }
    last = static_cast<int>(_spans.size());
    _spans.push_back({y, left, right});
}

}  // namespace Engine::Sdl
