#include <gtest/gtest.h>

#include <string>

#include "common/DrawCommands.h"
#include "engine/drawing/Bleed.h"
#include "engine/input/Letterbox.h"

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::Vector2;

constexpr Color kSky{126, 200, 242, 255};

// A 1280x720 page: the layout at 0.75, 405 pixels wide from x 437.5; it shows logical x
// -583.3..1123.3 and y 0..960.
const Engine::Letterbox kWide = Engine::FitLetterbox(1280, 720);
// A 390x844 phone: the layout at 0.7222, 693 pixels tall from y 75.3; it shows y
// -104.3..1064.3.
const Engine::Letterbox kTall = Engine::FitLetterbox(390, 844);

TEST(VisibleLogicalArea, IsWhatTheTargetShowsAroundTheLayout) {
    const Engine::VisibleArea wide = Engine::VisibleLogicalArea(kWide, 1280, 720);
    EXPECT_NEAR(wide.left, -583.333f, 1e-2f);
    EXPECT_NEAR(wide.right, 1123.333f, 1e-2f);
    EXPECT_NEAR(wide.top, 0, 1e-3f);
    EXPECT_NEAR(wide.bottom, 960, 1e-3f);
    const Engine::VisibleArea tall = Engine::VisibleLogicalArea(kTall, 390, 844);
    EXPECT_NEAR(tall.left, 0, 1e-3f);
    EXPECT_NEAR(tall.right, 540, 1e-3f);
    EXPECT_NEAR(tall.top, -104.308f, 1e-2f);
    EXPECT_NEAR(tall.bottom, 1064.308f, 1e-2f);
}

// A shape of the layout and the logical rectangle it covers once drawn to the edges of a
// target showing x -100..640 and y -50..1010.
struct BleedCase {
    std::string name;
    DrawCommand command;
    // left, top, right, bottom
    float expected[4];
};

DrawCommand Rect(Vector2 center, Vector2 size) {
    return TestSupport::Command(DrawCommand::Kind::Rect, kSky, center, size);
}

DrawCommand Outlined(DrawCommand command) {
    command.outline = 4;
    return command;
}

DrawCommand Rounded(DrawCommand command) {
    command.kind = DrawCommand::Kind::RoundedRect;
    command.radius = 12;
    return command;
}

class ExtendedToEdges : public ::testing::TestWithParam<BleedCase> {};

TEST_P(ExtendedToEdges, ReachesTheEdgesOnlyWithWhatSpansTheLayout) {
    const DrawCommand shape = Engine::ExtendedToEdges(GetParam().command, {-100, -50, 640, 1010});
    const float* expected = GetParam().expected;
    EXPECT_NEAR(shape.center.x - shape.size.x / 2, expected[0], 1e-3f);
    EXPECT_NEAR(shape.center.y - shape.size.y / 2, expected[1], 1e-3f);
    EXPECT_NEAR(shape.center.x + shape.size.x / 2, expected[2], 1e-3f);
    EXPECT_NEAR(shape.center.y + shape.size.y / 2, expected[3], 1e-3f);
    // Its colours, gradient included, are the shape's own.
    EXPECT_EQ(shape.color, GetParam().command.color);
    EXPECT_EQ(shape.colorBottom, GetParam().command.colorBottom);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ExtendedToEdges,
    ::testing::Values(
        // The sky and a screen's dimming fill the whole target.
        BleedCase{"TheWholeLayout", Rect({270, 480}, {540, 960}), {-100, -50, 640, 1010}},
        // A strip along the bottom (the banner) goes down and sideways, not up.
        BleedCase{"ABottomStrip", Rect({270, 930}, {540, 60}), {-100, 900, 640, 1010}},
        BleedCase{"ATopStrip", Rect({270, 40}, {540, 80}), {-100, -50, 640, 80}},
        BleedCase{"ABandAcrossTheMiddle", Rect({270, 480}, {540, 100}), {-100, 430, 640, 530}},
        // Laid out a fraction of a pixel short of the edges, it still spans them.
        BleedCase{
            "AlmostTheWholeLayout", Rect({270, 480}, {539.6f, 959.6f}), {-100, -50, 640, 1010}},
        // A button at the layout's edge stays a button.
        BleedCase{"ANarrowRectAtTheEdge", Rect({30, 30}, {60, 60}), {0, 0, 60, 60}},
        BleedCase{"AnOutline", Outlined(Rect({270, 480}, {540, 960})), {0, 0, 540, 960}},
        BleedCase{"ARoundedPanel", Rounded(Rect({270, 480}, {540, 960})), {0, 0, 540, 960}}),
    [](const auto& info) { return info.param.name; });

// The layout keeps out of the edges a device keeps for itself, and is as large as what is
// left allows.
TEST(SafeAreaLetterbox, CentresTheLayoutInWhatTheInsetsLeave) {
    // A 390x844 phone with a notch of 47 and a home bar of 34: the width still decides the
    // scale, and the layout sits centred between the two.
    const Engine::Letterbox phone = Engine::FitLetterbox(390, 844, {0, 47, 0, 34});
    EXPECT_NEAR(phone.width, 390, 1e-3f);
    EXPECT_NEAR(phone.height, 693.333f, 1e-2f);
    EXPECT_NEAR(phone.y, 47 + (763 - 693.333f) / 2, 1e-2f);
    // Sideways, the insets are at the sides and the height decides.
    const Engine::Letterbox sideways = Engine::FitLetterbox(844, 390, {47, 0, 47, 21});
    EXPECT_NEAR(sideways.height, 369, 1e-3f);
    EXPECT_NEAR(sideways.y, 0, 1e-3f);
    EXPECT_NEAR(sideways.x + sideways.width / 2, 422, 1e-3f);
    // No insets is the plain letterbox; negative ones count as none.
    const Engine::Letterbox plain = Engine::FitLetterbox(1280, 720);
    const Engine::Letterbox none = Engine::FitLetterbox(1280, 720, {-5, -5, 0, 0});
    EXPECT_FLOAT_EQ(none.x, plain.x);
    EXPECT_FLOAT_EQ(none.y, plain.y);
    EXPECT_FLOAT_EQ(none.width, plain.width);
}

}  // namespace
