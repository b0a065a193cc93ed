/*
 * Judges whether the towers of a played line fit the gameplay camera's screen. The tower tops are
 * measured first, by instantiating their templates and taking the bounds of their shapes.
 * CheckFraming then adds those extents to the tallest floor count of each tower, projects the
 * result through the level's camera and compares it with the top band and the screen's edges. The
 * extents depend on the templates alone, so one measurement can serve many levels.
 */
#include "solver/Framing.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/content/Template.h"
#include "engine/drawing/Camera.h"
#include "engine/drawing/Shapes.h"

namespace Game {

namespace {

constexpr float kWidth = Engine::Camera::kScreenWidth;
constexpr float kHeight = Engine::Camera::kScreenHeight;

// The highest point and the widest reach of one shape, in world units from the template root.
void Extend(const Engine::Shape& shape, TowerTopExtent& extent) {
    const Engine::Vector3 at = shape.transform().position();
    const Engine::Vector3 scale = shape.transform().lossyScale();
    const float x = at.x + shape.offset.x * scale.x;
    const float y = at.y + shape.offset.y * scale.y;
    float up = 0;
    float side = 0;
    if (const auto* rect = dynamic_cast<const Engine::RectShape*>(&shape)) {
        up = rect->size.y / 2;
        side = rect->size.x / 2;
    } else if (const auto* circle = dynamic_cast<const Engine::CircleShape*>(&shape)) {
        up = side = circle->radius;
    } else if (const auto* polygon = dynamic_cast<const Engine::PolygonShape*>(&shape)) {
        // Only points above the polygon's own origin raise the top, since the height starts at 0,
        // while the reach takes the further of left and right.
        for (const Engine::Vector2 point : polygon->points) {
            up = std::max(up, point.y);
            side = std::max(side, std::fabs(point.x));
        }
    }
    // A mirrored shape has a negative scale, hence the absolute values: a half width of 1 at x =
    // -0.5 with scale -2 reaches 0.5 + 2 = 2.5.
    extent.height = std::max(extent.height, y + up * std::fabs(scale.y));
    extent.halfWidth = std::max(extent.halfWidth, std::fabs(x) + side * std::fabs(scale.x));
}

// A missing template measures as zero, so the tower then ends at its top floor.
TowerTopExtent Measure(const Engine::Template* top) {
    TowerTopExtent extent;
    if (top == nullptr)
        return extent;
    Engine::GameObject& object = Engine::Instantiate(*top);
    for (const auto& shape : object.GetComponentsInChildren<Engine::Shape>())
        Extend(*shape, extent);
    Engine::Destroy(object);
    return extent;
}

}  // namespace

TowerTopExtents MeasureTowerTops(const GameData::ContentProvider& provider) {
    return MeasureTowerTops(provider.Tower().PlayerTowerTop(), provider.Tower().EnemyTowerTop());
}

TowerTopExtents MeasureTowerTops(const Engine::Template* playerTop,
                                 const Engine::Template* enemyTop) {
    return {Measure(playerTop), Measure(enemyTop)};
}

FramingResult CheckFraming(const GameData::LevelInfo& level, const LineResult& line,
                           const SolverLayout& layout, const TowerTopExtents& tops) {
    const GameData::CmCameraSettings defaults;
    const auto& settings = level.gameplayCameraSettings ? *level.gameplayCameraSettings : defaults;
    // Towers stand at z = 0; the camera looks along +z from in front of them and, settled,
    // stands half a gap from each tower it shows.
    Engine::Camera camera;
    camera.position = settings.position;
    camera.fieldOfView = settings.FieldOfView;
    const float pixelsPerUnit = camera.PixelsPerUnit(std::fabs(camera.position.z));
    const auto screenY = [&](float worldY) {
        return camera.WorldToScreenPoint({camera.position.x, worldY, 0}).y;
    };
    const float topBand = layout.playArea.top;

    FramingResult result;
    // Screen y grows downwards, so the search for the highest point starts at the bottom edge and
    // stays there when no tower is in view.
    result.highestTop = kHeight;
    std::ostringstream problems;
    // Slot 0 is the player's tower and slot n is enemy tower n - 1; a count of 0 floors is
    // skipped.
    for (std::size_t slot = 0; slot < line.tallestInView.size(); ++slot) {
        const int floors = line.tallestInView[slot];
        if (floors == 0)
            continue;
        const TowerTopExtent& top = slot == 0 ? tops.player : tops.enemy;
        // With a first floor at 1, a gap of 2, three floors and a top of 1.5, the tower ends at 1
        // + 2 * 3 + 1.5 = 8.5.
        const float topY = screenY(layout.firstFloorHeight +
                                   layout.floorsGap * static_cast<float>(floors) + top.height);
        const float reach = (layout.towersGap / 2 + top.halfWidth) * pixelsPerUnit;
        result.highestTop = std::min(result.highestTop, topY);
        const std::string name =
            slot == 0 ? "the player's tower" : "enemy tower " + std::to_string(slot - 1);
        if (topY < topBand) {
            problems << (result.ok ? "" : "; ") << name << " at " << floors << " floors reaches y "
                     << std::lround(topY) << " (the top band ends at " << std::lround(topBand)
                     << ")";
            // Also tells the next problem that it needs a separator in front.
            result.ok = false;
        } else if (screenY(0) > kHeight || kWidth / 2 + reach > kWidth) {
            problems << (result.ok ? "" : "; ") << name << " leaves the screen";
            result.ok = false;
        }
    }
    result.problem = problems.str();
    return result;
}

}  // namespace Game
