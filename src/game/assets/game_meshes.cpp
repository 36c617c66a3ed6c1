#include "game/assets/game_meshes.h"

#include <string>

#include "game/assets/environment_meshes.h"
#include "game/assets/glyph_outlines.h"
#include "host/render/mesh_builder.h"

namespace {

using host::MeshBuilder;
using util::Vec3;

// Glyphs stand in the xy plane facing the runner (-z), as deep as their measured size says.
constexpr util::Vec2 kDigitSize = {0.6f, 1};
constexpr float kDigitDepth = 0.2f;

void Digit(MeshBuilder& b, int digit) {
    b.AddExtrusion(GlyphOutlines::Digit(digit, kDigitSize), kDigitDepth);
}

// The like items' and the runner's button. Its middle is 0.5 up so that, standing at the foot of
// a digit row (where the layout puts it), it is level with digits one unit tall.
void LikeButton(MeshBuilder& b) {
    b.AddExtrusion(GlyphOutlines::LikeHand({1.2f, 1.2f}), 0.3f, {0, 0.5f, 0});
}

void Minus(MeshBuilder& b) {
    b.AddExtrusion(GlyphOutlines::Minus({0.5f, 0.15f}), kDigitDepth);
}

void ThumbsUp(MeshBuilder& b) {
    b.AddExtrusion(GlyphOutlines::LikeHand({1, 1}), 1);
}

void Cube(MeshBuilder& b) {
    b.AddBox({1, 1, 1});
}

void RoundedCube(MeshBuilder& b) {
    b.AddRoundedBox({1, 1, 1}, 0.12f, 2);
}

// A unit box standing on its foot: a bar scaled in y grows upward (meter fills, buildings).
void Block(MeshBuilder& b) {
    b.AddBox({1, 1, 1}, {0, 0.5f, 0});
}

void Sphere(MeshBuilder& b) {
    b.AddSphere(0.5f, 20, 10);
}

void Cylinder(MeshBuilder& b) {
    b.AddCylinder(0.5f, 0.5f, 1, 20);
}

void Cone(MeshBuilder& b) {
    b.AddCylinder(0.5f, 0, 1, 20);
}

void Plane(MeshBuilder& b) {
    b.AddPlane({1, 1});
}

// Ten units square, so that a post's picture scale (0.12 at full size) makes it 1.2 m.
void Picture(MeshBuilder& b) {
    b.AddPlane({10, 10});
}

// Faces the runner: a rim and a raised middle.
void Coin(MeshBuilder& b) {
    b.AddCylinder(0.5f, 0.5f, 0.1f, 24);
    b.AddCylinder(0.38f, 0.38f, 0.16f, 24);
    b.Transform(0, util::Quat::Euler(90, 0, 0));
}

// An end tile's slab: one unit square, a tenth thick, its top at y 0.
void Tile(MeshBuilder& b) {
    b.AddRoundedBox({1, 0.1f, 1}, 0.04f, 2, {0, -0.05f, 0});
}

// The dashed lane lines of a 300 m path from z 0, in metres: two lines 2.4 m apart, 2 m dashes
// every 5 m.
void TrackLines(MeshBuilder& b) {
    for (float z = 0; z < 300; z += 5) {
        for (const float x : {-1.2f, 1.2f})
            b.AddBox({0.12f, 0.02f, 2}, {x, 0.01f, z + 1});
    }
}

// One gate half's frame, 2.5 wide and 3 tall from its foot: two posts and a beam.
void GateFrame(MeshBuilder& b) {
    for (const float x : {-1.12f, 1.12f})
        b.AddRoundedBox({0.26f, 3, 0.26f}, 0.08f, 1, {x, 1.5f, 0});
    b.AddRoundedBox({2.5f, 0.26f, 0.3f}, 0.08f, 1, {0, 2.87f, 0});
}

// An end tile's door in a unit box standing on its foot: two posts and a top bar, scaled by the
// tile to its width and height.
void Arch(MeshBuilder& b) {
    for (const float x : {-0.485f, 0.485f})
        b.AddBox({0.03f, 1, 1}, {x, 0.5f, 0});
    b.AddBox({1, 0.1f, 1}, {0, 0.95f, 0});
}

struct Entry {
    std::string_view name;
    void (*build)(MeshBuilder&);
};

template <int D>
void DigitOf(MeshBuilder& b) {
    Digit(b, D);
}

const Entry kMeshes[] = {
    {"meshes/digit_0", DigitOf<0>},
    {"meshes/digit_1", DigitOf<1>},
    {"meshes/digit_2", DigitOf<2>},
    {"meshes/digit_3", DigitOf<3>},
    {"meshes/digit_4", DigitOf<4>},
    {"meshes/digit_5", DigitOf<5>},
    {"meshes/digit_6", DigitOf<6>},
    {"meshes/digit_7", DigitOf<7>},
    {"meshes/digit_8", DigitOf<8>},
    {"meshes/digit_9", DigitOf<9>},
    {"meshes/minus", Minus},
    {"meshes/like_button", LikeButton},
    {"meshes/thumbs_up", ThumbsUp},
    {"meshes/cube", Cube},
    {"meshes/rounded_cube", RoundedCube},
    {"meshes/block", Block},
    {"meshes/sphere", Sphere},
    {"meshes/cylinder", Cylinder},
    {"meshes/cone", Cone},
    {"meshes/plane", Plane},
    {"meshes/picture", Picture},
    {"meshes/coin", Coin},
    {"meshes/tile", Tile},
    {"meshes/track_lines", TrackLines},
    {"meshes/gate_frame", GateFrame},
    {"meshes/arch", Arch},
    {"meshes/tree_trunk", EnvironmentMeshes::TreeTrunk},
    {"meshes/tree_crown", EnvironmentMeshes::TreeCrown},
    {"meshes/pine_crown", EnvironmentMeshes::PineCrown},
    {"meshes/bush", EnvironmentMeshes::Bush},
    {"meshes/bench", EnvironmentMeshes::Bench},
    {"meshes/lamp", EnvironmentMeshes::Lamp},
    {"meshes/house", EnvironmentMeshes::House},
};

}  // namespace

std::vector<std::string_view> GameMeshes::Names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : kMeshes)
        names.push_back(entry.name);
    for (std::string_view name : EnvironmentMeshes::Names())
        names.push_back(name);
    return names;
}

std::shared_ptr<host::Mesh> GameMeshes::Make(std::string_view name) {
    MeshBuilder builder;
    bool found = EnvironmentMeshes::Build(name, builder);
    for (const Entry& entry : kMeshes) {
        if (found || entry.name != name) continue;
        entry.build(builder);
        found = true;
    }
    if (!found) return nullptr;
    auto mesh = std::make_shared<host::Mesh>();
    mesh->name = std::string(name);
    builder.ApplyTo(*mesh);
    return mesh;
}
