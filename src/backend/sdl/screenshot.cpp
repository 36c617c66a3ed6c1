/*
 * Checks and writes a frame as PNG, and picks a file name from the local time that is not yet in
 * use.
 */
#include "backend/sdl/screenshot.h"

#include <stb_image_write.h>

#include <ctime>

namespace sdl {

bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width,
              int height, std::string& error) {
    // Widened before multiplying, so a large frame does not overflow int.
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != expected) {
        error = "the frame read back has the wrong size";
        return false;
    }
    std::error_code ec;
    // A failure here is not reported by itself; it shows up when the write below fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<uint8_t> opaque = rgba;
    for (size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 255;
    if (stbi_write_png(file.c_str(), width, height, 4, opaque.data(), width * 4) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::filesystem::path NextScreenshotFile(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("viralrush-") + stamp;
    std::filesystem::path file = folder / (base + ".png");
    std::error_code ec;
    // With an error code, exists() returns false on failure instead of throwing, which also ends
    // the loop.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace sdl
