#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "data/ContentProvider.h"

namespace Engine {
class TemplateLibrary;
}

namespace GameData {

// The asset name under which the start scene's entry component finds the content provider.
inline constexpr const char* kContentProviderAssetName = "content.json";

// Limits on a level, far above any designed level (the shipped ones stay under 20 floors and
// 10 towers) and at what the game is measured to play smoothly; content past them is refused.
inline constexpr std::size_t kMaxFloorsPerTower = 1000;
inline constexpr std::size_t kMaxEnemyTowers = 100;
// Floors of all towers of a level together: ten towers of the tallest kind.
inline constexpr std::size_t kMaxFloorsPerLevel = 10'000;
// The health of all units of a level together (absolute values), so that no sum wraps.
inline constexpr std::int64_t kMaxTotalHealth = 2'147'483'647;

// Loads content.json from the library's content folder, every level and template it names and
// every scene (the start scene and the levels' scenery), and checks them all. A refused file
// throws Engine::ContentError ("FILE: JSON-PATH: what is wrong").
[[nodiscard]] std::unique_ptr<ContentProvider> LoadContent(Engine::TemplateLibrary& templates);

// Loads one level file (relative to the content folder) on its own, for tools.
[[nodiscard]] std::unique_ptr<LevelInfo> LoadLevel(Engine::TemplateLibrary& templates,
                                                   const std::string& relativePath);

// Reads only the settings of content.json (for checkers that load no templates); a refused
// file throws Engine::ContentError.
[[nodiscard]] SettingsContent LoadContentSettings(Engine::TemplateLibrary& templates);

// Loads a level file that the player names, anywhere on disk, checked as a level of the content
// is (its tutorial and scenery from the content folder); a refusal names the file as given.
[[nodiscard]] std::unique_ptr<LevelInfo> LoadLevelFile(Engine::TemplateLibrary& templates,
                                                       const std::filesystem::path& file);

// Reads a level from the text of its file, made rather than loaded (the daily level), checked
// as a level of the content is; `name` stands for the file in a refusal.
[[nodiscard]] std::unique_ptr<LevelInfo> LoadLevelText(Engine::TemplateLibrary& templates,
                                                       const std::string& name,
                                                       const std::string& text);

// Makes `level` the one level the provider plays, on its own: every start opens it, and the
// saved progress is left alone.
void PlayOneLevel(ContentProvider& provider, std::unique_ptr<LevelInfo> level);

// Makes the provider findable by the entry component (as a `const ContentProvider*` asset
// named kContentProviderAssetName). The provider must outlive the library's use of it.
void RegisterContentProvider(Engine::TemplateLibrary& templates, const ContentProvider& provider);

}  // namespace GameData
