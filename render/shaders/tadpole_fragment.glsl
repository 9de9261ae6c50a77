#version 330 core
// Lights a tadpole from above: a soft diffuse light on the back, a bright rim at the outline, glints on
// the eyes, golden speckles from the glow channel; the tail fin is a translucent membrane.
in vec3 vNormal;
in vec3 vTint;
in float vGlow;
flat in int vPart;
in vec2 vMesh;
uniform vec4 uBlock[3];
out vec4 fragColor;

void main() {
  vec3 n = normalize(vNormal);
  bool fin = vPart == 1;
  if (fin && n.z < 0.0) n = -n;
  vec3 L = normalize(vec3(-0.35, 0.45, 0.82));
  float diff = max(dot(n, L), 0.0);
  float rim = pow(1.0 - clamp(abs(n.z), 0.0, 1.0), 2.5);
  float spec = pow(max(dot(n, normalize(L + vec3(0.0, 0.0, 1.0))), 0.0), vPart == 4 ? 50.0 : 14.0);
  vec3 c = vTint * (0.3 + 0.8 * diff);
  c += (vTint * 0.8 + vec3(0.06, 0.07, 0.06)) * rim * (fin ? 0.3 : 0.9);
  c += vGlow * vTint * (0.75 + 0.25 * sin(uBlock[1].x * 0.3 + vMesh.x * 40.0));
  c += spec * (vPart == 4 ? 0.6 : 0.1);
  if (fin) {
    // Fine dark speckles over the membrane.
    vec2 cell = floor(vMesh * 36.0);
    vec2 f = fract(vMesh * 36.0) - 0.5;
    float h = fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453);
    float dot = 1.0 - smoothstep(0.12, 0.3, length(f - 0.2 * vec2(h - 0.5, fract(h * 7.0) - 0.5)));
    c *= 1.0 - 0.5 * dot * step(0.55, h);
  }
  c *= 0.75;
  float a = fin ? 0.42 : 1.0;
  fragColor = vec4(c * a, a);
}
