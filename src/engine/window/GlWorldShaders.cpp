#include "engine/window/GlWorldShaders.h"

namespace GlWorldShaders {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel; // per instance, locations 3 to 6
layout(location = 7) in vec4 iColour;
layout(location = 8) in mat3 iNormalMatrix; // per instance, locations 8 to 10
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec3 vShadow;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vShadow = (uShadowMatrix * world).xyz;
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv;
    vColour = iColour;
    gl_Position = uViewProjection * world;
}
)";

namespace {

// Lit from both sides (a plane or a wall seen from behind is not black), one directional light plus
// ambient, linear fog towards the sky colour. Lines are unlit. Built once per kind of surface (textured,
// laid by the metre, unlit) with the others' code left out: the software renderer runs both sides of
// every branch, so an untextured wall would otherwise pay for a texture lookup at every pixel. With the
// shadow map on, the light is mostly taken away where the map has something nearer the sun, fading out
// towards the map's rim.
constexpr const char* kFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uWorldTile;
uniform sampler2D uTexture;
uniform vec2 uUvOffset;
uniform vec2 uUvScale;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
out vec4 oColour;
void main() {
    vec4 base = vColour;
#if TEXTURED
    vec2 uv = vUv;
#if WORLD_TILE
    // Flat along the face's main world axis, from what the fragment already has: nothing
    // more per vertex, which a software renderer pays for on every sphere.
    vec3 a = abs(vNormal);
    uv = (a.y >= a.x && a.y >= a.z) ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
    uv /= uWorldTile;
#endif
    vec4 texel = texture(uTexture, uv * uUvScale + uUvOffset);
#if WORLD_TILE
    // The last mip level is the picture's average: dividing by it leaves the colour the tint.
    texel.rgb /= max(textureLod(uTexture, vec2(0.5), 16.0).rgb, vec3(0.02));
#endif
    base *= texel;
#endif
    vec3 toEye = uEye - vWorld;
    vec3 lit = base.rgb;
#if !UNLIT
    vec3 n = normalize(vNormal);
    if (dot(n, toEye) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
#if SHADOWS
    if (diffuse > 0.0) {
        // Full strength in the middle 0.8 of the square (GlShadowPass::kFullStrength).
        vec2 rim = abs(vShadow.xy - 0.5) * 2.0;
        float edge = max(rim.x, rim.y);
        if (edge < 1.0 && vShadow.z < 1.0) {
            float sun = texture(uShadowMap, vShadow);
            diffuse *= mix(1.0, 0.3 + 0.7 * sun, 1.0 - smoothstep(0.8, 1.0, edge));
        }
    }
#endif
    lit = base.rgb * (uAmbient + uLightColour * diffuse);
#endif
    float fog = clamp((length(toEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    oColour = vec4(mix(lit, uFogColour, fog), base.a);
}
)";

} // namespace

std::string Fragment(bool textured, bool worldTile, bool unlit, bool shadows) {
    const auto flag = [](bool on) { return on ? "1" : "0"; };
    return std::string("#version 330 core\n#define TEXTURED ") + flag(textured) + "\n#define WORLD_TILE " +
           flag(worldTile) + "\n#define UNLIT " + flag(unlit) + "\n#define SHADOWS " + flag(shadows) + "\n" +
           kFragmentBody;
}

} // namespace GlWorldShaders
