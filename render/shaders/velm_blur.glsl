#version 330 core
// One direction of the separable Gaussian: the centre texel, then mirrored pairs of taps, each read
// with linear filtering at its offset in target texels (between two texels, so one fetch weighs both);
// the sampler clamps coordinates at the edges. A source larger than the target is read at the centre of
// each target texel, so a source of twice the size is averaged over 2 x 2 texels on the way. Another
// image, already blurred, can be added on the way too. Built with TAPS (and the lists TAP_WEIGHTS and
// TAP_OFFSETS), the kernel is fixed in the programme, so the loop unrolls to constant offsets, and the
// added image is read only when ADD is defined as well (a software rasteriser would read it, untaken
// branch or not).
uniform sampler2D uTex0;
uniform sampler2D uTex1;     // an image added with uAddGain (0: none), scaled to the target
uniform float uAddGain;
uniform vec2 uDir;
#ifdef TAPS
const float kWeights[TAPS + 1] = float[](TAP_WEIGHTS);
const float kOffsets[TAPS + 1] = float[](TAP_OFFSETS);
#else
uniform int uRadius;         // number of tap pairs
uniform float uWeights[64];  // [0] the centre's weight, [i] the weight of pair i
uniform float uOffsets[64];  // [i] the offset of pair i in target texels
#endif
uniform vec2 uTexel;         // the size of one target texel in texture coordinates
out vec4 fragColor;
void main() {
  vec2 uv = gl_FragCoord.xy * uTexel;
#ifdef TAPS
  vec2 step = uDir * uTexel;
  vec4 s = texture(uTex0, uv) * kWeights[0];
  for (int i = 1; i <= TAPS; ++i) {
    vec2 o = step * kOffsets[i];
    s += (texture(uTex0, uv + o) + texture(uTex0, uv - o)) * kWeights[i];
  }
#else
  vec4 s = texture(uTex0, uv) * uWeights[0];
  for (int i = 1; i <= uRadius; ++i) {
    vec2 o = uDir * (uOffsets[i] * uTexel);
    s += (texture(uTex0, uv + o) + texture(uTex0, uv - o)) * uWeights[i];
  }
#endif
#if !defined(TAPS) || defined(ADD)
  if (uAddGain != 0.0) s += uAddGain * texture(uTex1, uv);
#endif
  fragColor = s;
}
