/*
 * Sends pointer presses and releases through the runtime and checks which buttons report a click.
 * The fixture puts buttons under a UI root, and each button's listener writes its id into a shared
 * list that the tests compare with the expected order. Pointer calls only queue what happened;
 * running a frame is what hands it to the buttons. The tests cover overlapping, hidden, scaled and
 * overlay buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/drawing/UI.h"
#include "engine/input/Input.h"

namespace {

using EngineTests::TestOptions;
using EngineTests::TestRegistry;

// A UI root with buttons laid out as a screen would have them.
class ButtonDispatch : public testing::Test {
protected:
    // Places a button of 200 by 80 around the centre, so an unscaled one reaches 100 to each side
    // and 40 up and down. Without a parent given, it goes directly under the UI root.
    Engine::Button& AddButton(const std::string& id, Engine::Vector2 centre, bool overlay = false,
                              Engine::Transform* parent = nullptr) {
        auto& object = _runtime.NewObject(id, parent ? parent : &_ui->transform());
        object.transform().SetPosition({centre.x, centre.y, 0});
        auto& button = object.AddComponent<Engine::Button>();
        button.id = id;
        button.size = {200, 80};
        button.overlay = overlay;
        // The id is copied into the listener, because the parameter is gone by the time a click
        // arrives.
        button.AddListener([this, id] { clicks.push_back(id); });
        return button;
    }
    // Gives press and release a frame each, as a tap lasting longer than one frame would.
    void Tap(Engine::Vector2 at) {
        _runtime.pointer().Press(at);
        _runtime.Frame();
        _runtime.pointer().Release(at);
        _runtime.Frame();
    }

    Engine::Runtime _runtime{TestOptions(), TestRegistry()};
    // Declared after the runtime because its initialiser creates an object in it.
    Engine::GameObject* _ui = [this] {
        auto& object = _runtime.NewObject("UIRoot", nullptr);
        object.AddComponent<Engine::UIRoot>();
        return &object;
    }();
    std::vector<std::string> clicks;
};

TEST_F(ButtonDispatch, PressAndReleaseOnTheSameButtonClickItOnce) {
    AddButton("play", {270, 480});
    Tap({300, 500});
    // Press and release arrive before the same frame here. Such a quick tap must still count as
    // one click, like the slower tap above, which lands off centre but inside the button.
    _runtime.pointer().Press({270, 480});
    _runtime.pointer().Release({270, 480});
    _runtime.Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"play", "play"}));
}

TEST_F(ButtonDispatch, ReleaseOutsideOrOnAnotherButtonDoesNotClick) {
    AddButton("play", {270, 480});
    AddButton("skip", {270, 100});
    _runtime.pointer().Press({270, 480});
    _runtime.Frame();
    // The release falls on another button, which must not click either, since the press did not
    // begin there. The later release at x 500 is past the right edge at 370 and hits nothing.
    _runtime.pointer().Release({270, 100});
    _runtime.Frame();
    _runtime.pointer().Press({270, 480});
    _runtime.Frame();
    _runtime.pointer().Release({500, 480});
    _runtime.Frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonDispatch, TopmostButtonTakesTheClickAndHiddenOnesNone) {
    AddButton("under", {270, 480});
    AddButton("over", {270, 480});
    Tap({270, 480});
    auto& hiddenPanel = _runtime.NewObject("panel", &_ui->transform());
    // Created last at the same spot, this button would be on top if it were visible. It is hidden
    // through its parent panel, so the activity of ancestors has to count.
    AddButton("hidden", {270, 480}, false, &hiddenPanel.transform());
    hiddenPanel.SetActive(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "over"}));
}

TEST_F(ButtonDispatch, TopmostFollowsTheHierarchyNotTheOrderOfAttaching) {
    auto& back = _runtime.NewObject("back", &_ui->transform());
    auto& front = _runtime.NewObject("front", &_ui->transform());
    // The button of the front panel is attached first, although its panel comes later among the
    // children. Going by the order of attaching would wrongly put the back button on top.
    auto& frontButton = AddButton("front", {270, 480}, false, &front.transform());
    AddButton("back", {270, 480}, false, &back.transform());
    Tap({270, 480});
    // Moved to the end of the UI root's children, the back panel comes out on top.
    back.transform().SetParent(nullptr);
    // Parenting again appends the panel after its siblings, which is what changes the stacking.
    back.transform().SetParent(&_ui->transform());
    Tap({270, 480});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));

    // A second button with the same id gives the search something to fall back on once the front
    // panel is hidden.
    auto& twin = AddButton("front", {270, 100}, false, &back.transform());
    EXPECT_EQ(Engine::FindActiveButton("front"), &frontButton);
    front.SetActive(false);
    EXPECT_EQ(Engine::FindActiveButton("front"), &twin);
}

TEST_F(ButtonDispatch, ButtonHiddenBetweenPressAndReleaseIsNotClicked) {
    auto& play = AddButton("play", {270, 480});
    _runtime.pointer().Press({270, 480});
    _runtime.Frame();
    // The frame before this has already taken the press, so the button has to be looked at again
    // when the release comes.
    play.gameObject().SetActive(false);
    _runtime.pointer().Release({270, 480});
    _runtime.Frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonDispatch, OverlayCaptureLeavesOnlyOverlayButtonsAndHidesPressesFromTheGame) {
    AddButton("play", {270, 480});
    AddButton("ad-close", {270, 880}, true);
    _runtime.pointer().SetCapturedByOverlay(true);
    std::vector<std::string> seen;
    // Records what game code sees through Input in each update, separately from what the buttons
    // receive.
    auto probe = _runtime.AddEveryUpdate([&] {
        if (Engine::Input::GetMouseButtonDown(0))
            seen.push_back("down");
        if (Engine::Input::GetMouseButtonUp(0))
            seen.push_back("up");
    });
    Tap({270, 480});
    Tap({270, 880});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ad-close"}));
    EXPECT_TRUE(seen.empty());
    // Capture hides the presses but not the position: the pointer is still reported at the place
    // of the last tap.
    EXPECT_FLOAT_EQ(Engine::Input::mousePosition().y, 880);

    _runtime.pointer().SetCapturedByOverlay(false);
    Tap({270, 480});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ad-close", "play"}));
    // Only the tap made after the capture ended shows up, so the hidden presses are dropped and
    // not delivered late.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonDispatch, ButtonRectangleFollowsScaleAndFindActiveButtonSkipsInactiveOnes) {
    // The hidden button with the same id is created first, so the search has to pass over it and
    // not stop at the first match.
    auto& hidden = AddButton("continue", {100, 100});
    hidden.gameObject().SetActive(false);
    auto& shown = AddButton("continue", {270, 480});
    shown.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(Engine::FindActiveButton("continue"), &shown);
    EXPECT_EQ(Engine::FindActiveButton("nothing"), nullptr);
    // Half scale shrinks the 200 by 80 button to 100 by 40, so it reaches 50 sideways and 20 up
    // and down: offsets 49 and 19 are inside, 51 and 21 outside.
    EXPECT_TRUE(shown.Contains({270 + 49, 480 + 19}));
    EXPECT_FALSE(shown.Contains({270 + 51, 480}));
    EXPECT_FALSE(shown.Contains({270, 480 + 21}));
}

}  // namespace
