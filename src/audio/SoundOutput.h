#pragma once

#include <cstdint>
#include <span>

namespace Audio {

// Where the mixed sound goes: 16-bit mono samples at kSampleRate, handed over a frame at a
// time in the order they are to be heard.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Write(std::span<const std::int16_t> samples) = 0;
    // Whether the output is heard live (a device) rather than recorded (a file): a live output
    // also gets the short fade that ends the sound when the game's loop stops.
    [[nodiscard]] virtual bool live() const = 0;
};

}  // namespace Audio
