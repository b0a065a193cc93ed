// The settings store reading any prefs.json: the string members, or the file moved or copied
// aside with one line on standard error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "OneLine.h"
#include "StandardErrorCapture.h"
#include "engine/storage/Prefs.h"

namespace {

std::filesystem::path DataFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("stacksiege-fuzz-prefs-" + std::to_string(::getpid()));
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = DataFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "prefs.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string diagnostics;
    {
        Fuzz::StandardErrorCapture capture;
        const Engine::PlayerPrefs prefs(folder);
        diagnostics = capture.Finish();
    }
    // At most one diagnostic, and it ends the output.
    const std::string_view text(diagnostics);
    if (!text.empty()) {
        if (text.back() != '\n')
            std::abort();
        Fuzz::RequireOneLine(text.substr(0, text.size() - 1), "prefs");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
