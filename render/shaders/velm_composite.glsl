#version 330 core
// The source's premultiplied colour at this pixel, scaled to the target; the pipeline blends it. Built
// with RESOLVE, the average of the four samples of a multisample source of the target's size at this
// pixel instead (a resolve limited to the rectangles drawn); with BOX as well, into a target of half the
// source's size, the average of the sixteen samples of the 2 x 2 pixels beneath; with FAINT as well,
// plus a second image of the layer's light (texture 1, at any size, scaled to the target).
in vec2 vUv;
out vec4 fragColor;
#ifdef RESOLVE
uniform sampler2DMS uTex0;
#ifdef FAINT
uniform sampler2D uTex1;
#endif
vec4 samples(ivec2 p) {
  return texelFetch(uTex0, p, 0) + texelFetch(uTex0, p, 1) + texelFetch(uTex0, p, 2) + texelFetch(uTex0, p, 3);
}
void main() {
#ifdef BOX
  // The 2 x 2 pixels beneath this one of a target of half the size, clamped at the far edges as a
  // linearly filtered read of the resolved image would be.
  ivec2 p = ivec2(gl_FragCoord.xy) * 2;
  ivec2 q = min(p + 1, textureSize(uTex0) - 1);
  fragColor = 0.0625 * (samples(p) + samples(ivec2(q.x, p.y)) + samples(ivec2(p.x, q.y)) + samples(q));
#else
  fragColor = 0.25 * samples(ivec2(gl_FragCoord.xy));
#endif
#ifdef FAINT
  fragColor += texture(uTex1, vUv);
#endif
}
#else
uniform sampler2D uTex0;
void main() { fragColor = texture(uTex0, vUv); }
#endif
