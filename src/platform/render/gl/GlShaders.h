/*
 * Holds GLSL text for meshes, ground, trails, soft round shadows and a sky, as pieces to be
 * joined. kCommon has to come before kMeshVertex, kFragmentCommon and kSkyFragment, because it
 * declares the uniforms and the ToDisplay they use. The mesh stage hands its outputs on by names
 * that kFragmentCommon declares again, and the lit, unlit, ground, trail and shadow bodies follow
 * that piece. The sky fragment declares its own oColor, so it goes without kFragmentCommon.
 */
#pragma once
// GLSL sources of the backend's programs (kVersion is their first line).
// The world bend here spells out the formula of WorldBend.h; keep the two the same.

namespace Platform::Gl::Shaders {

// The first line of every program: GLSL 3.30 on the desktop; GLSL ES 3.00 in
// the browser (WebGL 2), which has no default float precision in fragments.
// The ImGui backend takes the version line alone.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersionLine = "#version 300 es";
inline constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kVersionLine = "#version 330 core";
inline constexpr const char* kVersion = "#version 330 core\n";
#endif

// The std140 layout fixes the offsets, so the buffer filled in C++ has to match member for member:
// two matrices and seven vec4s make 2 * 64 + 7 * 16 = 240 bytes for FrameData. ToDisplay cuts
// negative values to 0 first, as pow is undefined for them.
inline constexpr const char* kCommon = R"(
layout(std140) uniform FrameData {
  mat4 uViewProj;
  mat4 uInvViewProj;
  vec4 uCamera;        // position, w: scaled time
  vec4 uLightDir;      // direction the light travels
  vec4 uLightColor;    // colours here are already linear
  vec4 uSkyAmbient;
  vec4 uGroundAmbient;
  vec4 uFogColor;
  vec4 uFogParams;     // start, end, on
};
layout(std140) uniform BendData {
  vec4 uBend;          // pivot, w: strength
};
vec3 ToDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
)";

// The mat4 iModel takes locations 3 to 6, which is why iColor sits at 7. Bending lowers a point by
// strength times squared ground distance from the pivot: at strength 0.001 and 10 units away it
// sinks by 0.1. The 1e-12 floors and the 1e-6 added to y keep a zero scale or normal from dividing
// by zero.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;   // linear
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;   // linear
layout(location = 8) in vec4 iParams;   // _TexIndex, _Length, _StartAnimTime
out vec3 vWorld;
out vec3 vPlain;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;

vec3 BendPoint(vec3 p) {
  vec2 d = p.xz - uBend.xz;
  return vec3(p.x, p.y - uBend.w * dot(d, d), p.z);
}
vec3 BendNormal(vec3 p, vec3 n) {
  vec2 d = p.xz - uBend.xz;
  return normalize(vec3(n.x + 2.0 * uBend.w * d.x * n.y, n.y, n.z + 2.0 * uBend.w * d.y * n.y));
}

void main() {
  vec3 local = aPosition;
  float hop = 0.0;
  if (iParams.y > 0.0) {
    // Shader-driven clips of small creatures: clip 0 breathes, others hop.
    float phase = max(uCamera.w - iParams.z, 0.0) / iParams.y;
    float s = sin(6.2831853 * phase);
    if (iParams.x < 0.5)
      local *= vec3(1.0 - 0.025 * s, 1.0 + 0.05 * s, 1.0 - 0.025 * s);
    else
      hop = 0.25 * abs(sin(6.2831853 * phase));
  }
  vec4 world = iModel * vec4(local, 1.0);
  world.xyz += iModel[1].xyz * hop;
  // Normal matrix of rotation times scale, without an inverse.
  mat3 m = mat3(iModel);
  vec3 n = m[0] * (aNormal.x / max(dot(m[0], m[0]), 1e-12)) +
           m[1] * (aNormal.y / max(dot(m[1], m[1]), 1e-12)) +
           m[2] * (aNormal.z / max(dot(m[2], m[2]), 1e-12));
  vPlain = world.xyz;
  vWorld = BendPoint(world.xyz);
  vNormal = BendNormal(world.xyz, normalize(n + vec3(0.0, 1e-6, 0.0)));
  vColor = aColor * iColor;  // both made linear on upload
  vLocal = aPosition;
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Diffuse light reaches past the terminator: it falls to 0 at ndl -0.3 and is still 0.3 / 1.3,
// about 0.23, at ndl 0. Fog needs a start below its end, since smoothstep is undefined otherwise.
inline constexpr const char* kFragmentCommon = R"(
in vec3 vWorld;
in vec3 vPlain;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
out vec4 oColor;

vec3 ApplyFog(vec3 c, vec3 world) {
  if (uFogParams.z < 0.5) return c;
  float f = smoothstep(uFogParams.x, uFogParams.y, length(world - uCamera.xyz));
  return mix(c, uFogColor.rgb, f);
}

// Soft key light with a wrapped terminator, sky/ground ambient, a faint
// highlight and a rim of sky light.
vec3 Shade(vec3 albedo, vec3 n, vec3 world) {
  vec3 L = -normalize(uLightDir.xyz);
  vec3 V = normalize(uCamera.xyz - world);
  float ndl = dot(n, L);
  float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
  vec3 ambient = mix(uGroundAmbient.rgb, uSkyAmbient.rgb, n.y * 0.5 + 0.5);
  vec3 H = normalize(L + V);
  float specular = pow(max(dot(n, H), 0.0), 48.0) * 0.10 * step(0.0, ndl);
  float r = 1.0 - max(dot(n, V), 0.0);
  r *= r;
  float rim = r * r * 0.20;
  vec3 light = uLightColor.rgb;
  return albedo * (ambient * 0.6 + light * diffuse * 0.85 + uSkyAmbient.rgb * rim) + light * specular;
}
)";

inline constexpr const char* kLitFragment = R"(
void main() {
  vec3 c = Shade(vColor.rgb, normalize(vNormal), vWorld);
  oColor = vec4(ToDisplay(ApplyFog(c, vWorld)), vColor.a);
}
)";

inline constexpr const char* kUnlitFragment = R"(
void main() {
  oColor = vec4(ToDisplay(ApplyFog(vColor.rgb, vWorld)), vColor.a);
}
)";

// The pattern is laid out on vPlain, so the bend does not shift it. The fade follows w, the cells
// one pixel spans: it is 1 up to 0.08 and 0 from 0.48 on.
inline constexpr const char* kGroundFragment = R"(
uniform vec4 uPatternColor;
uniform float uPatternScale;
void main() {
  vec2 g = vPlain.xz / max(uPatternScale, 0.001);
  vec2 w = max(fwidth(g), vec2(1e-4));
  float checker = mod(floor(g.x) + floor(g.y), 2.0);
  vec2 f = abs(fract(g) - 0.5);
  vec2 line = smoothstep(vec2(0.5) - w * 1.5, vec2(0.5), f);
  float edge = max(line.x, line.y);
  // The pattern fades out where cells get smaller than a few pixels.
  float fade = clamp(1.2 - max(w.x, w.y) * 2.5, 0.0, 1.0);
  vec3 albedo = mix(vColor.rgb, uPatternColor.rgb, (checker * 0.55 + edge * 0.45) * fade);
  vec3 c = Shade(albedo, normalize(vNormal), vWorld);
  oColor = vec4(ToDisplay(ApplyFog(c, vWorld)), 1.0);
}
)";

inline constexpr const char* kTrailFragment = R"(
void main() {
  oColor = vec4(ToDisplay(ApplyFog(vColor.rgb, vWorld)), vColor.a);
}
)";

// Alpha reaches 0 at 0.5 from the mesh's local origin in xz. At 0.25, r is 0.5, k is 0.75 and the
// factor is about 0.65.
inline constexpr const char* kShadowFragment = R"(
void main() {
  float r = length(vLocal.xz) * 2.0;
  float k = clamp(1.0 - r * r, 0.0, 1.0);
  oColor = vec4(ToDisplay(vColor.rgb), vColor.a * k * sqrt(k));
}
)";

// Vertices 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that covers the screen
// without a vertex buffer.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where nothing was drawn
}
)";

// Turns the pixel's far-plane point back into a world direction. Exponents below 1 make the colour
// leave the horizon fast: at h 0.1 the mix is already about 0.28 towards uTop.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 oColor;
uniform vec4 uTop;       // linear
uniform vec4 uHorizon;
uniform vec4 uBottom;
void main() {
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - uCamera.xyz);
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(clamp(h, 0.0, 1.0), 0.55))
                    : mix(uHorizon.rgb, uBottom.rgb, pow(clamp(-h, 0.0, 1.0), 0.45));
  float sun = max(dot(dir, -normalize(uLightDir.xyz)), 0.0);
  c += uLightColor.rgb * (pow(sun, 400.0) * 1.5 + pow(sun, 10.0) * 0.18);
  oColor = vec4(ToDisplay(c), 1.0);
}
)";

}  // namespace Platform::Gl::Shaders
