#version 330 core
// One direction of the separable Gaussian: taps at whole texels, coordinates clamped at the edges.
uniform sampler2D uTex0;
uniform vec2 uDir;
uniform int uRadius;
uniform float uWeights[64];
out vec4 fragColor;
void main() {
  ivec2 size = textureSize(uTex0, 0);
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 d = ivec2(uDir);
  ivec2 hi = size - ivec2(1);
  vec4 s = texelFetch(uTex0, clamp(p, ivec2(0), hi), 0) * uWeights[0];
  for (int i = 1; i <= uRadius; ++i) {
    s += (texelFetch(uTex0, clamp(p + d * i, ivec2(0), hi), 0) + texelFetch(uTex0, clamp(p - d * i, ivec2(0), hi), 0)) *
         uWeights[i];
  }
  fragColor = s;
}
