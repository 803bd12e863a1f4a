#include "engine/render/SceneShaders.h"

namespace eng {

namespace {

#define PLACE_GLSL                                                                                \
    "layout(location = 0) in vec3 aPos;\n"                                                        \
    "layout(location = 1) in vec3 aNormal;\n"                                                     \
    "layout(location = 2) in vec3 aCorner;\n"                                                     \
    "layout(location = 3) in vec4 iM0;\n"                                                         \
    "layout(location = 4) in vec4 iM1;\n"                                                         \
    "layout(location = 5) in vec4 iM2;\n"                                                         \
    "layout(location = 6) in vec4 iM3;\n"                                                         \
    "uniform int uRounded;\n"                                                                     \
    "void Place(out vec3 world, out vec3 normal) {\n"                                             \
    "    mat4 m = mat4(vec4(iM0.xyz, 0.0), iM1, iM2, iM3);\n"                                     \
    "    if (uRounded == 1) {\n"                                                                  \
    "        vec3 s = max(vec3(length(m[0].xyz), length(m[1].xyz), length(m[2].xyz)), "           \
    "vec3(1e-6));\n"                                                                              \
    "        mat3 r = mat3(m[0].xyz / s.x, m[1].xyz / s.y, m[2].xyz / s.z);\n"                    \
    "        vec3 hs = 0.5 * s;\n"                                                                \
    "        float rad = clamp(iM0.w, 0.0, min(hs.x, min(hs.y, hs.z)));\n"                        \
    "        world = r * (aCorner * (hs - vec3(rad)) + aNormal * rad) + m[3].xyz;\n"              \
    "        normal = r * aNormal;\n"                                                             \
    "    } else {\n"                                                                              \
    "        world = (m * vec4(aPos, 1.0)).xyz;\n"                                                \
    "        vec3 s2 = max(vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, " \
    "m[2].xyz)), vec3(1e-12));\n"                                                                 \
    "        normal = mat3(m) * (aNormal / s2);\n"                                                \
    "    }\n"                                                                                     \
    "}\n"

}  // namespace

// Lighting is worked out per vertex (the meshes are fine enough and the look is soft); per
// pixel only the shadow map is read. Light is added in roughly linear space (colours squared
// in, square root out); the vertex hands over the colour without and with direct light, and
// the pixel blends them by how lit it is.
const char* const SceneShaders::kLitVertex =
    "#version 330 core\n" PLACE_GLSL
    "layout(location = 7) in vec4 iColor;\n"
    "layout(location = 8) in vec4 iSurface;\n"
    "uniform mat4 uViewProj;\n"
    "uniform mat4 uLightViewProj;\n"
    "uniform vec3 uLightDir;\n"
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uSky;\n"
    "uniform vec3 uGround;\n"
    "uniform vec3 uEye;\n"
    "uniform float uShadowStrength;\n"
    "uniform float uNormalOffset;\n"
    "out vec4 vShaded;\n"
    "out vec3 vLitGain;\n"
    "out vec3 vShadowCoord;\n"
    "void main() {\n"
    "    vec3 world, normal;\n"
    "    Place(world, normal);\n"
    "    vec3 n = normalize(normal);\n"
    "    vec3 l = -uLightDir;\n"
    "    vec3 v = normalize(uEye - world);\n"
    // Both faces of thin things (planes) are lit as seen.
    "    if (dot(n, v) < 0.0) n = -n;\n"
    "    vec3 base = iColor.rgb * iColor.rgb;\n"
    "    float ndl = max(dot(n, l), 0.0);\n"
    "    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);\n"
    "    float nh = max(dot(n, normalize(l + v)), 0.0);\n"
    "    float nh2 = nh * nh, nh4 = nh2 * nh2, nh8 = nh4 * nh4, nh16 = nh8 * nh8;\n"
    "    float highlight = ndl > 0.0 ? iSurface.x * nh16 * nh16 : 0.0;\n"
    "    float edge = 1.0 - max(dot(n, v), 0.0);\n"
    "    float edge2 = edge * edge;\n"
    "    vec3 rim = vec3(edge2 * edge2 * 0.12);\n"
    "    vec3 shadowed = base * (ambient + uLightColor * ndl * (1.0 - uShadowStrength)) + rim;\n"
    "    vec3 lit = base * (ambient + uLightColor * ndl) + uLightColor * highlight + rim;\n"
    "    shadowed = sqrt(max(mix(shadowed, base, iSurface.y), vec3(0.0)));\n"
    "    lit = sqrt(max(mix(lit, base, iSurface.y), vec3(0.0)));\n"
    "    vShaded = vec4(shadowed, iColor.a);\n"
    "    vLitGain = lit - shadowed;\n"
    // Offsetting along the normal (more where the light grazes) keeps surfaces from shadowing
    // themselves. Surfaces turned away from the light gain nothing from it either way.
    "    float graze = 1.0 - abs(dot(n, uLightDir));\n"
    // The light's view is orthographic: its coordinates vary linearly over a triangle. Past
    // the far end of the map nothing is shadowed (the map's border reads as far away).
    "    vec4 lp = uLightViewProj * vec4(world + n * uNormalOffset * (0.3 + graze), 1.0);\n"
    "    vShadowCoord = vec3(lp.xy * 0.5 + 0.5, min(lp.z * 0.5 + 0.5 - 0.0015, 1.0));\n"
    "    gl_Position = uViewProj * vec4(world, 1.0);\n"
    "}\n";

// Multisampled, the pixel stage runs for every sample, each reading the map at its own spot:
// one bilinear comparison per sample already gives a soft edge.
const char* const SceneShaders::kLitFragment =
    "#version 330 core\n"
    "in vec4 vShaded;\n"
    "in vec3 vLitGain;\n"
    "in vec3 vShadowCoord;\n"
    "uniform sampler2DShadow uShadow;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    fragColor = vec4(vShaded.rgb + vLitGain * texture(uShadow, vShadowCoord), vShaded.a);\n"
    "}\n";

const char* const SceneShaders::kShadowVertex =
    "#version 330 core\n" PLACE_GLSL
    "uniform mat4 uLightViewProj;\n"
    "void main() {\n"
    "    vec3 world, normal;\n"
    "    Place(world, normal);\n"
    "    gl_Position = uLightViewProj * vec4(world, 1.0);\n"
    "}\n";

const char* const SceneShaders::kShadowFragment =
    "#version 330 core\n"
    "void main() {}\n";

const char* const SceneShaders::kSpriteVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec2 aCorner;\n"
    "layout(location = 1) in vec4 iPositionSize;\n"
    "layout(location = 2) in vec4 iColor;\n"
    "layout(location = 3) in float iStyle;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec3 uRight;\n"
    "uniform vec3 uUp;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "flat out float vStyle;\n"
    "void main() {\n"
    "    vec3 world = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPositionSize.w "
    "* 0.5;\n"
    "    vUv = aCorner;\n"
    "    vColor = iColor;\n"
    "    vStyle = iStyle;\n"
    "    gl_Position = uViewProj * vec4(world, 1.0);\n"
    "}\n";

const char* const SceneShaders::kSpriteFragment =
    "#version 330 core\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "flat in float vStyle;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float r = length(vUv);\n"
    "    float a;\n"
    "    vec3 c = vColor.rgb;\n"
    "    if (vStyle < 0.5) {\n"
    // A soft ball of smoke, lighter towards the top.
    "        a = smoothstep(1.0, 0.55, r);\n"
    "        c *= 0.88 + 0.12 * vUv.y;\n"
    "    } else {\n"
    // A four-pointed twinkle with a bright core.
    "        vec2 q = abs(vUv);\n"
    "        float arms = max(1.0 - q.x * 7.0 - q.y * 0.9, 0.0) + max(1.0 - q.y * 7.0 - q.x * 0.9, "
    "0.0);\n"
    "        a = clamp(arms + smoothstep(0.45, 0.0, r), 0.0, 1.0);\n"
    "        c = mix(c, vec3(1.0), smoothstep(0.3, 0.0, r));\n"
    "    }\n"
    "    a *= vColor.a;\n"
    "    if (a < 0.004) discard;\n"
    "    fragColor = vec4(c, a);\n"
    "}\n";

}  // namespace eng
