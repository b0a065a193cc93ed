#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/BaseDisposable.h"
#include "framework/DebugLog.h"

namespace {

using Orbant::Framework::BaseDisposable;
using Orbant::Framework::DebugLog;
using Orbant::Framework::Disposable;
using Orbant::Framework::EngineObject;

// Collects the debug log for one test.
class LogCapture {
public:
    // SetSink hands back the sink it replaces, which the destructor puts back. The lambda holds
    // this, so a capture must stay in place while installed. Each line is copied, because a
    // string_view does not own its text.
    LogCapture() {
        _previous = DebugLog::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { DebugLog::SetSink(_previous); }
    std::vector<std::string> lines;

private:
    DebugLog::Sink _previous;
};

// Records the order in which disposals and clean-up hooks happen.
struct Journal {
    std::vector<std::string> events;
};

// Passes the base class operations on through public methods, so tests can drive them from
// outside. The journal is held by reference and must outlive the node, including the clean-up in
// its destructor; tests therefore declare it first.
class Node final : public BaseDisposable {
public:
    Node(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}

    template <class T>
    std::shared_ptr<T> Own(std::shared_ptr<T> child) {
        // Returns what the base class returns, with the child's own type: the child when accepted,
        // an empty pointer when refused.
        return AddUnsafe(std::move(child));
    }
    void Release(const BaseDisposable& disposed) { ReleaseDisposed(disposed); }
    Orbant::Framework::EngineObjectPtr Attach(Orbant::Framework::EngineObjectPtr object) {
        return AttachComponent(std::move(object));
    }
    bool throwOnDispose = false;

protected:
    // The event is recorded before the throw, so the journal shows that a failing hook was
    // reached.
    void OnDispose() override {
        _journal.events.push_back("OnDispose " + _name);
        if (throwOnDispose)
            throw std::runtime_error("the view was already gone");
    }

private:
    std::string _name;
    Journal& _journal;
};

// Has no guard against repeated calls, unlike a node, so each Dispose that reaches it shows in the
// count.
class CountingDisposable final : public Disposable {
public:
    void Dispose() override { ++count; }
    int count = 0;
};

class ThrowingDisposable final : public Disposable {
public:
    void Dispose() override { throw std::logic_error("broken child"); }
};

// Clearing alive from a test imitates an object destroyed elsewhere: nothing is written to the
// journal, while DestroyObject both records and clears.
class FakeEngineObject final : public EngineObject {
public:
    explicit FakeEngineObject(std::string name, Journal& journal)
        : _name(std::move(name)), _journal(journal) {}
    bool IsAlive() const override { return alive; }
    void DestroyObject() override {
        _journal.events.push_back("destroy " + _name);
        alive = false;
    }
    bool alive = true;

private:
    std::string _name;
    Journal& _journal;
};

TEST(BaseDisposable, DisposesChildrenNewestFirstThenItsHookThenEngineObjects) {
    Journal journal;
    auto owner = std::make_shared<Node>("owner", journal);
    owner->Own(std::make_shared<Node>("A", journal));
    owner->Own(std::make_shared<Node>("B", journal));
    owner->Own(std::make_shared<Node>("C", journal));
    owner->Attach(std::make_shared<FakeEngineObject>("first", journal));
    owner->Attach(std::make_shared<FakeEngineObject>("second", journal));

    // Children go in reverse order of adding, the hook runs while the engine objects still exist,
    // and those then go in the order they were attached.
    owner->Dispose();

    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"OnDispose C", "OnDispose B", "OnDispose A",
                                        "OnDispose owner", "destroy first", "destroy second"}));
}

TEST(BaseDisposable, SecondDisposeDoesNothingAndEarlyDisposedChildIsNotDisposedAgain) {
    Journal journal;
    auto owner = std::make_shared<Node>("owner", journal);
    auto child = owner->Own(std::make_shared<Node>("child", journal));
    // The owner may still hold this child, but a node ignores a second Dispose, so its hook is
    // journalled once.
    child->Dispose();
    owner->Dispose();
    owner->Dispose();

    EXPECT_EQ(journal.events, (std::vector<std::string>{"OnDispose child", "OnDispose owner"}));
}

TEST(BaseDisposable, SameObjectAddedTwiceIsDisposedTwice) {
    Journal journal;
    auto owner = std::make_shared<Node>("owner", journal);
    auto counted = std::make_shared<CountingDisposable>();
    // The owner does not filter duplicates: each Own makes its own entry and leads to its own
    // Dispose call.
    owner->Own(counted);
    owner->Own(counted);
    owner->Dispose();
    EXPECT_EQ(counted->count, 2);
}

TEST(BaseDisposable, AddingEmptyReferenceReturnsEmptySilently) {
    LogCapture log;
    Journal journal;
    Node owner("owner", journal);
    // The pointer is typed because a bare nullptr would not let the compiler deduce T.
    EXPECT_EQ(owner.Own(std::shared_ptr<CountingDisposable>()), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST(BaseDisposable, AddingAfterDisposalIsRefusedAndLeavesTheOfferedObjectAlone) {
    LogCapture log;
    Journal journal;
    Node owner("owner", journal);
    owner.Dispose();
    auto counted = std::make_shared<CountingDisposable>();

    // Each refusal logs one line, hence two for Own and Attach together. The count stays 0 because
    // a refused object remains the caller's to dispose.
    EXPECT_EQ(owner.Own(counted), nullptr);
    EXPECT_EQ(owner.Attach(std::make_shared<FakeEngineObject>("late", journal)), nullptr);
    EXPECT_EQ(counted->count, 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"disposed", "disposed"}));
}

TEST(BaseDisposable, AttachingAMissingOrDestroyedObjectIsRefused) {
    LogCapture log;
    Journal journal;
    Node owner("owner", journal);
    auto gone = std::make_shared<FakeEngineObject>("gone", journal);
    gone->alive = false;

    // An empty engine object is logged, in contrast to an empty child, and a dead one gets the
    // same message as a missing one.
    EXPECT_EQ(owner.Attach(nullptr), nullptr);
    EXPECT_EQ(owner.Attach(gone), nullptr);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"can't add null object", "can't add null object"}));
}

TEST(BaseDisposable, FailingHookIsLoggedWithClassNameAndEngineObjectsStillGo) {
    LogCapture log;
    Journal journal;
    Node owner("owner", journal);
    owner.throwOnDispose = true;
    auto attached = std::make_shared<FakeEngineObject>("view", journal);
    owner.Attach(attached);
    auto destroyedMeanwhile = std::make_shared<FakeEngineObject>("gone", journal);
    owner.Attach(destroyedMeanwhile);
    // Dies after it was accepted, so the owner has to ask again at disposal; the journal therefore
    // has no "destroy gone".
    destroyedMeanwhile->alive = false;

    // The exception from the hook is caught inside Dispose and logged with the class name, Node,
    // not the instance name "owner".
    owner.Dispose();

    EXPECT_FALSE(attached->alive);
    // Stops the test here on a wrong count, since the next check indexes the first line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0],
              "This exception can be ignored. Disposable of Node: the view was already gone");
    EXPECT_EQ(journal.events, (std::vector<std::string>{"OnDispose owner", "destroy view"}));
}

TEST(BaseDisposable, FailingChildStopsDisposalAndCannotBeResumed) {
    Journal journal;
    Node owner("owner", journal);
    auto older = owner.Own(std::make_shared<CountingDisposable>());
    // Added last and so disposed first. Its exception, unlike one from the hook, leaves Dispose
    // and cuts off all that would follow: the older child, the hook and the engine object.
    owner.Own(std::make_shared<ThrowingDisposable>());
    auto attached = std::make_shared<FakeEngineObject>("view", journal);
    owner.Attach(attached);

    EXPECT_THROW(owner.Dispose(), std::logic_error);
    // The owner already counts as disposed, so this call returns without retrying the rest.
    owner.Dispose();

    EXPECT_EQ(older->count, 0);
    EXPECT_TRUE(attached->alive);
    EXPECT_TRUE(journal.events.empty());
    EXPECT_TRUE(owner.IsDisposed());
}

// An owner freed without Dispose (its constructor failed, or nobody kept it) still releases
// what it holds, newest first; only its own hook cannot run any more.
TEST(BaseDisposable, FreedWithoutDisposeReleasesWhatItHoldsNewestFirst) {
    Journal journal;
    auto owner = std::make_shared<Node>("owner", journal);
    owner->Own(std::make_shared<Node>("A", journal));
    owner->Own(std::make_shared<Node>("B", journal));
    auto attached = std::make_shared<FakeEngineObject>("view", journal);
    owner->Attach(attached);

    // The diagnostic goes to stderr and not to the debug log, so capture has to start before the
    // owner is freed.
    testing::internal::CaptureStderr();
    // Drops the last reference. When the base class destructor runs, the Node part is already
    // destroyed and its override can no longer be called, so "OnDispose owner" is missing from the
    // journal.
    owner.reset();
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"OnDispose B", "OnDispose A", "destroy view"}));
#ifndef NDEBUG
    EXPECT_EQ(diagnostic, "Node was freed without Dispose; releasing what it holds\n");
#else
    EXPECT_EQ(diagnostic, "");
#endif
}

TEST(BaseDisposable, FreedAfterDisposeOrHoldingNothingSaysNothing) {
    Journal journal;
    testing::internal::CaptureStderr();
    {
        Node empty("empty", journal);
        Node disposed("disposed", journal);
        disposed.Own(std::make_shared<CountingDisposable>());
        disposed.Dispose();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(journal.events, std::vector<std::string>{"OnDispose disposed"});
}

// An owner that replaces its children lets go of the replaced ones; the ones still live, and
// the order of the rest, are not touched.
TEST(BaseDisposable, ReleasesOnlyADisposedChild) {
    Journal journal;
    auto owner = std::make_shared<Node>("owner", journal);
    auto first = owner->Own(std::make_shared<Node>("first", journal));
    auto live = owner->Own(std::make_shared<Node>("live", journal));
    // Watches the child without keeping it alive, to show whether the owner has let go.
    std::weak_ptr<Node> released = first;
    first->Dispose();
    owner->Release(*first);
    // Has no effect on a child that is still live: the owner keeps it and disposes it later, as
    // the journal shows.
    owner->Release(*live);
    // The test's own reference has to go too, or the weak pointer could not expire.
    first.reset();

    EXPECT_TRUE(released.expired());
    owner->Dispose();
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"OnDispose first", "OnDispose live", "OnDispose owner"}));
}

}  // namespace
