#version 330 core
// A tadpole seen from above: the tail beats in a wave that runs to its tip with the tail phase and
// amplitude, the head recoils against it, the whole body curves into a turn, and the flat tail fin rolls
// a little with the beat so that it shows as a band. Mirrored across its length when it swims left, so
// the light falls the same way. Mesh space: x to the head, y across, z up (the back, where the eyes are).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
layout(location = 3) in vec3 aGlowPart;  // glow, part, unused
uniform vec4 uBlock[3];  // ck: clip position and size; anim: phase, amplitude, recoil, stiffness; head
out vec3 vNormal;
out vec3 vTint;
out float vGlow;
flat out int vPart;
out vec2 vMesh;  // the mesh position (x, z on the fin, x, y elsewhere) for the fragment's speckles

const float X0 = 0.12;  // the point the body pivots about

// The lateral offset of the spine behind the pivot (u = X0 - x > 0) and its slope along x: the tail wave,
// the turn's curve (both ends towards the inside of the turn) and the head's recoil ahead of the pivot.
vec2 spine(float x, vec4 anim, float crv) {
  float u = X0 - x;
  float e = clamp(u / 0.98, 0.0, 1.0);
  float env = e * sqrt(e), denv = u > 0.0 && u < 0.98 ? 1.5 * sqrt(e) / 0.98 : 0.0;
  float k = 9.0 * anim.w, w = anim.x - k * u;
  float a = 0.16 * anim.y;
  float d = a * env * sin(w) + 0.7 * crv * u * u;
  float du = a * (denv * sin(w) - k * env * cos(w)) + 1.4 * crv * u;  // d(offset)/du
  if (u < 0.0) {
    d -= u * anim.z;
    du -= anim.z;
  }
  return vec2(d, -du);
}

void main() {
  vec4 ck = uBlock[0], anim = uBlock[1], head = uBlock[2];
  int part = int(aGlowPart.y + 0.5);
  vec3 p = aPos;
  vec3 n = aNormal;
  float m = head.z >= 0.0 ? 1.0 : -1.0;
  p.y *= m;
  n.y *= m;
  if (part == 1) {
    float env = clamp((X0 - p.x) / 0.98, 0.0, 1.0);
    float roll = 0.55 + 0.4 * env * cos(anim.x - 9.0 * anim.w * (X0 - p.x));
    float cr = cos(roll), sr = sin(roll);
    p = vec3(p.x, p.y + p.z * sr, p.z * cr);
    n = vec3(n.x, n.y * cr + n.z * sr, -n.y * sr + n.z * cr);
  }

  vec2 sp = spine(p.x, anim, head.w);
  vec2 tang = normalize(vec2(1.0, sp.y));  // along the spine, to the head
  vec2 side = vec2(-tang.y, tang.x);
  vec2 q = vec2(p.x, sp.x) + p.y * side;
  vec2 nq = n.x * tang + n.y * side;

  // Heading: world units with y downwards, then clip space (y upwards).
  vec2 w = vec2(q.x * head.x - q.y * head.y, q.x * head.y + q.y * head.x);
  vec2 nw = vec2(nq.x * head.x - nq.y * head.y, nq.x * head.y + nq.y * head.x);
  // Each tadpole keeps its own depth slice (from its size), so overlapping ones never cut into each other.
  float slice = fract(abs(ck.z) * 53.0);
  gl_Position = vec4(ck.x + w.x * ck.z, ck.y - w.y * ck.w, -0.1 - 0.5 * slice - 0.05 * p.z, 1.0);
  vNormal = vec3(nw.x, -nw.y, n.z);
  vTint = aTint;
  vGlow = aGlowPart.x;
  vPart = part;
  vMesh = part == 1 ? aPos.xz : aPos.xy;
}
