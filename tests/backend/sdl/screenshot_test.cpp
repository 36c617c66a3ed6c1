// The program itself in a window: --screenshot writes the frame at a game time as a PNG of the
// window's size, then the run ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/sdl/program_screenshots.h"
#include "host/unique_temp_folder.h"

namespace {

using sdl_test::Picture;
using sdl_test::RunAndLoad;
using sdl_test::ScreenshotRun;
using sdl_test::WriteScript;

TEST(ScreenshotTest, TheProgramWritesADecodablePngOfTheWindowAtTheGameTimeAndEnds) {
    host_test::UniqueTempFolder folder;
    const ScreenshotRun run = RunAndLoad(folder.path(), "shot.png", "270x480", "", "1.5");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("screenshot at 1.50 s: " + run.shot), std::string::npos)
        << run.output;
    const Picture& p = run.picture;
    ASSERT_FALSE(p.rgba.empty()) << p.error;
    EXPECT_EQ(p.width, 270);
    EXPECT_EQ(p.height, 480);
    // Opaque throughout, as the window showed it.
    bool opaque = true;
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        opaque = opaque && p.rgba[i] == 255;
    EXPECT_TRUE(opaque);
    // The run ended at the screenshot: 1.5 s of game time at the fixed 1/60 s step.
    EXPECT_NE(run.output.find("90 frames, 1.50 s of game time"), std::string::npos) << run.output;
}

// The game scene as a player sees it three seconds into the first level, played by the bot:
// what must be on the screen, checked by colour where the camera and the HUD put it.
TEST(ScreenshotTest, TheGameShowsTheRunnerTheTrackAndTheHud) {
    host_test::UniqueTempFolder folder;
    const ScreenshotRun run = RunAndLoad(folder.path(), "game.png", "540x960", "--bot", "3");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture& p = run.picture;
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);

    // Not blank: plenty of different colours across the picture.
    std::vector<bool> seen(4096);
    int colours = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const int key = (p.rgba[i] >> 4) << 8 | (p.rgba[i + 1] >> 4) << 4 | p.rgba[i + 2] >> 4;
        if (!seen[key]) ++colours;
        seen[key] = true;
    }
    EXPECT_GT(colours, 100);

    // The runner's digits, in the blue of a count of zero or more, in the lower middle of the
    // screen where the following camera keeps the runner.
    const auto digitBlue = [](int r, int g, int b) { return b > 150 && r < 120 && b - g > 40; };
    EXPECT_GT(p.Count(0.25f, 0.55f, 0.75f, 0.85f, digitBlue), 800);
    // The track: the road's grey fills most of the bottom middle.
    const auto roadGrey = [](int r, int g, int b) {
        return std::abs(r - g) < 16 && std::abs(g - b) < 24 && r > 50 && r < 150;
    };
    EXPECT_GT(p.Count(0.3f, 0.75f, 0.7f, 0.9f, roadGrey), 0.5f * (0.4f * 540) * (0.15f * 960));
    // The HUD's money text: white glyphs in its rectangle at the top right (230 x 80 units at
    // (370, 860) from the centre of the 1080 x 1920 layout), and far fewer on the pill's dark
    // backing just below it.
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const int inMoney = p.Count(400.f / 540, 32.f / 960, 510.f / 540, 68.f / 960, white);
    const int belowMoney = p.Count(400.f / 540, 72.f / 960, 510.f / 540, 78.f / 960, white);
    EXPECT_GT(inMoney, 40);
    EXPECT_GT(inMoney, 4 * belowMoney + 20) << belowMoney;
}

// The level-complete panel as a player sees it: a script starts the level and completes it, the
// panel opens 1.5 s later, and a second after that the screenshot must show the reward meter's
// three zone colours and both claim buttons, each in the rectangle the scene gives it.
TEST(ScreenshotTest, TheCompletePanelShowsTheRewardMeterAndBothClaimButtons) {
    host_test::UniqueTempFolder folder;
    const std::string script = (folder.path() / "complete.json").string();
    ASSERT_TRUE(WriteScript(script, R"({"events": [
        {"at": 0.5, "do": "tap", "object": "TapToPlay"},
        {"at": 2.0, "do": "call", "object": "GameController", "operation": "OnLevelComplete",
         "args": [2.0]}]})"));
    const ScreenshotRun run =
        RunAndLoad(folder.path(), "complete.png", "540x960", "--script " + script, "4.5");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture& p = run.picture;
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    // Rectangles in window pixels from the top-left: the layout's units are halved and its
    // centre is the window's.
    const auto green = [](int r, int g, int b) { return g > 170 && r < 140 && b > 90 && b < 200; };
    const auto orange = [](int r, int g, int b) {
        return r > 220 && g > 130 && g < 200 && b < 110;
    };
    const auto pink = [](int r, int g, int b) { return r > 220 && g < 150 && b > 130; };
    const auto violet = [](int r, int g, int b) { return b > 220 && r > 90 && r < 150 && g < 130; };
    // The meter: 560 x 420 units at (0, -85), its zones x5 in the middle, x3 and x2 outwards.
    EXPECT_GT(p.CountPixels(240, 420, 300, 520, green), 1500);
    EXPECT_GT(p.CountPixels(170, 420, 240, 540, orange) + p.CountPixels(300, 420, 370, 540, orange),
              1500);
    EXPECT_GT(p.CountPixels(130, 440, 200, 560, pink) + p.CountPixels(340, 440, 410, 560, pink),
              1500);
    // The advert button (660 x 170 at (0, -600)) is green, the claim button (420 x 110 at
    // (0, -760)) violet, each over most of its rectangle.
    EXPECT_GT(p.CountPixels(105, 737, 435, 823, green), 0.5f * 330 * 86);
    EXPECT_GT(p.CountPixels(165, 832, 375, 888, violet), 0.5f * 210 * 56);
}

// The settings panel opened by a press on its button (the pointer's own path through the HUD),
// the music then switched off: the card, its three switches in their colours, the music
// switch's off mark and the reset button are drawn where the layout puts them.
TEST(ScreenshotTest, TheSettingsPanelShowsItsSwitchesTheOffMarkAndTheResetButton) {
    host_test::UniqueTempFolder folder;
    const std::string script = (folder.path() / "settings.json").string();
    // The button's centre, (-450, 600) of 1080 x 1920, is (45, 780) from the bottom-left.
    // Opening the panel stops game time, so the script starts it again for the screenshot.
    ASSERT_TRUE(WriteScript(script, R"({"events": [
        {"at": 0.5, "do": "touch", "phase": "down", "x": 45, "y": 780},
        {"at": 0.55, "do": "touch", "phase": "up"},
        {"at": 0.7, "do": "tap", "object": "MusicSwitch"},
        {"at": 0.8, "do": "call", "object": "SettingsPanel", "operation": "ResumeGame"}]})"));
    const ScreenshotRun run =
        RunAndLoad(folder.path(), "settings.png", "540x960", "--script " + script, "0.7");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture& p = run.picture;
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    // Rectangles in window pixels from the top-left, as in the complete panel's test.
    const auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    const auto violet = [](int r, int g, int b) { return b > 220 && r > 90 && r < 150 && g < 130; };
    const auto orange = [](int r, int g, int b) {
        return r > 220 && g > 130 && g < 200 && b < 110;
    };
    const auto green = [](int r, int g, int b) { return g > 170 && r < 140 && b > 90 && b < 200; };
    const auto red = [](int r, int g, int b) { return r > 220 && g < 100 && b > 60 && b < 130; };
    // The card (840 x 1200 at the centre): white between the switch labels and the links.
    EXPECT_GT(p.CountPixels(70, 446, 470, 458, white), 0.8f * 400 * 12);
    // The switches, 190 x 190 at y 250: music (x -250) violet, sound (0) orange, vibration
    // (250) green around their white icons.
    EXPECT_GT(p.CountPixels(98, 308, 192, 402, violet), 0.25f * 95 * 95);
    EXPECT_GT(p.CountPixels(223, 308, 317, 402, orange), 0.3f * 95 * 95);
    EXPECT_GT(p.CountPixels(348, 308, 442, 402, green), 0.3f * 95 * 95);
    // Music is off: its red bar crosses the music switch, and no other switch has one.
    EXPECT_GT(p.CountPixels(108, 318, 182, 392, red), 250);
    EXPECT_LT(p.CountPixels(233, 318, 307, 392, red), 20);
    // The reset button (620 x 130 at y -510) is red over most of it.
    EXPECT_GT(p.CountPixels(115, 702, 425, 768, red), 0.5f * 310 * 66);
}

}  // namespace
