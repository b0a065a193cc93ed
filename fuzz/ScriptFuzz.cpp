// The script parser on any text: a script or one "FILE:LINE: ..." line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "OneLine.h"
#include "play/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = Game::ParseScript(text, "fuzz.script", error);
    if (!script)
        Fuzz::RequireOneLine(error, "script");
    return 0;
}
