#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/LevelInfo.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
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
    // False, and nothing changes, when the block is in the set already.
    bool Add(const TowerBlockInfo* block) {
        if (Contains(block))
            return false;
        _blocks.push_back(block);
        if (block == nullptr)
            return true;
        if (_index.size() < 2 * _blocks.size())
            Reindex(std::bit_ceil(std::max<size_t>(16, 4 * _blocks.size())));
        else
            Place(block);
        return true;
    }
    [[nodiscard]] bool Contains(const TowerBlockInfo* block) const {
        if (block == nullptr)
            return std::find(_blocks.begin(), _blocks.end(), block) != _blocks.end();
        if (_index.empty())
            return false;
        for (size_t at = Home(block);; at = (at + 1) & (_index.size() - 1)) {
            if (_index[at] == block)
                return true;
            if (_index[at] == nullptr)
                return false;
        }
    }
    [[nodiscard]] int Count() const { return static_cast<int>(_blocks.size()); }
    [[nodiscard]] auto begin() const { return _blocks.begin(); }
    [[nodiscard]] auto end() const { return _blocks.end(); }

private:
    // The blocks by address, in a power-of-two table at most half full (open addressing): a
    // tall tower gains its floors one at a time, and looking each one up in the list would make
    // building it quadratic.
    [[nodiscard]] size_t Home(const TowerBlockInfo* block) const {
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        // Records are at least 16 bytes apart; an odd factor keeps distinct addresses distinct.
        return static_cast<size_t>((address >> 4) * 0x9E3779B97F4A7C15ull) & (_index.size() - 1);
    }
    void Place(const TowerBlockInfo* block) {
        size_t at = Home(block);
        while (_index[at] != nullptr)
            at = (at + 1) & (_index.size() - 1);
        _index[at] = block;
    }
    void Reindex(size_t size) {
        _index.assign(size, nullptr);
        for (const TowerBlockInfo* block : _blocks) {
            if (block != nullptr)
                Place(block);
        }
    }

    std::vector<const TowerBlockInfo*> _blocks;
    std::vector<const TowerBlockInfo*> _index;
};

// The blocks of each tower, gained floors included.
using TowerBlocksByTowers = std::unordered_map<const TowerInfo*, TowerBlockSet>;

// The transform of every unit's view.
using UnitsTransforms = std::unordered_map<const UnitInfo*, Engine::Ref<Engine::Transform>>;

}  // namespace GameData
