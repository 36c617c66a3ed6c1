// Runs the program the tests were built with and reads back the screenshots it writes, for the
// window tests that look at the game as a player sees it: WriteScript writes the script a run
// plays, RunAndLoad makes the run and decodes its screenshot.
#pragma once

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program_runs.h"

namespace sdl_test {

// The program's output (stderr included) for the arguments; `status` is pclose's.
inline std::string RunProgram(const std::string& arguments, int& status) {
    return program_test::Run(VIRALRUSH_BINARY, arguments, status);
}

// A decoded screenshot, RGBA rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    std::string error;  // why the file did not decode; empty when it did

    // How many pixels of the rectangle (fractions of the picture, from the top-left) pass `test`.
    int Count(float left, float top, float right, float bottom,
              const std::function<bool(int r, int g, int b)>& test) const {
        return CountPixels(static_cast<int>(left * width), static_cast<int>(top * height),
                           static_cast<int>(right * width), static_cast<int>(bottom * height),
                           test);
    }
    // The same for a rectangle in pixels from the top-left, right and bottom excluded.
    int CountPixels(int left, int top, int right, int bottom,
                    const std::function<bool(int r, int g, int b)>& test) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                if (test(p[0], p[1], p[2])) ++n;
            }
        }
        return n;
    }
};

inline Picture Load(const std::string& file) {
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels == nullptr) {
        picture.error = stbi_failure_reason();
        return picture;
    }
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

// Writes `json` as the script file `file` (for --script).
inline ::testing::AssertionResult WriteScript(const std::string& file, const char* json) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (f == nullptr) return ::testing::AssertionFailure() << "cannot write " << file;
    const bool written = std::fputs(json, f) >= 0;
    if (std::fclose(f) != 0 || !written) {
        return ::testing::AssertionFailure() << "cannot write " << file;
    }
    return ::testing::AssertionSuccess();
}

// What a run of the program in a window left: its output, pclose's status, the screenshot's file
// and the screenshot decoded.
struct ScreenshotRun {
    std::string output;
    int status = 0;
    std::string shot;
    Picture picture;
};

// Runs the program in a `window` ("540x960") on the shipped content with seed 3, its data folder
// and screenshot `shotName` inside `folder`, and `arguments` between (the bot, a script), taking
// the screenshot at `at` seconds of game time; then decodes the screenshot.
inline ScreenshotRun RunAndLoad(const std::filesystem::path& folder, const std::string& shotName,
                                const std::string& window, const std::string& arguments,
                                const std::string& at) {
    ScreenshotRun run;
    run.shot = (folder / shotName).string();
    const std::string source = VIRALRUSH_SOURCE_DIR;
    std::string line = "--window " + window + " --content " + source + "/content --data-dir " +
                       (folder / "data").string() + " --seed 3";
    if (!arguments.empty()) line += " " + arguments;
    line += " --screenshot " + run.shot + " --at " + at;
    run.output = RunProgram(line, run.status);
    run.picture = Load(run.shot);
    return run;
}

}  // namespace sdl_test
