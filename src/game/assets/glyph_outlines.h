// The flat outlines of the game's glyphs, drawn by code: the ten digits and the minus sign as
// thick rounded strokes, and the like button's thumbs-up hand. Each glyph is a list of simple
// polygons whose union is the shape (a stroke per pen movement, overlapping where strokes meet),
// ready for MeshBuilder::AddExtrusion.
#pragma once

#include <vector>

#include "host/render/mesh_builder.h"
#include "util/math.h"

class GlyphOutlines {
  public:
    // The outline of a pen of width `width` drawn along `path` (at least two points), with round
    // ends. Corners are mitred, so a sharp turn belongs in a new stroke; a bend whose radius is
    // more than half the width stays a simple polygon.
    static host::Outline Stroke(const std::vector<util::Vec2>& path, float width);

    // Digit 0..9 filling exactly `size` (x width, y height), centred on the origin.
    static std::vector<host::Outline> Digit(int digit, util::Vec2 size);
    // A rounded bar filling exactly `size`, centred on the origin.
    static std::vector<host::Outline> Minus(util::Vec2 size);
    // A thumbs-up hand (the cuff on the left, the thumb up) filling exactly `size`, centred on
    // the origin.
    static std::vector<host::Outline> LikeHand(util::Vec2 size);

    // Moves and stretches the outlines so that together they fill exactly `size` around the
    // origin.
    static std::vector<host::Outline> Fit(std::vector<host::Outline> outlines, util::Vec2 size);
};
