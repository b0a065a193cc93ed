/*
 * Pins down when destroyed objects go, in what order, and what still runs meanwhile. Destroy marks
 * an object and its subtree, while the teardown waits for the end of the frame or for an explicit
 * FlushDestruction. Most tests build a few objects, record callbacks into a list that outlives
 * them, and compare the whole list, so that a missing, repeated or misplaced call shows up. The
 * last tests cover the neighbouring lifecycle notices: Start, Shutdown and pause.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/objects/Scheduler.h"
#include "engine/objects/Time.h"
#include "framework/BaseDisposable.h"

namespace {

using EngineTests::Recorder;
using EngineTests::RunFrames;
using EngineTests::TestOptions;
using EngineTests::TestRegistry;

// In frame 2 the object is destroyed by the first subscriber, yet the handle still reads alive and
// the bound update still runs. By frame 3 both are over, which leaves five entries from three
// frames.
TEST(Destroy, KeepsTheObjectAliveAndRunningUntilTheEndOfTheFrame) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("doomed", nullptr);
    auto& recorder = object.AddComponent<Recorder>();
    Engine::Ref<Engine::GameObject> handle(object.shared_from_this());
    std::vector<std::string> seen;

    // The first subscriber destroys the object; the second, bound to it, still runs this frame.
    auto destroyer = Engine::EveryUpdate([&] {
        // Subscribers run in subscription order, so this Destroy comes before the bound update of
        // the same frame.
        if (Engine::Time::frameCount() == 2 && handle)
            Engine::Destroy(*handle);
        seen.push_back(std::string("alive ") + (handle.IsAlive() ? "yes" : "no"));
    });
    Engine::AddTo(Engine::EveryUpdate([&] { seen.push_back("bound update"); }), recorder);

    RunFrames(runtime, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"alive yes", "bound update", "alive yes",
                                              "bound update", "alive no"}));
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(runtime.Find("doomed"), nullptr);
}

// A timer bound to a destroyed object's component is over at the Destroy call: due later in
// the same frame, it does not fire, while the object's per-frame streams still run to the end
// of the frame. A timer not bound to it still fires.
TEST(Destroy, EndsTheTimersBoundToTheObjectAtOnce) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("doomed", nullptr);
    auto& recorder = object.AddComponent<Recorder>();
    std::vector<std::string> seen;
    auto destroyer = Engine::EveryUpdate([&] {
        if (Engine::Time::frameCount() == 3)
            Engine::Destroy(object);
    });
    Engine::AddTo(Engine::EveryUpdate([&] {
                      seen.push_back("update " + std::to_string(Engine::Time::frameCount()));
                  }),
                  recorder);
    // Three frames of 1/60 s make 50 ms, so this timer is due in frame 3, the very frame in which
    // the object is destroyed. Timers run after the per-frame updates, so the Destroy call has
    // already happened when its turn comes.
    Engine::AddTo(
        Engine::Timer(std::chrono::milliseconds(50), [&] { seen.push_back("bound timer"); }),
        recorder);
    // Has the same delay as the bound timer, which proves that frame 3 did reach the due time and
    // that the other one was silenced by the destruction.
    auto unbound =
        Engine::Timer(std::chrono::milliseconds(50), [&] { seen.push_back("free timer"); });

    RunFrames(runtime, 5);
    EXPECT_EQ(seen, (std::vector<std::string>{"update 1", "update 2", "update 3", "free timer"}));
}

TEST(Destroy, RemovesTheSubtreeChildrenFirstAndEndsBoundSubscriptionsNewestFirst) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto journal = std::make_shared<std::vector<std::string>>();
    auto& parent = runtime.NewObject("parent", nullptr);
    auto& child = runtime.NewObject("child", &parent.transform());
    auto& survivor = runtime.NewObject("survivor", nullptr);
    // Moving the child away and back must leave it in one parent's list: a leftover entry under
    // the survivor would show in the child count at the end, and a double entry under the parent
    // could tear it down twice.
    child.transform().SetParent(&survivor.transform());
    child.transform().SetParent(&parent.transform());
    for (auto* object : {&parent, &child}) {
        auto& recorder = object->AddComponent<Recorder>();
        recorder.label = object->name();
        // One journal for both objects, so the order between parent and child can be compared as
        // well.
        recorder.journal = journal;
        recorder.BindToLifetime(Orbant::Framework::MakeDisposable(
            [journal, name = object->name()] { journal->push_back("first binding " + name); }));
        recorder.BindToLifetime(Orbant::Framework::MakeDisposable(
            [journal, name = object->name()] { journal->push_back("second binding " + name); }));
    }
    journal->clear();

    Engine::Destroy(parent);
    // A repeated call must change nothing: every line below still appears once.
    Engine::Destroy(parent);
    // The child is marked by the call on its parent, before any teardown hook or binding has run.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_TRUE(journal->empty());
    runtime.Frame();

    // For each object OnDestroy comes first, while its bindings are still in place, and then the
    // bindings end. There are no start lines, although a frame has run: an object destroyed before
    // its first frame is never started.
    EXPECT_EQ(*journal, (std::vector<std::string>{
                            "destroy child", "second binding child", "first binding child",
                            "destroy parent", "second binding parent", "first binding parent"}));
    ASSERT_EQ(runtime.objects().size(), 1u);
    EXPECT_EQ(survivor.transform().childCount(), 0);
}

// A component's bindings outgrow the first block that holds them (four) and the next one
// (eight): every one still ends once, newest first, when its object goes.
TEST(Destroy, EndsEveryBindingOfAComponentThatOutgrewItsFirstBlocks) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("binder", nullptr);
    auto& recorder = object.AddComponent<Recorder>();
    std::vector<int> ended;
    // Nine is one more than the second block holds, so the bindings have to be moved again, and
    // the reverse order must survive that.
    for (int i = 0; i < 9; ++i) {
        Engine::AddTo(Orbant::Framework::MakeDisposable([&ended, i] { ended.push_back(i); }),
                      recorder);
    }
    // A whole frame passes first, to show that moving the bindings to a larger block does not end
    // any of them early.
    runtime.Frame();
    EXPECT_TRUE(ended.empty());

    Engine::Destroy(object);
    runtime.FlushDestruction();
    EXPECT_EQ(ended, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(Destroy, TakesAlongAnObjectPutUnderTheDestroyedOneLaterInTheFrame) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& parent = runtime.NewObject("parent", nullptr);
    auto& late = runtime.NewObject("late", nullptr);
    Engine::Destroy(parent);
    // At the Destroy call this object was not yet in the subtree, so marking the children at that
    // moment is not enough: the teardown has to take the children the parent has when it runs.
    late.transform().SetParent(&parent.transform());
    runtime.FlushDestruction();
    EXPECT_TRUE(runtime.objects().empty());
}

// Destroys one object and moves another under its own dying object when it is torn down, as
// an entity that disposes its views from a destruction hook does.
class MessyTeardown final : public Engine::Component {
public:
    // Both targets must be set before the owner is destroyed, since OnDestroy uses them without a
    // check.
    Engine::GameObject* destroyOnTeardown = nullptr;
    Engine::GameObject* adoptOnTeardown = nullptr;
    void OnDestroy() override {
        Engine::Destroy(*destroyOnTeardown);
        adoptOnTeardown->transform().SetParent(&transform());
    }
};

TEST(Destroy, ObjectsDestroyedOrAdoptedDuringTeardownGoInTheSameFlush) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& screen = runtime.NewObject("screen", nullptr);
    // The view hangs under a screen that survives, so its teardown must also take it out of a
    // living parent's child list.
    auto& view = runtime.NewObject("view", &screen.transform());
    auto& stray = runtime.NewObject("stray", nullptr);
    auto& owner = runtime.NewObject("owner", nullptr);
    auto& hook = owner.AddComponent<MessyTeardown>();
    hook.destroyOnTeardown = &view;
    hook.adoptOnTeardown = &stray;

    Engine::Destroy(owner);
    // A single flush has to pick up work added while it runs: the view is newly destroyed and the
    // stray newly adopted, both from inside the owner's hook.
    runtime.FlushDestruction();

    ASSERT_EQ(runtime.objects().size(), 1u);
    EXPECT_EQ(runtime.objects().front().get(), &screen);
    EXPECT_EQ(screen.transform().childCount(), 0);
}

// Says when it is torn down; one that grows adds components to its own object then, enough
// to move the object's list of components.
class TornDown final : public Engine::Component {
public:
    std::vector<std::string>* told = nullptr;
    std::string name;
    bool grows = false;
    void OnDestroy() override {
        told->push_back(name);
        // Added components keep the default of false, so growth stops after one round even if one
        // of them were told.
        if (!grows)
            return;
        for (int i = 0; i < 16; ++i) {
            auto& added = gameObject().AddComponent<TornDown>();
            // The added ones report to the same list, so a wrong call on any of them would appear
            // there as "added".
            added.told = told;
            added.name = "added";
        }
    }
};

// Every component the object had when its turn came is told once, in order, whatever the
// first one adds; what it adds goes with the object untold.
TEST(Destroy, ComponentsAddedDuringTeardownGoWithTheObjectUntold) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    std::vector<std::string> told;
    auto& object = runtime.NewObject("grower", nullptr, 3);
    for (const char* name : {"first", "second"}) {
        auto& component = object.AddComponent<TornDown>();
        component.told = &told;
        component.name = name;
        // Only the first grows, so the second has to be reached after the component list has
        // moved.
        component.grows = component.name == "first";
    }

    Engine::Destroy(object);
    runtime.FlushDestruction();

    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(runtime.objects().empty());
}

TEST(Destroy, WithADelayWaitsForThatMuchGameTime) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("effect", nullptr);
    Engine::Ref<Engine::GameObject> handle(object.shared_from_this());
    Engine::Destroy(handle, 0.5f);
    // Half a second is 30 frames of 1/60 s: after 29 the object is still there, and the next one
    // takes it.
    RunFrames(runtime, 29);
    EXPECT_TRUE(handle.IsAlive());
    runtime.Frame();
    EXPECT_FALSE(handle.IsAlive());
}

#ifndef NDEBUG
// EXPECT_DEATH runs the statement in a child process and matches its error output, so the test
// itself goes on. The check is compiled only without NDEBUG.
TEST(DestroyDeathTest, ReachingThroughTheHandleOfADestroyedObjectStopsTheProgram) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("gone", nullptr);
    Engine::Ref<Engine::GameObject> handle(object.shared_from_this());
    Engine::Destroy(*handle);
    runtime.FlushDestruction();
    EXPECT_DEATH((void)handle->name(), "the object behind this handle is gone");
    // A handle that never pointed at anything must stop the program in the same way as one whose
    // object has gone.
    EXPECT_DEATH((void)Engine::Ref<Engine::GameObject>()->name(), "handle is gone");
}
#endif

TEST(Destroy, OwnershipBaseDestroysTheObjectThroughItsEngineHandle) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& object = runtime.NewObject("view", nullptr);
    auto handle = object.AsEngineObject();
    EXPECT_TRUE(handle->IsAlive());
    handle->DestroyObject();
    // DestroyObject defers just as Destroy does, so the object stays alive until the flush.
    EXPECT_TRUE(handle->IsAlive());
    runtime.FlushDestruction();
    EXPECT_FALSE(handle->IsAlive());
    // The handle outlives its object here; destroying again must simply return.
    handle->DestroyObject();
}

TEST(Start, RunsOnceBeforeTheFirstUpdateTheObjectIsActiveFor) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& active = runtime.NewObject("active", nullptr).AddComponent<Recorder>();
    active.label = "active";
    auto& hidden = runtime.NewObject("hidden", nullptr);
    auto& waiting = hidden.AddComponent<Recorder>();
    waiting.label = "waiting";
    waiting.journal = active.journal;
    // Hidden before the first frame, so its Start has to wait until the object is active, not just
    // until a frame runs.
    hidden.SetActive(false);
    active.journal->clear();

    RunFrames(runtime, 2);
    EXPECT_EQ(*active.journal, (std::vector<std::string>{"start active"}));
    hidden.SetActive(true);
    // Two frames each time: the first gives the Start, the second shows that it does not come
    // again.
    RunFrames(runtime, 2);
    EXPECT_EQ(*active.journal, (std::vector<std::string>{"start active", "start waiting"}));
}

TEST(Runtime, ShutdownDestroysEverythingWithoutMovingTime) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& root = runtime.NewObject("root", nullptr);
    auto& recorder = runtime.NewObject("leaf", &root.transform()).AddComponent<Recorder>();
    recorder.label = "leaf";
    // Keeps the journal alive by sharing it, because the recorder itself is gone after Shutdown.
    auto journal = recorder.journal;
    runtime.Frame();
    runtime.Shutdown();
    EXPECT_TRUE(runtime.objects().empty());
    EXPECT_EQ(journal->back(), "destroy leaf");
    // Still the one frame run above: Shutdown tears everything down without running a frame of its
    // own.
    EXPECT_EQ(Engine::Time::frameCount(), 1);
}

TEST(Application, PauseNoticeReachesEveryComponent) {
    Engine::Runtime runtime(TestOptions(), TestRegistry());
    auto& first = runtime.NewObject("first", nullptr).AddComponent<Recorder>();
    first.label = "first";
    auto& second = runtime.NewObject("second", &first.transform()).AddComponent<Recorder>();
    second.label = "second";
    second.journal = first.journal;
    // An inactive object must still get the notice, unlike Start, which waits for activation.
    second.gameObject().SetActive(false);
    first.journal->clear();

    Engine::Application::NotifyPause(true);
    // No frame is run in this test: the notices are delivered within the call.
    EXPECT_TRUE(Engine::Application::isPaused());
    Engine::Application::NotifyPause(false);
    EXPECT_EQ(*first.journal, (std::vector<std::string>{"pause first", "pause second",
                                                        "resume first", "resume second"}));
}

}  // namespace
