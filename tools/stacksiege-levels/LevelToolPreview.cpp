/*
 * Draws one level to a PNG by running the game on a temporary copy of the content in which that
 * level is the only one. The level is checked first, then the content copy and the script are
 * written, the game runs headless, and the picture is copied out. Status 2 means the content or
 * level didn't load, 1 that drawing or copying failed.
 */
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "stacksiege-levels/LevelToolCommands.h"
#include "stacksiege-levels/LevelToolContent.h"
#include "stacksiege-levels/LevelToolGame.h"
#include "stacksiege-levels/LevelToolScript.h"

namespace Game {

namespace {

constexpr const char* kPreviewLevel = "levels/stacksiege-preview.json";

// Copies the content folder into `target` with the level file as its only level.
void MakePreviewContent(const std::filesystem::path& source, const std::filesystem::path& level,
                        const std::filesystem::path& target) {
    // Works on a copy, so the edit of content.json below never reaches the source folder.
    std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(target / "levels");
    std::filesystem::copy_file(level, target / kPreviewLevel,
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream stream(target / "content.json");
    nlohmann::ordered_json provider = nlohmann::ordered_json::parse(stream);
    // Only the list is replaced. The other level files are still in the copy but no longer listed,
    // and ordered_json keeps the remaining keys in their order.
    provider["levels"] = nlohmann::ordered_json::array({kPreviewLevel});
    WriteTextFile(target / "content.json", provider.dump(2) + "\n");
}

}  // namespace

int RunPreview(const LevelToolOptions& options) {
    const auto contentDir =
        std::filesystem::absolute(options.contentDir.value_or(ShippedContentDir()));
    auto content = LoadToolContentOrReport(contentDir);
    if (!content)
        return 2;
    // The loaded level isn't used further; this reports a bad level file before anything is copied
    // or started.
    if (!LoadLevelFileOrReport(*content, options.levelFile))
        return 2;

    try {
        // Lives inside the try block, so the folder is removed on success and on an exception
        // alike, unless Keep was called.
        TempFolder folder;
        const auto previewContent = folder.path() / "content";
        MakePreviewContent(contentDir, options.levelFile, previewContent);
        std::filesystem::create_directories(folder.path() / "data");
        const auto png = folder.path() / "preview.png";
        const auto script = folder.path() / "preview.script";
        WriteTextFile(script, PreviewScript(png));
        // Everything the run is told to write goes into the temporary folder, and the seed is the
        // same for every preview.
        const GameRun run = RunGame(
            {"--headless", "--content", previewContent.string(), "--data-dir",
             (folder.path() / "data").string(), "--log", (folder.path() / "debug.log").string(),
             "--analytics-out", (folder.path() / "analytics.jsonl").string(), "--seed", "1",
             "--script", script.string()},
            folder.path());
        std::error_code missing;
        // Exit status 0 alone isn't enough: the picture must exist too. With the error_code, a
        // failed lookup counts as no file and doesn't throw.
        if (run.exitStatus != 0 || !std::filesystem::is_regular_file(png, missing)) {
            // Must come before the return, which destroys `folder`.
            folder.Keep();
            std::cerr << options.levelFile.string() << ": the game could not draw the level"
                      << " (status " << run.exitStatus
                      << (run.lastErrorLine.empty() ? "" : ": " + run.lastErrorLine)
                      << "; files kept in " << folder.path().string() << ")" << std::endl;
            return 1;
        }
        // A copy also works when the output is on another filesystem, where a rename would fail.
        std::filesystem::copy_file(png, options.outFile,
                                   std::filesystem::copy_options::overwrite_existing);
    } catch (const std::exception& error) {
        std::cerr << options.levelFile.string() << ": preview failed: " << error.what()
                  << std::endl;
        return 1;
    }
    std::cout << "wrote " << options.outFile.string() << std::endl;
    return 0;
}

}  // namespace Game
