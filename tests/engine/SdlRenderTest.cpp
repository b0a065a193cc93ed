/*
 * Draws through the real SDL backend, saves a PNG, loads it again and probes single pixels or
 * counts white ones, so the whole path from draw list to file is covered. Some tests present
 * hand-made commands, others run a fixture scene through the runtime. Most use the headless
 * platform; a fixture runs the windowed backend on SDL's dummy driver, and one test opens a real
 * window where there is a display. A platform is created before the runtime it is attached to, so
 * it is destroyed after it. A loaded picture must be checked before it is probed.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/DrawCommands.h"
#include "common/ScopedEnvironment.h"
#include "common/TestFiles.h"
#include "engine/content/Template.h"
#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"
#include "engine/sdl/HeadlessStart.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

using TestSupport::Command;

namespace fs = std::filesystem;
using Engine::Color;
using Engine::DrawCommand;
using Engine::Vector2;
using TestSupport::ScopedEnvironment;

// Taken from a default draw list, so the probes of untouched pixels follow the engine's own
// default colour.
const Color kClear = Engine::DrawList{}.clearColor;

// A PNG read back into memory, probed pixel by pixel.
class Image {
public:
    // A file that cannot be loaded leaves the surface null, which loaded() reports; the other
    // methods use the surface unchecked, so tests assert loaded() first. The conversion to one
    // 32-bit format lets At read a pixel as a single number whatever format the PNG had. The first
    // surface is freed on return.
    explicit Image(const fs::path& file) {
        const Engine::Sdl::SurfaceHandle loaded(IMG_Load(file.c_str()));
        if (loaded == nullptr)
            return;
        _surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }

    [[nodiscard]] bool loaded() const { return _surface != nullptr; }
    [[nodiscard]] int width() const { return _surface->w; }
    [[nodiscard]] int height() const { return _surface->h; }

    [[nodiscard]] Color At(float x, float y) const {
        // The pitch counts bytes, so the row is found on a byte pointer before it is read as
        // 32-bit pixels. Fractions are cut off, and the point must lie inside the picture.
        const auto* row = static_cast<const std::uint8_t*>(_surface->pixels) +
                          static_cast<int>(y) * _surface->pitch;
        const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[static_cast<int>(x)];
        Color color;
        SDL_GetRGBA(pixel, _surface->format, &color.r, &color.g, &color.b, &color.a);
        return color;
    }

    // How many pixels of a box are close to white.
    [[nodiscard]] int WhitePixels(int left, int top, int right, int bottom) const {
        int count = 0;
        // The right and bottom limits are left out: a box from 0 to 229 covers columns 0 to 228.
        // Blended pixels on the edge of a letter fall below the threshold, so the counts are of
        // solid strokes.
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const Color c = At(static_cast<float>(x), static_cast<float>(y));
                if (c.r > 245 && c.g > 245 && c.b > 245)
                    ++count;
            }
        }
        return count;
    }

private:
    Engine::Sdl::SurfaceHandle _surface;
};

::testing::AssertionResult Near(Color actual, Color expected, int tolerance = 3) {
    // The channels are widened to int before subtracting, so a difference can be negative. Alpha
    // is not compared. The default tolerance of 3 leaves room for rounding in blending and
    // gradients.
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

Engine::Runtime::Options FixtureOptions() {
    Engine::Runtime::Options options;
    options.contentDir = STACKSIEGE_FIXTURES_DIR "/engine";
    return options;
}

std::unique_ptr<Engine::Platform> Headless(fs::path fontDir = Engine::Sdl::ConfiguredFontDir()) {
    Engine::Sdl::PlatformOptions options;
    options.headless = true;
    options.fontDir = std::move(fontDir);
    return Engine::Sdl::CreatePlatform(options);
}

DrawCommand Polygon(Color color, std::vector<Vector2> points, float outline = 0) {
    // The points are absolute screen pixels, so the centre is left at zero.
    DrawCommand command = Command(DrawCommand::Kind::Polygon, color, {}, {}, 0, outline);
    command.points = std::move(points);
    return command;
}

DrawCommand Text(const std::string& text, Engine::TextAlign align, Vector2 anchor) {
    // White on purpose, as WhitePixels counts nothing else. At 60 pixels the strokes are wide
    // enough to leave many solid pixels.
    DrawCommand command = Command(DrawCommand::Kind::Text, Color{255, 255, 255, 255}, anchor);
    command.text = text;
    command.fontSize = 60;
    command.align = align;
    return command;
}

// Draws the template fixture's scene through the runtime and checks the screenshot where the
// projection puts each shape. The default camera shows world (0, 9) at the screen centre with
// 41.56 pixels per unit at z = 0.
TEST(SdlRender, DrawsTheSceneWhereTheCameraPutsIt) {
    TestSupport::TempFolder folder("sdl");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    EXPECT_TRUE(platform->headless());
    Engine::Runtime runtime{FixtureOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    runtime.AttachPlatform(platform.get());
    Engine::Instantiate(runtime.templates().Load("sdl_scene.json"));
    runtime.Frame();
    // Has to follow the frame, which hands the scene to the platform; the file is what the rest of
    // the test looks at.
    ASSERT_TRUE(platform->SaveScreenshot(folder / "scene.png"));
    runtime.Shutdown();

    const Image image(folder / "scene.png");
    ASSERT_TRUE(image.loaded());
    EXPECT_EQ(image.width(), 540);
    EXPECT_EQ(image.height(), 960);

    const Color red{0xd0, 0x28, 0x28, 255};
    const Color green{0x28, 0xb0, 0x40, 255};
    const Color blue{0x28, 0x50, 0xd0, 255};
    const Color purple{0x80, 0x30, 0xa0, 255};
    // The sky gradient behind everything.
    EXPECT_TRUE(Near(image.At(270, 0), Color{0x3c, 0x78, 0xb4, 255}));
    EXPECT_TRUE(Near(image.At(270, 959), Color{0xa0, 0xc8, 0xdc, 255}));
    // Halfway down, the gradient is the mean of its ends: (60 + 160) / 2 = 110, (120 + 200) / 2 =
    // 160 and (180 + 220) / 2 = 200. The tolerance is one step wider here because the row is
    // interpolated.
    EXPECT_TRUE(Near(image.At(20, 480), Color{110, 160, 200, 255}, 4));
    // The box at world (-3, 14) is 83 pixels wide around (145, 272), under the UI badge.
    EXPECT_TRUE(Near(image.At(145, 272), purple));
    EXPECT_TRUE(Near(image.At(175, 272), red));
    // The box reaches from about (104, 231) to (187, 314). This point is just inside its top left
    // corner, and the two misses below lie just past its left and bottom edges, so a shift or a
    // wrong scale of a few pixels is noticed.
    EXPECT_TRUE(Near(image.At(108, 235), red));
    EXPECT_FALSE(Near(image.At(98, 272), red));
    EXPECT_FALSE(Near(image.At(145, 320), red));
    // The ball at world (3, 14), radius 41.6 pixels.
    EXPECT_TRUE(Near(image.At(394, 272), green));
    EXPECT_TRUE(Near(image.At(430, 272), green));
    // About 43 pixels from the centre (394.7, 272.2), so outside the circle but inside its
    // bounding square: a square drawn in its place would fail here.
    EXPECT_FALSE(Near(image.At(425, 303), green));
    // The roof's apex points up: narrow near the top, wide near the base.
    EXPECT_TRUE(Near(image.At(270, 640), blue));
    EXPECT_FALSE(Near(image.At(230, 645), blue));
    EXPECT_TRUE(Near(image.At(225, 720), blue));
    EXPECT_FALSE(Near(image.At(270, 740), blue));
    // The world text at the screen centre.
    EXPECT_GT(image.WhitePixels(230, 450, 310, 510), 50);
    // The sky's lightest channel is 0xdc = 220, so it never counts as white; this shows that no
    // text strayed into the upper part.
    EXPECT_EQ(image.WhitePixels(0, 0, 540, 400), 0);
}

// Headless, the last frame is drawn only when read back: a runtime that shut down and went
// before that still leaves its frame to the screenshot.
TEST(SdlRender, KeepsTheLastFrameOfARuntimeThatWent) {
    TestSupport::TempFolder folder("sdl");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    {
        // The inner scope destroys the runtime, its objects and its draw list before the
        // screenshot. What the platform keeps must therefore not point into any of them.
        Engine::Runtime runtime{FixtureOptions(),
                                Engine::ComponentRegistry::WithEngineComponents()};
        runtime.AttachPlatform(platform.get());
        Engine::Instantiate(runtime.templates().Load("sdl_scene.json"));
        runtime.Frame();
        runtime.Shutdown();
    }
    ASSERT_TRUE(platform->SaveScreenshot(folder / "kept.png"));

    const Image image(folder / "kept.png");
    ASSERT_TRUE(image.loaded());
    EXPECT_TRUE(Near(image.At(145, 272), Color{0x80, 0x30, 0xa0, 255}));
    EXPECT_TRUE(Near(image.At(394, 272), Color{0x28, 0xb0, 0x40, 255}));
}

// Commands drawn straight through the backend and the colour expected at a few points
// (none: the clear colour).
struct PaintCase {
    std::string name;
    std::vector<DrawCommand> commands;
    // Each probe is a pixel and its colour; an empty optional is replaced by the clear colour when
    // the test runs.
    std::vector<std::pair<Vector2, std::optional<Color>>> probes;
};

// Makes GoogleTest describe a failing row by its name in place of a dump of its bytes.
void PrintTo(const PaintCase& row, std::ostream* out) {
    *out << row.name;
}

class SdlPaint : public ::testing::TestWithParam<PaintCase> {};

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

TEST_P(SdlPaint, DrawsCommands) {
    const PaintCase& row = GetParam();
    TestSupport::TempFolder folder("sdl");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    Engine::DrawList list;
    list.commands = row.commands;
    // Goes round the runtime: there is no scene or camera, and the coordinates in the commands are
    // screen pixels.
    platform->Present(list);
    ASSERT_TRUE(platform->SaveScreenshot(folder / "paint.png"));
    const Image image(folder / "paint.png");
    ASSERT_TRUE(image.loaded());
    for (const auto& [at, expected] : row.probes) {
        EXPECT_TRUE(Near(image.At(at.x, at.y), expected.value_or(kClear)))
            << "at " << at.x << ", " << at.y;
    }
}

DrawCommand Gradient(Vector2 size = {100, 200}) {
    // The default size covers rows 380 to 580, so rows 381 and 579 show nearly pure red and blue,
    // and row 480 the even mix. With a height of 4e7 the 960 visible rows are a tiny slice around
    // the middle, so the top and bottom rows both show that mix; clipping the rectangle without
    // adjusting its colours would fail.
    DrawCommand command = Command(DrawCommand::Kind::Rect, kRed, {270, 480}, size);
    command.colorBottom = kBlue;
    return command;
}

// The misses are chosen close to each shape. The rounded square spans 150 to 250 with radius 30,
// so its corner arc is centred on (180, 180) and (153, 153) lies 38 pixels away, outside it. The
// concave polygon is an L whose notch holds (200, 200), which a fan of triangles from a wrong
// corner could fill. Half-transparent red over blue gives 255 * 128 / 255 = 128 red and 127 blue.
// The outlined triangle is also probed at its corner (300, 100), where two edges have to meet
// without a gap.
INSTANTIATE_TEST_SUITE_P(
    Commands, SdlPaint,
    ::testing::Values(
        PaintCase{"FilledRect",
                  {Command(DrawCommand::Kind::Rect, kRed, {100, 100}, {40, 20})},
                  {{{100, 100}, kRed}, {{82, 92}, kRed}, {{125, 100}, {}}, {{100, 115}, {}}}},
        PaintCase{"GradientRect",
                  {Gradient()},
                  {{{270, 381}, kRed},
                   {{270, 579}, kBlue},
                   {{270, 480}, Color{127, 0, 128, 255}},
                   {{330, 480}, {}}}},
        // A world rectangle right in front of the camera can span millions of pixels.
        PaintCase{"HugeGradientRect",
                  {Gradient({100, 4e7f})},
                  {{{270, 0}, Color{127, 0, 128, 255}}, {{270, 959}, Color{127, 0, 128, 255}}}},
        PaintCase{"RectOutline",
                  {Command(DrawCommand::Kind::Rect, kRed, {100, 100}, {60, 60}, 0, 5)},
                  {{{100, 100}, {}}, {{72, 100}, kRed}, {{100, 128}, kRed}, {{64, 100}, {}}}},
        PaintCase{"RoundedRect",
                  {Command(DrawCommand::Kind::RoundedRect, kRed, {200, 200}, {100, 100}, 30)},
                  {{{200, 200}, kRed}, {{152, 200}, kRed}, {{153, 153}, {}}, {{247, 247}, {}}}},
        PaintCase{"RoundedOutline",
                  {Command(DrawCommand::Kind::RoundedRect, kRed, {200, 200}, {100, 100}, 30, 6)},
                  {{{200, 200}, {}}, {{153, 200}, kRed}, {{200, 247}, kRed}, {{153, 153}, {}}}},
        PaintCase{"Circle",
                  {Command(DrawCommand::Kind::Circle, kBlue, {300, 300}, {}, 50)},
                  {{{300, 300}, kBlue}, {{345, 300}, kBlue}, {{340, 340}, {}}}},
        PaintCase{"CircleOutline",
                  {Command(DrawCommand::Kind::Circle, kBlue, {300, 300}, {}, 50, 8)},
                  {{{300, 300}, {}}, {{346, 300}, kBlue}, {{300, 254}, kBlue}, {{330, 300}, {}}}},
        PaintCase{
            "ConcavePolygon",
            {Polygon(kRed,
                     {{100, 100}, {300, 100}, {300, 150}, {150, 150}, {150, 300}, {100, 300}})},
            {{{125, 280}, kRed}, {{280, 125}, kRed}, {{250, 250}, {}}, {{200, 200}, {}}}},
        PaintCase{"PolygonOutline",
                  {Polygon(kRed, {{100, 100}, {300, 100}, {200, 300}}, 6)},
                  {{{200, 100}, kRed}, {{200, 102}, kRed}, {{200, 166}, {}}, {{300, 100}, kRed}}},
        PaintCase{"AlphaBlending",
                  {Command(DrawCommand::Kind::Rect, kBlue, {100, 100}, {50, 50}),
                   Command(DrawCommand::Kind::Circle, Color{255, 0, 0, 128}, {100, 100}, {}, 20)},
                  {{{100, 100}, Color{128, 0, 127, 255}}, {{80, 80}, kBlue}}},
        PaintCase{"LaterCommandsCoverEarlierOnes",
                  {Command(DrawCommand::Kind::Circle, kBlue, {200, 200}, {}, 40),
                   Command(DrawCommand::Kind::Rect, kRed, {200, 200}, {20, 20})},
                  {{{200, 200}, kRed}, {{200, 230}, kBlue}}}),
    [](const auto& info) { return info.param.name; });

TEST(SdlPaint, AlignsTextOnItsAnchor) {
    TestSupport::TempFolder folder("sdl");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    Engine::DrawList list;
    list.commands = {Text("WWW", Engine::TextAlign::Left, {270, 100}),
                     Text("WWW", Engine::TextAlign::Center, {270, 300}),
                     Text("WWW", Engine::TextAlign::Right, {270, 500})};
    platform->Present(list);
    ASSERT_TRUE(platform->SaveScreenshot(folder / "text.png"));
    const Image image(folder / "text.png");
    ASSERT_TRUE(image.loaded());

    // The boxes stop 2 pixels short of the anchor at x = 270 on both sides, so a stroke touching
    // the anchor does not decide the result. Left-aligned text must lie wholly to the right of it,
    // right-aligned text wholly to the left, and centred text on both sides.
    EXPECT_EQ(image.WhitePixels(0, 60, 268, 140), 0);
    EXPECT_GT(image.WhitePixels(272, 60, 540, 140), 100);
    EXPECT_GT(image.WhitePixels(0, 260, 268, 340), 100);
    EXPECT_GT(image.WhitePixels(272, 260, 540, 340), 100);
    EXPECT_GT(image.WhitePixels(0, 460, 268, 540), 100);
    EXPECT_EQ(image.WhitePixels(272, 460, 540, 540), 0);
    // Vertically centred: nothing far above or below the anchors.
    EXPECT_EQ(image.WhitePixels(0, 150, 540, 250), 0);
}

// A number too long for its badge is drawn smaller, inside the width it is given; one that
// fits keeps its size.
TEST(SdlPaint, ShrinksTextToItsWidestLine) {
    TestSupport::TempFolder folder("sdl");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    Engine::DrawList list;
    DrawCommand longNumber = Text("-2147483648", Engine::TextAlign::Center, {270, 200});
    // Centred on x = 270, a width of 80 allows columns 230 to 310; the boxes checked below begin
    // just outside that range.
    longNumber.maxWidth = 80;
    DrawCommand shortNumber = Text("7", Engine::TextAlign::Center, {270, 500});
    shortNumber.maxWidth = 80;
    // The same text without a limit is the control: it must reach past column 229, which proves
    // that the first one would have been too wide at full size.
    DrawCommand unbounded = Text("-2147483648", Engine::TextAlign::Center, {270, 800});
    list.commands = {longNumber, shortNumber, unbounded};
    platform->Present(list);
    ASSERT_TRUE(platform->SaveScreenshot(folder / "fit.png"));
    const Image image(folder / "fit.png");
    ASSERT_TRUE(image.loaded());

    EXPECT_GT(image.WhitePixels(230, 150, 310, 250), 30) << "still drawn";
    EXPECT_EQ(image.WhitePixels(0, 150, 229, 250), 0);
    EXPECT_EQ(image.WhitePixels(311, 150, 540, 250), 0);
    // The single digit is as tall as ever: 60 pixels of type reach well above and below.
    EXPECT_GT(image.WhitePixels(250, 470, 290, 485), 5);
    EXPECT_GT(image.WhitePixels(0, 760, 229, 840), 30) << "without a limit it runs wide";
}

TEST(SdlPlatform, DrawsNoTextAndSaysSoOnceWithoutFonts) {
    TestSupport::TempFolder folder("sdl");
    ::testing::internal::CaptureStderr();
    // The capture starts before the platform is made and runs past the second Present, so a
    // message from creation or from either drawing would be counted.
    auto platform = Headless(folder / "no-fonts");
    ASSERT_NE(platform, nullptr);
    Engine::DrawList list;
    list.commands = {Text("WWW", Engine::TextAlign::Center, {270, 300})};
    platform->Present(list);
    platform->Present(list);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    // Counting line ends checks that the report is a single line even though the text was
    // presented twice.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("DejaVuSans.ttf"), std::string::npos) << errors;
    ASSERT_TRUE(platform->SaveScreenshot(folder / "text.png"));
    const Image image(folder / "text.png");
    ASSERT_TRUE(image.loaded());
    // Missing fonts must not stop the platform from drawing and saving a picture; just the letters
    // are absent.
    EXPECT_EQ(image.WhitePixels(0, 0, 540, 960), 0);
}

// The surface, the renderer and the fonts of a headless platform can be made ahead on another
// thread, saying nothing there: the platform made from them draws the same PNG, byte for byte,
// as one made at once, and says what is missing when it is made and drawing, as that one does.
TEST(SdlPlatform, MadeFromAStartAheadDrawsAndReportsAsOneMadeAtOnce) {
    TestSupport::TempFolder folder("sdl");
    Engine::DrawList list;
    list.commands = {
        Command(DrawCommand::Kind::Circle, Color{200, 60, 60, 255}, {270, 500}, {}, 120),
        Text("Level 12", Engine::TextAlign::Center, {270, 300})};
    // The first folder has the fonts the tests are set up with and the second has none, so equal
    // reports are checked both with and without something to complain about.
    for (const fs::path& fontDir : {Engine::Sdl::ConfiguredFontDir(), folder / "no-fonts"}) {
        SCOPED_TRACE(fontDir.string());
        Engine::Sdl::PlatformOptions options;
        options.fontDir = fontDir;
        std::string reports[2];
        for (const bool ahead : {false, true}) {
            ::testing::internal::CaptureStderr();
            std::future<Engine::Sdl::HeadlessStart> started;
            if (ahead) {
                started = std::async(std::launch::async,
                                     [&fontDir] { return Engine::Sdl::StartHeadless(fontDir); });
                // The thread has to be finished before the captured text is read, or a late
                // message would be missed. Waiting also keeps the folder captured by reference
                // alive for as long as the thread uses it.
                started.wait();
                // Ends the first capture, as GoogleTest allows one at a time, and a new one begins
                // for the messages of the platform itself. Without a start ahead, the capture
                // opened at the top of the loop simply goes on.
                EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
                ::testing::internal::CaptureStderr();
            }
            // The future is read in this branch alone: get() on a future without a task is not
            // allowed, and it can be called just once, as it moves the result out.
            auto platform = ahead ? Engine::Sdl::CreatePlatform(options, started.get())
                                  : Engine::Sdl::CreatePlatform(options);
            ASSERT_NE(platform, nullptr);
            platform->Present(list);
            ASSERT_TRUE(platform->SaveScreenshot(folder / (ahead ? "ahead.png" : "at-once.png")));
            // Slot 0 holds the report of the platform made at once and slot 1 that of the one made
            // from a start ahead.
            reports[ahead ? 1 : 0] = ::testing::internal::GetCapturedStderr();
        }
        EXPECT_EQ(reports[1], reports[0]);
        EXPECT_EQ(TestSupport::ReadFile(folder / "ahead.png"),
                  TestSupport::ReadFile(folder / "at-once.png"));
    }
}

TEST(SdlPlatform, ReportsAScreenshotThatCannotBeWritten) {
    TestSupport::TempFolder folder("sdl");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    // The folder is never created, so opening the file for writing fails.
    const fs::path file = folder / "missing-folder" / "shot.png";
    ::testing::internal::CaptureStderr();
    const Engine::ScreenshotResult saved = platform->SaveScreenshot(file);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    // The reason comes back to the caller, who reports it in one line of its own.
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error.empty());
    EXPECT_EQ(saved.error.find('\n'), std::string::npos) << saved.error;
    // The backend prints nothing itself, otherwise the same failure would be reported twice.
    EXPECT_EQ(errors, "");
    EXPECT_FALSE(fs::exists(file));
}

TEST(SdlPlatform, ScreenshotBeforeAnyFrameShowsTheClearColour) {
    TestSupport::TempFolder folder("sdl");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    ASSERT_TRUE(platform->SaveScreenshot(folder / "first.png"));
    const Image image(folder / "first.png");
    ASSERT_TRUE(image.loaded());
    // Nothing is blended here, so the tolerance is 0. The two opposite corners show that the
    // picture is filled from end to end.
    EXPECT_TRUE(Near(image.At(0, 0), kClear, 0));
    EXPECT_TRUE(Near(image.At(539, 959), kClear, 0));
}

TEST(SdlPlatform, SeesNoDisplayWithoutOneOrWithAnOffscreenDriver) {
    {
        ScopedEnvironment display("DISPLAY", nullptr);
        ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_FALSE(Engine::Sdl::DisplayAvailable());
    }
    for (const char* driver : {"dummy", "offscreen"}) {
        // A display is named here so that the driver alone can be the reason for the answer.
        // Neither driver shows anything on a screen, whatever DISPLAY says.
        ScopedEnvironment display("DISPLAY", ":0");
        ScopedEnvironment videoDriver("SDL_VIDEODRIVER", driver);
        EXPECT_FALSE(Engine::Sdl::DisplayAvailable()) << driver;
    }
}

TEST(SdlPlatform, HeadlessDrawingNeedsNoDisplay) {
    ScopedEnvironment display("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnvironment videoDriver("SDL_VIDEODRIVER", "dummy");
    auto platform = Headless();
    ASSERT_NE(platform, nullptr);
    Engine::PointerState pointer;
    // With no window to receive input, polling still has to work and report nothing.
    const auto events = platform->PollEvents(pointer);
    EXPECT_FALSE(events.quit);
    EXPECT_FALSE(events.visibilityChanged);
}

// The windowed backend on SDL's dummy video driver: a real SDL window, renderer and event queue
// with no display behind them, so the windowed paths run everywhere.
class DummyDriverWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Sdl::PlatformOptions options;
        options.headless = false;
        ::testing::internal::CaptureStderr();
        // Creates the backend directly, as the tests need its window() to resize it and read its
        // flags.
        platform = Engine::Sdl::SdlBackend::Create(options);
        // Read before the null check so that the capture is closed on both paths, and the text can
        // explain the skip.
        const std::string errors = ::testing::internal::GetCapturedStderr();
        if (platform == nullptr)
            GTEST_SKIP() << "no dummy video driver: " << errors;
        // Twice the logical width at the same height: the scale is min(1080 / 540, 960 / 960) = 1
        // with a bar of 270 on each side. The mouse and touch numbers below depend on this size,
        // so it is read back and the tests are skipped when the driver did not take it.
        SDL_SetWindowSize(platform->window(), 1080, 960);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(platform->window(), &width, &height);
        if (width != 1080 || height != 960)
            GTEST_SKIP() << "the driver cannot resize windows";
        // Drops what opening the window queued.
        (void)platform->PollEvents(pointer);
    }

    // The event is a copy, so stamping it leaves the caller's own unchanged. SDL_PushEvent returns
    // 1 when the event was queued, 0 when a filter dropped it and a negative number on an error.
    // The assertion leaves this helper and marks the test as failed, but the test body goes on.
    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // Takes window pixels, not logical ones. The last argument names the device; SDL_TOUCH_MOUSEID
    // marks a mouse event that SDL made out of a touch.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse. The
    // finger number is fixed, so repeated calls mean the same finger.
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = 4;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    // Declared before the platform so that the driver is chosen before SDL starts, and stays
    // chosen until the platform has been destroyed.
    ScopedEnvironment driver{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<Engine::Sdl::SdlBackend> platform;
    Engine::PointerState pointer;
};

TEST_F(DummyDriverWindow, DrawsTheLogicalScreenWhateverTheWindowSize) {
    TestSupport::TempFolder folder("sdl");
    EXPECT_FALSE(platform->headless());
    Engine::Runtime runtime{FixtureOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    runtime.AttachPlatform(platform.get());
    Engine::Instantiate(runtime.templates().Load("sdl_scene.json"));
    runtime.Frame();
    // Read while the runtime is still up, unlike in the headless test where the frame is kept for
    // later.
    ASSERT_TRUE(platform->SaveScreenshot(folder / "window.png"));
    runtime.Shutdown();

    const Image image(folder / "window.png");
    ASSERT_TRUE(image.loaded());
    // The window is 1080 wide, but the screenshot is of the logical screen, without the bars. The
    // probes below are thus the same as in the headless scene test.
    EXPECT_EQ(image.width(), 540);
    EXPECT_EQ(image.height(), 960);
    EXPECT_TRUE(Near(image.At(145, 272), Color{0x80, 0x30, 0xa0, 255}));
    EXPECT_TRUE(Near(image.At(175, 272), Color{0xd0, 0x28, 0x28, 255}));
    EXPECT_TRUE(Near(image.At(394, 272), Color{0x28, 0xb0, 0x40, 255}));
    EXPECT_TRUE(Near(image.At(270, 0), Color{0x3c, 0x78, 0xb4, 255}));
}

TEST_F(DummyDriverWindow, MapsMouseAndTouchThroughTheLetterbox) {
    // 1080x960 shows the screen at scale 1 between bars 270 wide.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 480));  // in the left bar
    // This point is inside the screen, so just its origin can make it ignored. SDL reports a touch
    // both as a finger and as a mouse event, and taking both would press twice.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 370, 40, SDL_TOUCH_MOUSEID));
    (void)platform->PollEvents(pointer);
    pointer.BeginFrame();
    EXPECT_FALSE(pointer.pressedThisFrame());
    pointer.EndFrame();

    // The same point from a real mouse does press: 370 - 270 = 100.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 370, 40));
    (void)platform->PollEvents(pointer);
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.pressedThisFrame());
    EXPECT_EQ(pointer.position(), (Vector2{100, 40}));
    pointer.EndFrame();

    // The press began on the screen, so its release counts even over a bar, clamped from 1000 -
    // 270 = 730 to the edge at 540. It also frees the pointer, which would otherwise ignore the
    // finger that follows.
    Push(Mouse(SDL_MOUSEBUTTONUP, 1000, 40));  // released in the right bar
    (void)platform->PollEvents(pointer);
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.releasedThisFrame());
    EXPECT_EQ(pointer.position(), (Vector2{540, 40}));
    pointer.EndFrame();

    // Half of 1080 is window x 540, less the bar 270; a quarter of 960 is y 240.
    Push(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    (void)platform->PollEvents(pointer);
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.pressedThisFrame());
    EXPECT_EQ(pointer.position(), (Vector2{270, 240}));
    pointer.EndFrame();
}

// The window is made hidden and shown with the first frame, so the player never sees it
// empty (or made twice).
TEST_F(DummyDriverWindow, ShowsTheWindowWithTheFirstFrame) {
    EXPECT_NE(SDL_GetWindowFlags(platform->window()) & SDL_WINDOW_HIDDEN, 0u);
    // An empty list is enough: presenting is what shows the window, not anything drawn in it. The
    // resizing and polling done in SetUp must have left it hidden.
    platform->Present(Engine::DrawList{});
    EXPECT_EQ(SDL_GetWindowFlags(platform->window()) & SDL_WINDOW_HIDDEN, 0u);
    EXPECT_NE(SDL_GetWindowFlags(platform->window()) & SDL_WINDOW_SHOWN, 0u);
}

TEST_F(DummyDriverWindow, ReportsQuitAndVisibility) {
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    auto events = platform->PollEvents(pointer);
    EXPECT_TRUE(events.visibilityChanged);
    EXPECT_TRUE(events.hidden);
    EXPECT_FALSE(events.quit);

    // The window already counts as hidden after being minimised, so a second event with the same
    // meaning is no change. The flag marks a switch between the two states, not the arrival of an
    // event.
    Push(Window(SDL_WINDOWEVENT_HIDDEN));
    events = platform->PollEvents(pointer);
    EXPECT_FALSE(events.visibilityChanged);

    Push(Window(SDL_WINDOWEVENT_RESTORED));
    events = platform->PollEvents(pointer);
    EXPECT_TRUE(events.visibilityChanged);
    EXPECT_FALSE(events.hidden);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting is reported apart from visibility, so the change seen in the previous poll must not
    // be repeated here.
    Push(quit);
    events = platform->PollEvents(pointer);
    EXPECT_TRUE(events.quit);
    EXPECT_FALSE(events.visibilityChanged);
}

TEST_F(DummyDriverWindow, KeepsDrawingAfterTheDeviceLosesItsTextures) {
    TestSupport::TempFolder folder("sdl");
    Engine::DrawList list;
    list.commands = {Command(DrawCommand::Kind::Rect, kRed, {270, 300}, {100, 100}),
                     Text("WWW", Engine::TextAlign::Center, {270, 600})};
    // The first drawing makes the letters' textures, so that there is something to lose when the
    // reset arrives.
    platform->Present(list);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    // SDL sends this event when the device was reset and all textures must be made again. Polling
    // is what delivers it to the backend, so it has to come before the next Present.
    Push(reset);
    (void)platform->PollEvents(pointer);
    platform->Present(list);
    ASSERT_TRUE(platform->SaveScreenshot(folder / "reset.png"));

    const Image image(folder / "reset.png");
    ASSERT_TRUE(image.loaded());
    EXPECT_TRUE(Near(image.At(270, 300), kRed));
    // The letters depend on textures made earlier, so they are the part that would vanish if the
    // old ones were kept in use; the plain rectangle checks the rest of the drawing.
    EXPECT_GT(image.WhitePixels(170, 560, 370, 640), 100);
}

TEST(SdlWindow, DrawsTheSceneInAWindow) {
    // A machine without a screen skips this test; the dummy driver tests above cover the windowed
    // paths there.
    if (!Engine::Sdl::DisplayAvailable())
        GTEST_SKIP() << "no display to open a window on";
    TestSupport::TempFolder folder("sdl");
    Engine::Sdl::PlatformOptions options;
    options.headless = false;
    auto platform = Engine::Sdl::CreatePlatform(options);
    ASSERT_NE(platform, nullptr);
    EXPECT_FALSE(platform->headless());
    Engine::Runtime runtime{FixtureOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    runtime.AttachPlatform(platform.get());
    Engine::Instantiate(runtime.templates().Load("sdl_scene.json"));
    // Several frames run, each with its events polled first, as in a running game. This gives the
    // window time to appear and shows that later frames draw the same scene as the first.
    for (int frame = 0; frame < 3; ++frame) {
        (void)platform->PollEvents(runtime.pointer());
        runtime.Frame();
    }
    ASSERT_TRUE(platform->SaveScreenshot(folder / "window.png"));
    runtime.Shutdown();

    const Image image(folder / "window.png");
    ASSERT_TRUE(image.loaded());
    EXPECT_EQ(image.width(), 540);
    EXPECT_EQ(image.height(), 960);
    // The same points and colours as in the headless scene test, so both ways of drawing are held
    // to one picture.
    EXPECT_TRUE(Near(image.At(145, 272), Color{0x80, 0x30, 0xa0, 255}));
    EXPECT_TRUE(Near(image.At(175, 272), Color{0xd0, 0x28, 0x28, 255}));
    EXPECT_TRUE(Near(image.At(394, 272), Color{0x28, 0xb0, 0x40, 255}));
}

}  // namespace
