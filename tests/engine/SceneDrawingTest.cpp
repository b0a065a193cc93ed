/*
 * Draws a small scene through a real runtime and checks that the draw list it keeps between frames
 * stays right and cheap to maintain. A test builds the scene, changes something, runs one frame,
 * and compares the kept list with the one Engine::BuildDrawList() makes from nothing. Other tests
 * read the drawing's work counters around a frame to show how little was redone, or pin down the
 * exact draw order. Shapes are recognised by the red channel of their colour, so a whole list can
 * be written as a row of small integers. A counting platform stands in for the window and records
 * whether it was shown the kept list or handed a copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/drawing/SceneDrawing.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Platform.h"
#include "engine/objects/Runtime.h"

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

// Counts what the runtime hands over: kept frames shown (changed or not) and copies presented.
class CountingPlatform final : public Engine::Platform {
public:
    // Reports no input and leaves the pointer alone, so the scene changes only through what a test
    // does itself.
    Events PollEvents(Engine::PointerState& /*pointer*/) override { return {}; }
    // Takes a copy because the caller's list may change or go away after this call. The tests see
    // it called when the platform is detached and when the runtime shuts down, not in ordinary
    // frames.
    void Present(const Engine::DrawList& frame) override {
        ++presented;
        copy = frame;
    }
    // Keeps only the address of the list, which lets a test prove that the runtime shows its own
    // kept list and not a duplicate. The pointer is good for identity checks only as long as the
    // runtime still owns that list.
    void Show(const Engine::DrawList& frame, bool changed) override {
        ++shown;
        if (changed)
            ++changedFrames;
        kept = &frame;
    }
    [[nodiscard]] Engine::ScreenshotResult SaveScreenshot(
        const std::filesystem::path& /*file*/) override {
        return {};
    }
    void WaitForEvent() override {}
    [[nodiscard]] bool headless() const override { return true; }

    int shown = 0;
    int changedFrames = 0;
    int presented = 0;
    const Engine::DrawList* kept = nullptr;
    Engine::DrawList copy;
};

// The path is joined from two adjacent string literals at compile time, so STACKSIEGE_FIXTURES_DIR
// has to be defined as a quoted string, not a variable.
Engine::Runtime::Options TestOptions() {
    Engine::Runtime::Options options;
    options.contentDir = STACKSIEGE_FIXTURES_DIR "/engine";
    return options;
}

// A scene of world shapes at several depths and layers, a parent with children, a UI root
// with a label and a background: every group of the list, each shape tagged by its red.
class KeptScene : public ::testing::Test {
public:
    // The constructor body runs after all members exist, so the address of platform is valid here
    // although platform is declared after runtime.
    KeptScene() { runtime.AttachPlatform(&platform); }
    // Members die in reverse order, so platform goes before runtime. Shutting down here, while
    // both are alive, lets the runtime present its last frame to a platform that still exists. One
    // test has shut the runtime down already, so a second Shutdown() has to be harmless.
    ~KeptScene() override { runtime.Shutdown(); }
    // A copy would hold shape pointers into the first fixture's scene, and its runtime would refer
    // to the wrong platform.
    KeptScene(const KeptScene&) = delete;
    KeptScene& operator=(const KeptScene&) = delete;

    // The fixture's members, for the table's rows.
    Engine::RectShape& farShape() { return *far; }
    Engine::RectShape& nearShape() { return *near; }
    GameObject& parentObject() { return *parent; }
    Engine::RectShape& childShape() { return *child; }
    Engine::RectShape& grandchildShape() { return *grandchild; }
    Engine::DrawLayer& layer() { return *lift; }
    Engine::TextShape& labelShape() { return *label; }
    GameObject& ui() { return *uiRoot; }

protected:
    // The position is local: a shape under the tower at x -2 lands at its own x minus 2. The
    // colour is written right after AddComponent without Restyle(), which is enough for a shape
    // that no frame has drawn yet.
    Engine::RectShape& Rect(std::uint8_t tag, Vector3 position, Engine::Transform* parent) {
        GameObject& object = Engine::CreateGameObject("rect", parent);
        object.transform().SetLocalPosition(position);
        auto& shape = object.AddComponent<Engine::RectShape>();
        shape.color = Color{tag, 0, 0, 255};
        return shape;
    }

    // Must run before any accessor or shape pointer is used, since they are null until then. The
    // tags 1 to 8 given here are the ones the expected orders spell out, so renumbering a shape
    // means changing those lists too.
    void Build() {
        GameObject& sky = Engine::CreateGameObject("sky");
        auto& gradient = sky.AddComponent<Engine::RectShape>();
        // The flag, not a depth, puts this shape first: no position is set on its object, yet tag
        // 1 leads every expected order.
        gradient.background = true;
        gradient.size = {540, 960};
        gradient.color = Color{1, 0, 0, 255};
        // Depths are chosen to be distinct where order matters: 40 here, -20 for the near shape,
        // 10 for the lifted circle and 0 for the tower's two rectangles.
        far = &Rect(2, {0, 9, 40}, nullptr);
        near = &Rect(3, {1, 9, -20}, nullptr);
        // The tower carries no shape of its own, so moving it shows up only through its
        // descendants 4, 5 and 6.
        GameObject& tower = Engine::CreateGameObject("tower");
        tower.transform().SetLocalPosition({-2, 0, 0});
        parent = &tower;
        child = &Rect(4, {0, 3, 0}, &tower.transform());
        grandchild = &Rect(5, {0, 1, 0}, &child->transform());
        GameObject& lifted = Engine::CreateGameObject("lifted", &tower.transform());
        lifted.transform().SetLocalPosition({0, 6, 10});
        lift = &lifted.AddComponent<Engine::DrawLayer>();
        lifted.AddComponent<Engine::CircleShape>().color = Color{6, 0, 0, 255};
        GameObject& ui = Engine::CreateGameObject("ui");
        ui.AddComponent<Engine::UIRoot>();
        GameObject& badge = Engine::CreateGameObject("badge", &ui.transform());
        badge.transform().SetLocalPosition({100, 50, 0});
        // The text is added before the rectangle on the same object, and the expected orders list
        // them that way, 7 then 8.
        label = &badge.AddComponent<Engine::TextShape>();
        label->SetText("1");
        label->color = Color{7, 0, 0, 255};
        badge.AddComponent<Engine::RectShape>().color = Color{8, 0, 0, 255};
        uiRoot = &ui;
        // Draws the scene once, so the kept list is filled and a test that reads counters
        // afterwards measures only its own change.
        runtime.Frame();
    }

    // Reduces the list to its red values in draw order, for example 1, 2, 6, 4, 5, 3, 7, 8 for the
    // scene as built.
    static std::vector<int> Tags(const Engine::DrawList& list) {
        std::vector<int> tags;
        tags.reserve(list.commands.size());
        for (const DrawCommand& command : list.commands)
            tags.push_back(command.color.r);
        return tags;
    }

    // Returns a reference into the kept list, so a value needed after the next frame must be
    // copied out first. Tags are expected to be unique; with duplicates the first command wins.
    const DrawCommand& Drawn(std::uint8_t tag) const {
        for (const DrawCommand& command : runtime.drawing().list().commands) {
            if (command.color.r == tag)
                return command;
        }
        // Static so that the returned reference outlives the call. The test is marked failed but
        // goes on with this blank command instead of reading past the list.
        static const DrawCommand kMissing{};
        ADD_FAILURE() << "no command tagged " << int{tag};
        return kMissing;
    }

    Engine::Runtime runtime{TestOptions(), Engine::ComponentRegistry::WithEngineComponents()};
    CountingPlatform platform;
    // Borrowed pointers: the scene owns the objects, so a pointer must not be used once its object
    // has been destroyed.
    Engine::RectShape* far = nullptr;
    Engine::RectShape* near = nullptr;
    GameObject* parent = nullptr;
    Engine::RectShape* child = nullptr;
    Engine::RectShape* grandchild = nullptr;
    Engine::DrawLayer* lift = nullptr;
    Engine::TextShape* label = nullptr;
    GameObject* uiRoot = nullptr;
};

// One change to the scene between two frames.
struct SceneChange {
    // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    std::string name;
    // The runtime is passed separately because it is a protected member of the fixture, out of
    // reach for a lambda or free function.
    std::function<void(KeptScene&, Engine::Runtime&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const SceneChange& row, std::ostream* out) {
    *out << row.name;
}

class KeptSceneChanges : public KeptScene, public ::testing::WithParamInterface<SceneChange> {};

// Whatever changed, the kept list is the list a fresh build makes, and the frame hands the
// platform a changed frame.
TEST_P(KeptSceneChanges, KeepsTheListAFreshBuildMakes) {
    Build();
    // Checks the starting point first, so that a mismatch further down can be blamed on the change
    // alone. ASSERT ends the test here if the lists already differ.
    ASSERT_EQ(runtime.drawing().list(), Engine::BuildDrawList());
    const int changedBefore = platform.changedFrames;
    GetParam().change(*this, runtime);
    runtime.Frame();
    EXPECT_EQ(runtime.drawing().list(), Engine::BuildDrawList());
    // Exactly one changed frame is expected, however many objects the row touched.
    EXPECT_EQ(platform.changedFrames, changedBefore + 1);
    // Compares addresses, not contents: the platform must have been shown the kept list itself.
    EXPECT_EQ(platform.kept, &runtime.drawing().list());
}

using Scene = KeptScene;

// Commands dropped and commands added in one frame, more of them than before and fewer: the
// list is reordered where it stands.
void DestroyAChildAndAddShapes(Scene& scene, Engine::Runtime& /*runtime*/) {
    // At most two commands leave, the child's 4 and the grandchild's 5, while three circles
    // arrive, so the list grows beyond its eight commands.
    Engine::Destroy(scene.childShape().gameObject());
    for (std::uint8_t tag = 9; tag < 12; ++tag)
        scene.parentObject().AddComponent<Engine::CircleShape>().color = Color{tag, 0, 0, 255};
}

void DeactivateTheParentAndAddAShape(Scene& scene, Engine::Runtime& /*runtime*/) {
    // The tower takes 4, 5 and 6 out with it and one rectangle joins the UI, so the list shrinks
    // from eight commands to six while two different groups change.
    scene.parentObject().SetActive(false);
    scene.ui().AddComponent<Engine::RectShape>().color = Color{9, 0, 0, 255};
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptSceneChanges,
                         ::testing::Values(SceneChange{"ParentMoved",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.parentObject()
                                                               .transform()
                                                               .SetLocalPosition({3, 1, 0});
                                                       }},
                                           SceneChange{
                                               "ParentScaled",
                                               [](Scene& s, Engine::Runtime&) {
                                                   s.parentObject().transform().SetLocalScale(
                                                       {2, 2, 2});
                                               }},
                                           SceneChange{
                                               "ChildMovedBehindTheFarShape",
                                               [](Scene& s, Engine::Runtime&) {
                                                   // Depth 80 is beyond the far shape's 40, so this is
                                                   // a change of order as well as of place, and the
                                                   // grandchild goes along.
                                                   s.childShape().transform().SetLocalPosition(
                                                       {0, 3, 80});
                                               }},
                                           SceneChange{"ChildReparented",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.childShape().transform().SetParent(
                                                               &s.farShape().transform());
                                                       }},
                                           SceneChange{"LayerRaised",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.layer().SetLayer(3);
                                                       }},
                                           SceneChange{"LayerLowered",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.layer().SetLayer(-2);
                                                       }},
                                           SceneChange{"ParentDeactivated",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.parentObject().SetActive(false);
                                                       }},
                                           SceneChange{"ShapeDisabled",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.nearShape().SetEnabled(false);
                                                       }},
                                           SceneChange{"ObjectDestroyed",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           Engine::Destroy(
                                                               s.childShape().gameObject());
                                                       }},
                                           SceneChange{"ShapeAdded",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.parentObject()
                                                               .AddComponent<Engine::CircleShape>()
                                                               .color = Color{9, 0, 0, 255};
                                                       }},
                                           SceneChange{
                                               "CameraPanned",
                                               [](Scene&, Engine::Runtime& runtime) {
                                                   // The z of -132 keeps every depth as it was; only
                                                   // the places on screen shift.
                                                   runtime.mainCamera().position = {4, 12, -132};
                                               }},
                                           SceneChange{"CameraZoomed",
                                                       [](Scene&, Engine::Runtime& runtime) {
                                                           runtime.mainCamera().fieldOfView = 14;
                                                       }},
                                           SceneChange{
                                               "CameraPassedAShape",
                                               [](Scene&, Engine::Runtime& runtime) {
                                                   // At z 0 the camera has gone past the near shape at
                                                   // z -20, which is now behind it, and stands level
                                                   // with the tower's rectangles.
                                                   runtime.mainCamera().position = {0, 9, 0};
                                               }},
                                           SceneChange{"TextChanged",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.labelShape().SetText("12");
                                                       }},
                                           SceneChange{"OrderRestyled",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           // The order is a plain field, so Restyle() follows
                                                           // to announce the change. SetText() in the row above
                                                           // needs no such call.
                                                           s.labelShape().order = 5;
                                                           s.labelShape().Restyle();
                                                       }},
                                           SceneChange{
                                               "WorldOrderRestyled",
                                               [](Scene& s, Engine::Runtime&) {
                                                   // Moving the far shape to z -20 gives it the near
                                                   // shape's depth, so depth no longer separates the
                                                   // two and the order has to.
                                                   s.farShape().order = 2;
                                                   s.farShape().transform().SetLocalPosition(
                                                       {0, 9, -20});
                                                   s.nearShape().Restyle();
                                                   s.farShape().Restyle();
                                               }},
                                           SceneChange{"ColourRestyled",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           s.grandchildShape().size = {3, 1};
                                                           s.grandchildShape().Restyle();
                                                       }},
                                           SceneChange{"ObjectDestroyedAndShapesAdded",
                                                       DestroyAChildAndAddShapes},
                                           SceneChange{"ParentDeactivatedAndShapeAdded",
                                                       DeactivateTheParentAndAddAShape},
                                           SceneChange{"ObjectMovedUnderTheUiRoot",
                                                       [](Scene& s, Engine::Runtime&) {
                                                           // The child crosses from the world shapes to the UI,
                                                           // so both groups of the list have to change in one
                                                           // frame.
                                                           s.childShape().transform().SetParent(
                                                               &s.ui().transform(), false);
                                                       }}),
                         [](const ::testing::TestParamInfo<SceneChange>& info) {
                             return info.param.name;
                         });

TEST_F(KeptScene, AMovedParentMovesItsChildrenAndPlacesNothingElse) {
    Build();
    // Copied by value, because the command that Drawn() refers to is rewritten by the next frame.
    const Vector2 childBefore = Drawn(4).center;
    const Vector2 grandchildBefore = Drawn(5).center;
    const Vector2 nearBefore = Drawn(3).center;
    // The counters add up over the runtime's life, so only the difference across a frame means
    // anything.
    const std::int64_t placedBefore = runtime.drawing().work().shapesPlaced;

    // The tower goes from x -2 to x -1, which is the single world unit the expected shift is
    // worked out for.
    parent->transform().SetLocalPosition({-1, 0, 0});
    runtime.Frame();

    // One world unit to the right at the children's depth (132 in front of the camera).
    const float pixels = 480.0f / (132.0f * 0.0874887f);
    // The divisor comes to about 11.55, so the shift is about 41.6 pixels. The lifted circle is
    // left out of this check because it lies at z 10, 142 from the camera, and would move only
    // about 38.6.
    EXPECT_NEAR(Drawn(4).center.x - childBefore.x, pixels, 0.05f);
    EXPECT_NEAR(Drawn(5).center.x - grandchildBefore.x, pixels, 0.05f);
    EXPECT_FLOAT_EQ(Drawn(4).center.y, childBefore.y);
    // The near shape is not under the tower, so its place must be exactly the same, with no
    // tolerance.
    EXPECT_EQ(Drawn(3).center, nearBefore);
    // The child, the grandchild and the lifted circle, nothing else.
    EXPECT_EQ(runtime.drawing().work().shapesPlaced - placedBefore, 3);
    EXPECT_EQ(runtime.drawing().list(), Engine::BuildDrawList());
}

TEST_F(KeptScene, ALayerChangeSortsTheWorldAgain) {
    Build();
    // The far rectangle, then the circle at z 10, then the tower's shapes at z 0, then the
    // near one: farthest first.
    EXPECT_EQ(Tags(runtime.drawing().list()), (std::vector<int>{1, 2, 6, 4, 5, 3, 7, 8}));
    const std::int64_t sortsBefore = runtime.drawing().work().sorts;

    lift->SetLayer(1);
    runtime.Frame();
    // A higher layer outranks depth: the circle at z 10 now follows the near shape at z -20. It
    // still comes before the UI's 7 and 8, so layers reorder only the world's part here.
    EXPECT_EQ(Tags(runtime.drawing().list()), (std::vector<int>{1, 2, 4, 5, 3, 6, 7, 8}));
    EXPECT_GT(runtime.drawing().work().sorts, sortsBefore);

    lift->SetLayer(0);
    runtime.Frame();
    // Going back to layer 0 must restore the depth order exactly, with no trace of the earlier
    // position.
    EXPECT_EQ(Tags(runtime.drawing().list()), (std::vector<int>{1, 2, 6, 4, 5, 3, 7, 8}));
}

TEST_F(KeptScene, ADepthChangeSortsOnlyTheWorld) {
    Build();
    // Depth 60 is farther than the far shape's 40, so 3 moves ahead of 2. The background stays
    // first and the UI last.
    near->transform().SetLocalPosition({1, 9, 60});
    runtime.Frame();
    EXPECT_EQ(Tags(runtime.drawing().list()), (std::vector<int>{1, 3, 2, 6, 4, 5, 7, 8}));
    EXPECT_EQ(runtime.drawing().list(), Engine::BuildDrawList());
}

// A frame in which nothing drawn changed builds, compares and copies nothing: the kept list
// is shown again as it is, unchanged.
TEST_F(KeptScene, AnUnchangedFrameDoesNoDrawingWork) {
    Build();
    // A copy, not a reference: work() gives access to the live counters, and a reference would
    // make the comparisons below compare them with themselves.
    const Engine::SceneDrawing::Work before = runtime.drawing().work();
    const int changedBefore = platform.changedFrames;
    // A view setting the place its object already has is no change either.
    child->transform().SetLocalPosition(child->transform().localPosition());
    // The same text that Build() set, so the setter has to notice that nothing differs.
    label->SetText("1");
    for (int frame = 0; frame < 5; ++frame)
        runtime.Frame();
    const Engine::SceneDrawing::Work& after = runtime.drawing().work();
    EXPECT_EQ(after.refreshes, before.refreshes);
    EXPECT_EQ(after.shapesPlaced, before.shapesPlaced);
    EXPECT_EQ(after.hierarchyWalks, before.hierarchyWalks);
    EXPECT_EQ(after.sorts, before.sorts);
    EXPECT_EQ(platform.changedFrames, changedBefore);
    // This sum holds only because every frame shown so far was a changed one. With one such frame
    // from Build(), five more bring the count to 6.
    EXPECT_EQ(platform.shown, changedBefore + 5);
    EXPECT_EQ(platform.presented, 0);
}

// A restyle alone rewrites that shape's command and walks, places and sorts nothing else.
TEST_F(KeptScene, ARestyleRewritesOneCommand) {
    Build();
    const Engine::SceneDrawing::Work before = runtime.drawing().work();
    label->SetText("42");
    runtime.Frame();
    EXPECT_EQ(Drawn(7).text, "42");
    const Engine::SceneDrawing::Work& after = runtime.drawing().work();
    // The badge also carries a rectangle, and it must not be counted: the limit is one shape, not
    // one object.
    EXPECT_EQ(after.shapesPlaced - before.shapesPlaced, 1);
    EXPECT_EQ(after.hierarchyWalks, before.hierarchyWalks);
    EXPECT_EQ(after.sorts, before.sorts);
}

// The platform let go of keeps a copy of the last frame, since the kept list goes on.
TEST_F(KeptScene, ADetachedPlatformKeepsItsOwnCopy) {
    Build();
    const Engine::DrawList shown = runtime.drawing().list();
    // Detaching is what triggers the single Present(); the frame before it was only shown.
    runtime.AttachPlatform(nullptr);
    EXPECT_EQ(platform.presented, 1);
    EXPECT_EQ(platform.copy, shown);
    near->transform().SetLocalPosition({5, 5, 5});
    // Attached again before the next frame, so the move reaches the platform through Show(), which
    // leaves its copy alone.
    runtime.AttachPlatform(&platform);
    runtime.Frame();
    // Proves that the kept list really moved on; otherwise the check of the copy below would pass
    // without showing anything.
    EXPECT_NE(runtime.drawing().list(), shown);
    EXPECT_EQ(platform.copy, shown);
}

// A runtime that shuts down hands the platform its last frame for good.
TEST_F(KeptScene, AShutDownRuntimeHandsThePlatformItsLastFrame) {
    Build();
    // Copied beforehand, so the comparison does not depend on what the runtime's list holds after
    // the shutdown.
    const Engine::DrawList shown = runtime.drawing().list();
    runtime.Shutdown();
    EXPECT_EQ(platform.presented, 1);
    EXPECT_EQ(platform.copy, shown);
}

// An object that never joined the scene (content being checked) takes its shapes out of the
// kept list when it goes.
TEST_F(KeptScene, AStandInObjectTakesItsShapesAlong) {
    Build();
    {
        // Made directly with the runtime instead of through CreateGameObject, and released at the
        // end of this block, before any frame has drawn its shape.
        auto standIn = std::make_shared<GameObject>(runtime, "stand-in");
        standIn->AddComponent<Engine::RectShape>().color = Color{10, 0, 0, 255};
    }
    // Had the destroyed shape stayed registered, this frame would be working with a dead object.
    runtime.Frame();
    EXPECT_EQ(runtime.drawing().list(), Engine::BuildDrawList());
}

}  // namespace
