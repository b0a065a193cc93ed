#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>
#include <string>

#include "app/EnterPoint.h"
#include "app/GameComponents.h"
#include "app/GameEntity.h"
#include "app/Root.h"
#include "app/RootEntity.h"
#include "common/AppContentFixtures.h"
#include "common/TestFiles.h"
#include "data/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/drawing/UI.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Scheduler.h"
#include "framework/DebugLog.h"
#include "sdk/SdkSetup.h"
#include "ui/LevelInfoScreenUIView.h"

namespace {

using Game::Root;
using GameData::GameState;

// A level of one player soldier against one weaker enemy soldier.
std::unique_ptr<GameData::LevelInfo> MakeLevel(bool showPreview) {
    // Makes a tower with a single block holding a single unit, both tower and unit on the same
    // side.
    auto tower = [](GameData::UnitSide side, int health) {
        auto info = std::make_unique<GameData::TowerInfo>();
        info->side = side;
        auto block = std::make_unique<GameData::TowerBlockInfo>();
        block->initialUnitInfo = std::make_unique<GameData::UnitInfo>();
        block->initialUnitInfo->unitSide = side;
        block->initialUnitInfo->startingHealth = health;
        info->towerBlocks.push_back(std::move(block));
        return info;
    };
    auto level = std::make_unique<GameData::LevelInfo>();
    // Ten health against one, so the player's soldier is the stronger.
    level->playerTower = tower(GameData::UnitSide::PLAYER, 10);
    level->enemyTowers.push_back(tower(GameData::UnitSide::ENEMY, 1));
    level->showPreview = showPreview;
    return level;
}

// The whole game over the shipped templates, with a list of small levels of its own and a
// store on disk, with the SDK stand-ins installed.
class GameRun {
public:
    explicit GameRun(
        int levelCount = 3, bool firstHasPreview = false,
        Sdk::AdsOptions::Availability rewarded = Sdk::AdsOptions::Availability::Ready) {
        content = GameData::LoadContent(runtime.templates());
        // Only the levels are replaced; the rest of the loaded content stays, so the screens are
        // built as in the real game.
        content->levels.clear();
        for (int i = 0; i < levelCount; ++i)
            content->levels.push_back(MakeLevel(i == 0 && firstHasPreview));
        // Makes this provider the one that scenes refer to. The start scene test depends on it, as
        // it compares the level's address with the one held in content.
        GameData::RegisterContentProvider(runtime.templates(), *content);
        Sdk::SdkOptions sdk;
        // Short times keep the tests fast: no waiting for a load, and half a second for an
        // advertisement, well within the frame limits used below.
        sdk.ads.loadSeconds = 0;
        sdk.ads.adSeconds = 0.5;
        sdk.ads.rewarded = rewarded;
        sdk.analyticsFile = data.path() / "analytics.jsonl";
        sdk.sdkCallsFile = data.path() / "sdk-calls.jsonl";
        Sdk::Install(sdk);
        auto& uiObject = Engine::CreateGameObject("UIRoot");
        uiObject.AddComponent<Engine::UIRoot>();
        // shared_from_this gives a pointer to the base type here, hence the cast back to Transform
        // before the reference is made.
        uiRoot = Engine::Ref<Engine::Transform>(
            std::static_pointer_cast<Engine::Transform>(uiObject.transform().shared_from_this()));
    }

    // The order matters: the root goes while the runtime and the SDK are still up, then the
    // runtime, and the SDK last. The root is null when Start was not called or threw. A test that
    // disposed the root itself reaches Dispose a second time here.
    ~GameRun() {
        if (root)
            root->Dispose();
        runtime.Shutdown();
        Sdk::Uninstall();
    }

    Root* Start() {
        // When another root is live, CreateRoot returns null and so does Start. When the build
        // throws, the assignment never happens and root stays null.
        root = Root::CreateRoot({content.get(), uiRoot});
        return root.get();
    }

    // Needs a root that holds a root entity. A disposed root still holds its entity, so tests can
    // look at the game after Dispose; it fails once the root entity is null.
    [[nodiscard]] Game::GameEntity& game() const { return *root->rootEntity()->gameEntity(); }
    // Takes a position in the list, not a saved index: index 7 with five levels is position 2. The
    // position is not checked.
    [[nodiscard]] const GameData::LevelInfo* level(int position) const {
        return content->levels[static_cast<size_t>(position)].get();
    }

    // The store as written to disk.
    [[nodiscard]] nlohmann::json SavedStore() const {
        // With no file yet the result is an empty object, so looking up a key with a default still
        // works.
        std::ifstream stream(data.path() / "prefs.json");
        if (!stream)
            return nlohmann::json::object();
        return nlohmann::json::parse(stream);
    }

    // The condition is asked before each frame and once more at the end, so a limit of 2 can ask
    // it three times, and a success inside the loop is asked again. A condition that also clicks
    // buttons must therefore bear being repeated after it has come true.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            runtime.Frame();
        return done();
    }

    // Declared before the runtime because the runtime's initialiser uses its path. Members are
    // released in reverse order, so the root and the content go before the runtime, and the folder
    // goes last.
    TestSupport::TempFolder data{"app-game"};
    Engine::Runtime runtime{{.contentDir = STACKSIEGE_CONTENT_DIR, .dataDir = data.path()},
                            Game::CreateGameComponentRegistry()};
    std::shared_ptr<Engine::DebugLogCapture> log = std::make_shared<Engine::DebugLogCapture>();
    Engine::ScopedDebugLog logRoute{log};
    std::unique_ptr<GameData::ContentProvider> content;
    Engine::Ref<Engine::Transform> uiRoot;
    std::shared_ptr<Root> root;
};

TEST(GameEntity, FirstRunBuildsTheFirstLevelAndSavesIndexZero) {
    GameRun run;
    run.Start();

    // Levels are compared by address, which tells apart levels with identical content.
    EXPECT_EQ(run.game().currentLevelInfo(), run.level(0));
    EXPECT_EQ(run.game().gameState()->Value(), GameState::ACTION);
    ASSERT_GE(run.log->lines.size(), 2u);
    EXPECT_EQ(run.log->lines.front(), "START");
    EXPECT_NE(std::find(run.log->lines.begin(), run.log->lines.end(), "ACTION"),
              run.log->lines.end());
    // The profile is written even though none was stored before, and its text is compared exactly,
    // key order included.
    EXPECT_EQ(run.SavedStore().value("GameProfile", ""),
              R"({"levelIndex":0,"userLevelAttempts":0})");
}

TEST(GameEntity, LevelWithPreviewStartsInPreview) {
    // The preview flag is given to the first level only, which is the one index 0 selects.
    GameRun run(2, true);
    run.Start();
    EXPECT_EQ(run.game().gameState()->Value(), GameState::PREVIEW);
}

TEST(GameEntity, SavedIndexChoosesTheLevelModuloAndIsWrittenBack) {
    GameRun run(5);
    run.runtime.prefs().SetString("GameProfile", R"({"levelIndex":7,"userLevelAttempts":3})");
    run.Start();

    // 7 modulo 5 levels is 2.
    EXPECT_EQ(run.game().currentLevelInfo(), run.level(2));
    // The index keeps its full value and is not reduced to the list's length, while the stored
    // attempts go from 3 back to 0.
    EXPECT_EQ(run.game().levelIndex()->Value(), 7);
    EXPECT_EQ(run.SavedStore().value("GameProfile", ""),
              R"({"levelIndex":7,"userLevelAttempts":0})");
}

TEST(GameEntity, UnreadableProfileStartsAtLevelZeroAndKeepsTheText) {
    GameRun run;
    // The key has no quotes and the brace is never closed, so this cannot be parsed as JSON.
    run.runtime.prefs().SetString("GameProfile", "{levelIndex: 4");
    // Capture has to begin before Start, as the profile is read and the complaint written during
    // the build.
    testing::internal::CaptureStderr();
    run.Start();
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(run.game().currentLevelInfo(), run.level(0));
    const auto store = run.SavedStore();
    EXPECT_EQ(store.value("GameProfile", ""), R"({"levelIndex":0,"userLevelAttempts":0})");
    // The bad text is kept under a second key, since the fresh profile has just overwritten the
    // first.
    EXPECT_EQ(store.value("GameProfile.unreadable", ""), "{levelIndex: 4");
    EXPECT_NE(diagnostic.find("\"GameProfile\" is unreadable (not valid JSON)"), std::string::npos)
        << diagnostic;
}

// A skip that finds no video tells the player so, on the level-information bar, and the level
// stays.
TEST(GameEntity, SkipWithoutAVideoShowsTheNoticeAndKeepsTheLevel) {
    GameRun run(3, false, Sdk::AdsOptions::Availability::None);
    run.Start();
    for (int i = 0; i < 30; ++i)
        run.runtime.Frame();
    ASSERT_NE(Engine::FindActiveButton("skip"), nullptr);
    const auto* level = run.game().currentLevelInfo();
    // The level-information bar is found by its place, the third child of the UI root. Changing
    // the order in which screens are created breaks this lookup.
    auto bar =
        run.uiRoot->GetChild(2)->gameObject().GetComponent<Game::UI::LevelInfoScreenUIView>();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->IsNoVideoNoticeShown());
    Engine::FindActiveButton("skip")->Click();
    // No frame runs between the click and this check, so the notice has to appear within the click
    // itself.
    EXPECT_TRUE(bar->IsNoVideoNoticeShown());
    // Further frames give a level change that comes late the chance to show itself before the
    // level is compared.
    for (int i = 0; i < 30; ++i)
        run.runtime.Frame();
    EXPECT_EQ(run.game().currentLevelInfo(), level);
    EXPECT_EQ(run.game().levelIndex()->Value(), 0);
}

TEST(GameEntity, WatchedRewardedSkipReplacesTheLevelAndSavesTheNextIndex) {
    GameRun run;
    run.Start();
    // Give the rewarded video its moment to load.
    for (int i = 0; i < 30; ++i)
        run.runtime.Frame();
    ASSERT_NE(Engine::FindActiveButton("skip"), nullptr);
    const auto* firstLevel = run.game().currentLevelInfo();
    Engine::FindActiveButton("skip")->Click();

    // The rewarded advertisement plays, reports its reward and may then be closed.
    const bool skipped = run.RunUntil(
        [&] {
            if (auto* close = Engine::FindActiveButton("ad-close"))
                close->Click();
            return run.game().levelIndex()->Value() == 1;
        },
        600);
    ASSERT_TRUE(skipped);
    EXPECT_NE(run.game().currentLevelInfo(), firstLevel);
    EXPECT_EQ(run.game().currentLevelInfo(), run.level(1));
    EXPECT_EQ(run.SavedStore().value("GameProfile", ""),
              R"({"levelIndex":1,"userLevelAttempts":0})");
    EXPECT_NE(std::find(run.log->lines.begin(), run.log->lines.end(), "Skipping level"),
              run.log->lines.end());
    // The replaced level took its scene objects with it.
    run.runtime.Frame();
    // Destroyed objects stay in the list until a frame ends, so without the frame above the old
    // view could be counted along with the new one.
    const auto levelViews =
        std::count_if(run.runtime.objects().begin(), run.runtime.objects().end(),
                      [](const auto& object) { return object->name() == "LevelView"; });
    EXPECT_EQ(levelViews, 1);
}

// Writes its name into a journal when it is released. Held by a timer bound to a component,
// it is released when the component's object is destroyed, which marks the moment an entity
// took its scene objects down.
class DestructionProbe {
public:
    DestructionProbe(std::string name, std::shared_ptr<std::vector<std::string>> journal)
        : _name(std::move(name)), _journal(std::move(journal)) {}
    // Not copyable, because each copy would write the name again on its own release.
    DestructionProbe(const DestructionProbe&) = delete;
    DestructionProbe& operator=(const DestructionProbe&) = delete;
    ~DestructionProbe() { _journal->push_back(_name); }

private:
    std::string _name;
    // Shared, so that the journal is still there when the runtime releases a probe late.
    std::shared_ptr<std::vector<std::string>> _journal;
};

// Puts a probe on an object, which must have at least one component. Once this function returns,
// the timer's callback holds the only reference to the probe. The hour never passes in a test, so
// the probe is released when the timer is dropped together with the component.
void WatchDestruction(Engine::GameObject& object, std::string name,
                      const std::shared_ptr<std::vector<std::string>>& journal) {
    auto probe = std::make_shared<DestructionProbe>(std::move(name), journal);
    Engine::AddTo(Engine::Timer(std::chrono::hours(1), [probe] {}), *object.components().front());
}

// The level being replaced is taken down before the next one is built, and at the end the
// current level goes before the screens.
TEST(GameEntity, TakesEachLevelDownBeforeWhatComesAfterIt) {
    GameRun run;
    run.Start();
    auto journal = std::make_shared<std::vector<std::string>>();
    WatchDestruction(*run.runtime.Find("LevelView"), "first level down", journal);
    // The state is already ACTION at this point. Being told of the current value would put "next
    // level plays" into the journal before anything was taken down.
    auto onAction = run.game().gameState()->SubscribeWithSkip([&](GameState state) {
        if (state != GameState::ACTION)
            return;
        journal->push_back("next level plays");
        // A destroyed object may still be listed until the frame ends, so the flag is checked and
        // not the absence. The new level's view must not exist yet either when ACTION is
        // announced.
        for (const auto& object : run.runtime.objects()) {
            if (object->name() == "LevelView") {
                EXPECT_TRUE(object->IsDestroyed()) << "no other level is alive";
            }
        }
    });
    for (int i = 0; i < 30; ++i)
        run.runtime.Frame();
    ASSERT_NE(Engine::FindActiveButton("skip"), nullptr);
    Engine::FindActiveButton("skip")->Click();
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (auto* close = Engine::FindActiveButton("ad-close"))
                close->Click();
            return run.game().levelIndex()->Value() == 1;
        },
        600));
    // Ends the subscription before the journal is reused, so that no later state adds a line to
    // it.
    onAction->Dispose();
    EXPECT_EQ(*journal, (std::vector<std::string>{"first level down", "next level plays"}));

    // Lets the first level's objects leave the list, so that Find returns the view of the current
    // level.
    run.runtime.Frame();
    journal->clear();
    WatchDestruction(*run.runtime.Find("LevelView"), "level down", journal);
    WatchDestruction(*run.runtime.Find("WinScreen"), "screens down", journal);
    run.root->Dispose();
    // No frame runs after Dispose, so both must go within that call, and in this order.
    EXPECT_EQ(*journal, (std::vector<std::string>{"level down", "screens down"}));
}

TEST(Root, OnlyOneRootIsLiveAtATime) {
    GameRun run;
    EXPECT_FALSE(Root::RootExists());
    Root* first = run.Start();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Root::RootExists());
    EXPECT_EQ(Root::Instance(), first);

    // The second request is turned down with null and leaves the first root and its game
    // untouched.
    EXPECT_EQ(Root::CreateRoot({run.content.get(), run.uiRoot}), nullptr);
    EXPECT_EQ(Root::Instance(), first);
    EXPECT_FALSE(run.game().IsDisposed());

    run.root->Dispose();
    EXPECT_FALSE(Root::RootExists());
    EXPECT_TRUE(run.game().IsDisposed());
    // The disposed entity can still be read, but it no longer names a level.
    EXPECT_EQ(run.game().currentLevelInfo(), nullptr);
    run.runtime.Frame();
    EXPECT_EQ(run.runtime.Find("LevelView"), nullptr);

    // A new root may be made once the old one is gone.
    auto second = Root::CreateRoot({run.content.get(), run.uiRoot});
    EXPECT_NE(second, nullptr);
    // The fixture only disposes the root it holds itself, so this one has to be ended here.
    second->Dispose();
}

TEST(Root, RecreatingTheRootEntityRebuildsTheGameFromTheSavedProfile) {
    GameRun run;
    run.Start();
    Game::GameEntity* oldGame = &run.game();
    // The running game is on level 0, so ending up on level 1 shows that the profile was read
    // again and not carried over in memory.
    run.runtime.prefs().SetString("GameProfile", R"({"levelIndex":1,"userLevelAttempts":0})");

    run.root->RecreateRootEntity();

    EXPECT_TRUE(Root::RootExists());
    EXPECT_TRUE(oldGame->IsDisposed());
    EXPECT_NE(&run.game(), oldGame);
    EXPECT_EQ(run.game().currentLevelInfo(), run.level(1));
}

TEST(EnterPoint, StartSceneStartsTheGameAndItsDestructionEndsIt) {
    GameRun run;
    // The scene makes the root here, so the fixture's own root stays null and its destructor
    // leaves it alone.
    Engine::SceneManager::LoadSceneAdditive("start");
    run.runtime.Frame();

    ASSERT_TRUE(Root::RootExists());
    Game::GameEntity* game = Root::Instance()->rootEntity()->gameEntity();
    EXPECT_EQ(game->currentLevelInfo(), run.level(0));
    EXPECT_EQ(game->gameState()->Value(), GameState::ACTION);

    Engine::GameObject* entry = run.runtime.Find("EnterPoint");
    ASSERT_NE(entry, nullptr);
    Engine::Destroy(*entry);
    // Completes the destruction without running another frame; the root must be gone as a result
    // of it.
    run.runtime.FlushDestruction();
    EXPECT_FALSE(Root::RootExists());
}

// A start scene whose entry point is set up wrongly, and the refusal at content load.
struct BrokenEntry {
    std::string name;
    // The entry point's fields without its type, which the test adds.
    nlohmann::json fields;
    std::string message;
};

// Lets the test library print the case's name in place of the raw bytes of the struct.
void PrintTo(const BrokenEntry& entry, std::ostream* out) {
    *out << entry.name;
}

class EnterPointRefusal : public testing::TestWithParam<BrokenEntry> {};

TEST_P(EnterPointRefusal, StopsTheContentCheck) {
    AppTest::ScratchContent content(STACKSIEGE_CONTENT_DIR);
    auto scene = nlohmann::json::object();
    auto fields = GetParam().fields;
    fields["type"] = "EnterPoint";
    // The entry point is the second object and its only component is the first, which is why the
    // expected messages say objects[1].components[0].
    scene["objects"] = nlohmann::json::array(
        {{{"name", "UIRoot"}, {"components", nlohmann::json::array({{{"type", "UIRoot"}}})}},
         {{"name", "EnterPoint"}, {"components", nlohmann::json::array({fields})}}});
    content.Write("scenes/start.json", scene.dump());

    Engine::Runtime runtime({.contentDir = content.dir(), .dataDir = std::nullopt},
                            Game::CreateGameComponentRegistry());
    // Caught by hand because the exact message matters, not just the exception's type.
    try {
        (void)GameData::LoadContent(runtime.templates());
        FAIL() << "the start scene was accepted";
    } catch (const Engine::ContentError& error) {
        EXPECT_STREQ(error.what(), GetParam().message.c_str());
    }
}

// Each case gives one of the two required fields and leaves out the other, so the message has to
// name the missing one.
INSTANTIATE_TEST_SUITE_P(
    StartScenes, EnterPointRefusal,
    testing::Values(
        BrokenEntry{"NoContentAsset",
                    {{"uiRoot", "UIRoot"}},
                    "scenes/start.json: $.objects[1].components[0].contentProvider: must name the "
                    "content asset"},
        BrokenEntry{
            "NoUiRoot",
            {{"contentProvider", "content.json"}},
            "scenes/start.json: $.objects[1].components[0].uiRoot: must name the scene's UI "
            "root object"}),
    [](const testing::TestParamInfo<BrokenEntry>& info) { return info.param.name; });

// What is left of a game that went away: every button still clickable, and what is under the
// UI root once the end of a frame has removed destroyed objects.
struct Remains {
    std::vector<std::string> activeButtons;
    size_t uiChildren = 0;
};

// The first frame clears away destroyed objects. Every button still active is noted and then
// clicked, and five more frames let the effects of a click surface, such as a handler touching a
// freed object, before the children are counted.
Remains ClickWhatRemains(GameRun& run) {
    run.runtime.Frame();
    Remains remains;
    for (const char* name : {"play", "continue", "restart", "skip"}) {
        if (auto* button = Engine::FindActiveButton(name)) {
            remains.activeButtons.emplace_back(name);
            button->Click();
        }
    }
    for (int i = 0; i < 5; ++i)
        run.runtime.Frame();
    remains.uiChildren = run.uiRoot->children().size();
    return remains;
}

// A failure in the middle of the build leaves no root, and nothing built before it can still
// be reached: the screens are gone and no handler of a freed object hears a button.
TEST(RootLifetime, BuildErrorReleasesWhatWasBuiltSoFar) {
    GameRun run;
    // This line is logged partway through building a level, so throwing from the sink breaks the
    // build in the middle. SetSink hands back the earlier sink for restoring.
    auto previous = Orbant::Framework::DebugLog::SetSink([](std::string_view line) {
        if (line == "Current Enemy Tower Set")
            throw std::runtime_error("level build failed");
    });
    testing::internal::CaptureStderr();
    EXPECT_THROW(run.Start(), std::runtime_error);
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    // Put back before more is logged, so that the frames run below cannot hit the throwing sink.
    Orbant::Framework::DebugLog::SetSink(previous);

    EXPECT_FALSE(Root::RootExists());
    EXPECT_EQ(run.root, nullptr);
    const Remains remains = ClickWhatRemains(run);
    EXPECT_TRUE(remains.activeButtons.empty());
    EXPECT_EQ(remains.uiChildren, 0u);
#ifndef NDEBUG
    // The failed build frees the entity without disposing it. The complaint is expected in debug
    // builds only, so release builds merely mark the text as used.
    EXPECT_NE(diagnostic.find("GameEntity was freed without Dispose"), std::string::npos)
        << diagnostic;
#else
    (void)diagnostic;
#endif
}

// A root entity built on a disposed root is refused by it; the refused entity goes, and takes
// the whole game it built with it.
TEST(RootLifetime, RecreatingOnADisposedRootLeavesNothingBehind) {
    GameRun run;
    run.Start();
    run.root->Dispose();
    testing::internal::CaptureStderr();
    // The refusal is not reported by an exception; it shows in the null root entity and in the
    // debug diagnostic.
    run.root->RecreateRootEntity();
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_EQ(run.root->rootEntity(), nullptr);
    EXPECT_EQ(run.log->lines.back(), "disposed");
    const Remains remains = ClickWhatRemains(run);
    EXPECT_TRUE(remains.activeButtons.empty());
    EXPECT_EQ(remains.uiChildren, 0u);
#ifndef NDEBUG
    EXPECT_NE(diagnostic.find("RootEntity was freed without Dispose"), std::string::npos)
        << diagnostic;
#else
    (void)diagnostic;
#endif
}

}  // namespace
