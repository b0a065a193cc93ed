/*
 * Checks how the player and enemy unit models react to the level's shared channels: a drag, a
 * merge and a fight. The fixture puts one model of each side on the same channels and gives each
 * its own follow flag. A test writes to a channel, then reads the result from the follow flags or
 * from the health map, which is keyed by the address of a UnitInfo. The checks come straight after
 * the call, so the models have to react before it returns.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "data/LevelMaps.h"
#include "level/UnitPM.h"

namespace {

using GameData::UnitInfo;
using Orbant::Reactive::ObservableValue;
using Orbant::Reactive::ReactiveEvent;

// Two unit models on shared level channels, as the level builds them.
struct UnitModels {
    explicit UnitModels(int firstHealth, int secondHealth) {
        units[0] = UnitInfo{.unitSide = GameData::UnitSide::PLAYER, .startingHealth = firstHealth};
        units[1] = UnitInfo{.unitSide = GameData::UnitSide::ENEMY, .startingHealth = secondHealth};
        for (int i = 0; i < 2; ++i) {
            // The contexts differ in the follow flag and the unit alone. The health map and the
            // three channels are shared, so a notice naming one unit goes out on a channel that
            // both models were given.
            Game::UnitPMBase::Ctx ctx{follow[i], health, dragged, merged, fight, &units[i]};
            if (i == 0) {
                models.push_back(std::make_shared<Game::UnitPmPlayer>(ctx));
            } else {
                models.push_back(std::make_shared<Game::UnitPmEnemy>(ctx));
            }
        }
        // Subscribed after the loop, so entries written while the models are built do not reach
        // the list. The callback keeps this, so the fixture must stay where it was built.
        replaceNotices = health->ObserveReplace().Subscribe(
            [this](const auto& replace) { replaced.push_back(replace.Key); });
    }

    UnitInfo units[2];
    std::shared_ptr<ObservableValue<bool>> follow[2] = {
        std::make_shared<ObservableValue<bool>>(false),
        std::make_shared<ObservableValue<bool>>(false)};
    std::shared_ptr<GameData::UnitsCurrentHealth> health =
        std::make_shared<GameData::UnitsCurrentHealth>();
    std::shared_ptr<ObservableValue<const UnitInfo*>> dragged =
        std::make_shared<ObservableValue<const UnitInfo*>>(nullptr);
    std::shared_ptr<ReactiveEvent<const UnitInfo*, int>> merged =
        std::make_shared<ReactiveEvent<const UnitInfo*, int>>();
    std::shared_ptr<ReactiveEvent<const UnitInfo*, const UnitInfo*, int>> fight =
        std::make_shared<ReactiveEvent<const UnitInfo*, const UnitInfo*, int>>();
    std::vector<std::shared_ptr<Game::UnitPMBase>> models;
    std::vector<const UnitInfo*> replaced;
    // Declared last and so destroyed first, while the vector its callback fills still exists.
    Orbant::Framework::DisposablePtr replaceNotices;
};

TEST(UnitModel, FollowsTheDraggedUnit) {
    UnitModels models(4, 5);
    EXPECT_FALSE(models.follow[0]->Value());
    EXPECT_FALSE(models.follow[1]->Value());
    models.dragged->SetValue(&models.units[0]);
    EXPECT_TRUE(models.follow[0]->Value());
    EXPECT_FALSE(models.follow[1]->Value());
    models.dragged->SetValue(&models.units[1]);
    EXPECT_FALSE(models.follow[0]->Value());
    EXPECT_TRUE(models.follow[1]->Value());
    models.dragged->SetValue(nullptr);
    EXPECT_FALSE(models.follow[0]->Value());
    EXPECT_FALSE(models.follow[1]->Value());
}

TEST(UnitModel, OnlyTheNamedUnitGainsHealth) {
    UnitModels models(4, 7);
    EXPECT_EQ((*models.health)[&models.units[0]], 4);
    models.merged->Notify(&models.units[0], 3);
    EXPECT_EQ((*models.health)[&models.units[0]], 7);
    EXPECT_EQ((*models.health)[&models.units[1]], 7);

    // An enemy that wins gains nothing, and its entry is still rewritten once.
    models.replaced.clear();
    models.fight->Notify(&models.units[1], &models.units[0], 0);
    EXPECT_EQ((*models.health)[&models.units[1]], 7);
    // Comparing the whole list proves exactly one rewrite, and that the loser's entry was not
    // replaced.
    EXPECT_EQ(models.replaced, std::vector<const UnitInfo*>{&models.units[1]});
}

// Health sums are not capped; past the 32-bit range they wrap around like the game's integer
// health instead of overflowing.
TEST(UnitModel, HealthSumsWrapAtTheThirtyTwoBitRange) {
    UnitModels models(INT_MAX, 1);
    // 2147483647 + 1 has to give -2147483648.
    models.merged->Notify(&models.units[0], 1);
    EXPECT_EQ((*models.health)[&models.units[0]], INT_MIN);
}

}  // namespace
