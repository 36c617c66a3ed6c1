// Runs the program the tests were built with and reads back the screenshots it writes, for the
// window tests that look at the game as a player sees it.
#pragma once

#include <stb_image.h>

#include <cstdio>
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

    // How many pixels of the rectangle (fractions of the picture, from the top-left) pass `test`.
    int Count(float left, float top, float right, float bottom,
              const std::function<bool(int r, int g, int b)>& test) const {
        int n = 0;
        for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y) {
            for (int x = static_cast<int>(left * width); x < static_cast<int>(right * width); ++x) {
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
    if (pixels == nullptr) return picture;
    picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace sdl_test
