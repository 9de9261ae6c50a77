#version 330 core
// Places a VelmVertex triangle list: world units (y down) to clip space by the view scale. Built with
// FLAT, for a list whose triangles are each of one colour, the colour is not interpolated (a software
// rasteriser then sets up and shades each triangle for less).
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec4 uView;  // 2 ppu / width, 2 ppu / height, light point x, y
uniform vec4 uMisc;  // width, height, 1 / ppu, time
uniform float uGain;  // the colour's scale: a layer drawn at a gain into an image shared with another
#ifdef FLAT
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
void main() {
  gl_Position = vec4(aPos.x * uView.x - 1.0, 1.0 - aPos.y * uView.y, 0.0, 1.0);
  vColor = aColor * uGain;
}
