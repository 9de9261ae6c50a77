#version 330 core
// Lights the sunfish from above as a dark-field microscope would show a large body below the focus:
// soft diffuse light, a bright rim where the surface turns away, a glint on the eye, and the glow channel
// (cheek lines, the gill spot's rim, the iris) shimmering with the swimming phase. Fins are translucent.
in vec3 vNormal;
in vec3 vTint;
in float vGlow;
flat in int vPart;
in vec2 vMesh;
uniform vec4 uBlock[3];
out vec4 fragColor;

void main() {
  vec3 n = normalize(vNormal);
  bool fin = vPart >= 1 && vPart <= 3;
  if (fin && n.z < 0.0) n = -n;  // sheets are lit on the side the viewer sees
  vec3 L = normalize(vec3(-0.3, 0.75, 0.6));
  float diff = max(dot(n, L), 0.0);
  float wrap = 0.5 + 0.5 * dot(n, L);
  float rim = pow(1.0 - clamp(abs(n.z), 0.0, 1.0), 3.0);
  float spec = pow(max(dot(n, normalize(L + vec3(0.0, 0.0, 1.0))), 0.0), vPart == 4 ? 60.0 : 18.0);
  vec3 c = vTint * (0.22 + 0.5 * wrap + 0.45 * diff);
  c += vTint * rim * 0.55 + vec3(0.05, 0.07, 0.07) * rim;
  float shimmer = 0.65 + 0.35 * sin(uBlock[1].x * 0.5 + vMesh.x * 30.0 + vMesh.y * 20.0);
  c += vGlow * (vTint * 0.9 + vec3(0.05, 0.08, 0.08)) * shimmer;
  c += spec * (vPart == 4 ? 0.7 : 0.08);
  c *= 0.5;
  float a = vPart == 3 ? 0.5 : (fin ? 0.7 : 1.0);
  fragColor = vec4(c * a, a);
}
