#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/LevelInfo.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/ObservableDictionary.h"

namespace GameData {

// The maps one running level shares between its parts, all keyed by record identity.

// The unit standing in each block; null for an empty block.
using UnitsByTowerBlocks =
    Orbant::Reactive::ObservableDictionary<const TowerBlockInfo*, const UnitInfo*>;
using IReadOnlyUnitsByTowerBlocks =
    Orbant::Reactive::IReadOnlyObservableDictionary<const TowerBlockInfo*, const UnitInfo*>;

// The current health of every unit.
using UnitsCurrentHealth = Orbant::Reactive::ObservableDictionary<const UnitInfo*, int>;
using IReadOnlyUnitsCurrentHealth =
    Orbant::Reactive::IReadOnlyObservableDictionary<const UnitInfo*, int>;

// A set of blocks that keeps the order they were added in.
class TowerBlockSet {
public:
    bool Add(const TowerBlockInfo* block) {
        if (Contains(block))
            return false;
        _blocks.push_back(block);
        return true;
    }
    [[nodiscard]] bool Contains(const TowerBlockInfo* block) const {
        return std::find(_blocks.begin(), _blocks.end(), block) != _blocks.end();
    }
    [[nodiscard]] int Count() const { return static_cast<int>(_blocks.size()); }
    [[nodiscard]] auto begin() const { return _blocks.begin(); }
    [[nodiscard]] auto end() const { return _blocks.end(); }

private:
    std::vector<const TowerBlockInfo*> _blocks;
};

// The blocks of each tower, gained floors included.
using TowerBlocksByTowers = std::unordered_map<const TowerInfo*, TowerBlockSet>;

// The transform of every unit's view.
using UnitsTransforms = std::unordered_map<const UnitInfo*, Engine::Ref<Engine::Transform>>;

}  // namespace GameData
