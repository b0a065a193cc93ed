#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "data/ContentProvider.h"
#include "engine/objects/Runtime.h"
#include "solver/LevelSolver.h"

namespace Game {

// The folder holding this executable.
[[nodiscard]] std::filesystem::path ExecutableDir();

// The content shipped with the game: found from the executable's location (a content folder
// beside it, or the source tree's when run from the build folder), else the path fixed at
// build time.
[[nodiscard]] std::filesystem::path ShippedContentDir();

// A content folder loaded and checked as the game loads it, with the engine that holds its
// templates.
struct ToolContent {
    std::filesystem::path dir;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<GameData::ContentProvider> provider;
};

// Loads every file of the content folder; a refused file throws Engine::ContentError.
[[nodiscard]] ToolContent LoadToolContent(const std::filesystem::path& dir);

// The same, reporting a refused file as its one line on standard error; empty then.
[[nodiscard]] std::optional<ToolContent> LoadToolContentOrReport(const std::filesystem::path& dir);

// Loads one level file (a path from the working directory) against the content's templates
// and scenes; reports a missing or refused file on standard error and gives null then.
[[nodiscard]] std::unique_ptr<GameData::LevelInfo> LoadLevelFileOrReport(
    ToolContent& content, const std::filesystem::path& file);

// World units per second of the preview's closing blend, as the camera template sets it (1 when
// the template leaves it out).
[[nodiscard]] float PreviewBlendSpeed(const GameData::ContentProvider& provider);

// Seconds from the start of a level until play begins: the preview's hold and closing blend
// when the level shows one, else none.
[[nodiscard]] double PreviewSeconds(const GameData::LevelInfo& level, float blendSpeed);

}  // namespace Game
