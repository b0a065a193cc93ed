#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

#include "audio/SoundOutput.h"

namespace Audio {

// Records the mix as a WAV file: 16-bit PCM, mono, kSampleRate. The header's sizes are
// written again after every frame, so the file is complete and readable whenever the run
// stops.
class WavWriter final : public SoundOutput {
public:
    // Creates (or empties) the file; throws std::runtime_error naming it when it cannot.
    explicit WavWriter(const std::filesystem::path& file);

    void Write(std::span<const std::int16_t> samples) override;
    [[nodiscard]] bool live() const override { return false; }

    [[nodiscard]] std::uint64_t samplesWritten() const { return _samples; }

private:
    void WriteHeader();

    std::filesystem::path _file;
    std::ofstream _out;
    std::uint64_t _samples = 0;
};

}  // namespace Audio
