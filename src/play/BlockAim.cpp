/*
 * Turns a pointer target into a point on the logical screen as the game stands at the moment of
 * the call. A written point passes straight through. A block reference is resolved to a live tower
 * view, then to a floor, then to its collider's centre projected by the main camera. Nothing is
 * cached, so callers following moving blocks must ask again each frame.
 */
#include "play/BlockAim.h"

#include "engine/drawing/Camera.h"
#include "engine/objects/Runtime.h"
#include "towers/TowerBlockView.h"
#include "towers/TowerView.h"

namespace Game {
namespace {

// The live tower view a block reference names: the player's tower, or the enemy tower whose
// record is the level's enemy tower number `tower`.
const TowerViewBase* FindTowerView(const BlockRef& block, std::string& error) {
    if (!Engine::Runtime::HasCurrent()) {
        error = "the game is not running";
        return nullptr;
    }
    const GameData::LevelInfo* level = nullptr;
    for (const auto& object : Engine::Runtime::Current().objects()) {
        if (object->IsDestroyed())
            continue;
        auto view = object->GetComponent<TowerViewBase>();
        if (!view)
            continue;
        if (block.tower < 0) {
            if (dynamic_cast<const TowerViewPlayer*>(view.Get()))
                return view.Get();
            continue;
        }
        // Remembered beyond the loop so that the error can tell a number the level lacks from a
        // tower that has no live view at present.
        level = view->levelInfo();
        if (!dynamic_cast<const TowerViewEnemy*>(view.Get()) || !level)
            continue;
        // Enemy towers count from 0 and are matched by the identity of their record, not by their
        // contents. With two enemy towers, number 2 fails the size test for every view and ends in
        // "there is no enemy tower 2 (the level has 2)".
        if (static_cast<size_t>(block.tower) < level->enemyTowers.size() &&
            view->towerInfo() == level->enemyTowers[static_cast<size_t>(block.tower)].get()) {
            return view.Get();
        }
    }
    if (block.tower < 0) {
        error = "there is no player tower now";
    } else if (level && static_cast<size_t>(block.tower) >= level->enemyTowers.size()) {
        error = "there is no enemy tower " + std::to_string(block.tower) + " (the level has " +
                std::to_string(level->enemyTowers.size()) + ")";
    } else {
        error = "there is no enemy tower " + std::to_string(block.tower) + " now";
    }
    return nullptr;
}

}  // namespace

std::optional<Engine::Vector2> AimAt(const PointerTarget& target, std::string& error) {
    if (const auto* point = std::get_if<Engine::Vector2>(&target))
        return *point;
    const auto& block = std::get<BlockRef>(target);
    const TowerViewBase* tower = FindTowerView(block, error);
    if (!tower) {
        error = Describe(target) + ": " + error;
        return std::nullopt;
    }
    auto view = tower->FindBlock(block.floor);
    if (!view) {
        error = Describe(target) + ": the tower has no floor " + std::to_string(block.floor) +
                " (it has built " + std::to_string(tower->builtFloorsNumber()) + ")";
        return std::nullopt;
    }
    // The lookup can still return a floor that has been destroyed, so finding a view is not enough
    // to aim at it.
    if (view->IsDestroyedFloor()) {
        error = Describe(target) + ": floor " + std::to_string(block.floor) + " has been destroyed";
        return std::nullopt;
    }
    Engine::Vector3 screen = Engine::Camera::main().WorldToScreenPoint(view->ColliderCenter());
    return Engine::Vector2{screen.x, screen.y};
}

}  // namespace Game
