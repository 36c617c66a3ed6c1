// The leaderboard as a player sees it in the window: the start screen's leaderboard button opens
// it, and once the panel has grown and its list has moved up, the screenshot must show the
// title band, the card, the player's own row highlighted at the list's bottom row and the close
// button, each in the rectangle the scene gives it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backend/sdl/program_screenshots.h"
#include "host/unique_temp_folder.h"

namespace {

using sdl_test::RunProgram;

TEST(LeaderboardScreenshotTest, TheButtonOpensTheBoardWithThePlayersRowHighlighted) {
    host_test::UniqueTempFolder folder;
    const std::string shot = (folder.path() / "leaderboard.png").string();
    const std::string script = (folder.path() / "leaderboard.json").string();
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"events": [{"at": 0.5, "do": "tap", "object": "LeaderboardButton"}]})", f);
        std::fclose(f);
    }
    const std::string source = VIRALRUSH_SOURCE_DIR;
    int status = 0;
    const std::string output =
        RunProgram("--window 540x960 --content " + source + "/content --data-dir " +
                       (folder.path() / "data").string() + " --seed 3 --script " + script +
                       " --screenshot " + shot + " --at 2.5",
                   status);
    ASSERT_EQ(status, 0) << output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    const std::vector<unsigned char> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    // Pixels of the rectangle (window pixels from the top-left; the layout's units halved
    // around the window's centre) that pass the test.
    const auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                if (test(p[0], p[1], p[2])) ++n;
            }
        }
        return n;
    };
    const auto pink = [](int r, int g, int b) { return r > 220 && g < 120 && b > 120 && b < 200; };
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const auto green = [](int r, int g, int b) { return g > 170 && r < 120 && b > 90 && b < 180; };
    // The title band (1080 x 190 at (0, 730)), above its title.
    EXPECT_GT(count(20, 70, 520, 84, pink), 0.8f * 500 * 14);
    // The card (920 x 1160 at (0, -20)) is white around its texts: its strip above the list.
    EXPECT_GT(count(60, 205, 480, 225, white), 0.8f * 420 * 20);
    // The player's row, item 6, is the list's seventh row once the list has moved to the top:
    // 840 x 100 from 400 to 500 units below the centre.
    EXPECT_GT(count(70, 685, 470, 725, pink), 0.5f * 400 * 40);
    // The rows above it are not highlighted.
    EXPECT_LT(count(70, 465, 470, 505, pink), 0.05f * 400 * 40);
    // The close button: 520 x 160 at (0, -730).
    EXPECT_GT(count(150, 815, 390, 875, green), 0.5f * 240 * 60);
}

}  // namespace
