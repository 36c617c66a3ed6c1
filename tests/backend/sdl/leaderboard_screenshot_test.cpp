// The leaderboard as a player sees it in the window: the start screen's leaderboard button opens
// it, and once the panel has grown and its list has moved up, the screenshot must show the
// title band, the card, the player's own row highlighted at the list's bottom row and the close
// button, each in the rectangle the scene gives it.
#include <gtest/gtest.h>

#include <string>

#include "backend/sdl/program_screenshots.h"
#include "host/unique_temp_folder.h"

namespace {

using sdl_test::Picture;
using sdl_test::RunAndLoad;
using sdl_test::ScreenshotRun;
using sdl_test::WriteScript;

TEST(LeaderboardScreenshotTest, TheButtonOpensTheBoardWithThePlayersRowHighlighted) {
    host_test::UniqueTempFolder folder;
    const std::string script = (folder.path() / "leaderboard.json").string();
    ASSERT_TRUE(WriteScript(
        script, R"({"events": [{"at": 0.5, "do": "tap", "object": "LeaderboardButton"}]})"));
    const ScreenshotRun run =
        RunAndLoad(folder.path(), "leaderboard.png", "540x960", "--script " + script, "2.5");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture& p = run.picture;
    ASSERT_FALSE(p.rgba.empty()) << p.error;
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    // Rectangles in window pixels from the top-left; the layout's units halved around the
    // window's centre.
    const auto pink = [](int r, int g, int b) { return r > 220 && g < 120 && b > 120 && b < 200; };
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const auto green = [](int r, int g, int b) { return g > 170 && r < 120 && b > 90 && b < 180; };
    // The title band (1080 x 190 at (0, 730)), above its title.
    EXPECT_GT(p.CountPixels(20, 70, 520, 84, pink), 0.8f * 500 * 14);
    // The card (920 x 1160 at (0, -20)) is white around its texts: its strip above the list.
    EXPECT_GT(p.CountPixels(60, 205, 480, 225, white), 0.8f * 420 * 20);
    // The player's row, item 6, is the list's seventh row once the list has moved to the top:
    // 840 x 100 from 400 to 500 units below the centre.
    EXPECT_GT(p.CountPixels(70, 685, 470, 725, pink), 0.5f * 400 * 40);
    // The rows above it are not highlighted.
    EXPECT_LT(p.CountPixels(70, 465, 470, 505, pink), 0.05f * 400 * 40);
    // The close button: 520 x 160 at (0, -730).
    EXPECT_GT(p.CountPixels(150, 815, 390, 875, green), 0.5f * 240 * 60);
}

}  // namespace
