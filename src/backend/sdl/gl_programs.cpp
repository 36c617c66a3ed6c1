/*
 * Holds the GLSL sources of the renderer's programs and compiles them in one go. Vertex stages
 * pass world position, texture coordinates and colour on to the fragment stages, and the mesh,
 * world and particle fragments end in Fogged, which WithFog splices into their source. The
 * attribute locations written here are a contract with the code that lays out the vertex arrays:
 * GlMeshCache for the instanced meshes, the renderer's own buffers for world triangles and
 * particles.
 */
#include "backend/sdl/gl_programs.h"

namespace sdl {

namespace {

// Shared by every program that draws into the 3D world.
constexpr const char* kFog = R"(
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Fogged(vec3 color, vec3 world) {
    float f = clamp((distance(world, uEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001),
                    0.0, 1.0);
    return mix(color, uFogColor, f);
}
)";

// Serves both the mesh and the shadow program. The matrix arrives as four columns because one
// attribute holds at most a vec4. For the normal, a scale of 2 on x gives c0 length 2 and dot 4,
// so c0 / 4 has length 0.5 and the x part is halved, which keeps the normal perpendicular to the
// stretched surface. The 1e-8 floor prevents a division by zero when an axis is scaled to nothing.
constexpr const char* kInstancedVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of rotation * scale, without inverting: divide by the squared scales.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vNormal = c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8)) +
              c2 * (aNormal.z / max(dot(c2, c2), 1e-8));
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The band weights add up to 1. At d = 0.5 the first two steps are complete and the third hasn't
// begun, so toon is 0.75. Fog comes after lighting, so a distant surface reaches the plain fog
// colour however it is lit.
constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    float d = max(dot(n, -uLightDirection), 0.0);
    // Three soft-edged bands instead of a smooth ramp.
    float toon = 0.45 * smoothstep(0.0, 0.08, d) + 0.3 * smoothstep(0.35, 0.45, d) +
                 0.25 * smoothstep(0.75, 0.85, d);
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * toon);
    fragColor = vec4(Fogged(lit, vWorld), albedo.a);
}
)";

constexpr const char* kShadowFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Positions are already in world space, so there is no model matrix. The three vertices of a
// triangle should share one aSampling value, since it is interpolated on the way to the fragment
// stage.
constexpr const char* kWorldVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSampling;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vSampling;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    vSampling = aSampling;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The thresholds lie halfway between the sampling codes, so small interpolation errors don't
// change the choice. For a glyph, coverage 0.5 under a vertex alpha of 0.8 gives 0.4.
constexpr const char* kWorldFragment = R"(
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vSampling;
uniform sampler2D uTexture;
uniform sampler2D uAtlas;
out vec4 fragColor;
// What a vertex samples (see VertexRuns): 0 the colour texture, 1 the glyph atlas's coverage,
// 2 nothing.
vec4 Sampled(sampler2D colorTexture, sampler2D atlas, vec2 uv, float sampling) {
    if (sampling > 1.5) return vec4(1.0);
    if (sampling > 0.5) return vec4(1.0, 1.0, 1.0, texture(atlas, uv).r);
    return texture(colorTexture, uv);
}
void main() {
    vec4 c = vColor * Sampled(uTexture, uAtlas, vUv, vSampling);
    if (c.a < 0.01) discard;
    fragColor = vec4(Fogged(c.rgb, vWorld), c.a);
}
)";

// Corners run from -0.5 to 0.5, so aCenterSize.w is the full side of the square: with size 2 the
// corner (0.5, 0.5) lies 1 to the right and 1 up from the centre. vCorner is doubled to run from
// -1 to 1.
constexpr const char* kParticleVertex = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vWorld;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vWorld = world;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Solid to half the radius, then fading to nothing at the circle that touches the square's sides.
constexpr const char* kParticleFragment = R"(
precision highp float;
in vec3 vWorld;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.5, 1.0, length(vCorner)));
    if (a <= 0.01) discard;
    fragColor = vec4(Fogged(vColor.rgb, vWorld), a);
}
)";

constexpr const char* kScreenVertex = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSampling;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vSampling;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSampling = aSampling;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Repeats Sampled because this program is compiled from its own source. Without fog it needs no
// world position.
constexpr const char* kScreenFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vSampling;
uniform sampler2D uTexture;
uniform sampler2D uAtlas;
out vec4 fragColor;
// What a vertex samples (see VertexRuns): 0 the colour texture, 1 the glyph atlas's coverage,
// 2 nothing.
vec4 Sampled(sampler2D colorTexture, sampler2D atlas, vec2 uv, float sampling) {
    if (sampling > 1.5) return vec4(1.0);
    if (sampling > 0.5) return vec4(1.0, 1.0, 1.0, texture(atlas, uv).r);
    return texture(colorTexture, uv);
}
void main() {
    fragColor = vColor * Sampled(uTexture, uAtlas, vUv, vSampling);
}
)";

std::string WithFog(const char* source) {
    // The fog helper goes after the precision line so that it compiles under GLSL ES.
    std::string s = source;
    // The +1 lands on the start of the following line. A source without a precision line would get
    // the helper at its very start, as npos + 1 wraps to 0.
    const size_t afterPrecision = s.find('\n', s.find("precision")) + 1;
    s.insert(afterPrecision, kFog);
    return s;
}

}  // namespace

// Stops at the first program that fails and leaves those after it unbuilt.
bool GlPrograms::Build(std::string& error) {
    return mesh.Build("mesh", kInstancedVertex, WithFog(kMeshFragment), error) &&
           shadow.Build("shadow", kInstancedVertex, kShadowFragment, error) &&
           world.Build("world", kWorldVertex, WithFog(kWorldFragment), error) &&
           particle.Build("particle", kParticleVertex, WithFog(kParticleFragment), error) &&
           screen.Build("screen", kScreenVertex, kScreenFragment, error);
}

}  // namespace sdl
