/*
 * Keeps one unit's entry in the shared health map. Construction subscribes to drag, merge and
 * fight notifications and then writes the starting health; later merges and won fights add to
 * whatever the map holds at that moment. The handlers compare unit pointers, so a notification
 * about another unit leaves this one's health alone.
 */
#include "level/UnitPM.h"

#include <utility>

namespace Game {

namespace {

// Health sums are not capped; like the game's 32-bit health everywhere else they wrap around
// instead of overflowing (which would be undefined in C++).
int AddHealth(int health, int gained) {
    // Unsigned addition wraps by definition: 2147483647 + 1 gives 2147483648, which converts back
    // to -2147483648.
    return static_cast<int>(static_cast<unsigned int>(health) + static_cast<unsigned int>(gained));
}

}  // namespace

UnitPMBase::UnitPMBase(Ctx ctx) : _ctx(std::move(ctx)) {
    AddUnsafe(_ctx.draggedUnit->Subscribe(
        [this](const GameData::UnitInfo* unitInfo) { OnDraggedUnitChange(unitInfo); }));
    AddUnsafe(_ctx.onUnitMerged->Subscribe([this](const GameData::UnitInfo* unitInfo, int gained) {
        OnUnitMerged(unitInfo, gained);
    }));
    AddUnsafe(_ctx.onFight->Subscribe([this](const GameData::UnitInfo* winner,
                                             const GameData::UnitInfo* looser,
                                             int gained) { OnFight(winner, looser, gained); }));
    Init();
}

void UnitPMBase::OnDraggedUnitChange(const GameData::UnitInfo* unitInfo) {
    // A null unitInfo means no drag, and the first test keeps the flag false for it.
    _ctx.followPointer->SetValue(unitInfo != nullptr && unitInfo == _ctx.unitInfo);
}

void UnitPMBase::OnUnitMerged(const GameData::UnitInfo* unitInfo, int gainedHealth) {
    if (unitInfo != _ctx.unitInfo)
        return;
    auto& health = *_ctx.unitsCurrentHealth;
    health.Set(_ctx.unitInfo, AddHealth(health[_ctx.unitInfo], gainedHealth));
}

void UnitPMBase::OnFight(const GameData::UnitInfo* winnerInfo, const GameData::UnitInfo* looserInfo,
                         int gainedHealth) {
    (void)looserInfo;
    // Only the winner gains health; the loser's model returns here and leaves its own entry as it
    // was.
    if (winnerInfo != _ctx.unitInfo)
        return;
    SetHealth(AddHealth((*_ctx.unitsCurrentHealth)[_ctx.unitInfo], gainedHealth));
}

void UnitPMBase::Init() {
    SetHealth(_ctx.unitInfo->startingHealth);
}

void UnitPMBase::SetHealth(int newHealth) {
    _ctx.unitsCurrentHealth->Set(_ctx.unitInfo, newHealth);
}

UnitPmPlayer::UnitPmPlayer(UnitPMBase::Ctx ctx) : UnitPMBase(std::move(ctx)) {}

UnitPmEnemy::UnitPmEnemy(UnitPMBase::Ctx ctx) : UnitPMBase(std::move(ctx)) {}

}  // namespace Game
