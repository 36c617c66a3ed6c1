/*
 * Draws a frame in a fixed order: clear to the fog colour, opaque meshes, blob shadows,
 * transparent meshes, world triangles, particles, then the UI. DrawScene reads the main light and
 * camera, and the batcher gathers what is visible into instance and vertex lists, which are
 * streamed into GL buffers and drawn with the programs. The passes share GL state for depth
 * writes, blending and culling, and each relies on what the one before it left set, so they can't
 * be reordered freely. Overlay calls come after DrawScene, because they use the viewport size it
 * stored and add to its statistics.
 */
#include "backend/sdl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <limits>

#include "backend/sdl/gl_matrix.h"
#include "backend/sdl/gl_mesh_cache.h"
#include "backend/sdl/gl_programs.h"
#include "backend/sdl/gl_texture_cache.h"
#include "backend/sdl/glyph_atlas.h"
#include "backend/sdl/particle_system.h"
#include "backend/sdl/scene_batcher.h"
#include "backend/sdl/ui_painter.h"
#include "host/core/engine.h"
#include "host/core/node.h"
#include "host/render/camera.h"
#include "host/render/light.h"

namespace sdl {

namespace {

// Init fails when the atlas can't load this font, and no renderer is created.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Where the sun stands in a scene without a light: high, from behind the camera's left.
constexpr util::Vec3 kDefaultSunAngles{50, -30, 0};
// Released copies of vanished meshes and textures are looked for this often (in frames).
constexpr int kSweepInterval = 120;

struct Lighting {
    util::Vec3 direction;
    util::Color color;
    util::Color ambient;
    util::Color fogColor;
    float fogStart;
    float fogEnd;
};

// Without a light, a default-constructed one supplies the colours and the fog, but the direction
// comes from kDefaultSunAngles and not from that object's transform.
Lighting LightingOf(const host::Light* light) {
    const host::Light defaults;
    const host::Light& l = light ? *light : defaults;
    const util::Vec3 direction = light
                                     ? light->transform().forward()
                                     : util::Quat::Euler(kDefaultSunAngles) * util::Vec3::Forward();
    // Intensity is folded in here, so the shader needs no uniform for it: red 0.5 at intensity 2
    // arrives as 1.
    const util::Color c{l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity};
    return {direction, c, l.ambient, l.fogColor, l.fogStart, l.fogEnd};
}

// The eye is needed for fog distances and culling, right and up for turning particles towards the
// camera.
struct View {
    GlMatrix viewProjection;
    util::Vec3 eye;
    util::Vec3 right;
    util::Vec3 up;
};

// Guards the projection against degenerate camera settings. A height of 0 counts as 1, near is at
// least 0.001, far is pushed to near + 0.001 when it lies closer, and the field of view stays
// below 180 degrees, where the tangent of its half would blow up.
View ViewOf(const host::Camera& camera, int widthPx, int heightPx) {
    const host::Node& node = camera.transform();
    const float aspect = static_cast<float>(widthPx) / static_cast<float>(std::max(heightPx, 1));
    const float nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 1e-3f);
    const GlMatrix projection =
        camera.orthographic
            ? GlMatrix::Orthographic(camera.orthographicSize, aspect, nearPlane, farPlane)
            : GlMatrix::Perspective(std::clamp(camera.fieldOfView, 1.0f, 179.0f), aspect, nearPlane,
                                    farPlane);
    // Reads right to left: a world point passes through the view first and the projection second.
    return {projection * GlMatrix::View(node.position(), node.rotation()), node.position(),
            node.right(), node.up()};
}

// Use comes first because glUniform writes to the program in use. It stays in use, so callers can
// set their further uniforms straight after.
void SetView(GlShader& shader, const View& view, const Lighting& light) {
    shader.Use();
    glUniformMatrix4fv(shader.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.data());
    glUniform3f(shader.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(shader.Uniform("uFogColor"), light.fogColor.r, light.fogColor.g, light.fogColor.b);
    glUniform2f(shader.Uniform("uFogRange"), light.fogStart, light.fogEnd);
}

// Replaces the buffer's whole storage, so the driver need not wait for draws still reading the old
// data. The name stays the same, which keeps the vertex arrays that refer to it valid.
void UploadStream(GLuint buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

class SceneRenderer final : public GlRenderer {
  public:
    // The painter takes the loaded atlas and the white texture, so both must exist before it.
    bool Init(std::string& error) {
        if (!programs_.Build(error)) return false;
        if (!atlas_.Load(kFontPath, error)) return false;
        textures_ = std::make_unique<GlTextureCache>();
        painter_ = std::make_unique<UiPainter>(atlas_, textures_->white());
        MakeBuffers();
        return true;
    }

    // Also runs after a failed Init, when these names are still 0, which GL ignores. The members
    // free their own GL objects afterwards, so the context must outlive the whole renderer.
    ~SceneRenderer() override {
        glDeleteBuffers(1, &instanceBuffer_);
        glDeleteBuffers(1, &worldBuffer_);
        glDeleteBuffers(1, &particleBuffer_);
        glDeleteBuffers(1, &cornerBuffer_);
        glDeleteVertexArrays(1, &worldArray_);
        glDeleteVertexArrays(1, &particleArray_);
    }

    void DrawScene(host::Engine& engine, int widthPx, int heightPx) override {
        stats_ = {};
        // Kept for the overlay calls, which are given no size.
        widthPx_ = widthPx;
        heightPx_ = heightPx;
        const host::Light* light = host::Light::main();
        const Lighting lighting = LightingOf(light);
        glViewport(0, 0, widthPx, heightPx);
        // glClear leaves the depth buffer alone while depth writes are off.
        glDepthMask(GL_TRUE);
        // Fully fogged objects take on this same colour and so merge into the background.
        glClearColor(lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A scene without a camera still gets its background and its UI.
        if (const host::Camera* camera = host::Camera::main()) {
            DrawWorld(engine, ViewOf(*camera, widthPx, heightPx), lighting);
        }
        painter_->AddCanvases(engine, widthPx, heightPx, *textures_);
        painter_->Flush(programs_.screen, widthPx, heightPx, stats_);
        // Runs on frames 120, 240 and so on, after drawing, because the batches point at cache
        // entries that DropDead may erase.
        if (++frames_ % kSweepInterval == 0) {
            meshes_.DropDead();
            textures_->DropDead();
        }
    }

    // Flushed per call, so overlays stack in the order they are called.
    void DrawOverlayRect(float x, float y, float width, float height, util::Color color) override {
        painter_->Rect({x, y, width, height}, color, textures_->white());
        painter_->Flush(programs_.screen, widthPx_, heightPx_, stats_);
    }

    void DrawOverlayText(std::string_view text, float x, float y, float pixelHeight,
                         util::Color color) override {
        painter_->Text(text, {x, y}, pixelHeight, color);
        painter_->Flush(programs_.screen, widthPx_, heightPx_, stats_);
    }

    DrawStats lastFrameStats() const override { return stats_; }

    // GL returns the bottom row first, so the rows are copied in reverse to put the top one first:
    // of 3 rows, output row 0 comes from row 2. Pack alignment 1 keeps the rows free of padding,
    // as rowBytes assumes.
    std::vector<uint8_t> ReadPixels(int widthPx, int heightPx) const override {
        const size_t rowBytes = static_cast<size_t>(widthPx) * 4;
        std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(heightPx));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t> rows(bottomUp.size());
        for (int y = 0; y < heightPx; ++y) {
            const auto from =
                bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (heightPx - 1 - y);
            std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                      rows.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y);
        }
        return rows;
    }

  private:
    // Sets up the vertex layouts once. An attribute pointer remembers the buffer bound when it was
    // set, so each buffer is bound before its pointers and later frames just refill it.
    void MakeBuffers() {
        glGenBuffers(1, &instanceBuffer_);
        glGenBuffers(1, &worldBuffer_);
        glGenBuffers(1, &particleBuffer_);
        glGenBuffers(1, &cornerBuffer_);

        glGenVertexArrays(1, &worldArray_);
        glBindVertexArray(worldArray_);
        glBindBuffer(GL_ARRAY_BUFFER, worldBuffer_);
        const GLsizei stride = SceneBatcher::kWorldFloatsPerVertex * sizeof(float);
        // Position, texture coordinates, colour and sampling code, as the world vertex shader
        // declares them. The offsets come to 0, 3, 5 and 9 floats, and kWorldFloatsPerVertex has
        // to match the total of 10.
        const GLint sizes[4] = {3, 2, 4, 1};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[a]);
        }

        glGenVertexArrays(1, &particleArray_);
        glBindVertexArray(particleArray_);
        // In triangle strip order: the two bottom corners, then the two top ones.
        const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
        // A Billboard must start with four floats of centre and size, followed by four of colour.
        // Divisor 1 advances them per particle, while the corners advance per vertex.
        const GLsizei particleStride = sizeof(ParticleSystem::Billboard);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, particleStride, nullptr);
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, particleStride,
                              reinterpret_cast<const void*>(4 * sizeof(float)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);

        // A unit square flat in the xz plane; its texture coordinates let the shadow shader round
        // it off. Holding the mesh here keeps its cache entry from being swept.
        shadowDisc_ = std::make_shared<host::Mesh>();
        shadowDisc_->SetGeometry(
            {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}},
            {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
            {0, 1, 2, 0, 2, 3});
    }

    // Opaque meshes go first to fill the depth buffer that the later passes test against.
    void DrawWorld(host::Engine& engine, const View& view, const Lighting& lighting) {
        // Past the fog's end nothing is left to see; the far plane cuts off sooner when nearer.
        const ViewVolume volume(view.viewProjection, view.eye,
                                lighting.fogEnd > lighting.fogStart
                                    ? lighting.fogEnd
                                    : std::numeric_limits<float>::infinity());
        // Fills the lists the passes below read, shadows and particle effects included, so it
        // precedes them.
        batcher_.Collect(engine, volume, meshes_, *textures_, atlas_);
        const std::vector<MeshInstance>& instances = batcher_.instances();
        // One buffer serves both the meshes and the shadows, which find their part through
        // shadowFirst.
        UploadStream(instanceBuffer_, instances.data(), instances.size() * sizeof(MeshInstance));

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);

        GlShader& mesh = programs_.mesh;
        SetView(mesh, view, lighting);
        glUniform3f(mesh.Uniform("uLightDirection"), lighting.direction.x, lighting.direction.y,
                    lighting.direction.z);
        glUniform3f(mesh.Uniform("uLightColor"), lighting.color.r, lighting.color.g,
                    lighting.color.b);
        glUniform3f(mesh.Uniform("uAmbient"), lighting.ambient.r, lighting.ambient.g,
                    lighting.ambient.b);
        glUniform1i(mesh.Uniform("uTexture"), 0);
        DrawBatches(false);
        DrawShadows(view, lighting);
        // The shadow pass may have switched programs. Uniform values stay with their program, so
        // the light needn't be set again.
        mesh.Use();
        glEnable(GL_BLEND);
        // The alpha factors accumulate coverage: 0.5 drawn over 0.5 leaves 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones in front, but don't block what is
        // drawn after them.
        glDepthMask(GL_FALSE);
        DrawBatches(true);
        // Text, sprites and particles are drawn from both sides.
        glDisable(GL_CULL_FACE);
        DrawWorldTriangles(view, lighting);
        DrawParticles(engine, view, lighting);
        // Undoes the state changes that would reach past this pass; a mirrored batch may have left
        // the winding clockwise.
        glDepthMask(GL_TRUE);
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
    }

    // Called once per kind, as the two need different blend and depth state. The order within a
    // kind is the batcher's.
    void DrawBatches(bool transparent) {
        for (const SceneBatcher::Batch& b : batcher_.batches()) {
            if (b.transparent != transparent) continue;
            // A mirrored pose reverses the winding on screen, so back-face culling would otherwise
            // remove the front sides.
            glFrontFace(b.mirrored ? GL_CW : GL_CCW);
            glBindTexture(GL_TEXTURE_2D, b.texture);
            GlMeshCache::Bind(*b.mesh, instanceBuffer_, b.first * sizeof(MeshInstance));
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            ++stats_.drawCalls;
            // A mesh with 36 indices drawn 5 times counts 12 * 5 = 60 triangles.
            stats_.triangles +=
                static_cast<long long>(b.mesh->indexCount / 3) * static_cast<long long>(b.count);
        }
    }

    // Blends the discs onto the opaque ground, before anything transparent is drawn over it.
    void DrawShadows(const View& view, const Lighting& lighting) {
        const size_t count = batcher_.shadowCount();
        const GlMeshCache::Entry* disc = meshes_.Prepare(shadowDisc_);
        if (count == 0 || disc == nullptr) return;
        SetView(programs_.shadow, view, lighting);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Darkens the colour but keeps the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the discs slightly towards the viewer in depth, so one lying on the ground doesn't
        // flicker against it.
        glPolygonOffset(-1, -1);
        GlMeshCache::Bind(*disc, instanceBuffer_, batcher_.shadowFirst() * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, disc->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats_.drawCalls;
        stats_.triangles += 2 * static_cast<long long>(count);
        // Returns to the state DrawWorld had set. Blending stays on, which the transparent pass
        // wants anyway.
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    void DrawWorldTriangles(const View& view, const Lighting& lighting) {
        const VertexRuns& world = batcher_.world();
        if (world.empty()) return;
        GlShader& shader = programs_.world;
        SetView(shader, view, lighting);
        glUniform1i(shader.Uniform("uTexture"), 0);
        glUniform1i(shader.Uniform("uAtlas"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, atlas_.texture());
        // Back to unit 0, since the loop binds the colour textures there.
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(worldArray_);
        UploadStream(worldBuffer_, world.vertices().data(),
                     world.vertices().size() * sizeof(float));
        for (const VertexRuns::Run& run : world.runs()) {
            // Texture 0 marks a run without a colour texture; white stands in and leaves the
            // vertex colour unchanged.
            glBindTexture(GL_TEXTURE_2D, run.texture != 0 ? run.texture : textures_->white());
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first),
                         static_cast<GLsizei>(run.count));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<long long>(run.count / 3);
        }
    }

    void DrawParticles(host::Engine& engine, const View& view, const Lighting& lighting) {
        // Comes before the early return, so the particle system is updated even in frames where it
        // has nothing to show.
        particles_.Update(batcher_.particleEffects(), engine.clock().time());
        const std::vector<ParticleSystem::Billboard>& billboards = particles_.billboards();
        if (billboards.empty()) return;
        GlShader& shader = programs_.particle;
        SetView(shader, view, lighting);
        glUniform3f(shader.Uniform("uCameraRight"), view.right.x, view.right.y, view.right.z);
        glUniform3f(shader.Uniform("uCameraUp"), view.up.x, view.up.y, view.up.z);
        glBindVertexArray(particleArray_);
        UploadStream(particleBuffer_, billboards.data(),
                     billboards.size() * sizeof(ParticleSystem::Billboard));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
        ++stats_.drawCalls;
        stats_.triangles += 2 * static_cast<long long>(billboards.size());
    }

    // Members are destroyed in reverse order, so the painter goes before the texture cache and the
    // atlas it was built with.
    GlPrograms programs_;
    GlyphAtlas atlas_;
    GlMeshCache meshes_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<UiPainter> painter_;
    SceneBatcher batcher_;
    ParticleSystem particles_;
    std::shared_ptr<host::Mesh> shadowDisc_;
    GLuint instanceBuffer_ = 0;
    GLuint worldBuffer_ = 0;
    GLuint worldArray_ = 0;
    GLuint particleBuffer_ = 0;
    GLuint cornerBuffer_ = 0;
    GLuint particleArray_ = 0;
    DrawStats stats_;
    // Placeholders until the first DrawScene.
    int widthPx_ = 1;
    int heightPx_ = 1;
    int frames_ = 0;
};

}  // namespace

// Needs a current GL context, as Init compiles shaders and creates buffers. On failure the
// half-built renderer is destroyed and the caller gets nullptr.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    auto renderer = std::make_unique<SceneRenderer>();
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

}  // namespace sdl
