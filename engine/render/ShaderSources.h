#pragma once
// GLSL 3.30 sources. Vertex inputs: 0 position, 1 normal, 2 uv, 3 colour, 4-7 the instance's model matrix.
#include <string_view>

namespace engine::shaders {

// The vertex layout every mesh shader starts with (after #version and its defines); the bodies below follow it.
inline constexpr std::string_view meshInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
)";

// Software rasterisers shade vertices on one thread and fragments on many, so the vertex stage
// stays lean: world position out, light-space and view distance worked out per fragment. VERTEX_FOG 1
// (the sky functions before it) also gives the sky's colour towards the vertex, for the fog: it
// changes slowly across a surface, and per pixel it was most of a plain surface's cost.
inline constexpr std::string_view meshVertex = R"(
uniform mat4 uViewProj;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
#if VERTEX_FOG
uniform vec3 uCameraPos;
out vec3 vFog;
#endif
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  // For rotation x scale matrices the inverse transpose is M scaled by 1/s^2 per column.
  vec3 s2 = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz), dot(aModel[2].xyz, aModel[2].xyz));
  vNormal = mat3(aModel) * (aNormal / max(s2, vec3(1e-12)));
  vUv = aUv * uUvST.xy + uUvST.zw;
  vColor = aColor;
  vWorld = world.xyz;
#if VERTEX_FOG
  vec3 e = world.xyz - uCameraPos;
  vFog = finish(skyColor(e / max(length(e), 1e-4), false));
#endif
  gl_Position = uViewProj * world;
}
)";

// The sky's colour in a world direction and the tone curve, shared by the sky and the surfaces it
// fogs, so that far things melt into the sky behind them.
inline constexpr std::string_view skyFunctions = R"(
uniform vec3 uSkyHorizon;
uniform vec3 uSkyZenith;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform int uToneMap;
uniform float uExposure;
vec3 skyColor(vec3 d, bool disc) {
  vec3 c = d.y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(d.y)) : mix(uSkyHorizon, uSkyGround, min(1.0, -d.y * 6.0));
  float s = max(dot(d, uSunDir), 0.0);
  c += uSunColor * (0.22 * pow(s, 6.0) + 0.3 * pow(s, 48.0));
  if (disc && s > uSunCos) c += uSunColor * 4.0 * smoothstep(uSunCos, mix(uSunCos, 1.0, 0.25), s);
  return c;
}
// The curve bends the brightest channel and scales the others with it, so bright colours keep their hue.
vec3 finish(vec3 c) {
  if (uToneMap == 0) return c;
  float m = max(max(c.r, c.g), max(c.b, 1e-5)) * uExposure;
  float t = clamp((m * (2.51 * m + 0.03)) / (m * (2.43 * m + 0.59) + 0.14), 0.0, 1.0);
  return max(c, vec3(0.0)) * (uExposure * t / m);
}
)";

// Built three times: FULL 1 with shadows, detail textures and highlights, FULL 0 without, and FULL 0
// with VERTEX_FOG 1 for the cheapest level. Software rasterisers run both sides of a branch, so a
// surface that uses none of them is drawn by a lean build.
inline constexpr std::string_view meshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
#if VERTEX_FOG
in vec3 vFog;
#endif
uniform sampler2D uMainTex;
uniform sampler2D uDetailTex;
uniform mat4 uLightVP;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform int uLit;
uniform int uMapping;
uniform vec4 uUvST;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec2 uDetail;    // repeats per metre, strength
uniform vec2 uSpecular;  // strength, shininess
uniform int uFogMode;
uniform int uFogSky;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
#if FULL
float shadowAt(vec3 n) {
  vec4 l = uLightVP * vec4(vWorld, 1.0);
  vec3 p = l.xyz / l.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = uShadowTexel * 1.5 * (1.0 + 2.0 * (1.0 - abs(dot(n, uLightDir))));
  // Hard shadows take one tap, soft ones four. A loop's count, unlike a branch, spares software
  // rasterisers the taps not taken.
  int taps = uShadows == 1 ? 1 : 4;
  float spread = uShadows == 1 ? 0.0 : uShadowTexel * 1.5;
  float sum = 0.0;
  for (int i = 0; i < taps; ++i) {
    vec2 o = (vec2(i & 1, i >> 1) - 0.5) * spread;
    sum += texture(uShadowMap, vec3(p.xy + o, p.z - bias));
  }
  return sum / float(taps);
}
#endif
vec2 uvAt(vec3 n) {
  if (uMapping == 0) return vUv;
  vec3 a = abs(n);
  vec2 p = uMapping == 1 || (a.y >= a.x && a.y >= a.z) ? vWorld.xz : a.x >= a.z ? vWorld.zy : vWorld.xy;
  return p * uUvST.xy + uUvST.zw;
}
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 albedo = texture(uMainTex, uvAt(n)) * uColor * vColor;
  vec3 c = albedo.rgb;
  if (uLit == 1) {
    float ndl = max(dot(n, -uLightDir), 0.0);
    float sh = 1.0;
    vec3 spec = vec3(0.0);
#if FULL
    if (uDetail.y > 0.0) c *= 1.0 + (texture(uDetailTex, vWorld.xz * uDetail.x).r - 0.5) * 2.0 * uDetail.y;
    if (uShadows > 0 && ndl > 0.0) sh = mix(1.0, shadowAt(n), uShadowStrength);
    if (uSpecular.x > 0.0 && ndl > 0.0) {
      vec3 h = normalize(normalize(uCameraPos - vWorld) - uLightDir);
      spec = uLightColor * (uSpecular.x * pow(max(dot(n, h), 0.0), uSpecular.y) * sh);
    }
#endif
    // Sky light from above, the ground's from below, so no face is left black.
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    c = finish(c * (ambient + uLightColor * ndl * sh) + spec);
  }
  if (uFogMode > 0) {
    vec3 toEye = vWorld - uCameraPos;
    float d = length(toEye);
    float f = uFogMode == 1 ? (uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4)
            : uFogMode == 2 ? exp(-uFogParams.z * d)
                            : exp(-(uFogParams.z * d) * (uFogParams.z * d));
#if VERTEX_FOG
    vec3 fog = uFogSky == 1 ? vFog : uFogColor.rgb;
#else
    vec3 fog = uFogSky == 1 ? finish(skyColor(toEye / max(d, 1e-4), false)) : uFogColor.rgb;
#endif
    c = mix(fog, c, clamp(f, 0.0, 1.0));
  }
  fragColor = vec4(c, albedo.a);
}
)";

// The sky behind everything: a full-screen triangle on the far plane, drawn after the opaque
// surfaces so only the pixels they left are shaded. Each corner carries its view ray's ends.
inline constexpr std::string_view skyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vNear;
out vec4 vFar;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNear = uInvViewProj * vec4(p, -1.0, 1.0);
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr std::string_view skyFragment = R"(
in vec4 vNear;
in vec4 vFar;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  fragColor = vec4(finish(skyColor(d, true)), 1.0);
}
)";

inline constexpr std::string_view depthVertex = R"(
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * aModel * vec4(aPos, 1.0); }
)";

inline constexpr std::string_view depthFragment = R"(#version 330 core
void main() {}
)";

// Billboards: position is the particle's centre, normal.xy its corner and normal.z its size.
inline constexpr std::string_view particleVertex = R"(
uniform mat4 uView;
uniform mat4 uProj;
uniform vec2 uNearFade;  // from the eye: where billboards are gone, where they are whole
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 view = uView * vec4(aPos, 1.0);
  float near = smoothstep(uNearFade.x, uNearFade.y, length(view.xyz));
  view.xy += aNormal.xy * aNormal.z;
  vUv = aUv;
  vColor = vec4(aColor.rgb, aColor.a * near);
  // A billboard faded out altogether is folded to a point outside the view: no pixel of it is drawn.
  gl_Position = near > 0.0 ? uProj * view : vec4(0.0, 0.0, 2.0, 1.0);
}
)";

// Built twice: TEXTURED 0 leaves the texture out and draws every particle as a soft disc.
inline constexpr std::string_view particleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uSoft;
out vec4 fragColor;
void main() {
#if TEXTURED
  vec4 c = texture(uMainTex, vUv) * uColor * vColor;
  if (uSoft == 1) c.a *= smoothstep(0.5, 0.2, length(vUv - 0.5));
#else
  vec4 c = uColor * vColor;
  c.a *= smoothstep(0.5, 0.2, length(vUv - 0.5));
#endif
  fragColor = c;
}
)";

inline constexpr std::string_view fullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr std::string_view blitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec4 uUvST;
out vec4 fragColor;
void main() { fragColor = texture(uMainTex, vUv * uUvST.xy + uUvST.zw) * uColor; }
)";

// The reduced frame copied over the screen texel by texel: no filtering, so each texel covers a block.
inline constexpr std::string_view fetchFragment = R"(#version 330 core
uniform sampler2D uMainTex;
uniform vec2 uScale;  // source texels per target pixel
out vec4 fragColor;
void main() { fragColor = texelFetch(uMainTex, ivec2(gl_FragCoord.xy * uScale), 0); }
)";

inline constexpr std::string_view blur3x3Fragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec2 uStep;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 c = vec4(0.0);
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      c += texture(uMainTex, vUv + vec2(x, y) * uStep) * ((2.0 - abs(float(x))) * (2.0 - abs(float(y))) / 16.0);
  fragColor = c * uColor;
}
)";

inline constexpr std::string_view brightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = texture(uMainTex, vUv).rgb;
  float b = max(c.r, max(c.g, c.b));
  fragColor = vec4(c * (max(b - uThreshold, 0.0) / max(b, 1e-4)), 1.0);
}
)";

inline constexpr std::string_view blurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uMainTex, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uMainTex, vUv + uStep * float(i)).rgb * w[i];
    c += texture(uMainTex, vUv - uStep * float(i)).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

inline constexpr std::string_view combineFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform sampler2D uBloomTex;
uniform float uIntensity;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv);
  fragColor = vec4(base.rgb + texture(uBloomTex, vUv).rgb * uIntensity * uColor.rgb, base.a);
}
)";

inline constexpr std::string_view overlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;  // one colour a quad
flat out vec2 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr std::string_view overlayFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
flat in vec2 vOutline;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uMainTex, vUv);
  // An outline quad reads the font atlas's distance from the glyph (Font.h) out of red.
  fragColor = vOutline.y > 0.0 ? vec4(vColor.rgb, vColor.a * clamp((t.r - vOutline.x) * vOutline.y, 0.0, 1.0))
                               : t * vColor;
}
)";

}  // namespace engine::shaders
