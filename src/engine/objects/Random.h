#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The engine's seedable random generator.
class Random {
public:
    // An integer from minInclusive to maxExclusive - 1 (minInclusive when the range is empty).
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    static void InitState(std::uint64_t seed);
};

}  // namespace Engine
