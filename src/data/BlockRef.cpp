/*
 * Turns a block reference into text, treating any negative tower as the player's.
 */
#include "data/BlockRef.h"

namespace Game {

std::string BlockRef::ToString() const {
    if (tower < 0)
        return "player:" + std::to_string(floor);
    return "enemy:" + std::to_string(tower) + ":" + std::to_string(floor);
}

}  // namespace Game
