/*
 * Builds one frame's draw lists from the scene. Collect walks the hierarchy once, turning meshes
 * into keyed items and labels and sprites into world-space triangles, and noting particle effects
 * by pointer. The items are then sorted by key and cut into batches, each naming a range of the
 * shared instance list. Shadows gather in a list of their own and are appended last, so the mesh
 * ranges stay unbroken. Each call replaces the previous results, and the mesh and effect pointers
 * in them are not owned here.
 */
#include "backend/sdl/scene_batcher.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "backend/sdl/gl_matrix.h"
#include "host/core/engine.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/render/particle_effect.h"
#include "host/render/renderer.h"
#include "host/render/sprite_renderer.h"
#include "host/render/text3d.h"

namespace sdl {

namespace {

constexpr util::Color kShadowColor{0, 0, 0, 0.5f};
// A shadow is this much wider than its object's footprint, and floats this far over its base so
// that it never fights the ground for depth.
constexpr float kShadowSpread = 1.6f;
constexpr float kShadowLift = 0.02f;
// Applied after the spread: a footprint 0.2 wide becomes 0.32 and is then raised to 0.4.
constexpr float kShadowMinimumSize = 0.4f;

// Each visited object is asked on its own, so a tagged object inside another tagged one adds a
// second disc.
bool CastsShadow(const host::SceneObject& o) {
    return o.CompareTag("Player") || o.CompareTag("PostItem");
}

// Must hold before a caller reads r.mesh; fewer than three indices cannot form a triangle.
bool HasTriangles(const host::Renderer& r) {
    return r.mesh && r.mesh->indices.size() >= 3;
}

MeshInstance InstanceOf(const GlMatrix& model, util::Color color) {
    MeshInstance instance;
    // Copies sizeof(instance.model) bytes, so the matrix data must be at least that long and in
    // the same element order.
    std::memcpy(instance.model, model.data(), sizeof(instance.model));
    instance.color[0] = color.r;
    instance.color[1] = color.g;
    instance.color[2] = color.b;
    instance.color[3] = color.a;
    return instance;
}

// False sorts before true, which puts opaque batches first. The sort and the cut into batches both
// use this key, so equal keys end up side by side; first and count stay out because they are not
// known until then.
auto SortKey(const SceneBatcher::Batch& b) {
    return std::make_tuple(b.transparent, b.texture, b.mesh, b.mirrored);
}

// The disc under an object: centred under all its visible parts, at the height of their base.
bool ShadowOf(host::SceneObject& o, MeshInstance& out) {
    bool any = false;
    util::Vec3 lo, hi;
    for (host::Renderer* r : o.GetComponentsInChildren<host::Renderer>()) {
        if (!r->isActiveAndEnabled() || !HasTriangles(*r)) continue;
        const host::Bounds b = r->bounds();
        // The first box seeds lo and hi; merging it with their initial values could stretch the
        // result to a point no part covers.
        if (!any) {
            lo = b.min();
            hi = b.max();
            any = true;
            continue;
        }
        lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), std::min(lo.z, b.min().z)};
        hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), std::max(hi.z, b.max().z)};
    }
    // With no visible part, out is left untouched and the caller must not use it.
    if (!any) return false;
    // The longer side sets both axes, so the disc stays round: a footprint of 1 by 2 gives 3.2.
    const float size =
        std::max(std::max(hi.x - lo.x, hi.z - lo.z) * kShadowSpread, kShadowMinimumSize);
    const util::Vec3 centre{(lo.x + hi.x) / 2, lo.y + kShadowLift, (lo.z + hi.z) / 2};
    // The identity rotation keeps the disc level however the object is turned.
    out = InstanceOf(GlMatrix::Pose(centre, util::Quat::Identity(), {size, 1, size}), kShadowColor);
    return true;
}

// Corners are transformed here rather than by a matrix per draw, so quads of differently placed
// objects can share a run. Each vertex is ten floats and must match kWorldFloatsPerVertex.
void AddWorldQuad(VertexRuns& runs, const GlMatrix& pose, util::Rect local, util::Rect uv,
                  util::Color c, Sampling sampling, GLuint texture) {
    runs.Begin(sampling, texture);
    const float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                 {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    const auto mode = static_cast<float>(sampling);
    for (const auto& k : corners) {
        const util::Vec3 p = pose.TransformPoint({k[0], k[1], 0});
        runs.Vertex({p.x, p.y, p.z, k[2], k[3], c.r, c.g, c.b, c.a, mode});
    }
}

GlMatrix PoseOf(const host::Node& node) {
    return GlMatrix::Pose(node.position(), node.rotation(), node.lossyScale());
}

// Absolute values matter for mirrored nodes: a scale of (1, -3, 2) gives 3, where a signed maximum
// would give 2 and make the culling sphere too small.
float LargestScale(const host::Node& node) {
    const util::Vec3 s = node.lossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

// The sphere around a mesh's bounds as the pose places it.
bool InView(const ViewVolume& view, const GlMatrix& model, const host::Node& node,
            const host::Bounds& bounds) {
    // Under uneven scaling the largest scale makes the sphere too big rather than too small, so
    // the test errs towards drawing.
    return view.Sees(model.TransformPoint(bounds.center),
                     bounds.extents().Length() * LargestScale(node));
}

void AddLabel(VertexRuns& runs, const host::Text3D& label, const GlyphAtlas& atlas,
              const ViewVolume& view) {
    if (label.text.empty() || label.color.a <= 0) return;
    float width = 0;
    const std::vector<GlyphAtlas::Quad> quads = atlas.Layout(label.text, &width);
    // Layout measures in line heights, so its widths and quad corners are multiplied by h; a
    // fontSizeMax of 5 gives h = 0.5.
    const float h = label.fontSizeMax * SceneBatcher::kTextWorldUnitsPerSize;
    const host::Node& node = label.transform();
    if (!view.Sees(node.position(), (width + 1) * h * LargestScale(node))) return;
    const GlMatrix pose = PoseOf(node);
    // Centres the line on the node's origin, both across and up.
    const float left = -width * h / 2, base = -atlas.middle() * h;
    for (const GlyphAtlas::Quad& q : quads) {
        AddWorldQuad(runs, pose,
                     {left + q.x0 * h, base + q.y0 * h, (q.x1 - q.x0) * h, (q.y1 - q.y0) * h},
                     {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0}, label.color, Sampling::Coverage, 0);
    }
}

// A sprite is one unit tall in its object's plane, as wide as its picture's proportions say.
void AddSprite(VertexRuns& runs, const host::SpriteRenderer& sprite, GlTextureCache& textures,
               const ViewVolume& view) {
    if (sprite.color.a <= 0) return;
    const host::Texture* t = sprite.sprite.get();
    const float aspect =
        t && t->width > 0 && t->height > 0 ? static_cast<float>(t->width) / t->height : 1.0f;
    const host::Node& node = sprite.transform();
    // A radius of aspect + 1 is more than the half diagonal, so no visible corner is culled.
    if (!view.Sees(node.position(), (aspect + 1) * LargestScale(node))) return;
    const GLuint texture = textures.Prepare(sprite.sprite);
    // The white texture stands for no picture, so the sprite becomes a plain coloured quad.
    const Sampling sampling = texture == textures.white() ? Sampling::Plain : Sampling::Texture;
    AddWorldQuad(runs, PoseOf(sprite.transform()), {-aspect / 2, -0.5f, aspect, 1}, {0, 0, 1, 1},
                 sprite.color, sampling, texture);
}

}  // namespace

void SceneBatcher::Collect(host::Engine& engine, const ViewVolume& view, GlMeshCache& meshes,
                           GlTextureCache& textures, const GlyphAtlas& atlas) {
    items_.clear();
    batches_.clear();
    instances_.clear();
    world_.Clear();
    effects_.clear();
    std::vector<MeshInstance> shadows;
    engine.scene().VisitHierarchy(false, [&](host::SceneObject& o) {
        // Done without a view test, so an object out of view still adds its disc.
        if (CastsShadow(o)) {
            MeshInstance shadow;
            if (ShadowOf(o, shadow)) shadows.push_back(shadow);
        }
        for (const auto& component : o.components()) {
            if (!component->enabled()) continue;
            host::Component* c = component.get();
            if (auto* r = dynamic_cast<host::Renderer*>(c)) {
                if (!HasTriangles(*r)) continue;
                const host::Material* material = r->sharedMaterial().get();
                const util::Color color = material ? material->color : util::Color::White();
                if (color.a <= 0) continue;
                const GlMatrix model = PoseOf(o.transform());
                if (!InView(view, model, o.transform(), r->mesh->bounds)) continue;
                // Reached only by meshes in view; a null entry means there is nothing to draw.
                const GlMeshCache::Entry* mesh = meshes.Prepare(r->mesh);
                if (mesh == nullptr) continue;
                const GLuint texture = textures.Prepare(material ? material->mainTexture : nullptr);
                // The two zeros are first and count, set when batches are cut.
                items_.push_back({{mesh, texture, model.Mirrors(), color.a < 1, 0, 0},
                                  InstanceOf(model, color)});
            } else if (auto* label = dynamic_cast<host::Text3D*>(c)) {
                AddLabel(world_, *label, atlas, view);
            } else if (auto* sprite = dynamic_cast<host::SpriteRenderer*>(c)) {
                AddSprite(world_, *sprite, textures, view);
            } else if (auto* effect = dynamic_cast<host::ParticleEffect*>(c)) {
                effects_.push_back(effect);
            }
        }
        return true;
    });
    // Stable, so items with equal keys keep their hierarchy order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return SortKey(a.key) < SortKey(b.key); });
    for (const Item& item : items_) {
        // Comparing with the last batch is enough once sorted: keys A, A, B give ranges [0, 2) and
        // [2, 3).
        if (batches_.empty() || SortKey(batches_.back()) != SortKey(item.key)) {
            Batch b = item.key;
            b.first = instances_.size();
            b.count = 0;
            batches_.push_back(b);
        }
        instances_.push_back(item.instance);
        ++batches_.back().count;
    }
    // Taken before the shadows are appended, since shadowCount() is the list's size minus this.
    shadowFirst_ = instances_.size();
    instances_.insert(instances_.end(), shadows.begin(), shadows.end());
}

}  // namespace sdl
