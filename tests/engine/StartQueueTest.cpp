// Which components get Start, and in which order, when objects come and go around the first
// frames: the start queue holds no handle to a component, so every way an object can go before
// its components start is a case here (run under the address sanitizer as well).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace {

using EngineTests::RunFrames;
using EngineTests::TestOptions;
using EngineTests::TestRegistry;
using Journal = std::vector<std::string>;

// Writes its label and the frame when it starts, after doing what it was told to at Start.
class Starter final : public Engine::Component {
public:
    std::string label;
    Journal* journal = nullptr;
    // May be left empty: Start tests it first, because calling an empty std::function throws. It
    // runs before the label is journaled, so whatever it does to other objects has happened by the
    // time this entry appears.
    std::function<void()> atStart;
    void Start() override {
        if (atStart)
            atStart();
        journal->push_back(label + " in frame " + std::to_string(Engine::Time::frameCount()));
    }
};

// Label and journal are set only after AddComponent returns, so this relies on Start not running
// inside AddComponent; the journal pointer would still be null there. The returned reference lets
// a case set atStart afterwards, and holds only as long as the component does.
Starter& AddStarter(Engine::GameObject& object, std::string label, Journal& journal) {
    auto& starter = object.AddComponent<Starter>();
    starter.label = std::move(label);
    starter.journal = &journal;
    return starter;
}

// One row of the suite. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct StartCase {
    const char* name;
    // Builds the scene before the first frame; what it keeps alive lives in `kept`.
    std::function<void(Engine::Runtime&, Journal&, std::vector<std::shared_ptr<void>>& kept)> build;
    // The whole journal, compared for equality: a start that is missing, repeated, out of order or
    // in another frame fails the case, and an empty list means that nothing may start.
    Journal started;
};

class StartQueue : public testing::TestWithParam<StartCase> {};

// The journal and kept are declared outside the inner block so that they outlive the runtime.
// Starters write through a raw pointer to the journal, and objects in kept must still exist when
// the runtime is destroyed at the end of that block.
TEST_P(StartQueue, StartsWhatIsLeftInAttachOrder) {
    Journal journal;
    std::vector<std::shared_ptr<void>> kept;
    {
        Engine::Runtime runtime(TestOptions(), TestRegistry());
        GetParam().build(runtime, journal, kept);
        // No case expects a start after frame 2; the third frame shows that nothing starts late or
        // a second time.
        RunFrames(runtime, 3);
        EXPECT_EQ(journal, GetParam().started);
        runtime.Shutdown();
    }
    // What a case kept goes after the runtime, as a handle held elsewhere may.
    kept.clear();
}

Engine::GameObject& Object(Engine::Runtime& runtime, const char* name) {
    return runtime.NewObject(name, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartQueue,
    testing::Values(
        StartCase{
            "several_objects_in_turn",
            [](auto& runtime, auto& journal, auto&) {
                // The attachments alternate between two objects. Going through the components
                // object by object would give a1, a2, a3, b1, b2, while the expected order is that
                // of the AddStarter calls.
                auto& a = Object(runtime, "a");
                auto& b = Object(runtime, "b");
                AddStarter(a, "a1", journal);
                AddStarter(b, "b1", journal);
                AddStarter(a, "a2", journal);
                AddStarter(a, "a3", journal);
                AddStarter(b, "b2", journal);
            },
            {"a1 in frame 1", "b1 in frame 1", "a2 in frame 1", "a3 in frame 1", "b2 in frame 1"}},
        StartCase{"destroyed_before_the_first_frame",
                  [](auto& runtime, auto& journal, auto&) {
                      AddStarter(Object(runtime, "a"), "a", journal);
                      auto& b = Object(runtime, "b");
                      AddStarter(b, "b", journal);
                      // The case does not flush, so b enters the first frame with its destruction
                      // merely requested, and its starter must be passed over all the same.
                      Engine::Destroy(b);
                      AddStarter(Object(runtime, "c"), "c", journal);
                  },
                  {"a in frame 1", "c in frame 1"}},
        StartCase{"removed_before_the_first_frame",
                  [](auto& runtime, auto& journal, auto&) {
                      AddStarter(Object(runtime, "a"), "a", journal);
                      auto& b = Object(runtime, "b");
                      AddStarter(b, "b1", journal);
                      AddStarter(b, "b2", journal);
                      Engine::Destroy(b);
                      // The flush removes b, whose two starters were queued between a and c,
                      // before c is attached. The gap must neither be followed nor disturb the
                      // order of a and c.
                      runtime.FlushDestruction();
                      AddStarter(Object(runtime, "c"), "c", journal);
                  },
                  {"a in frame 1", "c in frame 1"}},
        StartCase{"removed_but_kept_by_a_handle",
                  [](auto& runtime, auto& journal, auto& kept) {
                      auto& b = Object(runtime, "b");
                      AddStarter(b, "b", journal);
                      // A second owner keeps b and its starter in memory past the flush. Still
                      // existing is therefore not enough to be started: the object has been
                      // destroyed.
                      kept.push_back(b.shared_from_this());
                      Engine::Destroy(b);
                      runtime.FlushDestruction();
                      AddStarter(Object(runtime, "c"), "c", journal);
                  },
                  {"c in frame 1"}},
        StartCase{"child_removed_with_its_parent",
                  [](auto& runtime, auto& journal, auto&) {
                      auto& parent = Object(runtime, "parent");
                      auto& child = runtime.NewObject("child", &parent.transform());
                      AddStarter(child, "child", journal);
                      // The child's starter is attached ahead of the parent's, and Destroy names
                      // the parent alone, yet neither may start.
                      AddStarter(parent, "parent", journal);
                      Engine::Destroy(parent);
                      runtime.FlushDestruction();
                  },
                  {}},
        StartCase{"destroyed_by_an_earlier_start",
                  [](auto& runtime, auto& journal, auto&) {
                      auto& b = Object(runtime, "b");
                      // b is created first so that the lambda can name it, but its starter is
                      // attached after a's and is still waiting when a starts. As b is itself a
                      // reference, the capture refers to the object and stays usable after this
                      // builder has returned.
                      AddStarter(Object(runtime, "a"), "a", journal).atStart = [&b] {
                          Engine::Destroy(b);
                      };
                      AddStarter(b, "b", journal);
                      AddStarter(Object(runtime, "c"), "c", journal);
                  },
                  {"a in frame 1", "c in frame 1"}},
        StartCase{"removed_during_an_earlier_start",
                  [](auto& runtime, auto& journal, auto&) {
                      auto& b = Object(runtime, "b");
                      auto& a = Object(runtime, "a");
                      AddStarter(a, "a", journal).atStart = [&runtime, &b] {
                          Engine::Destroy(b);
                          // Flushing inside Start takes b away while the queue is being worked
                          // through. The attach order is a, b1, c, b2, a2, so entries vanish both
                          // right behind the running one and further on, and c and a2 must still
                          // follow.
                          runtime.FlushDestruction();
                      };
                      AddStarter(b, "b1", journal);
                      AddStarter(Object(runtime, "c"), "c", journal);
                      AddStarter(b, "b2", journal);
                      AddStarter(a, "a2", journal);
                  },
                  {"a in frame 1", "c in frame 1", "a2 in frame 1"}},
        StartCase{"waiting_while_inactive_then_removed",
                  [](auto& runtime, auto& journal, auto&) {
                      auto& hidden = Object(runtime, "hidden");
                      AddStarter(hidden, "hidden", journal);
                      hidden.SetActive(false);
                      auto& shown = Object(runtime, "shown");
                      AddStarter(shown, "shown", journal).atStart = [&runtime, &hidden, &shown] {
                          // The hidden starter was attached first and is inactive, so it is still
                          // waiting when shown starts and removes it.
                          Engine::Destroy(hidden);
                          runtime.FlushDestruction();
                          // Looks at the waiting list again in the next frame.
                          shown.SetActive(false);
                          // Turning shown off and on again must not start it twice; its label is
                          // expected once.
                          shown.SetActive(true);
                      };
                  },
                  {"shown in frame 1"}},
        StartCase{
            "waiting_until_enabled_keeps_its_place",
            [](auto& runtime, auto& journal, auto&) {
                auto& a = Object(runtime, "a");
                AddStarter(a, "a1", journal);
                auto& later = AddStarter(a, "a2", journal);
                later.SetEnabled(false);
                // The turn of a2 comes before a3 enables it, so it waits for frame 2. The same
                // happens to b, which c activates after b was passed over; in frame 2 the two
                // start in attach order.
                AddStarter(a, "a3", journal).atStart = [&later] { later.SetEnabled(true); };
                auto& b = Object(runtime, "b");
                AddStarter(b, "b", journal);
                b.SetActive(false);
                AddStarter(Object(runtime, "c"), "c", journal).atStart = [&b] {
                    b.SetActive(true);
                };
            },
            {"a1 in frame 1", "a3 in frame 1", "c in frame 1", "a2 in frame 2", "b in frame 2"}},
        StartCase{"added_during_a_start",
                  [](auto& runtime, auto& journal, auto&) {
                      auto& a = Object(runtime, "a");
                      AddStarter(a, "a1", journal).atStart = [&a, &journal] {
                          // A component attached during a start waits for the next frame instead
                          // of joining the current round, so a2 comes before it.
                          AddStarter(a, "added", journal);
                      };
                      AddStarter(a, "a2", journal);
                  },
                  {"a1 in frame 1", "a2 in frame 1", "added in frame 2"}},
        StartCase{"an_object_outside_the_scene_goes_first",
                  [](auto& runtime, auto& journal, auto&) {
                      AddStarter(Object(runtime, "a"), "a", journal);
                      {
                          // Made directly instead of through NewObject, and held by this block. It
                          // goes at the closing brace, with no Destroy or flush to announce that
                          // its starter is gone.
                          auto standIn = std::make_shared<Engine::GameObject>(runtime, "stand-in");
                          AddStarter(*standIn, "stand-in", journal);
                      }
                      AddStarter(Object(runtime, "c"), "c", journal);
                  },
                  {"a in frame 1", "c in frame 1"}},
        StartCase{"an_object_outside_the_scene_outlives_the_runtime",
                  [](auto& runtime, auto& journal, auto& kept) {
                      // Inactive, so that it still waits to start when the runtime goes.
                      auto standIn = std::make_shared<Engine::GameObject>(runtime, "stand-in");
                      AddStarter(*standIn, "stand-in", journal);
                      standIn->SetActive(false);
                      // Kept beyond the runtime: the test clears this list after the runtime's
                      // destructor has run, so the object and its waiting starter are torn down
                      // with no runtime left.
                      kept.push_back(standIn);
                      AddStarter(Object(runtime, "a"), "a", journal);
                  },
                  {"a in frame 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
