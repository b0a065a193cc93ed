/*
 * Sets up the tutorial's model and view around one shared show flag, which starts as false, and
 * chooses the two ends of the drag hint. With a floorTransform lookup the ends are floors, named
 * by the view or else searched for; without it they are transforms of units. Both searches prefer
 * an enemy of the same type as the unit on the player's bottom floor. Where no pair of towers
 * exists, the ends stay empty.
 */
#include "tutorial/TutorialEntity.h"

#include <utility>

#include "tutorial/TutorialPM.h"
#include "tutorial/TutorialView.h"

namespace Game {

TutorialEntity::TutorialEntity(Ctx ctx)
    : _ctx(std::move(ctx)), show(std::make_shared<Orbant::Reactive::ObservableValue<bool>>(false)) {
    CreatePM();
    CreateView();
}

void TutorialEntity::CreatePM() {
    AddUnsafe(std::make_shared<TutorialPM>(
        TutorialPM::Ctx{show, _ctx.unitsByTowerBlocks, _ctx.gameState}));
}

void TutorialEntity::CreateView() {
    view = Engine::Instantiate<TutorialView>(*_ctx.tutorialPrefab, _ctx.uiRoot.Get());
    TutorialView::Ctx viewCtx{show, {}, {}};
    const bool hasTowers = _ctx.levelInfo != nullptr && _ctx.levelInfo->playerTower &&
                           !_ctx.levelInfo->enemyTowers.empty();
    if (hasTowers && _ctx.floorTransform) {
        std::optional<BlockRef> from = view->dragFromFloor();
        std::optional<BlockRef> to = view->dragToFloor();
        // The view's floors count just as a pair: if one is missing, both are searched for. A
        // failed search leaves the pair incomplete, and then neither end is set.
        if (!from || !to) {
            const auto* player = _ctx.levelInfo->playerTower.get();
            const auto* own = player->towerBlocks.empty()
                                  ? nullptr
                                  : player->towerBlocks.front()->initialUnitInfo.get();
            const auto* enemies = _ctx.levelInfo->enemyTowers.front().get();
            const auto fromFloor = FirstUnitFloor(player, std::nullopt);
            auto toFloor =
                FirstUnitFloor(enemies, own ? std::optional(own->unitType) : std::nullopt);
            // No enemy of the preferred type, so the first floor with a unit of another type will
            // do.
            if (!toFloor)
                toFloor = FirstUnitFloor(enemies, std::nullopt);
            if (fromFloor && toFloor) {
                // Tower -1 means the player's tower here and 0 the first enemy tower, matching
                // where the two floors were found.
                from = BlockRef{-1, *fromFloor};
                to = BlockRef{0, *toFloor};
            }
        }
        if (from && to) {
            viewCtx.dragFrom = _ctx.floorTransform(*from);
            viewCtx.dragTo = _ctx.floorTransform(*to);
        }
    } else if (hasTowers) {
        viewCtx.dragFrom = FirstUnit(_ctx.levelInfo->playerTower.get(), std::nullopt);
        const auto* own =
            _ctx.levelInfo->playerTower->towerBlocks.empty()
                ? nullptr
                : _ctx.levelInfo->playerTower->towerBlocks.front()->initialUnitInfo.get();
        const auto* firstEnemies = _ctx.levelInfo->enemyTowers.front().get();
        viewCtx.dragTo = FirstUnit(firstEnemies, own ? std::optional(own->unitType) : std::nullopt);
        if (!viewCtx.dragTo)
            viewCtx.dragTo = FirstUnit(firstEnemies, std::nullopt);
    }
    view->SetCtx(std::move(viewCtx));
}

std::optional<int> TutorialEntity::FirstUnitFloor(const GameData::TowerInfo* tower,
                                                  std::optional<GameData::UnitType> type) {
    if (tower == nullptr)
        return std::nullopt;
    // Empty floors are counted too, so a tower whose one unit is on the third block gives 3.
    int floor = 1;
    for (const auto& block : tower->towerBlocks) {
        const GameData::UnitInfo* unit = block ? block->initialUnitInfo.get() : nullptr;
        if (unit != nullptr && (!type || unit->unitType == *type))
            return floor;
        ++floor;
    }
    return std::nullopt;
}

Engine::Ref<Engine::Transform> TutorialEntity::FirstUnit(
    const GameData::TowerInfo* tower, std::optional<GameData::UnitType> type) const {
    if (tower == nullptr || !_ctx.unitsTransforms)
        return {};
    for (const auto& block : tower->towerBlocks) {
        const GameData::UnitInfo* unit = block ? block->initialUnitInfo.get() : nullptr;
        if (unit == nullptr || (type && unit->unitType != *type))
            continue;
        // A matching unit without an entry in the map does not end the search; the next floor is
        // tried.
        if (const auto found = _ctx.unitsTransforms->find(unit);
            found != _ctx.unitsTransforms->end())
            return found->second;
    }
    return {};
}

void TutorialEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (view.IsAlive())
        Engine::Destroy(view->gameObject());
}

}  // namespace Game
