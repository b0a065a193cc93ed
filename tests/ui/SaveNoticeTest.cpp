#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/CamuiFixtures.h"
#include "ui/SaveNoticeView.h"
#include "ui/UiTestRuntime.h"

namespace {

// The notice follows the store: shown from the frame after a save is refused, in front of
// every screen opened since, and gone with the next save kept.
TEST(SaveNoticeView, FollowsTheStoreAndStandsInFrontOfTheScreens) {
    CamuiTest::UiTestRuntime ui;
    const Engine::Ref<Engine::Transform> uiRoot = CamuiTest::MakeUiRoot();
    const nlohmann::json notice = {
        {"name", "SaveNotice"},
        {"components", {{{"type", "SaveNoticeView"}, {"notice", "Panel"}}}},
        {"children", {{{"name", "Panel"}}}}};
    Engine::GameObject& object = ui.runtime.templates().Build(notice, "notice.json", uiRoot.Get());
    auto* view = object.GetComponent<Game::UI::SaveNoticeView>().Get();
    ASSERT_NE(view, nullptr);
    ui.runtime.Frame();
    EXPECT_FALSE(view->IsShown());

    Engine::GameObject& screen = ui.runtime.NewObject("WinScreen", uiRoot.Get());
    testing::internal::CaptureStderr();
    ui.runtime.prefs().CopyRefused("localStorage refused it");
    (void)testing::internal::GetCapturedStderr();
    ui.runtime.Frame();
    EXPECT_TRUE(view->IsShown());
    EXPECT_EQ(uiRoot->children().back(), &object.transform());
    EXPECT_NE(uiRoot->children().back(), &screen.transform());

    ui.runtime.prefs().CopyKept();
    ui.runtime.Frame();
    EXPECT_FALSE(view->IsShown());
}

}  // namespace
