#version 330 core
// One step of the murk fog. The state holds a density (R) and a tint (G) per texel over the whole view.
// The fog is carried backwards along the water's velocity from the sources (point vortices, eddies and
// the sunfish body), and relaxes slowly towards a drifting noise pattern; with the init flag set it
// starts from that pattern.
in vec2 vUv;
uniform sampler2D uTex0;  // previous state
uniform vec4 uMisc;
uniform vec4 uExtra[FOG_VECTORS];
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
  float s = 0.0, a = 0.5;
  for (int i = 0; i < 4; ++i) {
    s += a * noise(p);
    p = p * 2.03 + vec2(7.1, 3.7);
    a *= 0.5;
  }
  return s;
}
vec2 pattern(vec2 w, float t) {
  vec2 p = w / 140.0;
  float d = fbm(p + vec2(0.013 * t, 0.007 * t));
  float g = fbm(p * 0.7 + vec2(5.2, 1.3) - vec2(0.004 * t, 0.009 * t));
  return vec2(0.35 + 0.65 * smoothstep(0.2, 0.75, d), g);
}
vec2 vortexVel(vec2 p, vec2 c, float g, float rc) {
  vec2 d = p - c;
  float r2 = dot(d, d) + rc * rc;
  return g / 6.2831853 * vec2(-d.y, d.x) / max(r2, 1e-3);
}

void main() {
  vec2 size = uExtra[FOG_WORLD].xy;  // world W, H
  float t = uExtra[FOG_WORLD].z, dt = uExtra[FOG_WORLD].w;
  float U = uExtra[FOG_FISH].x, dir = uExtra[FOG_FISH].y;
  bool init = uExtra[FOG_FISH].z > 0.5;
  vec2 w = vec2(vUv.x, 1.0 - vUv.y) * size;
  vec2 target = pattern(w, t);
  if (init) {
    fragColor = vec4(target, 0.0, 1.0);
    return;
  }
  vec2 v = vec2(0.0);
  for (int i = FOG_VORTEX; i < FOG_VORTEX + FOG_VORTEX_N; ++i) {
    vec4 s = uExtra[i];
    if (s.z != 0.0) v += vortexVel(w, s.xy, s.z, max(s.w, 1.0));
  }
  for (int i = FOG_EDDY; i < FOG_EDDY + FOG_EDDY_N; ++i) {
    vec4 s = uExtra[i];
    if (s.w != 0.0) v += vortexVel(w, s.xy, s.w, max(s.z, 1.0));
  }
  for (int i = FOG_DISC; i < FOG_DISC + FOG_DISC_N; ++i) {
    vec4 s = uExtra[i];
    if (s.z <= 0.0) continue;
    float k = 1.0 - smoothstep(0.6 * s.z, 1.4 * s.z, length(w - s.xy));
    v += k * vec2(U * dir, 0.0);
  }
  // Semi-Lagrangian step: fetch what was upstream; stay in the view.
  vec2 from = clamp(w - v * dt, vec2(0.0), size);
  vec2 uvFrom = vec2(from.x / max(size.x, 1.0), 1.0 - from.y / max(size.y, 1.0));
  vec2 prev = texture(uTex0, uvFrom).rg;
  float relax = 1.0 - exp(-dt / 25.0);
  fragColor = vec4(mix(prev, target, relax), 0.0, 1.0);
}
