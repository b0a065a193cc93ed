/*
 * Checks the two steps that turn window input into a game pointer: fitting the 540x960 logical
 * screen into a window of another shape, and merging mouse and finger events into one pointer.
 * Both are table tests on plain values, so no window is opened. The routing test feeds the events
 * of a frame first, then begins the frame, reads the pointer and ends the frame; the pointer shows
 * the events after that beginning. Router and pointer live through all frames of a case, as a
 * press in one frame decides how later events are treated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Letterbox.h"
#include "engine/input/PointerRouter.h"

namespace {

using Engine::PointerRouter;
using Engine::Vector2;

// A window size, a point in it and where it lands on the logical screen.
struct LetterboxCase {
    std::string name;
    float windowWidth;
    float windowHeight;
    Vector2 window;
    Vector2 logical;
    // Points on the edge count as on the screen, the far corner (540, 960) included, while points
    // in the bars map to coordinates below zero or beyond the size.
    bool onScreen;
};

void PrintTo(const LetterboxCase& row, std::ostream* out) {
    *out << row.name;
}

class LetterboxMapping : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxMapping, MapsWindowPointsToLogicalPixels) {
    const LetterboxCase& row = GetParam();
    // The scale is the smaller of width / 540 and height / 960, and the rest is split into two
    // equal bars. For 1920x1080 that is 1.125 with bars of (1920 - 607.5) / 2 = 656.25, so window
    // x 300 maps to (300 - 656.25) / 1.125 = -316.667.
    const auto box = Engine::FitLetterbox(row.windowWidth, row.windowHeight);
    const Vector2 logical = Engine::WindowToLogical(box, row.window);
    EXPECT_NEAR(logical.x, row.logical.x, 1e-3f);
    EXPECT_NEAR(logical.y, row.logical.y, 1e-3f);
    // Tests the mapped point and not the table's, so the two functions are checked as they are
    // used together. An empty window has no scale to divide by; it maps to (-1, -1), which counts
    // as off the screen.
    EXPECT_EQ(Engine::IsOnLogicalScreen(logical), row.onScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxMapping,
    ::testing::Values(LetterboxCase{"ExactSize", 540, 960, {100, 200}, {100, 200}, true},
                      LetterboxCase{"HalfSize", 270, 480, {135, 240}, {270, 480}, true},
                      LetterboxCase{"HalfSizeCorner", 270, 480, {270, 480}, {540, 960}, true},
                      // 1920x1080: scale 1.125, the screen spans x 656.25..1263.75.
                      LetterboxCase{"WideCentre", 1920, 1080, {960, 540}, {270, 480}, true},
                      LetterboxCase{"WideLeftEdge", 1920, 1080, {656.25f, 0}, {0, 0}, true},
                      LetterboxCase{"WideLeftBar", 1920, 1080, {300, 540}, {-316.667f, 480}, false},
                      LetterboxCase{
                          "WideRightBar", 1920, 1080, {1900, 100}, {1105.556f, 88.889f}, false},
                      // 540x1200: scale 1, bars of 120 above and below.
                      LetterboxCase{"TallTopBar", 540, 1200, {270, 60}, {270, -60}, false},
                      LetterboxCase{"TallBottomBar", 540, 1200, {10, 1150}, {10, 1030}, false},
                      LetterboxCase{"TallInside", 540, 1200, {10, 130}, {10, 10}, true},
                      LetterboxCase{"EmptyWindow", 0, 0, {0, 0}, {-1, -1}, false}),
    [](const auto& info) { return info.param.name; });

// One pointer event as the window reports it, in logical pixels.
struct RoutedEvent {
    enum class Kind { Down, Up, Motion };
    Kind kind;
    PointerRouter::Source source;
    // Tells one finger from another, so that a second touch cannot move or release the pointer
    // held by the first. The mouse rows pass 0.
    std::int64_t finger;
    Vector2 at;
};

// What the game sees after the events of one frame.
struct SeenFrame {
    // Pressed and released describe this one frame, and down is the state at its end. A tap that
    // begins and ends inside a frame therefore gives true, true, false.
    bool pressed;
    bool released;
    bool down;
    Vector2 position;
};

struct RouterCase {
    std::string name;
    // The outer list holds frames and the inner one the events of that frame in order of arrival;
    // the list of expected states below needs one entry for each frame.
    std::vector<std::vector<RoutedEvent>> frames;
    std::vector<SeenFrame> seen;
};

void PrintTo(const RouterCase& row, std::ostream* out) {
    *out << row.name;
}

constexpr auto kMouse = PointerRouter::Source::Mouse;
constexpr auto kFinger = PointerRouter::Source::Finger;
constexpr auto kDown = RoutedEvent::Kind::Down;
constexpr auto kUp = RoutedEvent::Kind::Up;
constexpr auto kMotion = RoutedEvent::Kind::Motion;

class PointerRouting : public ::testing::TestWithParam<RouterCase> {};

TEST_P(PointerRouting, FeedsOnePointer) {
    const RouterCase& row = GetParam();
    // The expected states are indexed by the frame number, so unequal lengths have to stop the
    // test before the loop.
    ASSERT_EQ(row.frames.size(), row.seen.size());
    PointerRouter router;
    Engine::PointerState pointer;
    for (size_t frame = 0; frame < row.frames.size(); ++frame) {
        for (const RoutedEvent& event : row.frames[frame]) {
            switch (event.kind) {
                case kDown:
                    router.Down(event.source, event.finger, event.at, pointer);
                    break;
                case kUp:
                    router.Up(event.source, event.finger, event.at, pointer);
                    break;
                case kMotion:
                    router.Motion(event.source, event.finger, event.at, pointer);
                    break;
            }
        }
        // Comes after the frame's events, which become visible as this frame's press and release;
        // EndFrame closes the frame after the reads.
        pointer.BeginFrame();
        const SeenFrame& expected = row.seen[frame];
        EXPECT_EQ(pointer.pressedThisFrame(), expected.pressed) << "frame " << frame;
        EXPECT_EQ(pointer.releasedThisFrame(), expected.released) << "frame " << frame;
        EXPECT_EQ(pointer.isDown(), expected.down) << "frame " << frame;
        EXPECT_EQ(pointer.position(), expected.position) << "frame " << frame;
        pointer.EndFrame();
    }
}

// A press outside the screen is dropped together with its release, and the position stays at (0,
// 0). A drag that started inside is kept and clamped: motion to (600, 1000) gives (540, 960), and
// a release at (700, 1100) is still reported there. While one finger holds the pointer, other
// fingers and the mouse change neither its position nor its state. A release moves the pointer
// too: finger 7 goes down at (100, 100), lifts at (110, 100), and the latter is seen.
INSTANTIATE_TEST_SUITE_P(
    Events, PointerRouting,
    ::testing::Values(RouterCase{"MouseClick",
                                 {{{kDown, kMouse, 0, {10, 20}}}, {{kUp, kMouse, 0, {10, 20}}}},
                                 {{true, false, true, {10, 20}}, {false, true, false, {10, 20}}}},
                      RouterCase{"PressInBarIsIgnored",
                                 {{{kDown, kMouse, 0, {-5, 20}}}, {{kUp, kMouse, 0, {-5, 20}}}},
                                 {{false, false, false, {0, 0}}, {false, false, false, {0, 0}}}},
                      RouterCase{"DragOutOfScreenReleasesAtEdge",
                                 {{{kDown, kMouse, 0, {500, 900}}},
                                  {{kMotion, kMouse, 0, {600, 1000}}},
                                  {{kUp, kMouse, 0, {700, 1100}}}},
                                 {{true, false, true, {500, 900}},
                                  {false, false, true, {540, 960}},
                                  {false, true, false, {540, 960}}}},
                      RouterCase{"HoverMovesWithoutPress",
                                 {{{kMotion, kMouse, 0, {30, 40}}}},
                                 {{false, false, false, {30, 40}}}},
                      RouterCase{
                          "SecondFingerIsIgnored",
                          {{{kDown, kFinger, 1, {100, 100}}, {kDown, kFinger, 2, {200, 200}}},
                           {{kMotion, kFinger, 2, {250, 250}}, {kUp, kFinger, 2, {250, 250}}},
                           {{kMotion, kFinger, 1, {120, 130}}},
                           {{kUp, kFinger, 1, {120, 130}}}},
                          {{true, false, true, {100, 100}},
                           {false, false, true, {100, 100}},
                           {false, false, true, {120, 130}},
                           {false, true, false, {120, 130}}}},
                      RouterCase{"MouseIgnoredWhileFingerHolds",
                                 {{{kDown, kFinger, 7, {100, 100}}, {kDown, kMouse, 0, {300, 300}}},
                                  {{kUp, kMouse, 0, {300, 300}}, {kMotion, kMouse, 0, {310, 310}}},
                                  {{kUp, kFinger, 7, {110, 100}}}},
                                 {{true, false, true, {100, 100}},
                                  {false, false, true, {100, 100}},
                                  {false, true, false, {110, 100}}}},
                      RouterCase{"QuickTapInOneFrame",
                                 {{{kDown, kFinger, 3, {50, 60}}, {kUp, kFinger, 3, {50, 60}}}},
                                 {{true, true, false, {50, 60}}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
