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

float spineAngle(float x, vec4 anim, float crv) {
  float env = pow(clamp((X0 - x) / 0.98, 0.0, 1.0), 1.3);
  float wave = 0.6 * anim.y * env * sin(anim.x - 9.0 * anim.w * (X0 - x));
  return wave + 1.4 * crv * (X0 - x) + (x > X0 ? anim.z : 0.0);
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

  float th = spineAngle(p.x, anim, head.w);
  vec2 s = vec2(X0, 0.0);
  const int STEPS = 10;
  float step = (X0 - p.x) / float(STEPS);
  for (int i = 0; i < STEPS; ++i) {
    float a = spineAngle(X0 - (float(i) + 0.5) * step, anim, head.w);
    s -= step * vec2(cos(a), sin(a));
  }
  float c = cos(th), sn = sin(th);
  vec2 q = s + p.y * vec2(-sn, c);
  vec2 nq = vec2(c * n.x - sn * n.y, sn * n.x + c * n.y);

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
