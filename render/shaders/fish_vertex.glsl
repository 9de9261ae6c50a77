#version 330 core
// The sunfish: the body bends along a wave that runs back to the tail with the swimming phase, the head
// recoiling a little; dorsal and anal fins ripple and the side fins row with the fin phase; then the fish
// rolls by its tilt, pitches along its path and is placed in clip space, mirrored when it swims left.
// Mesh space: x to the head, z up (the back), +y the eye's side, which faces the viewer.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
layout(location = 3) in vec3 aGlowPart;  // glow, part, unused
uniform vec4 uBlock[3];                  // ck: clip position and size; anim: phase, tilt, fin, dir; more: pitch
out vec3 vNormal;
out vec3 vTint;
out float vGlow;
flat out int vPart;
out vec2 vMesh;  // the mesh position before bending (x, z), for the fragment's markings

const float X0 = 0.12;  // the spine is rigid in front of this point

// The lateral offset of the spine at x (growing towards the tail behind X0, a slight recoil of the head
// in front) and its slope along x.
vec2 spine(float x, float ph) {
  float u = X0 - x;
  float e = clamp(u / 0.58, 0.0, 1.0);
  float env = e * e * e, denv = u > 0.0 && u < 0.58 ? 3.0 * e * e / 0.58 : 0.0;
  float w = ph - 7.5 * u;
  float d = 0.06 * env * sin(w) + 0.012 * u * sin(ph + 0.8);
  float du = 0.06 * (denv * sin(w) - 7.5 * env * cos(w)) + 0.012 * sin(ph + 0.8);
  return vec2(d, -du);
}

vec3 rotZ(vec3 v, float a) {
  float c = cos(a), s = sin(a);
  return vec3(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

void main() {
  vec4 ck = uBlock[0], anim = uBlock[1], more = uBlock[2];
  float ph = anim.x, tilt = anim.y, fin = anim.z, dir = anim.w >= 0.0 ? 1.0 : -1.0, pit = more.x;
  int part = int(aGlowPart.y + 0.5);
  vec3 p = aPos;
  vec3 n = aNormal;

  if (part == 1) {
    // Dorsal and anal fins: a ripple towards their free edge.
    float edge = p.z > 0.0 ? clamp((p.z - 0.2) / 0.15, 0.0, 1.0) : clamp((-0.16 - p.z) / 0.1, 0.0, 1.0);
    p.y += 0.014 * edge * sin(2.0 * fin - 28.0 * p.x);
  } else if (part == 2) {
    // The tail's trailing edge lags behind the stroke.
    float k = clamp((-0.387 - p.x) / 0.18, 0.0, 1.0);
    p.y += 0.03 * k * k * sin(ph - 1.4);
  } else if (part == 3) {
    // Side fins row about their base.
    vec3 base = vec3(0.17, sign(p.y) * 0.094, -0.028);
    vec3 r = p - base;
    float g = 0.16 * sin(fin * 1.6);
    float a = -sign(p.y) * (0.2 + 0.2 * sin(fin * 1.6 + 0.9));  // the tip out from the body and back
    r = vec3(r.x * cos(g) + r.z * sin(g), r.y, -r.x * sin(g) + r.z * cos(g));
    r = rotZ(r, a * smoothstep(0.0, 0.08, -r.x));
    p = base + r;
  }

  // The bent spine: a point u behind X0 keeps its distance along the chord, so the tail, swinging
  // towards or away from the viewer, shortens in the picture.
  vec2 sl = spine(p.x, ph);
  float u = X0 - p.x;
  float chord = abs(u) / sqrt(u * u + sl.x * sl.x + 1e-8);
  vec2 tang = normalize(vec2(1.0, sl.y));
  vec2 side = vec2(-tang.y, tang.x);
  vec2 s = vec2(X0 - u * chord, sl.x) + p.y * side;
  vec3 q = vec3(s, p.z);
  n = vec3(n.x * tang + n.y * side, n.z);

  // Roll about the long axis (tilt), then pitch in the plane of the picture.
  float ct = cos(tilt), st = sin(tilt);
  q = vec3(q.x, q.y * ct - q.z * st, q.y * st + q.z * ct);
  n = vec3(n.x, n.y * ct - n.z * st, n.y * st + n.z * ct);
  float cp = cos(pit), sp = sin(pit);
  vec2 xz = vec2(q.x * cp + q.z * sp, -q.x * sp + q.z * cp);
  vec2 nxz = vec2(n.x * cp + n.z * sp, -n.x * sp + n.z * cp);

  gl_Position = vec4(ck.x + xz.x * ck.z, ck.y + xz.y * ck.w, 0.4 - 0.5 * q.y, 1.0);
  // View space: x right, y up, z towards the viewer.
  vNormal = vec3(dir * nxz.x, nxz.y, n.y);
  vTint = aTint;
  vGlow = aGlowPart.x;
  vPart = part;
  vMesh = aPos.xz;
}
