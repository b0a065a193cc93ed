/*
 * Judges polygon triangulation by geometry instead of by an expected list of triangles. Each shape
 * is cut up in both windings; the returned index triples are looked up in the same point list,
 * their areas are summed and compared with the polygon's own, and sample points are tested for
 * being covered or left free. Both checks are needed, since an overlap can make up for a gap in
 * the total. Separate tests take input without area and the outline of a rounded rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sdl/Tessellation.h"

namespace {

using Engine::Vector2;
using Engine::Sdl::TriangulatePolygon;
using Engine::Sdl::TwiceSignedArea;

float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

// A point in a triangle or on its edge splits it into parts that add up to the whole; from outside
// they add up to more. For (0,0), (4,0), (0,4) the whole is 8: (1,1) gives 2 + 4 + 2 = 8, but
// (3,3) gives 6 + 4 + 6 = 16.
bool Covers(const std::vector<Vector2>& points, const std::vector<int>& triangles, Vector2 p) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector2 a = points[static_cast<size_t>(triangles[i])];
        const Vector2 b = points[static_cast<size_t>(triangles[i + 1])];
        const Vector2 c = points[static_cast<size_t>(triangles[i + 2])];
        const float whole = TriangleArea(a, b, c);
        const float parts = TriangleArea(p, a, b) + TriangleArea(p, b, c) + TriangleArea(p, c, a);
        if (std::fabs(whole - parts) < 1e-3f)
            return true;
    }
    return false;
}

// A polygon, points that must be covered and points that must stay uncovered.
struct PolygonCase {
    std::string name;
    std::vector<Vector2> points;
    std::vector<Vector2> inside;
    std::vector<Vector2> outside;
};

void PrintTo(const PolygonCase& row, std::ostream* out) {
    *out << row.name;
}

class Triangulation : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(Triangulation, CoversExactlyThePolygon) {
    const PolygonCase& row = GetParam();
    for (const bool reversed : {false, true}) {
        // The indices refer to the order passed in, so the checks below must read this copy and
        // not row.points.
        std::vector<Vector2> points = row.points;
        if (reversed)
            points.assign(row.points.rbegin(), row.points.rend());
        const std::vector<int> triangles = TriangulatePolygon(points);
        // Stops the test here, because the loop below reads i + 1 and i + 2 without a bounds
        // check.
        ASSERT_EQ(triangles.size() % 3, 0u);
        float area = 0;
        for (size_t i = 0; i < triangles.size(); i += 3) {
            area += TriangleArea(points[static_cast<size_t>(triangles[i])],
                                 points[static_cast<size_t>(triangles[i + 1])],
                                 points[static_cast<size_t>(triangles[i + 2])]);
        }
        // Triangles that overlap or stick out would add up to more than the polygon.
        EXPECT_NEAR(area, std::fabs(TwiceSignedArea(points)) / 2, 1e-3f)
            << (reversed ? "reversed" : "as given");
        for (const Vector2 p : row.inside) {
            EXPECT_TRUE(Covers(points, triangles, p)) << p.x << "," << p.y;
        }
        for (const Vector2 p : row.outside) {
            EXPECT_FALSE(Covers(points, triangles, p)) << p.x << "," << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, Triangulation,
    ::testing::Values(
        PolygonCase{"Triangle", {{0, 0}, {4, 0}, {0, 4}}, {{1, 1}}, {{3, 3}}},
        PolygonCase{"ConvexHexagon",
                    {{2, 0}, {4, 1}, {4, 3}, {2, 4}, {0, 3}, {0, 1}},
                    {{2, 2}, {3.5f, 2}},
                    {{0.2f, 0.2f}}},
        PolygonCase{"LShape",
                    {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}},
                    {{0.5f, 3.5f}, {3.5f, 0.5f}},
                    {{2, 2}, {3, 3}}},
        PolygonCase{
            "Star",
            {{5, 0}, {6, 4}, {10, 4}, {7, 6}, {8, 10}, {5, 7}, {2, 10}, {3, 6}, {0, 4}, {4, 4}},
            {{5, 5}, {5, 1}},
            {{8, 2}, {5, 9}, {1, 8}}},
        PolygonCase{"NotchWithStraightRun",
                    {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}},
                    {{1, 1}, {3.5f, 3}},
                    {{2, 3.5f}}}),
    [](const auto& info) { return info.param.name; });

TEST(Triangulation, GivesNothingForDegeneratePolygons) {
    EXPECT_TRUE(TriangulatePolygon({}).empty());
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}}).empty());
    // Three distinct points, but on one line, so the count alone does not rule them out.
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}, {2, 2}}).empty());
}

TEST(RoundedRectPath, StaysInsideTheRectangleAndPairsUpWithAnyRadius) {
    // The radius exceeds half of both sides (4 and 2), so the outline stays within 10 ± 4 and 20 ±
    // 2 only if the radius is limited.
    const auto round = Engine::Sdl::RoundedRectPath({10, 20}, {8, 4}, 10, 6);
    const auto sharp = Engine::Sdl::RoundedRectPath({10, 20}, {6, 2}, 0, 6);
    EXPECT_EQ(round.size(), sharp.size());
    for (const Vector2 p : round) {
        EXPECT_GE(p.x, 6 - 1e-4f);
        EXPECT_LE(p.x, 14 + 1e-4f);
        EXPECT_GE(p.y, 18 - 1e-4f);
        EXPECT_LE(p.y, 22 + 1e-4f);
    }
    // Clockwise on a y-down screen: positive signed area.
    EXPECT_GT(TwiceSignedArea(round), 0);
}

}  // namespace
