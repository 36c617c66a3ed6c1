// The program itself in a window: --screenshot writes the frame at a game time as a PNG of the
// window's size, then the run ends.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <string>

#include "host/unique_temp_folder.h"

namespace {

std::string RunProgram(const std::string& arguments, int& status) {
    const std::string command = std::string(VIRALRUSH_BINARY) + " " + arguments + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    status = pclose(pipe);
    return output;
}

TEST(ScreenshotTest, TheProgramWritesADecodablePngOfTheWindowAtTheGameTimeAndEnds) {
    host_test::UniqueTempFolder folder;
    const std::string shot = (folder.path() / "shot.png").string();
    const std::string source = VIRALRUSH_SOURCE_DIR;
    int status = 0;
    const std::string output = RunProgram(
        "--window 270x480 --content " + source + "/content --data-dir " +
            (folder.path() / "data").string() + " --seed 3 --screenshot " + shot + " --at 1.5",
        status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("screenshot at 1.50 s: " + shot), std::string::npos) << output;
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    // Opaque throughout, as the window showed it.
    bool opaque = true;
    for (int i = 0; i < w * h; ++i)
        opaque = opaque && pixels[i * 4 + 3] == 255;
    EXPECT_TRUE(opaque);
    stbi_image_free(pixels);
    // The run ended at the screenshot: 1.5 s of game time at the fixed 1/60 s step.
    EXPECT_NE(output.find("90 frames, 1.50 s of game time"), std::string::npos) << output;
}

}  // namespace
