#include "game/assets/game_meshes.h"

#include <string>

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

void TreeTrunk(MeshBuilder& b) {
    b.AddCylinder(0.16f, 0.11f, 1.4f, 10, {0, 0.7f, 0});
}

void TreeCrown(MeshBuilder& b) {
    b.AddSphere(0.75f, 10, 6, {0, 2.0f, 0});
    b.AddSphere(0.55f, 8, 5, {0.45f, 1.75f, 0.15f});
    b.AddSphere(0.5f, 8, 5, {-0.4f, 1.8f, -0.2f});
}

void PineCrown(MeshBuilder& b) {
    b.AddCylinder(0.85f, 0.2f, 1.1f, 12, {0, 1.5f, 0});
    b.AddCylinder(0.65f, 0.12f, 1.0f, 12, {0, 2.2f, 0});
    b.AddCylinder(0.45f, 0, 0.9f, 12, {0, 2.85f, 0});
}

void Bush(MeshBuilder& b) {
    b.AddSphere(0.5f, 8, 5, {0, 0.4f, 0});
    b.AddSphere(0.38f, 7, 4, {0.45f, 0.32f, 0.1f});
    b.AddSphere(0.35f, 7, 4, {-0.42f, 0.3f, -0.05f});
}

// A park bench, 1.6 m long along x, its back at +z.
void Bench(MeshBuilder& b) {
    b.AddBox({1.6f, 0.08f, 0.45f}, {0, 0.45f, 0});
    b.AddBox({1.6f, 0.35f, 0.06f}, {0, 0.75f, 0.22f});
    for (const float x : {-0.7f, 0.7f}) {
        b.AddBox({0.08f, 0.45f, 0.4f}, {x, 0.225f, 0});
        b.AddBox({0.08f, 0.4f, 0.06f}, {x, 0.7f, 0.22f});
    }
}

// A street lamp, 4 m tall, its arm reaching towards -x (over the road when it stands at +x).
void Lamp(MeshBuilder& b) {
    b.AddCylinder(0.14f, 0.14f, 0.3f, 8, {0, 0.15f, 0});
    b.AddCylinder(0.07f, 0.06f, 4, 8, {0, 2, 0});
    b.AddBox({0.9f, 0.08f, 0.08f}, {-0.45f, 3.95f, 0});
    b.AddBox({0.45f, 0.16f, 0.3f}, {-0.85f, 3.85f, 0});
}

// A flat-roofed house: body, a roof slab and a chimney, 1 unit on its foot (scaled per house).
void House(MeshBuilder& b) {
    b.AddBox({1, 0.9f, 1}, {0, 0.45f, 0});
    b.AddBox({1.1f, 0.1f, 1.1f}, {0, 0.95f, 0});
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
    {"meshes/tree_trunk", TreeTrunk},
    {"meshes/tree_crown", TreeCrown},
    {"meshes/pine_crown", PineCrown},
    {"meshes/bush", Bush},
    {"meshes/bench", Bench},
    {"meshes/lamp", Lamp},
    {"meshes/house", House},
};

}  // namespace

std::vector<std::string_view> GameMeshes::Names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : kMeshes)
        names.push_back(entry.name);
    return names;
}

std::shared_ptr<host::Mesh> GameMeshes::Make(std::string_view name) {
    for (const Entry& entry : kMeshes) {
        if (entry.name != name) continue;
        MeshBuilder builder;
        entry.build(builder);
        auto mesh = std::make_shared<host::Mesh>();
        mesh->name = std::string(name);
        builder.ApplyTo(*mesh);
        return mesh;
    }
    return nullptr;
}
