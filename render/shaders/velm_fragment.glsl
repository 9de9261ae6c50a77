#version 330 core
// The interpolated premultiplied colour; the pipeline's blending adds it or erases with its alpha. Built
// with DITHER, for an 8-bit target, the colour moves by up to half a level either way by a fixed pattern
// of the pixel, so a colour between two levels rounds up on as many pixels as its fraction asks instead
// of always to the nearer one: where many faint triangles overlap, their sum keeps its level on average,
// which the blur that follows then shows.
// Built with FLAT, the colour comes uninterpolated from the triangle's last vertex.
#ifdef FLAT
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
#ifdef DITHER
void main() {
  // Interleaved gradient noise, 0 to 1 and evenly spread over any small neighbourhood, shifted for each
  // triangle: triangles over one another round on different pixels, so their errors do not add up.
  vec2 p = gl_FragCoord.xy + vec2(5.588238, 3.1415926) * float(gl_PrimitiveID % 1024);
  float n = fract(52.9829189 * fract(dot(p, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(vColor.rgb + (n - 0.5) / 255.0, vColor.a);
}
#else
void main() { fragColor = vColor; }
#endif
