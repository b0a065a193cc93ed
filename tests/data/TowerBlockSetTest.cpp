/*
 * Checks the block set from outside with real blocks: what adding returns, whether membership is
 * known, and the order in which the set is walked. The set holds plain pointers, so the tests own
 * the blocks and keep them alive for as long as the set is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LevelMaps.h"

namespace {

using GameData::TowerBlockInfo;
using GameData::TowerBlockSet;

class TowerBlockSetOfSize : public ::testing::TestWithParam<int> {};

// Whatever the size (the set reorganises itself as it grows), it keeps every block once, in
// the order added, and tells members from strangers.
TEST_P(TowerBlockSetOfSize, KeepsEachBlockOnceInTheOrderAdded) {
    const int count = GetParam();
    std::vector<std::unique_ptr<TowerBlockInfo>> blocks;
    // The strangers are default-built just like the blocks, so their address alone tells them
    // apart: the set must compare pointers, not contents.
    std::vector<std::unique_ptr<TowerBlockInfo>> strangers;
    for (int i = 0; i < count; ++i) {
        blocks.push_back(std::make_unique<TowerBlockInfo>());
        strangers.push_back(std::make_unique<TowerBlockInfo>());
    }
    TowerBlockSet set;
    for (const auto& block : blocks) {
        EXPECT_FALSE(set.Contains(block.get()));
        EXPECT_TRUE(set.Add(block.get()));
    }
    // Adding a second time must be refused and change nothing: with 5 blocks the count below stays
    // 5, not 10.
    for (const auto& block : blocks) {
        EXPECT_TRUE(set.Contains(block.get()));
        EXPECT_FALSE(set.Add(block.get()));
    }
    for (const auto& stranger : strangers)
        EXPECT_FALSE(set.Contains(stranger.get()));
    EXPECT_FALSE(set.Contains(nullptr));

    std::vector<const TowerBlockInfo*> expected;
    for (const auto& block : blocks)
        expected.push_back(block.get());
    EXPECT_EQ(std::vector<const TowerBlockInfo*>(set.begin(), set.end()), expected);
    EXPECT_EQ(set.Count(), count);
}

// Size 0 skips the loops, leaving the checks that an empty set has no null member and nothing to
// walk.
INSTANTIATE_TEST_SUITE_P(Sizes, TowerBlockSetOfSize, ::testing::Values(0, 1, 4, 5, 9, 33, 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Blocks";
                         });

// An empty slot is a set member like any other: once, and in its place.
TEST(TowerBlockSet, TakesAnEmptyBlockOnce) {
    TowerBlockInfo first;
    TowerBlockInfo last;
    TowerBlockSet set;
    EXPECT_TRUE(set.Add(&first));
    EXPECT_TRUE(set.Add(nullptr));
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_TRUE(set.Add(&last));
    EXPECT_TRUE(set.Contains(nullptr));
    EXPECT_EQ(std::vector<const TowerBlockInfo*>(set.begin(), set.end()),
              (std::vector<const TowerBlockInfo*>{&first, nullptr, &last}));
}

}  // namespace
