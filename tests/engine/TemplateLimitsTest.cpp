/*
 * Checks the limits on content by writing JSON into a temporary content folder, loading it through
 * a real runtime and comparing the outcome as text. A refused load yields the whole message of its
 * ContentError and an accepted one yields "loaded", so a row fails on a wrong path or wording as
 * well as on a wrong verdict. Both tests are tables whose rows each get a folder of their own; one
 * varies how many objects there are, the other the numbers inside them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineTestSupport.h"
#include "common/TestFiles.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Template.h"
#include "engine/objects/Scene.h"

namespace {

using EngineTests::TestRegistry;
using nlohmann::json;

// A content folder of its own, holding what each case writes.
class LimitsFolder {
public:
    // Both members are initialised by now, so this replaces just the content folder and leaves the
    // other test options as they were.
    LimitsFolder() { options.contentDir = folder.path(); }

    // `name` is relative to the content folder and may hold a subfolder, as "scenes/many.json"
    // does.
    void Write(const std::string& name, const json& value) {
        TestSupport::WriteFile(folder / name, value.dump());
    }

    // The refusal of loading `file` as a template, or "loaded".
    std::string TemplateRefusal(const std::string& file) {
        // Built outside the try, so a ContentError thrown while the runtime starts fails the test
        // instead of passing for the file's refusal.
        Engine::Runtime runtime(options, TestRegistry());
        try {
            (void)runtime.templates().Load(file);
        } catch (const Engine::ContentError& error) {
            return error.what();
        }
        return "loaded";
    }

    // Takes the bare scene name, unlike TemplateRefusal, which takes a file name: "many" here is
    // the file "scenes/many.json".
    std::string SceneRefusal(const std::string& name) {
        Engine::Runtime runtime(options, TestRegistry());
        try {
            Engine::SceneManager::Check(runtime.templates(), name);
        } catch (const Engine::ContentError& error) {
            return error.what();
        }
        return "loaded";
    }

    TestSupport::TempFolder folder{"template-limits"};
    Engine::Runtime::Options options = EngineTests::TestOptions();
};

// An object with `count` objects in all: a chain `depth` deep, the rest side by side under
// its root.
json Objects(std::size_t count, std::size_t depth = 1) {
    // The root counts as the first object, so even a `count` of 0 gives one.
    json root = {{"name", "root"}, {"children", json::array()}};
    json* at = &root;
    std::size_t made = 1;
    // Each turn hangs one link under the last. Objects(65, 20) makes 19 links below the root, then
    // 45 leaves beside the first link: 1 + 19 + 45 = 65.
    for (; made < depth && made < count; ++made) {
        (*at)["children"].push_back({{"name", "link"}, {"children", json::array()}});
        at = &(*at)["children"].back();
    }
    // `at` must not be used from here on: adding leaves can reallocate the root's children and
    // move the first link.
    for (; made < count; ++made)
        root["children"].push_back({{"name", "leaf"}});
    return root;
}

// Objects are counted with every child, however deep; the limit itself is allowed.
TEST(TemplateLimits, ObjectsOfATemplateAndOfAScene) {
    struct Row {
        const char* name;
        json objects;
        // True when `objects` is a scene's list of objects, false when it is a whole template.
        bool scene;
        std::string message;
    };
    const std::string templateRefusal =
        "many.json: $: holds more than 64 objects with all their children; a template holds at "
        "most 64";
    const std::string sceneRefusal =
        "scenes/many.json: $.objects: holds more than 512 objects with all their children; a "
        "scene holds at most 512";
    // The depth row gives its root just 46 direct children, so it is refused only if nested ones
    // count too. A scene's total runs over all its roots: 500 + 12 is exactly 512, and 500 + 13 is
    // one too many.
    const std::vector<Row> rows = {
        {"template at the limit", Objects(Engine::kMaxTemplateObjects), false, "loaded"},
        {"template one past it", Objects(Engine::kMaxTemplateObjects + 1), false, templateRefusal},
        {"template past it in depth", Objects(Engine::kMaxTemplateObjects + 1, 20), false,
         templateRefusal},
        {"template of 100,000 children", Objects(100000), false, templateRefusal},
        {"scene at the limit", json::array({Objects(500), Objects(12)}), true, "loaded"},
        {"scene one past it", json::array({Objects(500), Objects(13)}), true, sceneRefusal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LimitsFolder content;
        if (row.scene) {
            content.Write("scenes/many.json", {{"objects", row.objects}});
            EXPECT_EQ(content.SceneRefusal("many"), row.message);
        } else {
            content.Write("many.json", row.objects);
            EXPECT_EQ(content.TemplateRefusal("many.json"), row.message);
        }
    }
}

// Every number a template holds fits what reads it: coordinates, sizes and times within a
// million, whole numbers within 32 bits, a camera's view within a half turn.
TEST(TemplateLimits, NumbersThatDoNotFitTheirFieldAreRefusedWhereTheyStand) {
    struct Row {
        const char* name;
        json object;
        std::string message;
    };
    const std::string range = "expected a number from -1000000 to 1000000";
    // Wraps one component in an otherwise plain object, which is why the expected paths begin with
    // $.components[0].
    const auto withComponent = [](json component) {
        return json{{"name", "thing"}, {"components", json::array({std::move(component)})}};
    };
    // The range includes its ends, so a radius of 1e6 loads and 1e6 + 1 does not, while the view's
    // 0 and 180 are themselves refused. 1e39 and -1e300 are valid JSON numbers too large for a
    // float, and 4294967296 is 2^32, one past the largest unsigned 32-bit value.
    const std::vector<Row> rows = {
        {"position far away", {{"position", {0, 1e7, 0}}}, "thing.json: $.position[1]: " + range},
        {"scale past a float",
         {{"children", {{{"scale", {1, 1, -1e300}}}}}},
         "thing.json: $.children[0].scale[2]: " + range},
        {"size past a float", withComponent({{"type", "BoxCollider"}, {"size", {1e39, 1, 1}}}),
         "thing.json: $.components[0].size[0]: " + range},
        {"point far away",
         withComponent({{"type", "PolygonShape"}, {"points", {{0, 0}, {1, 0}, {0, 2e6}}}}),
         "thing.json: $.components[0].points[2][1]: " + range},
        {"radius far away", withComponent({{"type", "CircleShape"}, {"radius", 1e6 + 1}}),
         "thing.json: $.components[0].radius: " + range},
        {"radius at the limit", withComponent({{"type", "CircleShape"}, {"radius", 1e6}}),
         "loaded"},
        {"layer past 32 bits", withComponent({{"type", "DrawLayer"}, {"layer", 4294967296LL}}),
         "thing.json: $.components[0].layer: expected a whole number that fits in 32 bits"},
        {"layer as a fraction", withComponent({{"type", "DrawLayer"}, {"layer", 1.5}}),
         "thing.json: $.components[0].layer: expected a whole number"},
        {"camera seeing nothing", withComponent({{"type", "VirtualCamera"}, {"fieldOfView", 0}}),
         "thing.json: $.components[0].fieldOfView: expected degrees above 0 and below 180"},
        {"camera seeing a half turn",
         withComponent({{"type", "VirtualCamera"}, {"fieldOfView", 180}}),
         "thing.json: $.components[0].fieldOfView: expected degrees above 0 and below 180"},
        {"camera seeing a little", withComponent({{"type", "VirtualCamera"}, {"fieldOfView", 1}}),
         "loaded"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LimitsFolder content;
        content.Write("thing.json", row.object);
        EXPECT_EQ(content.TemplateRefusal("thing.json"), row.message);
    }
}

}  // namespace
