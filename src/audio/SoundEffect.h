#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace Audio {

// Every sound the game makes. Each is synthesised from its recipe once, when first played.
enum class SoundEffect {
    PickUp,
    Drop,
    RefusedDrop,
    Merge,
    FightWon,
    FightLost,
    FloorLost,
    FloorGained,
    LevelWon,
    LevelLost,
    Button,
    AdReward,
};

inline constexpr std::size_t kSoundEffectCount = 12;

// Every effect in declaration order, for walking them all.
inline constexpr std::array<SoundEffect, kSoundEffectCount> kAllSoundEffects = {
    SoundEffect::PickUp,    SoundEffect::Drop,        SoundEffect::RefusedDrop,
    SoundEffect::Merge,     SoundEffect::FightWon,    SoundEffect::FightLost,
    SoundEffect::FloorLost, SoundEffect::FloorGained, SoundEffect::LevelWon,
    SoundEffect::LevelLost, SoundEffect::Button,      SoundEffect::AdReward,
};

// The effect's name in lower-case words with dashes ("pick-up", "fight-won").
[[nodiscard]] std::string_view SoundEffectName(SoundEffect effect);

}  // namespace Audio
