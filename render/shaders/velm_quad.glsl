#version 330 core
// One triangle covering the whole target, from the vertex index alone; vUv maps any source once onto it.
// Built with RECTS, it places the rectangles of a VelmVertex triangle list instead (world units, y down,
// by the view scale, as velm_vertex does), so a pass covers only part of its target; vUv stays the
// target's own coordinate there.
out vec2 vUv;
#ifdef RECTS
layout(location = 0) in vec2 aPos;
uniform vec4 uView;  // 2 ppu / width, 2 ppu / height, light point x, y
void main() {
  vec2 p = vec2(aPos.x * uView.x - 1.0, 1.0 - aPos.y * uView.y);
  vUv = (p + 1.0) * 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
#else
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = (p + 1.0) * 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
#endif
