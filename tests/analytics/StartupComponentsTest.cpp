#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsComponents.h"
#include "analytics/FacebookInitializer.h"
#include "analytics/TenjinInitializer.h"
#include "common/AdsFakes.h"
#include "common/AdsTestRuntime.h"
#include "engine/content/Template.h"
#include "engine/objects/Time.h"

namespace AdsTests {
namespace {

using Attribution = ScopedSdk<Sdk::AttributionSdk, FakeAttribution>;
using Social = ScopedSdk<Sdk::SocialSdk, FakeSocial>;
using Lines = std::vector<std::string>;

Engine::ComponentRegistry StartupRegistry() {
    auto registry = Engine::ComponentRegistry::WithEngineComponents();
    Game::RegisterAnalyticsComponents(registry);
    return registry;
}

// The start scene's object with both components, built from scene JSON as the game loads it.
Engine::GameObject& BuildStartObject(Engine::Runtime& runtime) {
    const auto json = nlohmann::json::parse(R"({
        "name": "Sdks",
        "components": [ { "type": "TenjinInitializer", "ApiKey": "TNJ-secret-key" },
                        { "type": "FacebookInitializer" } ] })");
    return runtime.templates().Build(json, "scenes/start.json", nullptr);
}

TEST(TenjinInitializer, ConnectsAtStartAndOnEveryResume) {
    AdsTestRuntime rt(StartupRegistry());
    Attribution attribution{std::make_shared<FakeAttribution>()};
    auto& journal = *attribution->journal;
    BuildStartObject(rt.runtime);
    // Building alone must not reach the SDK; the first frame is what triggers the connection.
    EXPECT_TRUE(journal.empty());

    rt.Frames(1);
    EXPECT_EQ(journal, (Lines{"getInstance TNJ-secret-key", "connect TNJ-secret-key"}));

    Engine::Application::NotifyPause(true);
    // Pausing adds nothing, so the count stays at two; the resume then repeats both calls, the
    // instance request included.
    EXPECT_EQ(journal.size(), 2u);
    Engine::Application::NotifyPause(false);
    EXPECT_EQ(journal, (Lines{"getInstance TNJ-secret-key", "connect TNJ-secret-key",
                              "getInstance TNJ-secret-key", "connect TNJ-secret-key"}));
}

TEST(FacebookInitializer, ActivatesAtOnceWhenAlreadyInitialised) {
    AdsTestRuntime rt(StartupRegistry());
    Social social{std::make_shared<FakeSocial>()};
    // Must be set before the build: no frame runs in this test, so the component has to read the
    // flag while it is being built.
    social->initialized = true;
    BuildStartObject(rt.runtime);
    EXPECT_EQ(*social->journal, Lines{"activateApp"});
}

TEST(FacebookInitializer, InitialisesAndActivatesWhenTheInitSucceeds) {
    AdsTestRuntime rt(StartupRegistry());
    Social social{std::make_shared<FakeSocial>()};
    BuildStartObject(rt.runtime);
    EXPECT_EQ(*social->journal, Lines{"init"});
    EXPECT_FALSE(social->hideHandlerGiven);
    EXPECT_FALSE(social->authResponseGiven);

    social->CompleteInit(true);
    EXPECT_EQ(*social->journal, (Lines{"init", "activateApp"}));
    EXPECT_TRUE(rt.lines().empty());
}

TEST(FacebookInitializer, FailedInitWritesItsLineAndActivatesNothing) {
    AdsTestRuntime rt(StartupRegistry());
    Social social{std::make_shared<FakeSocial>()};
    auto& object = BuildStartObject(rt.runtime);
    // The handler still runs when the component is gone by then.
    Engine::Destroy(object);
    // A frame passes so that the object is gone before the init reports its failure.
    rt.Frames(1);
    social->CompleteInit(false);
    EXPECT_EQ(*social->journal, Lines{"init"});
    EXPECT_EQ(rt.lines(), Lines{"Failed to Initialize the Facebook SDK"});
}

}  // namespace
}  // namespace AdsTests
