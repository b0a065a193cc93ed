#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tutorial/HintArrow.h"

namespace {

using Engine::Vector2;

// An arrow drawn pointing right, 20 pixels from tail to tip: its tail, tip and a barb below the
// shaft (screen y runs down).
const std::vector<Vector2> kPlain = {{-10, 0}, {10, 0}, {0, 3}};
// The same with a head of 4 pixels: tail, the head's base, a barb on it, tip.
const std::vector<Vector2> kHeaded = {{-10, 0}, {6, 0}, {6, 3}, {10, 0}};

struct ArrowRow {
    const char* name;
    const std::vector<Vector2>* drawn;
    Game::ArrowDrawing drawing;
    Vector2 from;
    Vector2 to;
    // Where the drawn points land, from the drag's middle.
    std::vector<Vector2> laid;
};

class HintArrowTest : public testing::TestWithParam<ArrowRow> {};

// The tail sits on the unit and the tip on the target floor, whichever way the drag runs: the
// outline turns with it rather than being squashed flat, and a drawn head keeps its size.
TEST_P(HintArrowTest, RunsFromTheUnitToTheTargetFloor) {
    const ArrowRow& row = GetParam();
    const std::vector<Vector2> laid = Game::ArrowAlong(*row.drawn, row.drawing, row.from, row.to);
    ASSERT_EQ(laid.size(), row.laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i) {
        EXPECT_NEAR(laid[i].x, row.laid[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(laid[i].y, row.laid[i].y, 1e-3) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, HintArrowTest,
    testing::Values(
        // Across to an enemy tower: stretched to the drag, nothing turned.
        ArrowRow{"Right", &kPlain, {20, 0}, {100, 500}, {300, 500}, {{-100, 0}, {100, 0}, {0, 3}}},
        ArrowRow{"Left", &kPlain, {20, 0}, {300, 500}, {100, 500}, {{100, 0}, {-100, 0}, {0, -3}}},
        // A merge onto the floor above: the arrow stands up, its barb turned to the right.
        ArrowRow{"Up", &kPlain, {20, 0}, {140, 815}, {140, 723}, {{0, 46}, {0, -46}, {3, 0}}},
        ArrowRow{"Down", &kPlain, {20, 0}, {140, 723}, {140, 815}, {{0, -46}, {0, 46}, {-3, 0}}},
        // Up onto the next tower's higher floor.
        ArrowRow{
            "Diagonal", &kPlain, {20, 0}, {0, 80}, {60, 0}, {{-30, 40}, {30, -40}, {2.4F, 1.8F}}},
        // A drag onto its own floor has no length to show.
        ArrowRow{"NoLength", &kPlain, {20, 0}, {50, 50}, {50, 50}, {{0, 0}, {0, 0}, {0, 3}}},
        // The shaft takes all of the stretch; the head stays 4 pixels long.
        ArrowRow{"UpWithItsHead",
                 &kHeaded,
                 {20, 4},
                 {0, 100},
                 {0, 8},
                 {{0, 46}, {0, -42}, {3, -42}, {0, -46}}},
        // Shorter than its head: the whole arrow shrinks along its length.
        ArrowRow{"ShorterThanItsHead",
                 &kHeaded,
                 {20, 4},
                 {0, 0},
                 {3, 0},
                 {{-1.5F, 0}, {0.9F, 0}, {0.9F, 3}, {1.5F, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
