#pragma once

#include <memory>

#include "data/ContentProvider.h"

namespace Engine {
class TemplateLibrary;
}

namespace GameData {

// Loads content.json from the library's content folder, every level and template it names and
// every scene (the start scene and the levels' scenery), and checks them all. A refused file
// throws Engine::ContentError ("FILE: JSON-PATH: what is wrong").
[[nodiscard]] std::unique_ptr<ContentProvider> LoadContent(Engine::TemplateLibrary& templates);

// Loads one level file (relative to the content folder) on its own, for tools.
[[nodiscard]] std::unique_ptr<LevelInfo> LoadLevel(Engine::TemplateLibrary& templates,
                                                   const std::string& relativePath);

}  // namespace GameData
