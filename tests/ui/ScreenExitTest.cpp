#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CamuiFixtures.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "engine/storage/Prefs.h"
#include "ui/ScreenExit.h"
#include "ui/UiTestRuntime.h"

// A screen or panel leaves through a copy of its look: hidden at once for the game, seen
// fading (and sinking, in full motion) for the exit's time, never pressable, and gone after.
namespace {

using CamuiTest::RunFor;
using Game::UI::kScreenExitSeconds;

class ScreenExitTest : public ::testing::Test, protected CamuiTest::UiTestRuntime {
protected:
    ScreenExitTest() {
        screen.transform().SetLocalPosition({270, 480, 0});
        auto& card = screen.AddComponent<Engine::RectShape>();
        card.size = {400, 300};
        card.color = {250, 245, 230, 200};
        Engine::GameObject& button = Engine::CreateGameObject("Button", &screen.transform());
        button.AddComponent<Engine::Button>().id = "continue";
        button.AddComponent<Engine::TextShape>().text = "Continue";
        Engine::GameObject& hidden = Engine::CreateGameObject("Hidden", &screen.transform());
        hidden.AddComponent<Engine::TextShape>().text = "never shown";
        hidden.SetActive(false);
    }

    void Reduce(bool reduced) {
        Engine::PlayerPrefs::Current().SetString("ReducedMotion", reduced ? "true" : "false");
    }
    // Shows the screen, draws a frame, and hides it as a screen view does.
    void ShowDrawAndHide() {
        screen.SetActive(true);
        exit.Shown();
        runtime.Frame();
        exit.Hiding(screen);
        screen.SetActive(false);
    }
    // Everything under the UI root but the screen: the leaving copy, when there is one.
    [[nodiscard]] std::vector<Engine::GameObject*> Copies() const {
        std::vector<Engine::GameObject*> copies;
        for (Engine::Transform* child : uiRoot->children()) {
            if (&child->gameObject() != &screen && !child->gameObject().IsDestroyed())
                copies.push_back(&child->gameObject());
        }
        return copies;
    }
    [[nodiscard]] std::vector<std::string> DrawnTexts() const {
        std::vector<std::string> texts;
        for (const auto& command : Engine::BuildDrawList().commands) {
            if (command.kind == Engine::DrawCommand::Kind::Text)
                texts.push_back(command.text);
        }
        return texts;
    }

    Engine::Ref<Engine::Transform> uiRoot = CamuiTest::MakeUiRoot();
    Engine::GameObject& screen = Engine::CreateGameObject("Screen", uiRoot.Get());
    Game::UI::ScreenExit exit;
};

struct MotionRow {
    const char* name;
    bool reduced;
    // Whether the copy sinks as it fades.
    bool sinks;
};

class ScreenExitMotion : public ScreenExitTest, public ::testing::WithParamInterface<MotionRow> {};

TEST_P(ScreenExitMotion, TheCopyFadesOutUnpressableAndGoesWithinItsTime) {
    Reduce(GetParam().reduced);
    ShowDrawAndHide();
    EXPECT_EQ(Engine::FindActiveButton("continue"), nullptr) << "hidden at once for the game";
    auto copies = Copies();
    ASSERT_EQ(copies.size(), 1U);
    Engine::GameObject& copy = *copies[0];
    EXPECT_TRUE(copy.GetComponentsInChildren<Engine::Button>().empty()) << "nothing to press";
    EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"Continue"}) << "what was shown, only";

    const auto alpha = [&copy] { return copy.GetComponent<Engine::RectShape>()->color.a; };
    const float restY = copy.transform().localPosition().y;
    EXPECT_EQ(alpha(), 200);
    RunFor(runtime, kScreenExitSeconds / 2);
    EXPECT_LT(alpha(), 200);
    EXPECT_GT(alpha(), 0);
    EXPECT_EQ(copy.transform().localPosition().y > restY, GetParam().sinks);

    RunFor(runtime, kScreenExitSeconds / 2 + 2.0 / 60);
    EXPECT_TRUE(Copies().empty()) << "gone once its time is over";
    EXPECT_TRUE(DrawnTexts().empty());
    // The screen itself keeps its own look for the next time it shows.
    EXPECT_EQ(screen.GetComponent<Engine::RectShape>()->color.a, 200);
}

INSTANTIATE_TEST_SUITE_P(Exit, ScreenExitMotion,
                         ::testing::Values(MotionRow{"FullMotion", false, true},
                                           MotionRow{"ReducedMotion", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start screen of every level build is shown and hidden again inside one call: no frame
// ever showed it, so nothing of it may appear.
TEST_F(ScreenExitTest, AScreenNoFrameShowedLeavesNothing) {
    screen.SetActive(true);
    exit.Shown();
    exit.Hiding(screen);
    screen.SetActive(false);
    EXPECT_TRUE(Copies().empty());
    // Nor does hiding a screen that is not shown.
    runtime.Frame();
    exit.Hiding(screen);
    EXPECT_TRUE(Copies().empty());
}

// A screen that comes back while its copy still leaves takes the copy away at once: the two
// are never seen together.
TEST_F(ScreenExitTest, ShowingAgainTakesTheLeavingCopyAway) {
    ShowDrawAndHide();
    ASSERT_EQ(Copies().size(), 1U);
    screen.SetActive(true);
    exit.Shown();
    EXPECT_TRUE(Copies().empty());
}

// The copy stands under the screen's parent and ends with it, tween and all.
TEST_F(ScreenExitTest, TheCopyGoesWithTheScreensParent) {
    ShowDrawAndHide();
    ASSERT_EQ(Copies().size(), 1U);
    Engine::Destroy(uiRoot->gameObject());
    runtime.Frame();
    RunFor(runtime, kScreenExitSeconds);
    EXPECT_TRUE(Engine::BuildDrawList().commands.empty());
}

}  // namespace
