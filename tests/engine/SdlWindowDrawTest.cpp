#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DrawCommands.h"
#include "common/TestFiles.h"
#include "engine/drawing/DrawList.h"
#include "engine/input/Input.h"
#include "engine/input/Letterbox.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/TextPainter.h"

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::DrawList;
using Engine::Vector2;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlack{0, 0, 0, 255};
const Color kClear = DrawList{}.clearColor;

DrawCommand Rect(Color color, Vector2 center, Vector2 size) {
    return TestSupport::Command(DrawCommand::Kind::Rect, color, center, size);
}

DrawCommand Text(const std::string& text, Vector2 anchor) {
    DrawCommand command =
        TestSupport::Command(DrawCommand::Kind::Text, Color{255, 255, 255, 255}, anchor);
    command.text = text;
    command.fontSize = 40;
    return command;
}

// Everything a frame can hold: flat and gradient fills, rounded corners, a ring, a polygon
// outline and text.
DrawList Scene() {
    DrawList frame;
    DrawCommand sky = Rect(Color{60, 120, 180, 255}, {270, 200}, {540, 400});
    sky.colorBottom = Color{160, 200, 220, 255};
    DrawCommand badge = Rect(Color{40, 180, 60, 200}, {400, 500}, {160, 90});
    badge.kind = DrawCommand::Kind::RoundedRect;
    badge.radius = 20;
    DrawCommand ring = Rect(Color{200, 40, 40, 255}, {120, 700}, {});
    ring.kind = DrawCommand::Kind::Circle;
    ring.radius = 60;
    ring.outline = 8;
    DrawCommand roof = Rect(Color{30, 60, 200, 255}, {}, {});
    roof.kind = DrawCommand::Kind::Polygon;
    roof.points = {{300, 800}, {380, 700}, {460, 800}};
    roof.outline = 4;
    frame.commands = {
        sky, badge, ring, roof, Rect(kRed, {150, 150}, {100, 100}), Text("Level 12", {270, 900})};
    return frame;
}

// Every pixel of a PNG, row by row; empty when it cannot be read.
std::vector<Uint32> PngPixels(const std::filesystem::path& file) {
    const Engine::Sdl::SurfaceHandle loaded(IMG_Load(file.c_str()));
    if (loaded == nullptr)
        return {};
    const Engine::Sdl::SurfaceHandle surface(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    std::vector<Uint32> pixels;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
}

Color ToColor(Uint32 argb) {
    return Color{static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                 static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

::testing::AssertionResult Near(Color actual, Color expected) {
    auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ")";
}

// The windowed backend on SDL's dummy video driver, with a window of the test's size: a real
// window, renderer and event queue with no display behind them.
class WindowDrawing : public ::testing::Test {
public:
    void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    void TearDown() override {
        platform.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    // Opens the window at `width` x `height` and shows `frame` in it, with what showing the
    // window queued already handled.
    void Open(int width, int height, const DrawList& frame) {
        Engine::Sdl::PlatformOptions options;
        options.headless = false;
        platform.reset();
        platform = Engine::Sdl::SdlBackend::Create(options);
        ASSERT_NE(platform, nullptr) << SDL_GetError();
        SDL_SetWindowSize(platform->window(), width, height);
        int shownWidth = 0;
        int shownHeight = 0;
        SDL_GetWindowSize(platform->window(), &shownWidth, &shownHeight);
        ASSERT_EQ(shownWidth, width);
        ASSERT_EQ(shownHeight, height);
        for (int settle = 0; settle < 3; ++settle) {
            platform->Present(frame);
            (void)platform->PollEvents(pointer);
        }
        platform->Present(frame);
    }

    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        if (event.type == SDL_WINDOWEVENT)
            event.window.windowID = SDL_GetWindowID(platform->window());
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    [[nodiscard]] Color WindowPixel(int x, int y) const {
        Uint32 pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(SDL_GetRenderer(platform->window()), &one, SDL_PIXELFORMAT_ARGB8888,
                             &pixel, 4);
        return ToColor(pixel);
    }

    std::unique_ptr<Engine::Sdl::SdlBackend> platform;
    Engine::PointerState pointer;
};

// What happens between two presents, and whether the second frame is drawn.
struct RedrawCase {
    std::string name;
    std::function<void(WindowDrawing&, DrawList&)> change;
    bool drawnAgain;
};

SDL_Event Event(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    return event;
}

class WindowRedraw : public WindowDrawing, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(WindowRedraw, DrawsAFrameOnlyWhenTheWindowWouldShowSomethingElse) {
    DrawList frame = Scene();
    Open(1080, 960, frame);
    const std::int64_t shown = platform->framesShown();
    GetParam().change(*this, frame);
    (void)platform->PollEvents(pointer);
    platform->Present(frame);
    EXPECT_EQ(platform->framesShown(), shown + (GetParam().drawnAgain ? 1 : 0));
    // Whatever happened, one more equal frame is not drawn.
    platform->Present(frame);
    EXPECT_EQ(platform->framesShown(), shown + (GetParam().drawnAgain ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WindowRedraw,
    testing::Values(
        RedrawCase{"NothingChanged", [](WindowDrawing&, DrawList&) {}, false},
        RedrawCase{"AnEqualCopyOfTheFrame",
                   [](WindowDrawing&, DrawList& frame) { frame = Scene(); }, false},
        RedrawCase{"AShapeMovedByAPixel",
                   [](WindowDrawing&, DrawList& frame) { frame.commands[4].center.x += 1; }, true},
        RedrawCase{"ATextChanged",
                   [](WindowDrawing&, DrawList& frame) { frame.commands.back().text = "Level 13"; },
                   true},
        RedrawCase{"TheClearColourChanged",
                   [](WindowDrawing&, DrawList& frame) { frame.clearColor.r += 1; }, true},
        RedrawCase{"AShapeWasAdded",
                   [](WindowDrawing&, DrawList& frame) {
                       frame.commands.push_back(Rect(kRed, {10, 10}, {4, 4}));
                   },
                   true},
        RedrawCase{"TheWindowWasExposed",
                   [](WindowDrawing& window, DrawList&) {
                       window.Push(Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED));
                   },
                   true},
        RedrawCase{"TheWindowSaidItsSizeChanged",
                   [](WindowDrawing& window, DrawList&) {
                       window.Push(Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED));
                   },
                   true},
        RedrawCase{"TheWindowWasResized",
                   [](WindowDrawing& window, DrawList&) {
                       SDL_SetWindowSize(window.platform->window(), 700, 900);
                   },
                   true},
        RedrawCase{"TheWindowWasRestored",
                   [](WindowDrawing& window, DrawList&) {
                       window.Push(Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED));
                       window.Push(Event(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED));
                   },
                   true},
        RedrawCase{
            "TheRenderTargetsWereReset",
            [](WindowDrawing& window, DrawList&) { window.Push(Event(SDL_RENDER_TARGETS_RESET)); },
            true},
        RedrawCase{
            "TheDeviceWasReset",
            [](WindowDrawing& window, DrawList&) { window.Push(Event(SDL_RENDER_DEVICE_RESET)); },
            true}),
    [](const auto& info) { return info.param.name; });

// 1200x1920 shows the logical screen at twice its size with 60 pixels of the world beside it
// on either side. Edges land on the window's own pixels, as sharp as the window can show
// them, and a press on a shape's first column of pixels lands on the shape.
TEST_F(WindowDrawing, DrawsStraightIntoTheWindowAtItsPixelSize) {
    DrawList frame;
    frame.commands = {Rect(kRed, {150, 150}, {100, 100})};
    Open(1200, 1920, frame);
    EXPECT_TRUE(Near(WindowPixel(30, 960), kClear));
    EXPECT_TRUE(Near(WindowPixel(1170, 10), kClear));
    EXPECT_TRUE(Near(WindowPixel(61, 10), kClear));
    // The square's left edge (logical x 100) is window column 260, its top edge row 200.
    EXPECT_TRUE(Near(WindowPixel(259, 300), kClear));
    EXPECT_TRUE(Near(WindowPixel(260, 300), kRed));
    EXPECT_TRUE(Near(WindowPixel(300, 199), kClear));
    EXPECT_TRUE(Near(WindowPixel(300, 200), kRed));
    EXPECT_TRUE(Near(WindowPixel(459, 399), kRed));
    EXPECT_TRUE(Near(WindowPixel(460, 399), kClear));

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 260;
    press.button.y = 300;
    Push(press);
    (void)platform->PollEvents(pointer);
    pointer.BeginFrame();
    EXPECT_TRUE(pointer.pressedThisFrame());
    EXPECT_EQ(pointer.position(), (Vector2{100, 150}));
    pointer.EndFrame();
}

constexpr Color kCorner{250, 220, 30, 255};

// The game's screen at rest: a gradient sky over the whole layout, a banner along its bottom
// and a marker in each of its corners.
DrawList FramedScene() {
    DrawList frame;
    DrawCommand sky = Rect(Color{126, 200, 242, 255}, {270, 480}, {540, 960});
    sky.colorBottom = Color{227, 244, 252, 255};
    frame.commands = {sky, Rect(Color{250, 246, 235, 255}, {270, 930}, {540, 60}),
                      Rect(kCorner, {5, 5}, {10, 10}), Rect(kCorner, {535, 955}, {10, 10})};
    return frame;
}

int Brightness(Color color) {
    return color.r + color.g + color.b;
}

bool Alike(Color a, Color b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// Every pixel of a window of `size`, row by row.
std::vector<Color> WindowPixels(SDL_Window* window, SDL_Point size) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
    SDL_RenderReadPixels(SDL_GetRenderer(window), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         size.x * 4);
    std::vector<Color> colors;
    colors.reserve(pixels.size());
    for (const Uint32 pixel : pixels)
        colors.push_back(ToColor(pixel));
    return colors;
}

// A window of any shape is the world to its every edge around the whole layout: the sky, the
// banner's strip and a screen's dimming reach the edges; nothing of the window's own black
// shows. `platform` shows FramedScene() in a window of `size`.
void ExpectTheWorldToEveryEdge(Engine::Sdl::SdlBackend& platform, SDL_Point size) {
    const std::vector<Color> bright = WindowPixels(platform.window(), size);
    ASSERT_EQ(bright.size(), static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
    int background = 0;
    for (const Color pixel : bright)
        background += Alike(pixel, kClear) || Alike(pixel, kBlack) ? 1 : 0;
    EXPECT_EQ(background, 0) << "pixels of the window's own background";

    // The layout is whole: both corners' markers are where the letterbox puts them.
    const Engine::Letterbox box =
        Engine::FitLetterbox(static_cast<float>(size.x), static_cast<float>(size.y));
    for (const Vector2 corner : {Vector2{5, 5}, Vector2{535, 955}}) {
        const Vector2 at = Engine::LogicalToWindow(box, corner);
        const auto index = static_cast<std::size_t>(at.y) * static_cast<std::size_t>(size.x) +
                           static_cast<std::size_t>(at.x);
        EXPECT_TRUE(Near(bright[index], kCorner)) << corner.x << ", " << corner.y;
    }

    DrawList dimmed = FramedScene();
    dimmed.commands.push_back(Rect(Color{8, 10, 20, 160}, {270, 480}, {540, 960}));
    platform.Present(dimmed);
    const std::vector<Color> dark = WindowPixels(platform.window(), size);
    ASSERT_EQ(dark.size(), bright.size());
    int undimmed = 0;
    for (std::size_t at = 0; at < dark.size(); ++at)
        undimmed += Brightness(dark[at]) * 2 < Brightness(bright[at]) ? 0 : 1;
    EXPECT_EQ(undimmed, 0) << "pixels the dimming left bright";
}

class WindowFullBleed : public WindowDrawing, public ::testing::WithParamInterface<SDL_Point> {};

TEST_P(WindowFullBleed, DrawsTheWorldToEveryEdgeAndDimsItAll) {
    Open(GetParam().x, GetParam().y, FramedScene());
    ExpectTheWorldToEveryEdge(*platform, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowFullBleed,
                         testing::Values(SDL_Point{1200, 600}, SDL_Point{600, 1400},
                                         SDL_Point{1280, 720}, SDL_Point{540, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

// The same in a real window on the display there is (a wide desktop window).
TEST(SdlWindow, DrawsTheWorldToTheEdgesOfAWideWindow) {
    if (!Engine::Sdl::DisplayAvailable())
        GTEST_SKIP() << "no display to open a window on";
    Engine::Sdl::PlatformOptions options;
    options.headless = false;
    auto platform = Engine::Sdl::SdlBackend::Create(options);
    ASSERT_NE(platform, nullptr) << SDL_GetError();
    SDL_SetWindowSize(platform->window(), 1200, 600);
    Engine::PointerState pointer;
    SDL_Point size{0, 0};
    for (int settle = 0; settle < 10; ++settle) {
        platform->Present(FramedScene());
        (void)platform->PollEvents(pointer);
        SDL_GetRendererOutputSize(SDL_GetRenderer(platform->window()), &size.x, &size.y);
    }
    platform->Present(FramedScene());
    ASSERT_EQ(size.x, 1200);
    ASSERT_EQ(size.y, 600);
    ExpectTheWorldToEveryEdge(*platform, size);
}

// A screenshot is the frame at 540x960 whatever the window's size, drawn the same way a
// headless run draws it.
// The scene as a headless frame shows it, saved in `folder` and read back: what a window's
// screenshot must equal at any window size.
std::vector<Uint32> HeadlessScenePixels(const TestSupport::TempFolder& folder) {
    Engine::Sdl::PlatformOptions headlessOptions;
    headlessOptions.headless = true;
    auto headless = Engine::Sdl::SdlBackend::Create(headlessOptions);
    if (headless == nullptr)
        return {};
    headless->Present(Scene());
    if (!headless->SaveScreenshot(folder / "headless.png"))
        return {};
    return PngPixels(folder / "headless.png");
}

TEST_F(WindowDrawing, ScreenshotsMatchTheHeadlessFrameAtAnyWindowSize) {
    TestSupport::TempFolder folder("window");
    const std::vector<Uint32> expected = HeadlessScenePixels(folder);
    ASSERT_EQ(expected.size(), 540u * 960u);

    for (const SDL_Point size : {SDL_Point{1200, 1920}, SDL_Point{700, 900}}) {
        Open(size.x, size.y, Scene());
        ASSERT_TRUE(platform->SaveScreenshot(folder / "window.png"));
        EXPECT_EQ(PngPixels(folder / "window.png"), expected) << size.x << "x" << size.y;
        // The window still shows its own frame, and the next equal frame is not drawn.
        const std::int64_t shown = platform->framesShown();
        platform->Present(Scene());
        EXPECT_EQ(platform->framesShown(), shown);
    }
}

// The runtime hands its list over as it shuts down and then clears it: the window, already
// showing that very list, must keep what it shows rather than a pointer into the runtime.
TEST_F(WindowDrawing, KeepsTheLastFrameItWasShownOnceItsOwnerIsGone) {
    TestSupport::TempFolder folder("window-kept");
    const std::vector<Uint32> expected = HeadlessScenePixels(folder);
    ASSERT_FALSE(expected.empty());

    Open(700, 900, DrawList{});
    auto owned = std::make_unique<DrawList>(Scene());
    platform->Show(*owned, true);
    platform->Keep(std::move(*owned));
    *owned = DrawList{};
    owned.reset();
    ASSERT_TRUE(platform->SaveScreenshot(folder / "window.png"));
    EXPECT_EQ(PngPixels(folder / "window.png"), expected);
}

// A word that stops being drawn keeps its texture for a while: a label that blinks or comes
// back is not set again.
TEST(TextTextures, AreKeptForAFewIdleFramesThenDropped) {
    const Engine::Sdl::SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(surface, nullptr);
    const Engine::Sdl::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_NE(renderer, nullptr);
    Engine::Sdl::TextPainter text(*renderer, Engine::Sdl::ConfiguredFontDir());
    using Engine::Sdl::TextPainter;
    const DrawCommand word = Text("Siege", {270, 480});

    text.Draw(word);
    text.EndFrame();
    for (int idle = 1; idle < TextPainter::kKeptIdleFrames; ++idle)
        text.EndFrame();
    EXPECT_EQ(text.keptTextures(), 1u) << "dropped before its idle frames ran out";
    // Drawn again on its last idle frame, it starts over.
    text.Draw(word);
    text.EndFrame();
    for (int idle = 1; idle < TextPainter::kKeptIdleFrames; ++idle)
        text.EndFrame();
    EXPECT_EQ(text.keptTextures(), 1u);
    text.EndFrame();
    EXPECT_EQ(text.keptTextures(), 0u);
}

// One frame's end: when it began, when it ended, whether it was presented with vsync, and
// when the pacer says the next may begin.
struct PaceStep {
    double start;
    double end;
    bool presentWaited;
    double next;
};

struct PaceCase {
    std::string name;
    std::vector<PaceStep> steps;
};

class FramePacing : public ::testing::TestWithParam<PaceCase> {};

constexpr double kPeriod = 1.0 / 60;

TEST_P(FramePacing, KeepsFramesOnTheBeat) {
    Engine::Sdl::FramePacer pacer;
    int index = 0;
    for (const PaceStep& step : GetParam().steps) {
        EXPECT_NEAR(pacer.Next(step.start, step.end, kPeriod, step.presentWaited), step.next, 1e-9)
            << "frame " << index;
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Beats, FramePacing,
    testing::Values(
        // Each frame is due a period after the last was due, however late the sleep ended.
        PaceCase{"OversleepingDoesNotAddUp",
                 {{1.000, 1.002, false, 1.000 + kPeriod},
                  {1.0169, 1.019, false, 1.000 + 2 * kPeriod},
                  {1.0335, 1.040, false, 1.000 + 3 * kPeriod}}},
        // A frame late by less than a period goes on at once and the next one catches up.
        PaceCase{"ALateFrameShortensTheNext",
                 {{1.000, 1.002, false, 1.000 + kPeriod},
                  {1.0167, 1.040, false, 1.000 + 2 * kPeriod},
                  {1.040, 1.045, false, 1.000 + 3 * kPeriod}}},
        // After a stall of more than a period the beat starts again from the late frame.
        PaceCase{"AStallStartsTheBeatAgain",
                 {{1.000, 1.002, false, 1.000 + kPeriod},
                  {1.0167, 1.300, false, 1.300},
                  {1.300, 1.302, false, 1.300 + kPeriod}}},
        // A present that waited for the display's refresh needs no sleep, and the beat goes
        // on from the refresh.
        PaceCase{"AVsyncPresentFollowsTheDisplay",
                 {{1.000, 1.002, false, 1.000 + kPeriod},
                  {1.0167, 1.0330, true, 1.0330},
                  {1.0330, 1.0350, false, 1.0330 + kPeriod}}},
        // A vsync present that came back far too early did not wait: the frame is paced.
        PaceCase{
            "AVsyncPresentThatDidNotWaitIsPaced",
            {{1.000, 1.002, false, 1.000 + kPeriod}, {1.0167, 1.0190, true, 1.000 + 2 * kPeriod}}}),
    [](const auto& info) { return info.param.name; });

// OpenGL drivers by the name they give: those that draw on the processor, and real GPUs (whose
// names may mention LLVM too, as AMD's compiler does).
struct DriverName {
    std::string name;
    std::string glRenderer;
    bool software;
};

class OpenGlDrivers : public ::testing::TestWithParam<DriverName> {};

TEST_P(OpenGlDrivers, AreToldApartByName) {
    EXPECT_EQ(Engine::Sdl::IsSoftwareOpenGlName(GetParam().glRenderer), GetParam().software);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenGlDrivers,
    testing::Values(DriverName{"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
                    DriverName{"Softpipe", "softpipe", true},
                    DriverName{"Swrast", "Mesa DRI swrast", true},
                    DriverName{"OldMesaRasterizer", "Software Rasterizer", true},
                    DriverName{"UpperCase", "LLVMPIPE", true},
                    DriverName{"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                    DriverName{"AmdWithLlvm", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
                               false},
                    DriverName{"Nvidia", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
                    DriverName{"Virgl", "virgl (Intel(R) Iris(R) Xe Graphics)", false}),
    [](const auto& info) { return info.param.name; });

// On a display whose OpenGL is a software driver (a virtual X server has llvmpipe), the window
// draws with SDL's software renderer; a real GPU keeps its OpenGL renderer.
TEST(SdlWindow, NeverDrawsThroughASoftwareOpenGlDriver) {
    if (!Engine::Sdl::DisplayAvailable())
        GTEST_SKIP() << "no display to open a window on";
    Engine::Sdl::PlatformOptions options;
    options.headless = false;
    auto platform = Engine::Sdl::SdlBackend::Create(options);
    ASSERT_NE(platform, nullptr);
    SDL_Renderer* renderer = SDL_GetRenderer(platform->window());
    ASSERT_NE(renderer, nullptr);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    const std::string name = info.name;
    if (name == "software")
        return;
    ASSERT_EQ(name.rfind("opengl", 0), 0u) << name;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    ASSERT_NE(getString, nullptr);
    const unsigned char* driver = getString(0x1F01);
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(Engine::Sdl::IsSoftwareOpenGlName(reinterpret_cast<const char*>(driver)))
        << driver;
}

}  // namespace
