/*
 * Adds a named scene's objects to the current Runtime and takes them out again, with the runtime's
 * loadedScenes list recording the names. Loading builds first and records the name after;
 * unloading finds the objects through their sceneName.
 */
#include "engine/objects/Scene.h"

#include <algorithm>

#include "engine/content/Template.h"
#include "engine/objects/Runtime.h"

namespace Engine {

void SceneManager::Check(TemplateLibrary& library, const std::string& name) {
    (void)library.LoadScene(name);
}

bool SceneManager::Exists(const TemplateLibrary& library, const std::string& name) {
    // With an error code passed, a path that cannot be examined gives false instead of a
    // filesystem exception.
    std::error_code error;
    return std::filesystem::is_regular_file(library.contentDir() / TemplateLibrary::SceneFile(name),
                                            error);
}

void SceneManager::LoadSceneAdditive(const std::string& name) {
    Runtime& runtime = Runtime::Current();
    (void)runtime.templates().BuildScene(name);
    runtime.loadedScenes().push_back(name);
}

void SceneManager::UnloadSceneAsync(const std::string& name) {
    Runtime& runtime = Runtime::Current();
    // Destruction is deferred, so the live list can be walked without a snapshot.
    for (const auto& object : runtime.objects()) {
        if (object->sceneName() == name)
            Destroy(*object);
    }
    auto& loaded = runtime.loadedScenes();
    auto found = std::find(loaded.begin(), loaded.end(), name);
    if (found != loaded.end())
        loaded.erase(found);
}

std::vector<std::string> SceneManager::LoadedScenes() {
    return Runtime::Current().loadedScenes();
}

}  // namespace Engine
