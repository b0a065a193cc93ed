/*
 * Checks how positions, scale, activity and screen space pass down a parent chain, and how they
 * change when an object gets another parent. The tests share a fixture with a turned, scaled and
 * moved parent and one child, so a wrong order of scale, rotation and translation gives a
 * different position. Several tests add objects of their own, move the child among them and
 * compare its pose or state before and after.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "engine/drawing/UI.h"

namespace {

using EngineTests::TestOptions;
using EngineTests::TestRegistry;

void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A parent turned a quarter about y, scaled and moved, with a child below it.
class TransformChain : public testing::Test {
protected:
    // Must stay the first member: the initialisers of the two objects below call it, and members
    // are initialised in the order of their declaration.
    Engine::Runtime _runtime{TestOptions(), TestRegistry()};
    // The lambda is called on the spot, so that the reference can be bound to an object that
    // already has its full pose when the child is created under it.
    Engine::GameObject& _parent = [this]() -> Engine::GameObject& {
        auto& object = _runtime.NewObject("parent", nullptr);
        object.transform().SetLocalPosition({10, 0, 0});
        object.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 90, 0));
        object.transform().SetLocalScale({2, 2, 2});
        return object;
    }();
    Engine::GameObject& _child = _runtime.NewObject("child", &_parent.transform());
};

TEST_F(TransformChain, WorldPositionComposesScaleRotationAndTranslation) {
    _child.transform().SetLocalPosition({1, 0, 0});
    // Turning +x a quarter about y gives -z; scaled by 2 and moved by (10, 0, 0).
    ExpectNear(_child.transform().position(), {10, 0, -2});
    ExpectNear(_child.transform().lossyScale(), {2, 2, 2});
    // Taking an object's own world position back into its local space must give the origin,
    // whatever its ancestors do.
    ExpectNear(_child.transform().InverseTransformPoint(_child.transform().position()), {0, 0, 0});

    // Setting a world position has to undo the parent's pose: (4, 6, 8) less (10, 0, 0) is (-6, 6,
    // 8), halved (-3, 3, 4), turned back a quarter (-4, 3, -3), which is the local position
    // needed.
    _child.transform().SetPosition({4, 6, 8});
    ExpectNear(_child.transform().position(), {4, 6, 8});
}

TEST_F(TransformChain, SetParentKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& other = _runtime.NewObject("other", nullptr);
    other.transform().SetPosition({-3, 1, 0});
    // In the world this is (16, 4, -2): scaled to (2, 4, 6), turned to (6, 4, -2), then moved by
    // 10 along x.
    _child.transform().SetLocalPosition({1, 2, 3});
    const Engine::Vector3 world = _child.transform().position();
    // A point one unit ahead of the child also depends on its rotation and scale, so comparing it
    // later catches a change that the position alone would hide.
    const Engine::Vector3 ahead = _child.transform().TransformPoint({0, 0, 1});

    _child.transform().SetParent(&other.transform());
    ExpectNear(_child.transform().position(), world);
    ExpectNear(_child.transform().TransformPoint({0, 0, 1}), ahead);
    ExpectNear(_child.transform().lossyScale(), {2, 2, 2});
    EXPECT_EQ(_parent.transform().childCount(), 0);
    EXPECT_EQ(other.transform().GetChild(0), &_child.transform());

    // Under the other object the child sits at (19, 3, -2) with a local scale of 2, which makes up
    // for the parent scale it lost. Passing false below keeps these local values and lets the
    // world pose change.
    const Engine::Vector3 local = _child.transform().localPosition();
    _child.transform().SetParent(&_parent.transform(), false);
    ExpectNear(_child.transform().localPosition(), local);
    ExpectNear(_child.transform().localScale(), {2, 2, 2});
    const Engine::Vector3 underParent = _child.transform().position();
    _child.transform().SetParent(nullptr);
    ExpectNear(_child.transform().position(), underParent);
    // The kept local scale of 2 was multiplied by the parent's 2, and detaching with the default
    // argument preserves that world scale of 4.
    ExpectNear(_child.transform().lossyScale(), {4, 4, 4});
}

// Parenting an object to its own child would close a loop in the hierarchy. The call must throw
// and leave both parent links as they were.
TEST_F(TransformChain, RefusesToMakeAnObjectItsOwnAncestor) {
    EXPECT_THROW(_parent.transform().SetParent(&_child.transform()), std::logic_error);
    EXPECT_EQ(_child.transform().parent(), &_parent.transform());
    EXPECT_EQ(_parent.transform().parent(), nullptr);
}

TEST_F(TransformChain, FindFollowsChildNamesAndScreenSpaceFollowsTheUiRoot) {
    auto& grandchild = _runtime.NewObject("grandchild", &_child.transform());
    EXPECT_EQ(_parent.transform().Find("child/grandchild"), &grandchild.transform());
    EXPECT_EQ(_parent.transform().Find(""), &_parent.transform());
    EXPECT_EQ(_parent.transform().Find("child/nobody"), nullptr);
    // Each part of the path names a direct child of the object before it, so a deeper object is
    // not found by its name alone.
    EXPECT_EQ(_parent.transform().Find("grandchild"), nullptr);

    EXPECT_FALSE(grandchild.transform().IsInScreenSpace());
    // The grandchild was asked once before the root component arrived, so adding the component
    // must also renew an answer already given further down.
    _parent.AddComponent<Engine::UIRoot>();
    EXPECT_TRUE(grandchild.transform().IsInScreenSpace());
}

TEST_F(TransformChain, ActiveInHierarchyNeedsEveryAncestorActive) {
    auto& grandchild = _runtime.NewObject("grandchild", &_child.transform());
    _parent.SetActive(false);
    EXPECT_TRUE(grandchild.activeSelf());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    // Passing false leaves out inactive objects, while the default includes them. The count of 3
    // is parent, child and grandchild, so the search includes the object it starts from.
    EXPECT_EQ(_parent.GetComponentsInChildren<Engine::Transform>(false).size(), 0u);
    EXPECT_EQ(_parent.GetComponentsInChildren<Engine::Transform>().size(), 3u);
}

// An object keeps what it answered about its place until something that changes it happens;
// a re-parent is such a change, whatever was asked before it. Every answer is asked for once
// before each re-parent, so that a kept one would show.
TEST_F(TransformChain, ReParentingRenewsActiveInHierarchyAndScreenSpace) {
    auto& hidden = _runtime.NewObject("hidden", nullptr);
    hidden.SetActive(false);
    auto& ui = _runtime.NewObject("ui", nullptr);
    ui.AddComponent<Engine::UIRoot>();
    auto& grandchild = _runtime.NewObject("grandchild", &_child.transform());
    // These first questions give the answers that could be kept. The grandchild is the one to
    // watch, since only its ancestor is moved and never the grandchild itself.
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_FALSE(grandchild.transform().IsInScreenSpace());

    _child.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(_child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    EXPECT_FALSE(grandchild.transform().IsInScreenSpace());

    // Goes straight from the hidden parent to the active UI one, so both answers must flip with a
    // single call.
    _child.transform().SetParent(&ui.transform(), false);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_TRUE(grandchild.transform().IsInScreenSpace());

    _child.transform().SetParent(&_parent.transform());
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_FALSE(grandchild.transform().IsInScreenSpace());
}

}  // namespace
