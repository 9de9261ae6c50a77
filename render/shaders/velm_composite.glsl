#version 330 core
// The source's premultiplied colour at this pixel, scaled to the target; the pipeline blends it. Built
// with RESOLVE, the average of the four samples of a multisample source of the target's size at this
// pixel instead (a resolve limited to the rectangles drawn); with FAINT as well, plus a second image of
// the layer's light (texture 1, at any size, scaled to the target).
in vec2 vUv;
out vec4 fragColor;
#ifdef RESOLVE
uniform sampler2DMS uTex0;
#ifdef FAINT
uniform sampler2D uTex1;
#endif
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = 0.25 * (texelFetch(uTex0, p, 0) + texelFetch(uTex0, p, 1) + texelFetch(uTex0, p, 2) + texelFetch(uTex0, p, 3));
#ifdef FAINT
  fragColor += texture(uTex1, vUv);
#endif
}
#else
uniform sampler2D uTex0;
void main() { fragColor = texture(uTex0, vUv); }
#endif
