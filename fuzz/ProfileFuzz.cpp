// The saved progress reader on any stored text: a profile, nothing, or one line of why not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "OneLine.h"
#include "app/GameProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Game::GameProfileReading reading = Game::ReadGameProfile(text);
    Fuzz::RequireOneLine(reading.problem, "profile");
    // A profile that was read is never negative and renders back to the same record.
    if (reading.profile) {
        if (reading.profile->levelIndex < 0)
            std::abort();
        const auto again = Game::ReadGameProfile(Game::RenderGameProfile(*reading.profile));
        if (!again.profile || again.profile->levelIndex != reading.profile->levelIndex)
            std::abort();
    }
    return 0;
}
