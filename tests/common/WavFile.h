#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace MainTest {

// What a 16-bit PCM WAV file holds: the header's fields and the samples.
struct WavFile {
    std::string riff;
    std::string wave;
    std::string format;
    std::uint32_t riffSize = 0;
    std::uint16_t pcm = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t dataSize = 0;
    std::vector<std::int16_t> samples;
};

// Reads a file with the canonical 44-byte header (what the game writes).
[[nodiscard]] WavFile ReadWav(const std::filesystem::path& file);

}  // namespace MainTest
