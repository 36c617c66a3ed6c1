// A small writer of SVG charts over levels: lines and bars against a numbered x axis, with axes,
// ticks, a legend, and reference lines or bands for goals. Enough for the balance simulator's
// plots; a value left out (nullopt) leaves a gap in its line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

class SvgPlot {
  public:
    struct Series {
        std::string name;                           // in the legend
        std::string colour;                         // an SVG colour, e.g. "#1f77b4"
        std::vector<std::optional<double>> values;  // one per x, in order
        bool bars = false;    // bars instead of a line (bar series share each x's slot)
        bool dashed = false;  // a dashed line
    };

    SvgPlot(std::string title, std::string xLabel, std::string yLabel);

    // The x positions (levels 1 ... N): each series has one value per position.
    void SetX(std::vector<double> x) { x_ = std::move(x); }
    void Add(Series series) { series_.push_back(std::move(series)); }
    // A shaded band between two y values (a goal's range), labelled at its right end.
    void AddBand(double low, double high, std::string label);
    // A horizontal line at y (a goal's limit), labelled at its right end.
    void AddLimit(double y, std::string label);
    // The y axis starts at 0; its top follows the data and the goals.
    // Ticks of the y axis as a percentage of the value (0.3 shows as 30 %).
    void ShowYAsPercent() { percent_ = true; }

    // The whole document.
    std::string Write() const;

    // Text made safe for SVG's character data and attribute values.
    static std::string Escape(const std::string& text);
    // Round steps for an axis from `low` to `high`: 1, 2 or 5 times a power of ten, about
    // `count` of them.
    static double TickStep(double low, double high, int count);

  private:
    struct Mark {
        double low, high;  // equal for a limit
        std::string label;
    };

    std::string title_, xLabel_, yLabel_;
    std::vector<double> x_;
    std::vector<Series> series_;
    std::vector<Mark> marks_;
    bool percent_ = false;
};

}  // namespace app
