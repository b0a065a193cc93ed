#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class TemplateLibrary;

// Scenes are files content/scenes/NAME.json: { "objects": [ <object tree as in a template> ] }.
// Loading one adds its objects to the running engine; unloading destroys them.
class SceneManager {
public:
    // Reads and checks a scene file (at start-up, so that a broken scene stops the game before
    // it runs). Throws ContentError.
    static void Check(TemplateLibrary& library, const std::string& name);
    [[nodiscard]] static bool Exists(const TemplateLibrary& library, const std::string& name);

    // Loads the scene additively into the running engine.
    static void LoadSceneAdditive(const std::string& name);
    // Destroys every object that came with the scene (deferred, like every destruction).
    static void UnloadSceneAsync(const std::string& name);
    // Names of the scenes loaded now, in load order.
    [[nodiscard]] static std::vector<std::string> LoadedScenes();
};

}  // namespace Engine
