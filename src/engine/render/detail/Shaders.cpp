#include "engine/render/detail/Shaders.h"

#include <string>

namespace Engine::Shaders {

namespace {

// Distance fog, shared by everything drawn in the world: the vertex stage finds how far into the fog
// a point lies (0 before uFog.x, 1 from uFog.y on), the fragment stage blends towards the fog colour.
const char* const FogVertex = R"(
uniform vec3 uEye;
uniform vec2 uFog;
out float vFog;
float FogAt(vec3 world) {
    return clamp((distance(world, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}
)";

// The precision line also serves the bodies appended after this part, so it has to stay ahead of
// their float declarations.
const char* const FogFragment = R"(
precision mediump float;
uniform vec4 uFogColor;
in float vFog;
vec3 Fogged(vec3 color) {
    return mix(color, uFogColor.rgb, vFog);
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3),
// one triangle that covers the whole screen. Dividing by w turns the far-plane point back into
// world space.
const char* const SkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The top colour is reached at a height of about 0.56, roughly 34 degrees above the horizon, and
// everything below the horizon keeps the horizon colour.
const char* const SkyFragment = R"(
precision mediump float;
uniform vec3 uEye;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
in vec3 vFar;
out vec4 oColor;
void main() {
    float height = normalize(vFar - uEye).y;
    float t = pow(clamp(height * 1.8, 0.0, 1.0), 0.8);
    oColor = vec4(mix(uSkyHorizon.rgb, uSkyTop.rgb, t), 1.0);
}
)";

// Each instance brings its placement and look (MeshInstance); a round mesh's halves move apart along y
// by the instance's lift, which makes a sphere a capsule. The vertex stage splits the light into what
// stays in shade (ambient, and a rim of sky light on edges turned away from the eye, which keeps a
// figure's outline readable against the ground far off) and what the sun adds where it reaches; the
// fragment stage asks the shadow map whether it does.
const std::string MeshVertex = std::string(FogVertex) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSide;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec2 aShape;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uRimColor;
out vec3 vShade;
out vec3 vSun;
out float vAlpha;
out highp vec4 vLightSpace;
void main() {
    vec4 world = aModel * vec4(aPosition + vec3(0.0, aSide * aShape.x, 0.0), 1.0);
    vec3 normal = normalize(aNormalMatrix * aNormal);
    float towardsEye = max(dot(normal, normalize(uEye - world.xyz)), 0.0);
    // Upward faces (the ground, roofs) get none, or the far road would glow.
    float rim = pow(1.0 - towardsEye, 3.0) * (1.0 - abs(normal.y));
    vec3 lit = aColor.rgb * uAmbient + uRimColor * rim;
    vShade = mix(lit, aColor.rgb, aShape.y);
    vSun = aColor.rgb * uSunColor * max(dot(normal, uToSun), 0.0) * (1.0 - aShape.y);
    vAlpha = aColor.a;
    vFog = FogAt(world.xyz);
    // Pushed a little along the normal so a surface does not shadow itself.
    vLightSpace = uLightViewProjection * vec4(world.xyz + normal * 0.04, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Sunlight through the shadow map: two filtered taps three quarters of a texel to either side of the
// point along a diagonal of the map, each itself a 2x2 comparison, soften a shadow's edge over about
// three texels. Every tap is paid for on every fragment (a software rasteriser runs both sides of a
// branch), so there are no more of them than the softness needs.
const std::string MeshFragment = std::string(FogFragment) + R"(
uniform highp sampler2DShadow uShadowMap;
uniform float uShadows;
uniform vec2 uShadowTexel;
in vec3 vShade;
in vec3 vSun;
in float vAlpha;
in highp vec4 vLightSpace;
out vec4 oColor;
float Sunlit() {
    if (uShadows < 0.5)
        return 1.0;
    highp vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    highp vec2 side = uShadowTexel * 0.75;
    highp float depth = p.z - 0.0008;
    float lit = texture(uShadowMap, vec3(p.xy - side, depth)) + texture(uShadowMap, vec3(p.xy + side, depth));
    // Shadows thin out towards the map's edge instead of ending on a line.
    highp vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit * 0.5, smoothstep(0.0, 0.06, min(edge.x, edge.y)));
}
void main() {
    oColor = vec4(Fogged(vShade + vSun * Sunlit()), vAlpha);
}
)";

// Depth from the sun for the shadow map: the mesh inputs placed as the lit program places them.
const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in float aSide;
layout(location = 3) in mat4 aModel;
layout(location = 11) in vec2 aShape;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition + vec3(0.0, aSide * aShape.x, 0.0), 1.0);
}
)";

const char* const ShadowFragment = R"(
precision mediump float;
void main() {}
)";

// Positions are already in world space, so there is no model matrix. All the vertices of a quad
// carry the same shape number, which therefore survives interpolation.
const std::string QuadVertex = std::string(FogVertex) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out float vShape;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vShape = aShape;
    vFog = FogAt(aPosition);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shapes: 0 square, 1 circle, 2 tear (round below, pointed above), 3 smiling face, 4 soft disc.
const std::string QuadFragment = std::string(FogFragment) + R"(
in vec2 vCorner;
in vec4 vColor;
in float vShape;
out vec4 oColor;
float Disc(vec2 p, vec2 centre, float radius) {
    return 1.0 - smoothstep(radius - 0.04, radius, length(p - centre));
}
void main() {
    vec2 p = vCorner;
    int shape = int(vShape + 0.5);
    float alpha = 1.0;
    vec3 color = vColor.rgb;
    if (shape == 1) {
        alpha = Disc(p, vec2(0.0), 1.0);
    } else if (shape == 2) {
        float round = Disc(p, vec2(0.0, -0.35), 0.6);
        float halfWidth = 0.6 * (0.95 - p.y) / 1.3;
        float point = (p.y > -0.35 && p.y < 0.95 && abs(p.x) < halfWidth) ? 1.0 : 0.0;
        alpha = max(round, point);
        color = mix(color, vec3(1.0), 0.5 * Disc(p, vec2(-0.2, -0.45), 0.15));
    } else if (shape == 3) {
        alpha = Disc(p, vec2(0.0), 1.0);
        float eyes = max(Disc(p, vec2(-0.35, 0.3), 0.14), Disc(p, vec2(0.35, 0.3), 0.14));
        float r = length(p - vec2(0.0, 0.05));
        float mouth = (p.y < -0.1 && r > 0.48 && r < 0.62) ? 1.0 : 0.0;
        float rim = smoothstep(0.88, 0.94, length(p));
        color = mix(color, vec3(0.15, 0.1, 0.05), max(max(eyes, mouth), rim));
    } else if (shape == 4) {
        alpha = 1.0 - smoothstep(0.25, 1.0, length(p));
    }
    alpha *= vColor.a;
    if (alpha < 0.01)
        discard;
    oColor = vec4(Fogged(color), alpha);
}
)";

// Maps pixels to clip space with y growing upwards: on an 800 by 600 screen, (0, 0) becomes (-1,
// -1) and (400, 300) the centre.
const char* const ScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
    vUv = aUv;
    vColor = aColor;
    vText = aText;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text takes its coverage from the red channel of the font texture; rectangles count as fully
// covered, so their texture coordinates have no effect on the colour.
const char* const ScreenFragment = R"(
precision mediump float;
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
in float vText;
out vec4 oColor;
void main() {
    float coverage = vText > 0.5 ? texture(uFont, vUv).r : 1.0;
    oColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

} // namespace

const Source Sky{SkyVertex, SkyFragment};
const Source Mesh{MeshVertex.c_str(), MeshFragment.c_str()};
const Source Quad{QuadVertex.c_str(), QuadFragment.c_str()};
const Source Shadow{ShadowVertex, ShadowFragment};
const Source Screen{ScreenVertex, ScreenFragment};

} // namespace Engine::Shaders
