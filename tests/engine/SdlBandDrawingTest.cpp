/*
 * Draws the same frame twice on two separate 540x960 targets, once with a single painter and once
 * through the band drawing, and requires the two surfaces to hold identical pixels after each
 * round. The frames come from a generator of overlapping shapes with letters put after, before or
 * not at all, so the split between world and text is met in different places. The generator uses
 * no random numbers, which makes a failure repeatable. Both renderers must be flushed before their
 * surfaces are read, as SDL may still hold queued drawing.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/DrawCommands.h"
#include "engine/drawing/DrawList.h"
#include "engine/sdl/BandDrawing.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/ScreenSurface.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::Vector2;
using TestSupport::Command;

// A 540x960 frame target with its renderer and painter, as the headless platform has them.
struct Target {
    Target()
        : surface(Engine::Sdl::NewFrameSurface()),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          painter(*renderer, Engine::Sdl::ConfiguredFontDir()) {}

    // Compares row by row because each surface has its own pitch, and the padding past the last
    // pixel may differ. The row length assumes 4 bytes per pixel. Both surfaces must have the same
    // size, since this one's width and height bound the walk over both.
    [[nodiscard]] bool SamePixels(const Target& other) const {
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const char*>(surface->pixels) + y * surface->pitch;
            const auto* otherRow =
                static_cast<const char*>(other.surface->pixels) + y * other.surface->pitch;
            if (std::memcmp(row, otherRow, static_cast<size_t>(surface->w) * 4) != 0)
                return false;
        }
        return true;
    }

    // Declaration order matters: the surface is built first, then the renderer over it, then the
    // painter that takes the renderer. They are destroyed in the reverse order, so nothing
    // outlives what it draws on.
    Engine::Sdl::SurfaceHandle surface;
    Engine::Sdl::RendererHandle renderer;
    Engine::Sdl::Painter painter;
};

DrawCommand Text(const std::string& text, Vector2 anchor, float maxWidth = 0) {
    DrawCommand command = Command(DrawCommand::Kind::Text, Color{250, 240, 200, 255}, anchor);
    command.text = text;
    command.fontSize = 40;
    command.maxWidth = maxWidth;
    return command;
}

// Shapes of every kind, opaque and translucent, flat and graded, most of them across the
// rows where bands meet, scattered down the whole frame.
std::vector<DrawCommand> World(int count) {
    // The index alone decides place, colour and kind, so the same count gives the same list. With
    // 90 shapes the centres step down by 945 / 90 = 10.5 pixels, far less than the shapes'
    // heights, so neighbours overlap and their drawing order shows.
    std::vector<DrawCommand> shapes;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<float>(i);
        const Vector2 centre{40 + static_cast<float>((i * 97) % 460), 15 + at * 945 / count};
        // Indices 0, 3, 6 and so on are translucent. Three shares no factor with the five kinds,
        // so each kind turns up both translucent and opaque: rectangle 0 has alpha 140, rectangle
        // 5 has 255.
        const auto alpha = static_cast<std::uint8_t>(i % 3 == 0 ? 140 : 255);
        const Color color{static_cast<std::uint8_t>(60 + i * 13 % 190),
                          static_cast<std::uint8_t>(40 + i * 29 % 200), 120, alpha};
        switch (i % 5) {
            case 0: {
                DrawCommand floor = Command(DrawCommand::Kind::Rect, color, centre, {300, 90 + at});
                floor.colorBottom = Color{20, 30, 40, alpha};
                shapes.push_back(floor);
                break;
            }
            case 1: {
                DrawCommand block =
                    Command(DrawCommand::Kind::RoundedRect, color, centre, {180, 120}, 18);
                block.colorBottom = Color{200, 120, 60, 255};
                shapes.push_back(block);
                break;
            }
            case 2:
                shapes.push_back(Command(DrawCommand::Kind::Circle, color, centre, {}, 30 + at));
                break;
            case 3:
                // The odd indices give outlines and the even ones filled shapes: circle 3 is a
                // ring 9 wide, circle 8 a disc.
                shapes.push_back(
                    Command(DrawCommand::Kind::Circle, color, centre, {}, 70, i % 2 ? 9 : 0));
                break;
            default: {
                DrawCommand polygon =
                    Command(DrawCommand::Kind::Polygon, color, {}, {}, 0, i % 2 ? 6 : 0);
                polygon.points = {centre + Vector2{-90, -100}, centre + Vector2{110, -20},
                                  centre + Vector2{20, 130}};
                shapes.push_back(polygon);
                break;
            }
        }
    }
    return shapes;
}

Engine::DrawList Frame(std::vector<DrawCommand> commands) {
    Engine::DrawList frame;
    frame.clearColor = Color{135, 196, 235, 255};
    frame.commands = std::move(commands);
    return frame;
}

// Whether the world is drawn in bands or not, every frame comes out pixel for pixel as one
// painter draws it alone, the second time (its letters kept) as the first.
TEST(SdlBandDrawing, DrawsEveryFrameAsOnePainterAlone) {
    std::vector<DrawCommand> worldThenLetters = World(90);
    worldThenLetters.push_back(Text("Skip level", {270, 330}));
    worldThenLetters.push_back(
        Command(DrawCommand::Kind::RoundedRect, Color{0, 0, 0, 120}, {270, 330}, {400, 80}, 20));
    worldThenLetters.push_back(Text("Drag your soldier onto the enemy", {270, 640}, 200));
    std::vector<DrawCommand> lettersFirst = World(60);
    lettersFirst.insert(lettersFirst.begin(), Text("12", {100, 100}));
    std::vector<DrawCommand> fewShapes = World(8);
    fewShapes.push_back(Text("7", {300, 500}));
    struct Case {
        const char* name;
        Engine::DrawList frame;
    };
    const std::vector<Case> cases = {{"the world, then letters", Frame(worldThenLetters)},
                                     {"the world alone", Frame(World(120))},
                                     {"letters first", Frame(lettersFirst)},
                                     {"a few shapes", Frame(fewShapes)}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Target alone;
        Target banded;
        Engine::Sdl::BandDrawing bands(*banded.surface);
        // The targets and the band drawing live through both rounds, so the second one meets
        // whatever the first left behind.
        for (int time = 0; time < 2; ++time) {
            alone.painter.Draw(row.frame);
            SDL_RenderFlush(alone.renderer.get());
            bands.Draw(row.frame, *banded.renderer, banded.painter);
            SDL_RenderFlush(banded.renderer.get());
            EXPECT_TRUE(banded.SamePixels(alone)) << "drawing " << time + 1;
        }
    }
}

}  // namespace
