// The content loader on a content folder whose first level is the input: the content, or the
// one-line content error.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "OneLine.h"
#include "app/GameComponents.h"
#include "data/ContentLoader.h"
#include "engine/content/ContentError.h"
#include "engine/objects/Runtime.h"

#ifndef STACKSIEGE_FUZZ_CONTENT_FIXTURE
#error "STACKSIEGE_FUZZ_CONTENT_FIXTURE names the small content folder the input goes into"
#endif

namespace {

std::filesystem::path MakeContentCopy() {
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("stacksiege-fuzz-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(STACKSIEGE_FUZZ_CONTENT_FIXTURE, copy,
                          std::filesystem::copy_options::recursive);
    return copy;
}

void RemoveContentCopy();

// A copy of the small fixture content folder, made once per run and removed at its end (the
// removal is registered after the path exists, so it runs before the path goes).
const std::filesystem::path& ContentFolder() {
    static const std::filesystem::path folder = MakeContentCopy();
    [[maybe_unused]] static const bool removedAtExit = std::atexit(RemoveContentCopy) == 0;
    return folder;
}

void RemoveContentCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(ContentFolder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& folder = ContentFolder();
    {
        std::ofstream out(folder / "levels" / "001.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Engine::Runtime runtime(Engine::Runtime::Options{.contentDir = folder, .dataDir = std::nullopt},
                            Game::CreateGameComponentRegistry());
    try {
        (void)GameData::LoadContent(runtime.templates());
    } catch (const Engine::ContentError& error) {
        Fuzz::RequireOneLine(error.what(), "content");
    }
    return 0;
}
