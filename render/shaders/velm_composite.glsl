#version 330 core
// The source's premultiplied colour at this pixel, scaled to the target; the pipeline blends it. Built
// with RESOLVE, the average of the four samples of a multisample source of the target's size at this
// pixel instead (a resolve limited to the rectangles drawn).
in vec2 vUv;
out vec4 fragColor;
#ifdef RESOLVE
uniform sampler2DMS uTex0;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = 0.25 * (texelFetch(uTex0, p, 0) + texelFetch(uTex0, p, 1) + texelFetch(uTex0, p, 2) + texelFetch(uTex0, p, 3));
}
#else
uniform sampler2D uTex0;
void main() { fragColor = texture(uTex0, vUv); }
#endif
