#include "engine/objects/Random.h"

#include "engine/objects/Runtime.h"

namespace Engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The same seed gives the same numbers on every platform (no library distribution).
    auto offset = Runtime::Current().NextRandom() % span;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(offset));
}

void Random::InitState(std::uint64_t seed) {
    Runtime::Current().SeedRandom(seed);
}

}  // namespace Engine
