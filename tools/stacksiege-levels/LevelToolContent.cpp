/*
 * Finds a content folder, loads it through the engine and works out how long a level's camera
 * preview lasts. The runtime is built first because the provider is loaded from its templates, and
 * both travel together in ToolContent. The two reporting loaders turn a ContentError into a line
 * on standard error and an empty result, which the commands test before going on. The blend speed
 * read from the camera template feeds PreviewSeconds, whose result tells a replay how long to
 * wait.
 */
#include "stacksiege-levels/LevelToolContent.h"

#include <iostream>
#include <system_error>

#include "app/GameComponents.h"
#include "camera/CameraView.h"
#include "data/ContentLoader.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"

namespace Game {

namespace {

// A content.json marks a content folder. The error_code overload makes a path that cannot be
// examined count as a no instead of throwing.
bool HoldsContent(const std::filesystem::path& dir) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(dir / "content.json", ignored);
}

// Finds the CameraView component's "blendSpeed" anywhere in a template's object tree.
const nlohmann::json* FindBlendSpeed(const nlohmann::json& object) {
    if (!object.is_object())
        return nullptr;
    // An object's own components are searched before its children, depth first, and the first
    // numeric value wins. The pointer returned leads into the caller's JSON, so it is valid only
    // as long as that is.
    if (const auto components = object.find("components");
        components != object.end() && components->is_array()) {
        for (const auto& component : *components) {
            if (!component.is_object() || component.value("type", "") != "CameraView")
                continue;
            const auto speed = component.find("blendSpeed");
            // A blendSpeed that is not a number is passed over and the search goes on.
            if (speed != component.end() && speed->is_number())
                return &*speed;
        }
    }
    if (const auto children = object.find("children");
        children != object.end() && children->is_array()) {
        for (const auto& child : *children) {
            if (const auto* found = FindBlendSpeed(child))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

std::filesystem::path ExecutableDir() {
    std::error_code error;
    // The link names the running executable on Linux; where it cannot be read, the working
    // directory stands in.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path();
    return self.parent_path();
}

std::filesystem::path ShippedContentDir() {
    // From /game/bin the second candidate is /game/content; from /src/build/debug/bin the third is
    // /src/content. The first folder that holds content wins.
    const auto here = ExecutableDir();
    // Installed beside the executable, or the executable still in build/<config>/bin.
    for (const auto& candidate : {here / "content", here.parent_path() / "content",
                                  here.parent_path().parent_path().parent_path() / "content"}) {
        if (HoldsContent(candidate))
            return candidate;
    }
    return STACKSIEGE_CONTENT_DIR;
}

ToolContent LoadToolContent(const std::filesystem::path& dir) {
    ToolContent content;
    content.dir = dir;
    Engine::Runtime::Options options;
    options.contentDir = dir;
    // Must come before LoadContent, which reads the templates of this runtime.
    content.runtime =
        std::make_unique<Engine::Runtime>(std::move(options), CreateGameComponentRegistry());
    content.provider = GameData::LoadContent(content.runtime->templates());
    return content;
}

std::optional<ToolContent> LoadToolContentOrReport(const std::filesystem::path& dir) {
    try {
        // Only ContentError is caught here; other exceptions pass on to the caller.
        return LoadToolContent(dir);
    } catch (const Engine::ContentError& error) {
        std::cerr << error.what() << std::endl;
    }
    return std::nullopt;
}

std::unique_ptr<GameData::LevelInfo> LoadLevelFileOrReport(ToolContent& content,
                                                           const std::filesystem::path& file) {
    std::error_code error;
    // Tested first so that a mistyped name gets its own message instead of a loader error.
    if (!std::filesystem::is_regular_file(file, error)) {
        std::cerr << file.string() << ": no such level file" << std::endl;
        return nullptr;
    }
    try {
        // An absolute path stands for itself inside the content folder's loader.
        return GameData::LoadLevel(content.runtime->templates(),
                                   std::filesystem::absolute(file).lexically_normal().string());
    } catch (const Engine::ContentError& refused) {
        std::cerr << refused.what() << std::endl;
    }
    return nullptr;
}

float PreviewBlendSpeed(const GameData::ContentProvider& provider) {
    // Speed 1 covers both a provider without a camera template and a template without a usable
    // number.
    if (!provider.CameraView())
        return 1;
    const nlohmann::json* speed = FindBlendSpeed(provider.CameraView()->json());
    return speed ? speed->get<float>() : 1.0f;
}

double PreviewSeconds(const GameData::LevelInfo& level, float blendSpeed) {
    // A speed of zero or less also gives no wait, which keeps the division below from a zero
    // divisor.
    if (!level.showPreview || blendSpeed <= 0)
        return 0;
    const GameData::CmCameraSettings defaults;
    // Missing settings fall back to the defaults; if both are missing the distance is 0 and only
    // the hold remains. Cameras 6 units apart at speed 2 add 3 seconds to the hold.
    const auto& gameplay = level.gameplayCameraSettings ? *level.gameplayCameraSettings : defaults;
    const auto& preview = level.previewCameraSettings ? *level.previewCameraSettings : defaults;
    // The camera holds the preview still, then blends back over distance / speed.
    const float distance = Engine::Vector3::Distance(gameplay.position, preview.position);
    return static_cast<double>(CameraView::kPreviewHoldSeconds) +
           static_cast<double>(distance / blendSpeed);
}

}  // namespace Game
