/*
 * Decides a drop's outcome by early returns, whose order matters.
 */
#include "level/DropOutcome.h"

namespace Game {

DropOutcome ClassifyDrop(const GameData::UnitInfo& dragged, int draggedHealth,
                         const GameData::UnitInfo* target, int targetHealth, bool ownBlock) {
    // Comes first because the held unit is then its own target, and a player's unit would
    // otherwise count as a merge with itself.
    if (ownBlock)
        return DropOutcome::Nothing;
    if (target == nullptr)
        return DropOutcome::MoveOrMerge;
    if (target->unitType != dragged.unitType)
        return DropOutcome::Nothing;
    if (target->unitSide != GameData::UnitSide::ENEMY)
        return DropOutcome::MoveOrMerge;
    // A tie favours the held unit: 5 against 5 is Fight, 4 against 5 is LosingFight.
    return draggedHealth >= targetHealth ? DropOutcome::Fight : DropOutcome::LosingFight;
}

}  // namespace Game
