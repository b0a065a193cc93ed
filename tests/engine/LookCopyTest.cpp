#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/drawing/LookCopy.h"
#include "engine/drawing/SceneDrawing.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/input/Physics.h"

namespace {

using EngineTests::TestOptions;
using EngineTests::TestRegistry;

// A floor as a level builds one: a look with a gradient card, a text on a lifted layer, a
// hidden part and a disabled shape, beside a collider and a button that act.
struct Floor {
    explicit Floor(Engine::Runtime& runtime) : block(runtime.NewObject("block", nullptr)) {
        block.transform().SetPosition({4, 2, 0});
        block.AddComponent<Engine::BoxCollider>();
        look.transform().SetLocalPosition({0, 0.5F, 0});
        look.transform().SetLocalScale({2, 1, 1});
        auto& card = look.AddComponent<Engine::RectShape>();
        card.color = {10, 20, 30, 200};
        card.hasGradient = true;
        card.colorBottom = {40, 50, 60, 100};
        Engine::GameObject& sign = Engine::CreateGameObject("sign", &look.transform());
        sign.transform().SetLocalPosition({0.25F, 0, 0});
        sign.AddComponent<Engine::TextShape>().text = "7";
        sign.AddComponent<Engine::DrawLayer>().layer = 3;
        sign.AddComponent<Engine::Button>().id = "sign";
        Engine::GameObject& hidden = Engine::CreateGameObject("hidden", &look.transform());
        hidden.AddComponent<Engine::TextShape>().text = "hidden";
        hidden.SetActive(false);
        auto& off = look.AddComponent<Engine::CircleShape>();
        off.SetEnabled(false);
    }

    Engine::GameObject& block;
    Engine::GameObject& look = Engine::CreateGameObject("look", &block.transform());
};

// The copy draws what the look draws, where it draws it, and holds nothing that acts.
TEST(LookCopy, DrawsWhatTheLookDrawsAndHoldsNothingThatActs) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    Floor floor(runtime);
    const Engine::DrawList before = Engine::BuildDrawList();

    Engine::GameObject& copy = Engine::CopyLook(floor.look);
    EXPECT_EQ(copy.transform().parent(), &floor.block.transform()) << "beside the look";
    EXPECT_EQ(copy.transform().position(), floor.look.transform().position());
    EXPECT_TRUE(copy.GetComponentsInChildren<Engine::Button>().empty());
    EXPECT_TRUE(copy.GetComponentsInChildren<Engine::BoxCollider>().empty());
    EXPECT_EQ(copy.GetComponentsInChildren<Engine::DrawLayer>().size(), 1U);
    EXPECT_EQ(copy.GetComponentsInChildren<Engine::Shape>().size(), 2U)
        << "the hidden part and the disabled shape stay out";

    // With the look hidden, the copy alone draws the same commands.
    floor.look.SetActive(false);
    EXPECT_EQ(Engine::BuildDrawList(), before);
}

// Fading a copy leaves the look it came from as it was, and a level back at 1 is the copy's
// own colours again, gradient included.
TEST(LookCopy, AlphasScaleEveryShapeFromItsOwnAlpha) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    Floor floor(runtime);
    Engine::GameObject& copy = Engine::CopyLook(floor.look);
    const Engine::ShapeAlphas alphas(copy);
    auto* card = copy.GetComponent<Engine::RectShape>().Get();
    ASSERT_NE(card, nullptr);

    alphas.Apply(0.5F);
    EXPECT_EQ(card->color.a, 100);
    EXPECT_EQ(card->colorBottom.a, 50);
    EXPECT_EQ(
        copy.transform().Find("sign")->gameObject().GetComponent<Engine::TextShape>()->color.a,
        128);
    EXPECT_EQ(floor.look.GetComponent<Engine::RectShape>()->color.a, 200);

    alphas.Apply(1);
    EXPECT_EQ(card->color.a, 200);
    EXPECT_EQ(card->colorBottom.a, 100);
    (void)runtime.drawing().Refresh();
    alphas.Apply(0.25F);
    (void)runtime.drawing().Refresh();
    EXPECT_EQ(runtime.drawing().list(), Engine::BuildDrawList()) << "restyled as it fades";
}

}  // namespace
