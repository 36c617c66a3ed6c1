/*
 * Builds a fixed, repeatable scene out of generated meshes, textures and materials, and moves its
 * runner and camera along a set path. Every mesh is a profile turned around the y axis by Lathe
 * and about one unit in size, so a part's scale is also its size. BuildReferenceScene makes the
 * shared meshes and materials, places the scenery through Kit, then adds the runner, camera and
 * sun. It ends with MoveAlong at time 0, which finds the camera by name and so needs the built
 * scene.
 */
#include "reference_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/render/camera.h"
#include "host/render/light.h"
#include "host/render/mesh_renderer.h"
#include "host/render/particle_effect.h"
#include "host/render/text3d.h"

namespace render_bench {

namespace {

using util::Vec2;
using util::Vec3;

// A surface of revolution around y from rings of (radius, height), `sides` around.
std::shared_ptr<host::Mesh> Lathe(const std::vector<Vec2>& rings, int sides, float turn = 0) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    for (size_t r = 0; r < rings.size(); ++r) {
        // The loop includes s == sides, so the first point of a ring is stored twice: the same
        // place, but u is 0 in one and 1 in the other. Without the copy the last side would run
        // the texture backwards from its u to 0.
        for (int s = 0; s <= sides; ++s) {
            const float a =
                turn + 2 * util::kPi * static_cast<float>(s) / static_cast<float>(sides);
            const Vec3 p{rings[r].x * std::cos(a), rings[r].y, rings[r].x * std::sin(a)};
            positions.push_back(p);
            const float length = p.Length();
            // The normal points from the mesh's origin through the vertex, which is exact for a
            // sphere centred there. A vertex at the origin has no direction and takes up instead
            // of a division by zero.
            normals.push_back(length > 0 ? p / length : Vec3::Up());
            // v divides by the ring count less one, so a profile needs at least two rings.
            uvs.push_back({static_cast<float>(s) / static_cast<float>(sides),
                           static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
        }
    }
    const auto row = static_cast<uint32_t>(sides + 1);
    // Writing r + 1 < size rather than r < size - 1 keeps an empty profile from wrapping the
    // unsigned size.
    for (uint32_t r = 0; r + 1 < rings.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s) {
            // a and b are neighbours on one ring, c and d the points above them on the next. With
            // 4 sides a row is 5 vertices, so r = 1, s = 2 gives a = 7, b = 8, c = 12, d = 13 and
            // the triangles 7, 12, 8 and 8, 12, 13. Both wind the same way; next to a ring of
            // radius 0 one of the two has no area.
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    auto mesh = std::make_shared<host::Mesh>();
    mesh->SetGeometry(positions, normals, uvs, indices);
    return mesh;
}

// The profile climbs from the bottom pole at y = -0.5 to the top at 0.5, the same upward order as
// the other shapes, which keeps the winding alike. Halfway, the radius is 0.5, so the diameter is
// 1.
std::shared_ptr<host::Mesh> Sphere(int rings, int sides) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = util::kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({0.5f * std::sin(a), -0.5f * std::cos(a)});
    }
    return Lathe(profile, sides);
}

std::shared_ptr<host::Mesh> Cylinder(int sides) {
    // The rings of radius 0 at both ends close the caps.
    return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, sides);
}

std::shared_ptr<host::Mesh> Box() {
    // A box is a lathe with four sides. The radius 0.7071 is half the diagonal of a unit square,
    // and the eighth of a turn puts the corners at 0.7071 * cos(45°) = 0.5 on x and z; unturned,
    // they would lie on the axes and scaling would stretch a diamond.
    return Lathe({{0, -0.5f}, {0.7071f, -0.5f}, {0.7071f, 0.5f}, {0, 0.5f}}, 4, util::kPi / 4);
}

std::shared_ptr<host::Texture> Picture(int seed) {
    constexpr int kSize = 128;
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
            // The seed shifts each channel by a different step, so the pictures differ, and the
            // remainder wraps the sum into a byte: x = 100 with seed 3 gives 200 + 120 = 320,
            // stored as 64.
            p[0] = static_cast<uint8_t>((x * 2 + seed * 40) % 256);
            p[1] = static_cast<uint8_t>((y * 2 + seed * 90) % 256);
            p[2] = static_cast<uint8_t>(((x ^ y) + seed * 20) % 256);
            p[3] = 255;
        }
    }
    auto t = std::make_shared<host::Texture>();
    t->SetPixels(kSize, kSize, std::move(rgba));
    return t;
}

// Holds the engine by reference, so a Kit must not outlive it.
struct Kit {
    host::Engine& engine;
    std::vector<std::shared_ptr<host::Material>> materials;

    std::shared_ptr<host::Material> Material(util::Color c,
                                             std::shared_ptr<host::Texture> texture = nullptr) {
        auto m = std::make_shared<host::Material>();
        m->color = c;
        m->mainTexture = std::move(texture);
        materials.push_back(m);
        return m;
    }
    // Position and scale are local to the parent; a null parent is allowed and passes no parent
    // node. Parts given the same mesh and material pointers share them.
    host::SceneObject* Part(const char* name, host::SceneObject* parent,
                            const std::shared_ptr<host::Mesh>& mesh,
                            const std::shared_ptr<host::Material>& material, Vec3 position,
                            Vec3 scale) {
        host::SceneObject* o =
            engine.scene().CreateObject(name, parent ? &parent->node() : nullptr);
        o->node().SetLocalPosition(position);
        o->node().SetLocalScale(scale);
        auto* r = o->AddComponent<host::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
        return o;
    }
    // Unlike Part, this needs a parent, because it is dereferenced unconditionally.
    void Label(host::SceneObject* parent, const std::string& text, Vec3 position, float size) {
        host::SceneObject* o = engine.scene().CreateObject("Label", &parent->node());
        o->node().SetLocalPosition(position);
        auto* t = o->AddComponent<host::Text3D>();
        t->text = text;
        t->fontSizeMax = size;
    }
};

}  // namespace

host::SceneObject* BuildReferenceScene(host::Engine& engine) {
    Kit kit{engine, {}};
    const auto box = Box();
    const auto sphere = Sphere(16, 24);
    const auto cylinder = Cylinder(20);
    // Trunks and crowns get coarser meshes since there are 58 trees: a crown has 8 * 12 * 2 = 192
    // triangles, against 768 for the other sphere.
    const auto trunk = Cylinder(8);
    const auto crown = Sphere(8, 12);
    const auto track = kit.Material({0.55f, 0.55f, 0.6f});
    const auto edge = kit.Material({0.9f, 0.9f, 0.95f});
    const auto grass = kit.Material({0.45f, 0.75f, 0.35f});
    const auto wood = kit.Material({0.5f, 0.35f, 0.2f});
    const auto leaves = kit.Material({0.2f, 0.6f, 0.25f});
    const auto gatePost = kit.Material({0.2f, 0.5f, 1.0f});
    const auto hand = kit.Material({0.2f, 0.8f, 0.3f});
    const auto digit = kit.Material({0.1f, 0.3f, 0.9f});
    const auto board = kit.Material({1, 1, 1});
    std::vector<std::shared_ptr<host::Material>> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back(kit.Material({1, 1, 1}, Picture(i)));

    // The ground's top is at -0.6 + 0.5 = -0.1 and the track's at -0.1 + 0.1 = 0, so the track
    // stands clear of the ground and things placed at y = 0 rest on it. The edges start at x = 3,
    // just where the track ends.
    kit.Part("Ground", nullptr, box, grass, {0, -0.6f, 150}, {200, 1, 400});
    kit.Part("Track", nullptr, box, track, {0, -0.1f, 150}, {6, 0.2f, 300});
    kit.Part("EdgeL", nullptr, box, edge, {-3.1f, 0.1f, 150}, {0.2f, 0.4f, 300});
    kit.Part("EdgeR", nullptr, box, edge, {3.1f, 0.1f, 150}, {0.2f, 0.4f, 300});
    for (int i = 1; i < 30; ++i) {
        const float z = static_cast<float>(i) * 10;
        host::SceneObject* thing = engine.scene().CreateObject("Thing");
        thing->node().SetPosition({0, 0, z});
        // i runs from 1 to 29, which makes 9 gates, 10 hands with digits and 10 boards.
        switch (i % 3) {
            case 0: {
                kit.Part("PostL", thing, box, gatePost, {-2.8f, 1.5f, 0}, {0.3f, 3, 0.3f});
                kit.Part("PostR", thing, box, gatePost, {2.8f, 1.5f, 0}, {0.3f, 3, 0.3f});
                kit.Label(thing, "+2", {0, 2.2f, 0}, 8);
                kit.Label(thing, "RANGE", {0, 1.2f, 0}, 5);
                break;
            }
            case 1: {
                host::SceneObject* h =
                    kit.Part("Hand", thing, sphere, hand, {-1, 1, 0}, {1.2f, 1.2f, 0.5f});
                h->GetComponent<host::MeshRenderer>()->material()->color = {0.9f, 0.2f, 0.2f};
                kit.Part("Digit", thing, cylinder, digit, {0.3f, 1, 0}, {0.7f, 1.2f, 0.3f});
                kit.Part("Digit", thing, cylinder, digit, {1.1f, 1, 0}, {0.7f, 1.2f, 0.3f});
                break;
            }
            default: {
                thing->SetTag("PostItem");
                kit.Part("Board", thing, box, board, {0, 1.5f, 0}, {2.5f, 3, 0.2f});
                // Boards come at i = 2, 5, 8, 11 and so on, so i % 4 gives 2, 1, 0, 3 and all four
                // pictures are used. The board's front face is at z = -0.1, and the picture's
                // offset of -0.11 puts it against that face, on the side the camera comes from.
                kit.Part("Picture", thing, box, pictures[static_cast<size_t>(i) % 4],
                         {0, 1.7f, -0.11f}, {2.1f, 2, 0.02f});
                kit.Label(thing, "@someone", {0, 0.4f, -0.12f}, 3);
                break;
            }
        }
        for (const float side : {-1.0f, 1.0f}) {
            host::SceneObject* tree = engine.scene().CreateObject("Tree");
            // Trees stand 6 to 9 units from the middle, clear of the track, and halfway between
            // one thing and the next.
            tree->node().SetPosition({side * (6 + static_cast<float>(i % 4)), 0, z + 5});
            kit.Part("Trunk", tree, trunk, wood, {0, 1, 0}, {0.4f, 2, 0.4f});
            kit.Part("Crown", tree, crown, leaves, {0, 2.6f, 0}, {2, 2, 2});
        }
    }
    host::SceneObject* runner = engine.scene().CreateObject("Runner");
    runner->SetTag("Player");
    kit.Part("Button", runner, sphere, hand, {0, 0.6f, 0}, {1, 1, 0.4f});
    kit.Part("Digit", runner, cylinder, digit, {0.9f, 0.6f, 0}, {0.5f, 0.9f, 0.25f});
    auto* trail = runner->AddComponent<host::ParticleEffect>();
    trail->burstCount = 0;
    trail->rate = 40;
    trail->looping = true;
    trail->lifetime = 0.6f;

    // MoveAlong looks this name up, so the two must change together, and the object must exist
    // before the call below.
    host::SceneObject* cam = engine.scene().CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<host::Camera>();
    host::SceneObject* sun = engine.scene().CreateObject("Sun");
    sun->node().SetEulerAngles({50, -30, 0});
    sun->AddComponent<host::Light>();
    MoveAlong(engine, *runner, 0);
    return runner;
}

void MoveAlong(host::Engine& engine, host::SceneObject& runner, double seconds) {
    // The place depends on the time alone, not on the previous position, so times can be asked for
    // in any order. At 2 s, z is 28 and x is 1.5 * sin(2), about 1.36; the sway never exceeds 1.5,
    // inside the track's half width of 3.
    const auto z = static_cast<float>(seconds * 14);
    const auto x = static_cast<float>(1.5 * std::sin(seconds));
    runner.node().SetPosition({x, 0, z});
    host::SceneObject* cam = engine.scene().Find("Camera");
    // The camera stays 8 units behind and takes half the sway, so the runner still shifts sideways
    // in view.
    cam->node().SetPosition({x * 0.5f, 6, z - 8});
    cam->node().SetEulerAngles({25, 0, 0});
}

}  // namespace render_bench
