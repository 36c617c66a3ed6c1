/*
 * Gathers frame times until they add up to an interval, then turns them into one line of text and
 * starts over.
 */
#include "backend/sdl/frame_stats.h"

#include <fmt/core.h>

#include <algorithm>

namespace sdl {

std::string FrameStats::Line(double fps, double medianMs, double worstMs, const DrawStats& draw) {
    return fmt::format(
        "{:.1f} fps, frame {:.1f} ms median, {:.1f} ms worst, {} draw calls, {} "
        "triangles",
        fps, medianMs, worstMs, draw.drawCalls, draw.triangles);
}

void FrameStats::Add(double frameSeconds, const DrawStats& draw) {
    frames_.push_back(frameSeconds);
    seconds_ += frameSeconds;
    last_ = draw;
}

std::optional<std::string> FrameStats::TakeLine(double interval) {
    // The empty check matters for an interval of 0, where there would be no last element to read.
    if (frames_.empty() || seconds_ < interval) return std::nullopt;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // An even count takes the mean of the middle two: 10, 16, 18 and 30 ms give 17.
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    const double fps = static_cast<double>(n) / seconds_;
    std::string line = Line(fps, median * 1000, sorted.back() * 1000, last_);
    frames_.clear();
    seconds_ = 0;
    return line;
}

}  // namespace sdl
