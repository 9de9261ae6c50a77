#version 330 core
// Frosted glass: inside each pane (rounded rectangle in points) the blurred quarter-size copy with a
// faint cool tint and a thin bright rim; the sharp final picture elsewhere. With the over flag (GLASS_HEAD
// lane z) it returns only the pane's share, to be laid over the sharp picture by blending. Built with
// PANES, for exactly that many panes.
in vec2 vUv;
uniform sampler2D uTex0;  // sharp final picture
uniform sampler2D uTex1;  // blurred quarter-size copy
uniform vec4 uMisc;
uniform vec4 uExtra[GLASS_VECTORS];  // pane count, pixels per point; per pane (x, y, w, h), (radius)
out vec4 fragColor;

float roundRect(vec2 p, vec4 r, float rad) {
  vec2 c = r.xy + 0.5 * r.zw;
  vec2 h = 0.5 * r.zw;
  rad = min(rad, min(h.x, h.y));
  vec2 q = abs(p - c) - h + vec2(rad);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
}

void main() {
  int n = int(uExtra[GLASS_HEAD].x);
  float scale = max(uExtra[GLASS_HEAD].y, 1e-3);
  vec2 pt = vec2(vUv.x, 1.0 - vUv.y) * uMisc.xy / scale;
  float inside = 0.0, rim = 0.0;
#ifdef PANES
  // Built for this many panes: a software rasteriser would run the loop's untaken turns too.
  for (int i = 0; i < PANES; ++i) {
#else
  for (int i = 0; i < GLASS_MAX_PANES; ++i) {
    if (i >= n) break;
#endif
    int k = GLASS_PANE + GLASS_PANE_STRIDE * i;
    float d = roundRect(pt, uExtra[k], uExtra[k + 1].x);
    inside = max(inside, 1.0 - smoothstep(-0.5, 0.5, d));
    rim = max(rim, 1.0 - smoothstep(0.0, 1.0, abs(d + 0.5)));
  }
  vec3 frosted = texture(uTex1, vUv).rgb * 0.82 + vec3(0.035, 0.045, 0.06);
  if (uExtra[GLASS_HEAD].z > 0.5) {
    // Laid over the sharp picture already on the target (premultiplied, source over).
    fragColor = vec4(frosted * inside + rim * 0.08, inside);
    return;
  }
  vec3 sharp = texture(uTex0, vUv).rgb;
  vec3 col = mix(sharp, frosted, inside) + rim * 0.08;
  fragColor = vec4(clamp(col, 0.0, 1.0), 1.0);
}
