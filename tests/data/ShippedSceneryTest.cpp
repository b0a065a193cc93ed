#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

json ReadContentFile(const std::string& relativePath) {
    std::ifstream file(std::string(STACKSIEGE_CONTENT_DIR) + "/" + relativePath);
    return json::parse(file);
}

// A horizontal stretch of the world, in world units.
struct Span {
    double left = 0;
    double right = 0;
};

// The widest page shape the game is played in: 1280x720 shows 1706.7 logical pixels across
// the layout's 960 of height, so the world shows that much wider than high.
constexpr double kWideWindowAspect = 1706.67 / 960.0;
constexpr double kDefaultCameraZ = -132;
constexpr double kDefaultFieldOfView = 10;
constexpr double kPi = 3.14159265358979323846;

// What the levels naming a scene show of the world at depth `z`, the camera sliding from the
// player's tower to the last enemy tower, in the wide window.
struct SceneUse {
    std::vector<std::string> levels;
    double towersLeft = 0;
    double towersRight = 0;
    double nearestCameraZ = kDefaultCameraZ;
    double widestFieldOfView = kDefaultFieldOfView;

    [[nodiscard]] Span ShownAt(double z) const {
        const double halfHeight =
            (z - nearestCameraZ) * std::tan(widestFieldOfView / 2 * kPi / 180);
        const double halfWidth = halfHeight * kWideWindowAspect;
        return {towersLeft - halfWidth, towersRight + halfWidth};
    }
};

// The shipped levels by the scene they are played in; the first of each has its towers'
// extent, the camera and the field of view merged in from all of them.
std::map<std::string, SceneUse> ScenesOfShippedLevels() {
    const json content = ReadContentFile("content.json");
    const double gap = content.at("settings").at("gameSettings").value("towersGap", 6.0);
    std::map<std::string, SceneUse> uses;
    for (const auto& path : content.at("levels")) {
        const json level = ReadContentFile(path.get<std::string>());
        const std::string scene = level.value("environmentSceneName", "");
        if (scene.empty())
            continue;
        const bool first = uses.count(scene) == 0;
        SceneUse& use = uses[scene];
        const double towers = static_cast<double>(level.at("enemyTowers").size());
        double cameraZ = kDefaultCameraZ;
        double fieldOfView = kDefaultFieldOfView;
        if (level.contains("gameplayCameraSettings")) {
            const auto& camera = level.at("gameplayCameraSettings");
            if (camera.contains("position"))
                cameraZ = camera.at("position").at(2).get<double>();
            fieldOfView = camera.value("FieldOfView", kDefaultFieldOfView);
        }
        const double left = -gap / 2;
        const double right = gap * (towers - 1) + gap / 2;
        use.towersLeft = first ? left : std::min(use.towersLeft, left);
        use.towersRight = first ? right : std::max(use.towersRight, right);
        use.nearestCameraZ = first ? cameraZ : std::max(use.nearestCameraZ, cameraZ);
        use.widestFieldOfView = first ? fieldOfView : std::max(use.widestFieldOfView, fieldOfView);
        use.levels.push_back(path.get<std::string>());
    }
    return uses;
}

// The horizontal extent of one shape of an object at (`x`, `y`), when the shape stands on the
// ground: it rises above the ground line (y 0) from at or below it, where the ground strip
// hides its foot. Nothing for any other shape, and for the background.
std::optional<Span> GroundExtentOf(const json& shape, double x, double y) {
    if (shape.value("background", false))
        return std::nullopt;
    if (shape.contains("offset")) {
        x += shape.at("offset").at(0).get<double>();
        y += shape.at("offset").at(1).get<double>();
    }
    const std::string type = shape.at("type");
    Span span;
    double bottom = 0;
    double top = 0;
    if (type == "CircleShape") {
        const double radius = shape.at("radius");
        span = {x - radius, x + radius};
        bottom = y - radius;
        top = y + radius;
    } else if (type == "RectShape") {
        const double halfWidth = shape.at("size").at(0).get<double>() / 2;
        const double halfHeight = shape.at("size").at(1).get<double>() / 2;
        span = {x - halfWidth, x + halfWidth};
        bottom = y - halfHeight;
        top = y + halfHeight;
    } else if (type == "PolygonShape") {
        span = {1e9, -1e9};
        bottom = 1e9;
        top = -1e9;
        for (const auto& point : shape.at("points")) {
            span.left = std::min(span.left, x + point.at(0).get<double>());
            span.right = std::max(span.right, x + point.at(0).get<double>());
            bottom = std::min(bottom, y + point.at(1).get<double>());
            top = std::max(top, y + point.at(1).get<double>());
        }
    } else {
        return std::nullopt;
    }
    if (bottom > 0 || top <= 0)
        return std::nullopt;
    return span;
}

// Whether the spans, put together, cover `wanted` without a gap.
bool Covers(std::vector<Span> spans, Span wanted) {
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    double reached = wanted.left;
    for (const Span& span : spans) {
        if (span.left > reached)
            break;
        reached = std::max(reached, span.right);
    }
    return reached >= wanted.right;
}

// The shapes standing on the ground (hills, walls, ridges, the sea), by depth.
std::map<double, std::vector<Span>> GroundRowsOf(const json& scene) {
    std::map<double, std::vector<Span>> rows;
    for (const auto& object : scene.at("objects")) {
        if (!object.contains("position"))
            continue;
        const auto& position = object.at("position");
        for (const auto& shape : object.at("components")) {
            auto span =
                GroundExtentOf(shape, position.at(0).get<double>(), position.at(1).get<double>());
            if (span)
                rows[position.at(2).get<double>()].push_back(*span);
        }
    }
    return rows;
}

TEST(ShippedScenery, EveryBandOfGeneratedLevelsHasAPlaceOfItsOwn) {
    const json content = ReadContentFile("content.json");
    std::vector<std::string> bands;
    int index = 0;
    for (const auto& path : content.at("levels")) {
        const std::string name = path;
        if (name.rfind("levels/generated/", 0) != 0)
            continue;
        const std::string scene = ReadContentFile(name).value("environmentSceneName", "");
        if (index % 10 == 0)
            bands.push_back(scene);
        else
            EXPECT_EQ(scene, bands.back()) << name << " leaves the scenery of its band";
        ++index;
    }
    ASSERT_GE(bands.size(), 2u);
    const std::set<std::string> distinct(bands.begin(), bands.end());
    EXPECT_EQ(distinct.size(), bands.size()) << "two bands of generated levels share a scene";
}

TEST(ShippedScenery, EverySceneFileIsPlayedSomewhere) {
    const auto uses = ScenesOfShippedLevels();
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(STACKSIEGE_CONTENT_DIR) + "/scenes")) {
        const std::string name = entry.path().stem().string();
        if (name == "start")
            continue;
        EXPECT_EQ(uses.count(name), 1u) << "scenes/" << name << ".json is named by no level";
    }
}

// The world is drawn to the window's edges: every scene must hold a row of shapes on the
// ground wide enough that no level played in it shows bare sky beside the row in a wide
// window, wherever its camera stands (the ground strip below is the start scene's, or the
// scene's own, which the drawing stretches).
TEST(ShippedScenery, EverySceneReachesTheEdgesOfAWideWindow) {
    for (const auto& [name, use] : ScenesOfShippedLevels()) {
        SCOPED_TRACE("scenes/" + name + ".json, played in " + use.levels.front());
        const json scene = ReadContentFile("scenes/" + name + ".json");
        bool covered = false;
        for (const auto& [z, spans] : GroundRowsOf(scene))
            covered = covered || Covers(spans, use.ShownAt(z));
        EXPECT_TRUE(covered) << "no row on the ground reaches both edges";
    }
}

TEST(ShippedScenery, CoverageNeedsTheWholeStretchWithoutAGap) {
    struct Case {
        std::vector<Span> spans;
        bool covers;
    };
    const Span wanted{-10, 10};
    const std::vector<Case> cases = {
        {{{-12, 0}, {-1, 12}}, true}, {{{-1, 12}, {-12, 0}}, true}, {{{-12, 0}, {1, 12}}, false},
        {{{-9, 12}}, false},          {{{-12, 9}}, false},          {{}, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Covers(row.spans, wanted), row.covers);
}

}  // namespace
