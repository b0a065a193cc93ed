/*
 * Builds a tower in the scene and then keeps its top in step with its floors. SetCtx subscribes to
 * the two floor channels, places the tower and stacks base, blocks and top; from then on gainFloor
 * adds a block and lifts the top, while destroyFloor slides the top down. Both paths share
 * _topStackedY, the height where the top comes to rest. A gain moves the top's transform at once
 * and animates just the offsets of its shapes, whereas a loss animates the transform itself.
 */
#include "towers/TowerView.h"

#include <memory>
#include <utility>
#include <vector>

#include "audio/SoundSystem.h"
#include "engine/content/Template.h"
#include "engine/drawing/Shapes.h"
#include "engine/objects/Random.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Tween.h"
#include "engine/storage/FlagSetting.h"
#include "engine/storage/Prefs.h"
#include "towers/FloorMotion.h"
#include "towers/TowerBlockEntity.h"
#include "towers/TowerBlockView.h"

namespace Game {

namespace {

// Duration of the top's slide down by one floor, in seconds of game time.
constexpr float kPutDownDuration = 0.3F;

// The transform must already be owned by a shared_ptr, or shared_from_this throws.
Engine::Ref<Engine::Transform> RefOf(Engine::Transform& transform) {
    return Engine::Ref<Engine::Transform>(
        std::static_pointer_cast<Engine::Transform>(transform.shared_from_this()));
}

}  // namespace

void TowerViewBase::SetCtx(Ctx ctx) {
    _ctx = std::move(ctx);
    _transform = RefOf(transform());
    // The skip leaves out the value the channel already holds, such as the 0 it was made with,
    // which is no floor number.
    Engine::AddTo(_ctx.destroyFloor->SubscribeWithSkip([this](int) { PutDownTheTop(); }), *this);
    Engine::AddTo(_ctx.gainFloor->Subscribe([this] { GainFloor(); }), *this);
    // The tower's sounds: an enemy floor crumbling, the player's tower growing.
    Engine::AddTo(_ctx.destroyFloor->SubscribeWithSkip(
                      [](int) { Audio::Sounds::Play(Audio::SoundEffect::FloorLost); }),
                  *this);
    Engine::AddTo(
        _ctx.gainFloor->Subscribe([] { Audio::Sounds::Play(Audio::SoundEffect::FloorGained); }),
        *this);
    // The position has to be set before building, because base and top are placed at world points
    // taken from this transform.
    SetPosition();
    BuildTower();
}

// Base and top stand straight above the tower's origin along the world's up axis, whatever
// the tower's own rotation; only the blocks follow its local up.
Engine::Vector3 TowerViewBase::WorldPointAtHeight(float height) const {
    return transform().position() + Engine::Vector3::Up() * height;
}

void TowerViewBase::BuildTower() {
    const auto& towerContent = _ctx.contentProvider->Tower();
    if (const Engine::Template* base = towerContent.TowerBase()) {
        Engine::Instantiate(*base, transform().position(), Engine::Quaternion::Identity(),
                            &transform());
    }
    CreateTowerBlocks();
    const Engine::Template* top = _ctx.towerInfo->side == GameData::UnitSide::PLAYER
                                      ? towerContent.PlayerTowerTop()
                                      : towerContent.EnemyTowerTop();
    const auto& settings = _ctx.contentProvider->Settings().TowerSettings();
    const int floors = static_cast<int>(_ctx.towerInfo->towerBlocks.size());
    // The top takes the place the next floor would have. With a first height of 1 and a gap of 2,
    // three floors stand at 1, 3 and 5 and the top at 7.
    const float height =
        settings.FirstFloorHeight() + settings.FloorsGap() * static_cast<float>(floors);
    if (top != nullptr) {
        Engine::GameObject& topObject = Engine::Instantiate(
            *top, WorldPointAtHeight(height), Engine::Quaternion::Identity(), &transform());
        towerTopTransform = RefOf(topObject.transform());
        _topStackedY = topObject.transform().position().y;
    }
}

void TowerViewBase::CreateTowerBlocks() {
    const auto& blocks = _ctx.towerInfo->towerBlocks;
    for (size_t floor = 0; floor < blocks.size(); ++floor) {
        CreateTowerBlock(static_cast<int>(floor), blocks[floor].get());
    }
}

void TowerViewBase::CreateTowerBlock(int floor, const GameData::TowerBlockInfo* info) {
    const auto& prefabs = _ctx.contentProvider->Tower().TowerBlockPrefabs();
    // The look is drawn at random for each floor, so the content must hold at least one block
    // prefab.
    const auto pick = Engine::Random::Range(0, static_cast<int>(prefabs.size()));
    const Engine::Template* prefab = prefabs.at(static_cast<size_t>(pick));

    const auto& settings = _ctx.contentProvider->Settings().TowerSettings();
    const Engine::Vector3 localPosition =
        Engine::Vector3::Up() *
        (settings.FloorsGap() * static_cast<float>(floor) + settings.FirstFloorHeight());

    // A floor with no starting unit is still entered in the map, with a null unit, rather than
    // left out.
    _ctx.unitsByTowerBlocks->Set(info, info->initialUnitInfo.get());
    (*_ctx.towerBlocksByTowers)[_ctx.towerInfo].Add(info);

    auto block = Engine::MakeShared<TowerBlockEntity>(TowerBlockEntity::Ctx{
        .onInputEndOnTowerBlock = _ctx.onInputEndTowerBlock,
        .unitsByTowerBlocks = _ctx.unitsByTowerBlocks,
        .unitsTransforms = _ctx.unitsTransforms,
        .destroyFloor = _ctx.destroyFloor,
        .startingLocalPosition = localPosition,
        .viewPrefab = prefab,
        .rootTransform = _transform,
        .towerBlockInfo = info,
        .unitSide = _ctx.towerInfo->side,
        .contentProvider = _ctx.contentProvider,
        .floorNumber = floor + 1,
    });
    // AddTo ties the block to this view's lifetime and needs the pointer before the next line
    // moves it into _blocks, where FindBlock looks it up.
    Engine::AddTo(block, *this);
    _blocks.push_back(std::move(block));
    ++_builtFloorsNumber;
}

void TowerViewBase::GainFloor() {
    // The floor's record is the one the rules made for it; the level owns it.
    if (!_ctx.lastDrop || !_ctx.lastDrop->floorGained)
        return;
    // The count before the call is the new floor's zero-based index: after three floors, 3 gives
    // floor number 4. The call then raises the count to 4, which RaiseTheTop reads, so the top
    // must be raised afterwards.
    CreateTowerBlock(_builtFloorsNumber, _ctx.lastDrop->floorGained->block);
    if (auto grown = _blocks.back()->blockView())
        grown->GrowIn();
    RaiseTheTop();
}

void TowerViewBase::RaiseTheTop() {
    if (!towerTopTransform.IsAlive())
        return;
    const auto& settings = _ctx.contentProvider->Settings().TowerSettings();
    // Read before the move, since the look starts its ride from the old height.
    const float from = towerTopTransform->position().y;
    towerTopTransform->SetPosition(
        WorldPointAtHeight(settings.FirstFloorHeight() +
                           settings.FloorsGap() * static_cast<float>(_builtFloorsNumber)));
    _topStackedY = towerTopTransform->position().y;
    // Disposing a running ride puts the shapes in their end state. This must happen before
    // RideTheTopUp records their offsets again, or an offset caught midway would be taken for the
    // resting one.
    if (_topRise)
        _topRise->Dispose();
    _topRise = nullptr;
    // The top stands in its new place at once; its look rides there on the floor growing
    // under it. With reduced motion the look is there at once too.
    if (Engine::ReadFlag(Engine::PlayerPrefs::Current(), Engine::kReducedMotionSetting))
        return;
    _topRise = RideTheTopUp(*towerTopTransform, from, _topStackedY);
}

Orbant::Framework::DisposablePtr TowerViewBase::RideTheTopUp(Engine::Transform& top, float from,
                                                             float to) {
    struct Part {
        Engine::Ref<Engine::Shape> shape;
        Engine::Vector2 offset;
    };
    // Shared by the copies of place that the tween and the disposable hold. Each part keeps its
    // starting offset, so a step sets that offset plus the lift and errors do not add up.
    auto parts = std::make_shared<std::vector<Part>>();
    for (auto& shape : top.gameObject().GetComponentsInChildren<Engine::Shape>())
        parts->push_back({shape, shape->offset});
    // The top's own scale and turn are its template's: its look is lifted along world up.
    const float unitsPerWorld = top.lossyScale().y != 0 ? 1 / top.lossyScale().y : 1;
    const auto place = [parts, from, to, unitsPerWorld](float t) {
        // The lift is measured down from the final height, so it is negative on the way. Riding
        // from 5 to 7, a height of 6 gives -1 world unit, which at a vertical scale of 2 becomes
        // an offset of -0.5.
        const float lift = (FloorMotion::TopHeight(from, to, t) - to) * unitsPerWorld;
        for (const Part& part : *parts) {
            if (Engine::Shape* shape = part.shape.Get()) {
                shape->offset = part.offset + Engine::Vector2{0, lift};
                shape->Restyle();
            }
        }
    };
    // The transform already stands at the new height, so the look is put back to its start here
    // instead of waiting for the tween's first step.
    place(0);
    auto tween = Engine::TweenProgress(top, FloorMotion::kGrowSeconds, Engine::Ease::Linear, place);
    // The tween is stopped first so that it cannot overwrite the end state set after it.
    return Orbant::Framework::MakeDisposable([tween, place] {
        tween->Dispose();
        place(1);
    });
}

void TowerViewBase::PutDownTheTop() {
    if (!towerTopTransform.IsAlive())
        return;
    // Like a floor, the top always lands one floor below where its previous slide lands.
    _topStackedY -= _ctx.contentProvider->Settings().TowerSettings().FloorsGap();
    // The target comes from the stored height, not the current one: with a gap of 2, a second loss
    // during a slide from 7 to 5 aims at 3.
    Engine::AddTo(Engine::TweenMoveY(*towerTopTransform, _topStackedY, kPutDownDuration,
                                     Engine::Ease::InQuad),
                  *this);
}

Engine::Ref<TowerBlockViewBase> TowerViewBase::FindBlock(int floorNumber) const {
    // Destroyed floors keep their slot, so a number stays valid: floor 3 is at index 2 for good.
    if (floorNumber < 1 || floorNumber > static_cast<int>(_blocks.size()))
        return {};
    return _blocks[static_cast<size_t>(floorNumber - 1)]->blockView();
}

void TowerViewPlayer::SetPosition() {
    const float gap = ctx().contentProvider->Settings().GameSettings().towersGap;
    transform().SetPosition(Engine::Vector3::Left() * gap / 2);
}

void TowerViewPlayer::OnFloorDestroy() {}

void TowerViewEnemy::SetPosition() {
    const float gap = ctx().contentProvider->Settings().GameSettings().towersGap;
    const auto& towers = ctx().levelInfo->enemyTowers;
    int index = 0;
    for (size_t i = 0; i < towers.size(); ++i) {
        if (towers[i].get() == ctx().towerInfo) {
            index = static_cast<int>(i);
            break;
        }
    }
    // With a gap of 10 the enemy towers stand at x 5, 15 and 25 and the player's at -5, so
    // neighbours are one gap apart. A tower not found in the list takes the first place.
    transform().SetPosition(Engine::Vector3{gap * static_cast<float>(index) + gap * 0.5F, 0, 0});
}

void TowerViewEnemy::OnFloorDestroy() {
    PutDownTheTop();
}

}  // namespace Game
