#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/SoundOutput.h"

namespace Audio {

// Plays the mix on the default audio device through OpenAL (OpenAL Soft on the desktop,
// Emscripten's OpenAL in the browser): one streaming source fed a buffer per frame. A little
// silence is queued first so that an uneven frame does not run the device dry; should it run
// dry anyway (a stall, a paused game), the source starts again with the next frame.
class OpenAlOutput final : public SoundOutput {
public:
    // Opens the default device; none with `why` set when there is no device or it refuses.
    [[nodiscard]] static std::unique_ptr<OpenAlOutput> Open(std::string& why);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void Write(std::span<const std::int16_t> samples) override;
    [[nodiscard]] bool live() const override { return true; }

private:
    struct Handles;
    explicit OpenAlOutput(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> _al;
};

}  // namespace Audio
