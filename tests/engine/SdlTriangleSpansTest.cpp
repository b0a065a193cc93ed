#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/TriangleSpans.h"

namespace {

using Engine::Vector2;
using Engine::Sdl::PixelSpan;
using Engine::Sdl::TriangleSpans;

constexpr int kSize = 64;

// Which pixels of a kSize x kSize target a shape covers, one byte a pixel.
using Coverage = std::vector<unsigned char>;

// What SDL's own software renderer fills for the triangles.
Coverage SdlFills(const std::vector<Vector2>& corners) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    std::vector<SDL_Vertex> vertices;
    for (const Vector2 corner : corners)
        vertices.push_back({{corner.x, corner.y}, {255, 255, 255, 255}, {0, 0}});
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
    SDL_RenderFlush(renderer);
    Coverage covered(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const char*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < kSize; ++x)
            covered[static_cast<size_t>(y * kSize + x)] = (row[x] & 0xffffffu) != 0 ? 1 : 0;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return covered;
}

// What the spans cover, counting each pixel as often as a span holds it.
Coverage SpansFill(const std::vector<Vector2>& corners) {
    TriangleSpans spans;
    spans.Begin(0, kSize);
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        spans.Add(corners[i], corners[i + 1], corners[i + 2]);
    Coverage covered(kSize * kSize);
    for (const PixelSpan& span : spans.spans()) {
        for (int x = std::max(span.left, 0); x < std::min(span.right, kSize); ++x)
            ++covered[static_cast<size_t>(span.y * kSize + x)];
    }
    return covered;
}

struct CornerKind {
    std::string name;
    // Corners are rounded to this fraction of a pixel (0: not at all), so that pixel centres
    // fall on edges and corners as often as they can.
    float step;
};

void PrintTo(const CornerKind& kind, std::ostream* out) {
    *out << kind.name;
}

class SpansOfTriangles : public testing::TestWithParam<CornerKind> {};

// The spans fill exactly SDL's pixels, edges and corners through pixel centres included, for
// triangles of either winding reaching past every side of the target.
TEST_P(SpansOfTriangles, FillWhatSdlsTriangleFillerFills) {
    std::mt19937 random(16);
    std::uniform_real_distribution<float> coordinate(-12, kSize + 12);
    for (int round = 0; round < 300; ++round) {
        std::vector<Vector2> corners;
        for (int i = 0; i < 3; ++i) {
            Vector2 corner{coordinate(random), coordinate(random)};
            if (GetParam().step > 0) {
                corner.x = std::round(corner.x / GetParam().step) * GetParam().step;
                corner.y = std::round(corner.y / GetParam().step) * GetParam().step;
            }
            corners.push_back(corner);
        }
        ASSERT_EQ(SpansFill(corners), SdlFills(corners))
            << "triangle " << corners[0].x << "," << corners[0].y << " " << corners[1].x << ","
            << corners[1].y << " " << corners[2].x << "," << corners[2].y;
    }
}

INSTANTIATE_TEST_SUITE_P(Corners, SpansOfTriangles,
                         testing::Values(CornerKind{"Anywhere", 0},
                                         CornerKind{"OnHalfPixels", 0.5f},
                                         CornerKind{"OnWholePixels", 1}),
                         [](const testing::TestParamInfo<CornerKind>& info) {
                             return info.param.name;
                         });

// Shapes: triangles that share edges cover each pixel once, as SDL's do; a flat triangle
// covers nothing; a thin sliver covers what SDL gives it.
TEST(SpansOfShapes, MatchSdlAndShareNoPixel) {
    const std::vector<std::pair<std::string, std::vector<Vector2>>> shapes = {
        {"square of two", {{4, 4}, {40, 4}, {40, 40}, {4, 4}, {40, 40}, {4, 40}}},
        {"fan of four",
         {{20, 20},
          {2, 2},
          {38, 2},
          {20, 20},
          {38, 2},
          {38, 38},
          {20, 20},
          {38, 38},
          {2, 38},
          {20, 20},
          {2, 38},
          {2, 2}}},
        {"flat", {{3, 3}, {30, 30}, {60, 60}}},
        {"sliver", {{0.2f, 10.7f}, {63.9f, 11.4f}, {0.1f, 11.2f}}},
    };
    for (const auto& [name, corners] : shapes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SpansFill(corners), SdlFills(corners));
    }
}

}  // namespace
