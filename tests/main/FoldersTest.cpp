/*
 * Pins the order in which shipped content and fonts are searched for, and the file names of level
 * screenshots. The functions return plain path lists, so the tests compare order and spelling
 * without needing the folders to exist.
 */
#include <gtest/gtest.h>

#include "main/Folders.h"
#include "play/Autoplay.h"

namespace {

TEST(ShippedContent, IsLookedForBesideTheExecutableThenAtTheBuildTimeFolder) {
    // The executable's folder is /opt/siege/build/release/bin. Three levels up from it lies
    // /opt/siege/content, and one level up lies share/stacksiege/content.
    auto candidates =
        Game::ContentCandidates("/opt/siege/build/release/bin/stacksiege", "/src/siege/content");
    EXPECT_EQ(candidates,
              (std::vector<std::filesystem::path>{
                  "/opt/siege/content", "/opt/siege/build/release/share/stacksiege/content",
                  "/src/siege/content"}));
}

TEST(ShippedContent, WithoutAnExecutablePathOnlyTheBuildTimeFolderIsLeft) {
    EXPECT_EQ(Game::ContentCandidates("", "/src/siege/content"),
              (std::vector<std::filesystem::path>{"/src/siege/content"}));
}

TEST(ShippedFonts, AreLookedForBesideTheExecutableThenAtTheConfiguredFolder) {
    EXPECT_EQ(Game::FontCandidates("/opt/siege/bin/stacksiege", "/usr/share/fonts/dejavu"),
              (std::vector<std::filesystem::path>{"/opt/siege/bin/fonts",
                                                  "/opt/siege/share/stacksiege/fonts",
                                                  "/usr/share/fonts/dejavu"}));
    EXPECT_EQ(Game::FontCandidates("", "/usr/share/fonts/dejavu"),
              (std::vector<std::filesystem::path>{"/usr/share/fonts/dejavu"}));
}

TEST(LevelScreenshotName, HasThreeDigitsAtLeast) {
    // Padding sets a minimum width, not a limit: 42 becomes 042, while 1234 keeps its four digits.
    EXPECT_EQ(Game::LevelScreenshotName(0), "level-000.png");
    EXPECT_EQ(Game::LevelScreenshotName(42), "level-042.png");
    EXPECT_EQ(Game::LevelScreenshotName(1234), "level-1234.png");
}

}  // namespace
