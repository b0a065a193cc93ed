#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/CamuiFixtures.h"
#include "data/DailyLevelSource.h"
#include "engine/drawing/Shapes.h"
#include "engine/drawing/UI.h"
#include "ui/LevelListUIEntity.h"
#include "ui/LevelListUIView.h"
#include "ui/ProgressRecords.h"
#include "ui/UiTestRuntime.h"

namespace {

using GameData::CalendarDate;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveEvent;

// A day fixed at 2027-01-03; the list never asks it for a level.
class FixedDay final : public Game::DailyLevelSource {
public:
    [[nodiscard]] CalendarDate Today() const override { return {2027, 1, 3}; }
    [[nodiscard]] const GameData::LevelInfo& LevelOf(const CalendarDate&) override {
        return _level;
    }

private:
    GameData::LevelInfo _level;
};

// The shipped level list, opened over a store of daily results.
class ShippedLevelListDailyTest : public ::testing::Test, protected CamuiTest::UiTestRuntime {
protected:
    ShippedLevelListDailyTest() : UiTestRuntime(STACKSIEGE_CONTENT_DIR) {}

    void OpenList(const Game::DailyLevelSource* source) {
        Game::UI::LevelListUIView::Ctx ctx;
        ctx.furthestLevelIndex = std::make_shared<ObservableValue<int>>(0);
        ctx.onLevelChosen = std::make_shared<ReactiveEvent<int>>(0);
        ctx.levelCount = 3;
        ctx.dailyLevels = source;
        ctx.onDailyChosen = onDailyChosen;
        list = std::make_shared<Game::UI::LevelListUIEntity>(
            std::move(ctx), runtime.templates().Load("templates/ui_level_list.json"), uiRoot);
        list->GetView()->SetOpen(true);
    }

    // The words the entry shows.
    static std::set<std::string> Words(const Engine::Button& entry) {
        std::set<std::string> words;
        for (const auto& label : entry.gameObject().GetComponentsInChildren<Engine::TextShape>(
                 /*includeInactive=*/false))
            words.insert(label->text);
        return words;
    }

    FixedDay day;
    Engine::Ref<Engine::Transform> uiRoot = CamuiTest::MakeUiRoot();
    std::shared_ptr<ReactiveEvent<CalendarDate>> onDailyChosen =
        std::make_shared<ReactiveEvent<CalendarDate>>();
    std::shared_ptr<Game::UI::LevelListUIEntity> list;
};

struct ResultRow {
    const char* name;
    // The stored DailyResults text ("" for none).
    std::string stored;
    std::string words;
    bool won;
};

class ShippedDailyResultTest : public ShippedLevelListDailyTest,
                               public ::testing::WithParamInterface<ResultRow> {};

// The entry tells the moves of today's best win, and nothing of another day's.
TEST_P(ShippedDailyResultTest, ShowsTodaysResult) {
    const ResultRow& row = GetParam();
    if (!row.stored.empty())
        runtime.prefs().SetString(Game::UI::kDailyResultsKey, row.stored);
    OpenList(&day);
    Engine::Button* entry = Engine::FindReachableButton("daily");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Words(*entry), (std::set<std::string>{"Daily", row.words}));
    const Engine::Transform* won = entry->transform().Find("Won");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->gameObject().activeInHierarchy(), row.won);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShippedDailyResultTest,
    ::testing::Values(ResultRow{"NotPlayed", "", "New today", false},
                      ResultRow{"WonToday", R"({"2027-01-02":5,"2027-01-03":11})", "11 moves",
                                true},
                      ResultRow{"WonAnotherDay", R"({"2027-01-02":5})", "New today", false},
                      ResultRow{"WonInOneMove", R"({"2027-01-03":1})", "1 move", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap closes the list and names the day it showed, a replay of a won day included.
TEST_F(ShippedLevelListDailyTest, ATapNamesTheDayShown) {
    runtime.prefs().SetString(Game::UI::kDailyResultsKey, R"({"2027-01-03":11})");
    std::optional<CalendarDate> named;
    auto heard = onDailyChosen->SubscribeWithSkip([&](const CalendarDate& date) { named = date; });
    OpenList(&day);
    Engine::Button* entry = Engine::FindReachableButton("daily");
    ASSERT_NE(entry, nullptr);
    entry->Click();
    EXPECT_EQ(named, (CalendarDate{2027, 1, 3}));
    EXPECT_FALSE(list->GetView()->IsOpen());
    EXPECT_EQ(Engine::FindActiveButton("daily"), nullptr) << "closed with the list";
    heard->Dispose();
}

// A run with no daily levels to offer (a game put together without them) shows no entry.
TEST_F(ShippedLevelListDailyTest, NoEntryWithoutADailySource) {
    OpenList(nullptr);
    EXPECT_NE(Engine::FindActiveButton("level:1"), nullptr);
    EXPECT_EQ(Engine::FindActiveButton("daily"), nullptr);
}

}  // namespace
