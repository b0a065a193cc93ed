/*
 * Builds small scenes in a live runtime, turns them into a draw list and checks the order, place
 * and size of the resulting commands; a second group reads shapes from JSON fields and checks the
 * values. World shapes go through the camera's projection, while background and UI shapes are
 * placed directly in pixels. The order tests mark each shape by its red channel and compare the
 * list of reds, so a wrong order shows at once in the failure text. A runtime has to exist before
 * objects are created or a list is built, which is why the scene fixture holds one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

// The default main camera sits at z = -132 with a 10 degree vertical field of view over 960
// pixels, so at depth d one world unit spans 480 / (d tan 5 deg) pixels.
float ExpectedPixelsPerUnit(float depth) {
    // At depth 132, where z = 0 lies, this gives 480 / (132 * 0.0875) = 41.56 pixels per unit; at
    // depth 200 it gives 27.4.
    return 480.0f / (depth * std::tan(5.0f * std::numbers::pi_v<float> / 180.0f));
}

Engine::Runtime::Options TestOptions() {
    Engine::Runtime::Options options;
    options.contentDir = STACKSIEGE_FIXTURES_DIR "/engine";
    return options;
}

class DrawListScene : public ::testing::Test {
protected:
    // Built anew for each test, so no objects carry over from one scene to the next. The functions
    // that create objects and build the list are not handed the runtime, yet they work on its
    // scene.
    Engine::Runtime runtime{TestOptions(), Engine::ComponentRegistry::WithEngineComponents()};

    // A world object with one rectangle whose red channel tags it in the draw list.
    Engine::RectShape& WorldRect(std::uint8_t tag, Vector3 position,
                                 Engine::Transform* parent = nullptr) {
        // The parent is set before the position, and the position is meant in world space: a
        // rectangle placed at (2, 11, 0) under a parent scaled by 2 stays at (2, 11, 0). The
        // returned reference lets a test change the shape before the list is built.
        GameObject& object = Engine::CreateGameObject("rect", parent);
        object.transform().SetPosition(position);
        auto& shape = object.AddComponent<Engine::RectShape>();
        shape.color = Color{tag, 0, 0, 255};
        return shape;
    }

    // What hangs below this object is laid out in pixels and drawn after the world. A test must
    // pass its transform as the parent, as the helper keeps no record of it.
    GameObject& UiRoot() {
        GameObject& root = Engine::CreateGameObject("ui");
        root.AddComponent<Engine::UIRoot>();
        return root;
    }

    static std::vector<int> Tags(const Engine::DrawList& list) {
        // Tags come out in drawing order, the first being the one furthest underneath. They are
        // widened to int so that a failure prints numbers, not characters.
        std::vector<int> tags;
        for (const DrawCommand& command : list.commands)
            tags.push_back(command.color.r);
        return tags;
    }
};

TEST_F(DrawListScene, DrawsBackgroundThenWorldFarToNearThenUi) {
    // The shapes are created in the order 4, 3, 2, 1, the exact reverse of what is expected, so
    // plain creation order could not pass.
    GameObject& ui = UiRoot();
    GameObject& button = Engine::CreateGameObject("button", &ui.transform());
    button.AddComponent<Engine::RectShape>().color = Color{4, 0, 0, 255};
    WorldRect(3, {0, 9, -50});  // nearest
    WorldRect(2, {0, 9, 40});   // farthest
    WorldRect(1, {0, 9, 0}).background = true;

    EXPECT_EQ(Tags(Engine::BuildDrawList()), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DrawListScene, BreaksDepthTiesByOrderThenHierarchy) {
    // Shape 4 has the highest order but is drawn first, because it lies 20 units farther away and
    // depth counts before order. The other three share a depth: 2 and 3 have order 0 and keep
    // their creation order, and 1 with order 5 comes last.
    WorldRect(1, {0, 9, 0}).order = 5;
    WorldRect(2, {0, 9, 0});
    WorldRect(3, {0, 9, 0});
    WorldRect(4, {0, 9, 20}).order = 9;

    EXPECT_EQ(Tags(Engine::BuildDrawList()), (std::vector<int>{4, 2, 3, 1}));
}

// Drawing layers come before depth and add up along the hierarchy: a badge lifted over the
// figures, a held unit over everything; the UI ignores them.
TEST_F(DrawListScene, DrawsHigherLayersOverNearerShapes) {
    // The layer sums are 0, 2, 1 and 2 for shapes 1 to 4. Shapes 2 and 4 tie on layer 2, so depth
    // decides between them: 4 at z = 60 goes before 2 at z = 40. The nearest shape still ends up
    // at the bottom of the world.
    WorldRect(1, {0, 9, -50});  // nearest, layer 0
    GameObject& lifted = WorldRect(2, {0, 9, 40}).gameObject();
    lifted.AddComponent<Engine::DrawLayer>().layer = 2;
    GameObject& child = WorldRect(3, {0, 9, 30}, &lifted.transform()).gameObject();
    child.AddComponent<Engine::DrawLayer>().layer = -1;  // 2 - 1 = 1
    WorldRect(4, {0, 9, 60}, &lifted.transform());       // layer 2 like its parent, farther
    GameObject& ui = UiRoot();
    GameObject& label = Engine::CreateGameObject("label", &ui.transform());
    label.AddComponent<Engine::RectShape>().color = Color{5, 0, 0, 255};
    // Would put the label below everything if layers counted in the UI; it is expected last all
    // the same.
    label.AddComponent<Engine::DrawLayer>().layer = -50;

    EXPECT_EQ(Tags(Engine::BuildDrawList()), (std::vector<int>{1, 3, 4, 2, 5}));
}

TEST_F(DrawListScene, SkipsInactiveDisabledDestroyedAndBehindCamera) {
    // The rectangle itself stays active here, so leaving it out has to come from its inactive
    // parent.
    GameObject& hiddenParent = Engine::CreateGameObject("hidden");
    hiddenParent.SetActive(false);
    WorldRect(1, {0, 9, 0}, &hiddenParent.transform());
    WorldRect(2, {0, 9, 0}).SetEnabled(false);
    WorldRect(3, {0, 9, -140});  // behind the camera at z = -132
    // No runtime frame runs between this and building the list, so a destroyed object has to drop
    // out of the drawing straight away, not just after the next update.
    Engine::Destroy(WorldRect(4, {0, 9, 0}).gameObject());
    WorldRect(5, {0, 9, 0});

    EXPECT_EQ(Tags(Engine::BuildDrawList()), (std::vector<int>{5}));
}

TEST_F(DrawListScene, ProjectsWorldShapesThroughTheMainCamera) {
    GameObject& parent = Engine::CreateGameObject("parent");
    // The parent's scale reaches all the measures of the shape: the size 1 x 3 becomes 2 x 6
    // units, the corner radius 0.25 becomes 0.5, and the offset (1, -0.5) becomes (2, -1), which
    // moves the origin from (2, 11) to (4, 10).
    parent.transform().SetLocalScale({2, 2, 2});
    Engine::RectShape& rect = WorldRect(1, {2, 11, 0}, &parent.transform());
    rect.size = {1, 3};
    rect.offset = {1, -0.5f};
    rect.cornerRadius = 0.25f;

    const auto list = Engine::BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& command = list.commands[0];
    // The rectangle is at z = 0 and the camera at z = -132. World (0, 9) falls on the screen
    // centre (270, 480), so the origin's height of 10 is one unit above it, and up on the screen
    // means a smaller y.
    const float ppu = ExpectedPixelsPerUnit(132);
    // The origin is the position plus the offset times the lossy scale: world (4, 10).
    EXPECT_NEAR(command.center.x, 270 + 4 * ppu, 0.01f);
    EXPECT_NEAR(command.center.y, 480 - 1 * ppu, 0.01f);
    EXPECT_NEAR(command.size.x, 2 * ppu, 0.01f);
    EXPECT_NEAR(command.size.y, 6 * ppu, 0.01f);
    // The component is the same for square and rounded rectangles; a corner radius above zero is
    // what selects this kind.
    EXPECT_EQ(command.kind, DrawCommand::Kind::RoundedRect);
    EXPECT_NEAR(command.radius, 0.5f * ppu, 0.01f);
}

TEST_F(DrawListScene, FlipsWorldPolygonsAndScalesWorldText) {
    GameObject& object = Engine::CreateGameObject("flag");
    // At z = 68 the depth is 68 + 132 = 200, so this test also shows the scale shrinking with
    // distance: 27.4 pixels per unit in place of 41.56.
    object.transform().SetPosition({0, 9, 68});
    auto& polygon = object.AddComponent<Engine::PolygonShape>();
    polygon.points = {{0, 0}, {1, 0}, {0, 2}};
    auto& text = object.AddComponent<Engine::TextShape>();
    text.fontSize = 0.5f;

    const auto list = Engine::BuildDrawList();
    // Both shapes sit on one object with equal depth and order, so they follow the order in which
    // they were added: the polygon is command 0 and the text command 1.
    ASSERT_EQ(list.commands.size(), 2u);
    const float ppu = ExpectedPixelsPerUnit(200);
    const auto& points = list.commands[0].points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].x, 270 + ppu, 0.01f);
    // World y is up: the top of the flag is above its foot on the screen.
    EXPECT_NEAR(points[2].y, 480 - 2 * ppu, 0.01f);
    EXPECT_NEAR(list.commands[1].fontSize, 0.5f * ppu, 0.01f);
}

TEST_F(DrawListScene, MirroredWorldShapesKeepPositiveSizes) {
    Engine::RectShape& rect = WorldRect(1, {0, 9, 0});
    // A negative scale mirrors about the object's origin. For a rectangle this must not give a
    // negative width, while the points of a polygon do change sides: the one at x = 1 lands one
    // unit left of the centre, near pixel 228.
    rect.transform().SetLocalScale({-1, 1, 1});
    auto& polygon = rect.gameObject().AddComponent<Engine::PolygonShape>();
    polygon.points = {{1, 0}, {2, 0}, {1, 1}};

    const auto list = Engine::BuildDrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_GT(list.commands[0].size.x, 0);
    EXPECT_LT(list.commands[1].points[0].x, 270);
}

TEST_F(DrawListScene, LaysOutUiInPixelsByHierarchyThenOrder) {
    GameObject& ui = UiRoot();
    GameObject& panel = Engine::CreateGameObject("panel", &ui.transform());
    panel.transform().SetLocalPosition({100, 200, 0});
    panel.transform().SetLocalScale({1.5f, 1.5f, 1});
    // The label is added before the frame but has order 1 against 0, so it is drawn over it. The
    // circle on the later object has order 0 and still covers the label, because under the UI root
    // the hierarchy counts before the order.
    auto& label = panel.AddComponent<Engine::TextShape>();
    label.color = Color{2, 0, 0, 255};
    label.order = 1;
    label.fontSize = 20;
    label.offset = {10, 4};
    auto& frame = panel.AddComponent<Engine::RectShape>();
    frame.color = Color{1, 0, 0, 255};
    frame.size = {100, 40};
    GameObject& later = Engine::CreateGameObject("later", &ui.transform());
    later.AddComponent<Engine::CircleShape>().color = Color{3, 0, 0, 255};
    // A world shape made after the UI still goes under it.
    WorldRect(9, {0, 9, 0});

    const auto list = Engine::BuildDrawList();
    ASSERT_EQ(Tags(list), (std::vector<int>{9, 1, 2, 3}));
    // The panel's scale of 1.5 applies to sizes, offsets and type: 100 x 40 becomes 150 x 60, the
    // offset (10, 4) becomes (15, 6) and gives (115, 206), and the font grows from 20 to 30. These
    // are exact in floating point, so the vectors are compared without a tolerance.
    EXPECT_EQ(list.commands[1].center, (Vector2{100, 200}));
    EXPECT_EQ(list.commands[1].size, (Vector2{150, 60}));
    // Pixels run down under the UI root: the offset is not flipped.
    EXPECT_EQ(list.commands[2].center, (Vector2{115, 206}));
    EXPECT_FLOAT_EQ(list.commands[2].fontSize, 30);
}

TEST_F(DrawListScene, BackgroundShapesArePlacedInPixels) {
    Engine::RectShape& sky = WorldRect(1, {270, 480, 0});
    // Set on a shape that has no UI root above it, this alone switches position and size from
    // world units to pixels. Projected, a size of 540 x 960 would come out over forty times
    // larger.
    sky.background = true;
    sky.size = {540, 960};
    sky.hasGradient = true;
    sky.colorBottom = Color{0, 0, 255, 255};

    const auto list = Engine::BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].center, (Vector2{270, 480}));
    EXPECT_EQ(list.commands[0].size, (Vector2{540, 960}));
    EXPECT_EQ(list.commands[0].colorBottom, (Color{0, 0, 255, 255}));
}

// One shape's template fields and what they must read as.
struct ShapeFieldsCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // made of characters that GoogleTest accepts there.
    std::string name;
    std::string type;
    nlohmann::json fields;
    // Gets the base type and casts to the concrete shape by reference, so a registry that created
    // the wrong type ends the test with std::bad_cast.
    std::function<void(const Engine::Shape&)> check;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ShapeFieldsCase& row, std::ostream* out) {
    *out << row.name;
}

class ShapeFields : public ::testing::TestWithParam<ShapeFieldsCase> {};

TEST_P(ShapeFields, ReadsTemplateFields) {
    Engine::Runtime runtime{TestOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    const ShapeFieldsCase& row = GetParam();
    // Creates the component by its type name, so the registration of each shape is tested along
    // with its fields.
    auto component = runtime.registry().Create(row.type);
    ASSERT_NE(component, nullptr);
    const std::set<std::string> paths{""};
    Engine::FieldReader reader(row.fields, "shape.json", "components[0]", runtime.templates(),
                               paths);
    component->Deserialize(reader);
    // Must follow Deserialize, which marks the fields it reads. A field in the row that the shape
    // never asked for is then refused, so a misspelt or forgotten one cannot pass unnoticed.
    reader.RefuseUnreadFields();
    row.check(dynamic_cast<const Engine::Shape&>(*component));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeFields,
    ::testing::Values(
        ShapeFieldsCase{"RectWithGradient",
                        "RectShape",
                        {{"color", "#ff000080"},
                         {"offset", {1, 2}},
                         {"order", 3},
                         {"background", true},
                         {"size", {2, 3}},
                         {"cornerRadius", 0.5},
                         {"colorBottom", "#0000ff"},
                         {"outline", 0.1}},
                        [](const Engine::Shape& shape) {
                            const auto& rect = dynamic_cast<const Engine::RectShape&>(shape);
                            // Eight hex digits carry the alpha in the last pair, here 0x80 = 128.
                            // With six digits, as in the bottom colour below, alpha is 255.
                            EXPECT_EQ(rect.color, (Color{255, 0, 0, 128}));
                            EXPECT_EQ(rect.offset, (Vector2{1, 2}));
                            EXPECT_EQ(rect.order, 3);
                            EXPECT_TRUE(rect.background);
                            EXPECT_EQ(rect.size, (Vector2{2, 3}));
                            EXPECT_EQ(rect.cornerRadius, 0.5f);
                            // No field sets this flag directly; giving a bottom colour turns it
                            // on, and the next case shows it off when that field is absent.
                            EXPECT_TRUE(rect.hasGradient);
                            EXPECT_EQ(rect.colorBottom, (Color{0, 0, 255, 255}));
                            // 0.1 has no exact binary form, so this allows a few units of
                            // rounding, while 0.5 above can be compared exactly.
                            EXPECT_FLOAT_EQ(rect.outline, 0.1f);
                        }},
        ShapeFieldsCase{"RectWithoutGradient",
                        "RectShape",
                        {{"color", "#102030"}},
                        [](const Engine::Shape& shape) {
                            const auto& rect = dynamic_cast<const Engine::RectShape&>(shape);
                            EXPECT_FALSE(rect.hasGradient);
                            EXPECT_FALSE(rect.background);
                            EXPECT_EQ(rect.size, (Vector2{1, 1}));
                        }},
        ShapeFieldsCase{"CircleOutline",
                        "CircleShape",
                        {{"radius", 2}, {"outline", 0.25}},
                        [](const Engine::Shape& shape) {
                            const auto& circle = dynamic_cast<const Engine::CircleShape&>(shape);
                            EXPECT_EQ(circle.radius, 2);
                            EXPECT_EQ(circle.outline, 0.25f);
                        }},
        ShapeFieldsCase{
            "PolygonPoints",
            "PolygonShape",
            {{"points", {{0, 0}, {2, 0}, {1, 1.5}}}, {"outline", 0.5}},
            [](const Engine::Shape& shape) {
                const auto& polygon = dynamic_cast<const Engine::PolygonShape&>(shape);
                EXPECT_EQ(polygon.points, (std::vector<Vector2>{{0, 0}, {2, 0}, {1, 1.5f}}));
                EXPECT_EQ(polygon.outline, 0.5f);
            }},
        ShapeFieldsCase{"TextRightBold",
                        "TextShape",
                        {{"text", "Play"}, {"fontSize", 36}, {"align", "right"}, {"bold", true}},
                        [](const Engine::Shape& shape) {
                            const auto& text = dynamic_cast<const Engine::TextShape&>(shape);
                            EXPECT_EQ(text.text, "Play");
                            EXPECT_EQ(text.fontSize, 36);
                            EXPECT_EQ(text.align, Engine::TextAlign::Right);
                            EXPECT_TRUE(text.bold);
                        }},
        ShapeFieldsCase{"TextDefaults", "TextShape", nlohmann::json::object(),
                        [](const Engine::Shape& shape) {
                            const auto& text = dynamic_cast<const Engine::TextShape&>(shape);
                            // With no fields at all, reading must succeed and leave the defaults
                            // in place.
                            EXPECT_EQ(text.align, Engine::TextAlign::Center);
                            EXPECT_FALSE(text.bold);
                        }}),
    [](const auto& info) { return info.param.name; });

TEST(TextShape, RefusesAnUnknownAlignmentNamingTheField) {
    Engine::Runtime runtime{TestOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    const nlohmann::json fields = {{"align", "middle"}};
    const std::set<std::string> paths{""};
    Engine::FieldReader reader(fields, "label.json", "components[1]", runtime.templates(), paths);
    Engine::TextShape text;
    try {
        text.Deserialize(reader);
        // Reached when nothing was thrown. FAIL returns from the test and throws nothing itself,
        // so the handler below does not see it.
        FAIL() << "an unknown alignment was accepted";
    } catch (const Engine::ContentError& error) {
        EXPECT_EQ(error.file(), "label.json");
        // The path is the component's own path from the reader joined to the field's name, so an
        // author can find the bad value in the file.
        EXPECT_EQ(error.jsonPath(), "components[1].align");
        EXPECT_NE(error.message().find("\"middle\""), std::string::npos) << error.message();
    }
}

}  // namespace
