/*
 * Draws a line and bar chart as one SVG string. The setters only store the title, labels,
 * positions, series and goal marks; Write then fixes both axis ranges from them, maps values to
 * pixels and appends element after element. SVG paints in document order, so the goal marks lie at
 * the back, then the grid, ticks and frame, and the series on top. Write changes nothing stored,
 * so it can be called again after more has been added.
 */
#include "app/svg_plot.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace app {
namespace {

// In SVG user units. The margins leave a plot area of 760 - 70 - 110 = 580 by 400 - 56 - 50 = 294.
constexpr double kWidth = 760;
constexpr double kHeight = 400;
constexpr double kLeft = 70;    // room for the y ticks and label
constexpr double kRight = 110;  // room for the goals' labels
constexpr double kTop = 56;     // room for the title and the legend's row
constexpr double kBottom = 50;
constexpr double kYFloor = 0;  // where the y axis starts

// A number as a tick shows it: no trailing zeros, thousands as k, millions as M.
std::string TickText(double v, bool percent) {
    // Rounds to a tenth of a percent: 0.125 shows as "12.5 %".
    if (percent) return fmt::format("{:g} %", std::round(v * 1000) / 10);
    const double a = std::fabs(v);
    if (a >= 1e6) return fmt::format("{:g}M", v / 1e6);
    // The k form starts at 10000, so 2500 stays "2500" while 20000 becomes "20k".
    if (a >= 1e4) return fmt::format("{:g}k", v / 1e3);
    return fmt::format("{:g}", std::round(v * 1000) / 1000);
}

}  // namespace

SvgPlot::SvgPlot(std::string title, std::string xLabel, std::string yLabel)
    : title_(std::move(title)), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {}

void SvgPlot::AddBand(double low, double high, std::string label) {
    // The ends may come in either order. Write draws a mark as a band only if high is above low,
    // so a band with equal ends comes out as a limit line.
    marks_.push_back({std::min(low, high), std::max(low, high), std::move(label)});
}

void SvgPlot::AddLimit(double y, std::string label) {
    marks_.push_back({y, y, std::move(label)});
}

// Replaces in a single pass over the input, so the ampersands of the entities it adds are not
// escaped again. Other bytes, UTF-8 sequences included, pass unchanged.
std::string SvgPlot::Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

double SvgPlot::TickStep(double low, double high, int count) {
    const double span = high - low;
    // Written as a negated comparison so that a NaN span also falls back to 1, like an empty or
    // reversed range.
    if (!(span > 0) || !std::isfinite(span) || count < 1) return 1;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first round step not below the raw one, so the range needs at most `count` steps.
    // For 0 to 870 with count 5, raw is 174 and power 100, which gives 200; a raw step of 7.4
    // passes 5 and ends at 10.
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

std::string SvgPlot::Write() const {
    // The ranges: x over the positions, y from the floor to the highest value or goal.
    const double xLow = x_.empty() ? 0 : *std::min_element(x_.begin(), x_.end());
    double xHigh = x_.empty() ? 1 : *std::max_element(x_.begin(), x_.end());
    // A single position gets a range one wide, so the plot has two slots and the position sits in
    // the left one.
    if (xHigh <= xLow) xHigh = xLow + 1;
    double yHigh = kYFloor;
    for (const Series& s : series_) {
        for (const auto& v : s.values) {
            if (v && std::isfinite(*v)) yHigh = std::max(yHigh, *v);
        }
    }
    for (const Mark& m : marks_)
        yHigh = std::max(yHigh, m.high);
    // With no value above the floor the range would be empty and py would divide by zero.
    if (yHigh <= kYFloor) yHigh = kYFloor + 1;
    const double yStep = TickStep(kYFloor, yHigh, 5);
    // Raises the top to a whole step, so the last grid line meets the frame: 870 with step 200
    // gives 1000. The small subtraction keeps rounding noise on an exact multiple from adding
    // another step.
    yHigh = std::ceil(yHigh / yStep - 1e-9) * yStep;

    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    // Half a slot either side, so bars at the ends stay inside.
    const double slot = plotW / (xHigh - xLow + 1);
    // The centre of x's slot. For levels 1 to 10 a slot is 58 wide, so level 1 is at 70 + 29 = 99.
    auto px = [&](double x) { return kLeft + slot * (x - xLow + 0.5); };
    // SVG's y grows downwards, hence 1 - f: on an axis to 1000, 250 lands at 56 + 294 * 0.75 =
    // 276.5. Values below the floor are drawn on it.
    auto py = [&](double y) {
        const double f = (std::clamp(y, kYFloor, yHigh) - kYFloor) / (yHigh - kYFloor);
        return kTop + plotH * (1 - f);
    };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" "
        "viewBox=\"0 0 {0} {1}\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"22\" font-size=\"15\" font-weight=\"bold\">{3}</text>\n",
        kWidth, kHeight, kLeft, Escape(title_));

    for (const Mark& m : marks_) {
        if (m.high > m.low) {
            svg += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
                "fill=\"#2ca02c\" fill-opacity=\"0.12\"/>\n",
                kLeft, py(m.high), plotW, py(m.low) - py(m.high));
        } else {
            svg += fmt::format(
                "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#d62728\" "
                "stroke-dasharray=\"6 4\"/>\n",
                kLeft, py(m.low), kLeft + plotW, py(m.low));
        }
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"#555\">{}</text>\n",
                           kLeft + plotW + 6, py((m.low + m.high) / 2) + 4, Escape(m.label));
    }

    // Grid and y ticks.
    for (double y = kYFloor; y <= yHigh + yStep * 1e-6; y += yStep) {
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"#ddd\"/>\n"
            "<text x=\"{3:.1f}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
            kLeft, py(y), kLeft + plotW, kLeft - 6, py(y) + 4, TickText(y, percent_));
    }
    // x ticks: every position when few, else a round step.
    const double xStep = xHigh - xLow <= 15 ? 1 : TickStep(xLow, xHigh, 10);
    // Starts at the first multiple of the step inside the range: levels 1 to 40 get step 5 and
    // ticks 5, 10 and so on to 40.
    for (double x = std::ceil(xLow / xStep) * xStep; x <= xHigh + 1e-9; x += xStep) {
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{:g}</text>\n",
                           px(x), kTop + plotH + 18, x);
    }
    svg += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"none\" "
        "stroke=\"#333\"/>\n",
        kLeft, kTop, plotW, plotH);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n",
                       kLeft + plotW / 2, kHeight - 12, Escape(xLabel_));
    svg += fmt::format(
        "<text x=\"16\" y=\"{0:.1f}\" text-anchor=\"middle\" transform=\"rotate(-90 16 {0:.1f})\">"
        "{1}</text>\n",
        kTop + plotH / 2, Escape(yLabel_));

    // Counted before drawing, because the width of each bar depends on how many series share a
    // slot.
    const int barSeries = static_cast<int>(
        std::count_if(series_.begin(), series_.end(), [](const Series& s) { return s.bars; }));
    int barIndex = 0;
    double legendX = kLeft;
    // Bars fill 80 % of a slot, leaving a tenth free at each side; two series in a slot of 58 get
    // 23.2 each. The max avoids dividing by zero when only lines are drawn.
    const double barW = slot * 0.8 / std::max(barSeries, 1);
    for (size_t si = 0; si < series_.size(); ++si) {
        const Series& s = series_[si];
        const std::string colour = Escape(s.colour);
        if (s.bars) {
            for (size_t i = 0; i < s.values.size() && i < x_.size(); ++i) {
                // A missing value leaves its place in the slot empty; the other series' bars do
                // not move up.
                if (!s.values[i] || !std::isfinite(*s.values[i])) continue;
                const double left = px(x_[i]) - slot * 0.4 + barW * barIndex;
                const double top = py(*s.values[i]);
                svg += fmt::format(
                    "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
                    "fill=\"{}\"/>\n",
                    left, top, barW, py(kYFloor) - top, colour);
            }
            // Counts bar series only, so a line added between two of them opens no gap.
            ++barIndex;
        } else {
            // One polyline per unbroken stretch; a lone value shows as a dot.
            std::string points;
            int inStretch = 0;
            auto flush = [&] {
                // A stretch of one point needs no polyline, since its circle is already written.
                if (inStretch > 1) {
                    svg += fmt::format(
                        "<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" "
                        "stroke-width=\"2\"{}/>\n",
                        points, colour, s.dashed ? " stroke-dasharray=\"5 3\"" : "");
                }
                points.clear();
                inStretch = 0;
            };
            for (size_t i = 0; i < s.values.size() && i < x_.size(); ++i) {
                if (!s.values[i] || !std::isfinite(*s.values[i])) {
                    flush();
                    continue;
                }
                const double x = px(x_[i]);
                const double y = py(*s.values[i]);
                points += fmt::format("{}{:.1f},{:.1f}", points.empty() ? "" : " ", x, y);
                ++inStretch;
                svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"/>\n",
                                   x, y, colour);
            }
            // A stretch that runs to the last value has no gap after it to end it.
            flush();
        }
        // The legend entry, in a row under the title.
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"12\" height=\"12\" fill=\"{}\"/>\n"
            "<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
            legendX, 30.0, colour, legendX + 16, 40.0, Escape(s.name));
        // Moves on by the swatch, about 7 units per byte of the name and a gap of 18: a
        // five-letter name takes 16 + 35 + 18 = 69.
        legendX += 16 + 7.0 * static_cast<double>(s.name.size()) + 18;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace app
