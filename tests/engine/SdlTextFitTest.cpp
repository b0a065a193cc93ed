#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/DrawCommands.h"
#include "common/TestFiles.h"
#include "engine/objects/Platform.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlPlatform.h"

// Numbers of every length stay inside the shapes that hold them: the road map's level circles
// and the units' health badges, as the shipped templates draw them. A label too wide for its
// limit is set smaller; a single stray column of a digit outside its circle is a fault.
namespace {

namespace fs = std::filesystem;
using Engine::Color;
using Engine::DrawCommand;
using Engine::Vector2;
using TestSupport::Command;

constexpr Color kShapeColor{40, 90, 200, 255};
constexpr Color kInk{255, 255, 255, 255};
constexpr Vector2 kAt{270, 480};

nlohmann::json ReadTemplate(const std::string& name) {
    std::ifstream in(fs::path(STACKSIEGE_CONTENT_DIR) / "templates" / name);
    return nlohmann::json::parse(in);
}

const nlohmann::json& Child(const nlohmann::json& node, const std::string& name) {
    for (const auto& child : node.at("children")) {
        if (child.at("name") == name)
            return child;
    }
    throw std::runtime_error("no child " + name);
}

const nlohmann::json& ComponentOf(const nlohmann::json& node, const std::string& type) {
    for (const auto& component : node.at("components")) {
        if (component.at("type") == type)
            return component;
    }
    throw std::runtime_error("no component " + type);
}

// A number in its holder, in screen pixels: the holder's outer outline (a circle when
// `points` is empty) and the label's size and width limit.
struct Holder {
    std::string name;
    float radius = 0;
    std::vector<Vector2> points;
    float fontSize = 0;
    float maxWidth = 0;
};

Holder RoadMapCircle(const std::string& circle) {
    const nlohmann::json roadMap = ReadTemplate("ui_road_map.json");
    const auto& node = Child(Child(roadMap, "Strip"), circle);
    const auto& label = ComponentOf(Child(node, "Label"), "TextShape");
    return {"road map " + circle,
            ComponentOf(node, "CircleShape").at("radius").get<float>(),
            {},
            label.at("fontSize").get<float>(),
            label.at("maxWidth").get<float>()};
}

// A badge of the player's soldier drawn `pixelsPerUnit` screen pixels to a world unit.
Holder Badge(const std::string& badge, float pixelsPerUnit) {
    const nlohmann::json unit = ReadTemplate("unit_player_soldier.json");
    const auto& node = Child(Child(unit, "badges"), badge);
    const auto& label = ComponentOf(node, "TextShape");
    Holder holder{badge + " badge at " + std::to_string(static_cast<int>(pixelsPerUnit)) + " px",
                  0,
                  {},
                  label.at("fontSize").get<float>() * pixelsPerUnit,
                  label.at("maxWidth").get<float>() * pixelsPerUnit};
    const auto& outer = node.at("components").at(0);
    if (outer.at("type") == "CircleShape") {
        holder.radius = outer.at("radius").get<float>() * pixelsPerUnit;
    } else {
        // World y points up, the screen's down.
        for (const auto& point : outer.at("points"))
            holder.points.push_back(
                {point[0].get<float>() * pixelsPerUnit, -point[1].get<float>() * pixelsPerUnit});
    }
    return holder;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0F, 1.0F);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether a point (relative to the holder's centre) lies in the holder, give or take the
// pixel that antialiasing blurs over its edge.
bool Inside(const Holder& holder, Vector2 p) {
    constexpr float kEdge = 1.5F;
    if (holder.points.empty())
        return std::hypot(p.x, p.y) <= holder.radius + kEdge;
    bool in = false;
    const auto& points = holder.points;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        if (DistanceToSegment(p, points[j], points[i]) <= kEdge)
            return true;
        if ((points[i].y > p.y) != (points[j].y > p.y) &&
            p.x < (points[j].x - points[i].x) * (p.y - points[i].y) / (points[j].y - points[i].y) +
                      points[i].x) {
            in = !in;
        }
    }
    return in;
}

struct TextFitRow {
    Holder holder;
    std::string text;
};

std::vector<TextFitRow> Rows() {
    std::vector<TextFitRow> rows;
    for (const int level : {1, 100, 1000, 99999}) {
        rows.push_back({RoadMapCircle("Current"), std::to_string(level)});
        rows.push_back({RoadMapCircle("Next"), std::to_string(level + 1)});
    }
    // Below 50 the round badge, from 50 the shield: one to two digits and two to six.
    for (const float scale : {44.0F, 120.0F}) {
        for (const char* health : {"7", "49"})
            rows.push_back({Badge("round", scale), health});
        for (const char* health : {"50", "999", "4096", "65536", "999999"})
            rows.push_back({Badge("shield", scale), health});
    }
    return rows;
}

class SdlTextFit : public ::testing::TestWithParam<TextFitRow> {};

TEST_P(SdlTextFit, EveryGlyphPixelLiesInsideItsShape) {
    const TextFitRow& row = GetParam();
    TestSupport::TempFolder folder("text-fit");
    Engine::Sdl::PlatformOptions options;
    options.headless = true;
    options.fontDir = Engine::Sdl::ConfiguredFontDir();
    auto platform = Engine::Sdl::CreatePlatform(options);
    ASSERT_NE(platform, nullptr);

    Engine::DrawList list;
    list.clearColor = Color{0, 0, 0, 255};
    if (row.holder.points.empty()) {
        list.commands.push_back(
            Command(DrawCommand::Kind::Circle, kShapeColor, kAt, {}, row.holder.radius));
    } else {
        DrawCommand shape = Command(DrawCommand::Kind::Polygon, kShapeColor, {});
        for (const Vector2 point : row.holder.points)
            shape.points.push_back({kAt.x + point.x, kAt.y + point.y});
        list.commands.push_back(shape);
    }
    DrawCommand label = Command(DrawCommand::Kind::Text, kInk, kAt);
    label.text = row.text;
    label.fontSize = row.holder.fontSize;
    label.maxWidth = row.holder.maxWidth;
    label.bold = true;
    list.commands.push_back(label);
    platform->Present(list);
    ASSERT_TRUE(platform->SaveScreenshot(folder / "fit.png"));

    const Engine::Sdl::SurfaceHandle loaded(IMG_Load((folder / "fit.png").c_str()));
    ASSERT_NE(loaded, nullptr);
    const Engine::Sdl::SurfaceHandle image(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    int ink = 0;
    int outside = 0;
    for (int y = 0; y < image->h; ++y) {
        const auto* line = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(image->pixels) +
            static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(image->pitch));
        for (int x = 0; x < image->w; ++x) {
            Color c;
            SDL_GetRGBA(line[x], image->format, &c.r, &c.g, &c.b, &c.a);
            // The shape's blue never has a red channel this high; the letters' white does,
            // and so does their antialiased rim on the blue or on the black.
            if (c.r < 110)
                continue;
            ++ink;
            const Vector2 p{static_cast<float>(x) + 0.5F - kAt.x,
                            static_cast<float>(y) + 0.5F - kAt.y};
            if (!Inside(row.holder, p))
                ++outside;
        }
    }
    EXPECT_GT(ink, 6) << "the number is drawn";
    EXPECT_EQ(outside, 0) << row.text << " in the " << row.holder.name;
}

INSTANTIATE_TEST_SUITE_P(ShippedHolders, SdlTextFit, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<TextFitRow>& info) {
                             std::string name = info.param.holder.name + " " + info.param.text;
                             for (char& c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0)
                                     c = '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

}  // namespace
