/*
 * Sets up what a UI test needs around its screens: a runtime reading from a chosen content folder,
 * and a content provider whose template pointers are filled by one of two loaders. A test
 * constructs it, calls one loader, and only then builds screens from the content.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "data/ContentProvider.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/objects/Runtime.h"
#include "ui/UiComponents.h"

namespace CamuiTest {

// A runtime with the engine's and the screens' components, its debug log captured.
struct UiTestRuntime {
    // Both helpers are static because they run while the members are still being built.
    explicit UiTestRuntime(std::filesystem::path contentDir = STACKSIEGE_FIXTURES_DIR)
        : runtime(Options(std::move(contentDir)), Registry()) {}

    static Engine::Runtime::Options Options(std::filesystem::path contentDir) {
        Engine::Runtime::Options options;
        options.contentDir = std::move(contentDir);
        return options;
    }
    static Engine::ComponentRegistry Registry() {
        auto registry = Engine::ComponentRegistry::WithEngineComponents();
        Game::UI::RegisterUiComponents(registry);
        return registry;
    }

    // Points the content's UI templates at the files of a folder ("ui/" for the fixtures).
    void LoadFixtureScreens() {
        // Paths are relative to the content folder given to the constructor. The content keeps
        // only addresses, so the loaded templates must stay alive in the runtime.
        auto& templates = runtime.templates();
        content.uiContent.StartScreen = &templates.Load("ui/start_screen.json");
        content.uiContent.WinScreen = &templates.Load("ui/win_screen.json");
        content.uiContent.GameOverScreen = &templates.Load("ui/game_over_screen.json");
        content.uiContent.LevelInfoScreen = &templates.Load("ui/level_info_screen.json");
        content.uiContent.RoadMapUIView = &templates.Load("ui/road_map.json");
        content.uiContent.RoadMapUICellView = &templates.Load("ui/road_map_cell.json");
    }
    // The shipped templates, under the names content.json gives them.
    void LoadShippedScreens() {
        auto& templates = runtime.templates();
        content.uiContent.StartScreen = &templates.Load("templates/ui_start_screen.json");
        content.uiContent.WinScreen = &templates.Load("templates/ui_win_screen.json");
        content.uiContent.GameOverScreen = &templates.Load("templates/ui_game_over_screen.json");
        content.uiContent.LevelInfoScreen = &templates.Load("templates/ui_level_info_screen.json");
        content.uiContent.RoadMapUIView = &templates.Load("templates/ui_road_map.json");
        content.uiContent.RoadMapUICellView = &templates.Load("templates/ui_road_map_cell.json");
    }

    // The order of the members matters: the capture and its route exist before the runtime is
    // built and outlast it, so messages from its start and its end are caught too. The content
    // goes before the runtime whose templates it points to.
    std::shared_ptr<Engine::DebugLogCapture> log = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog logRoute{log};
    Engine::Runtime runtime;
    GameData::ContentProvider content;
};

}  // namespace CamuiTest
