// PNG screenshots of the window: the file for F12 and the writing itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sdl {

// Writes RGBA rows from the top as a PNG (made opaque: a screenshot shows what the window showed).
// False, with the reason in `error`, when the file cannot be written; its folder is made if
// missing.
bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int width,
              int height, std::string& error);

// A new file in `folder` for a screenshot taken now: viralrush-YYYYMMDD-HHMMSS.png, with -2, -3...
// added when that name is taken.
std::filesystem::path NextScreenshotFile(const std::filesystem::path& folder);

}  // namespace sdl
