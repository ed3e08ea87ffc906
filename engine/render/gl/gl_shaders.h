// GLSL sources of the renderer, kept inside the OpenGL ES 3.0 subset; the version line
// is prepended at compile time (330 core on desktop, 300 es on phones).
#pragma once

namespace pl::gl::shaders {

// Lit or unlit surfaces, one model matrix per instance (attributes 4 to 7). Light and fog
// are computed per vertex: the fragment stage only samples and mixes, which keeps a
// software rasteriser fast at full resolution with multisampling.
inline constexpr const char* kSurfaceVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uDoubleSided;
uniform vec3 uCamPos;
uniform vec3 uFog;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(m) * aNormal);
  float d = dot(n, uLightDir);
  d = uDoubleSided > 0.5 ? abs(d) : max(d, 0.0);
  vLight = mix(vec3(1.0), uAmbient + uLightColor * d, uLit);
  vFog = uFog.z > 0.5 ? clamp((distance(w.xyz, uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kSurfaceFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vFog;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uEmission;
uniform float uCutout;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 base = texture(uTex, vUv) * uColor * vColor;
  if (uCutout > 0.5 && base.a < 0.5) discard;
  vec3 c = base.rgb * vLight;
  if (uLit > 0.5) {
    // Bright light rolls off above 0.8 towards 1 instead of clipping flat.
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + over * 0.2 / (over + 0.2);
  }
  vec3 rgb = mix(c + uEmission, uFogColor, vFog);
  fragColor = vec4(rgb, base.a);
}
)";

// Pre-transformed coloured, textured triangles (lines, particles, labels, the UI).
inline constexpr const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vColor;
}
)";

// The sky: a full-screen triangle at the far plane, drawn after the opaque surfaces so that
// only uncovered pixels are shaded.
inline constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // The view ray through a screen point is linear in the point: interpolating is exact.
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFs = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uUseTex;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  vec3 rgb;
  if (uUseTex > 0.5) {
    float u = atan(dir.x, dir.z) / 6.2831853 + 0.5;
    float v = 0.5 - asin(clamp(dir.y, -1.0, 1.0)) / 3.14159265;
    rgb = texture(uTex, vec2(u, v)).rgb;
  } else if (dir.y >= 0.0) {
    rgb = mix(uHorizon, uZenith, pow(dir.y, 0.6));
  } else {
    rgb = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
  }
  fragColor = vec4(rgb, 1.0);
}
)";

}  // namespace pl::gl::shaders
