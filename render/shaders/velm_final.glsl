#version 330 core
// The picture for the screen: the composed frame (the background colour and the blurred layer images,
// each with its gain, added to it), a soft light spot that wanders with the light point, the passing
// giant's shadow and the murk fog from its state image; opaque output. Light, shadow and fog are affine
// in the colour, col × m + a, with m and a smooth over the view.
//
// Built with COMPOSE, it makes at reduced size what is smooth: (S × m + a, m), S the background (with the
// blurred sunfish and tadpoles over it) and the blurred layers. Built with FOCAL_MS, the final picture is
// then focal × m + S × m + a from that image (texture 1) and the focal layer's own 4x multisample image
// (texture 0, drawn at a share of its light: FOCAL_SCALE is a quarter, for the average of the four
// samples, over that share), whose samples beneath the target pixel are averaged. With COPY as well, it
// is a smaller copy of that picture (the frosted glass's), each pixel a bilinear sample of the finished
// pixels around its centre. With NO_FOCAL as well, it is S × m + a alone, for the parts of the picture the
// focal layer leaves empty (a multisample read is the dearest part of the pass on a software rasteriser).
//
// A software rasteriser runs both sides of a branch, taken or not, so the composing programme is built
// with only the parts a frame needs: with PARTS set, WITH_VISITORS, WITH_SHADOW and WITH_MURK (0 or 1)
// and LAYERS (0 to 3 blurred images) say which. Without PARTS every part is built and the uniforms
// choose. With DOWN_TAPS (and DOWN_TAP_WEIGHTS, DOWN_TAP_OFFSETS) the first blurred image comes blurred
// across only, and is blurred down here.
in vec2 vUv;
#ifndef PARTS
#define WITH_VISITORS 1
#define WITH_SHADOW 1
#define WITH_MURK 1
#define LAYERS 3
#endif
#ifdef FOCAL_MS
uniform sampler2DMS uTex0;  // the focal layer, four samples a pixel
uniform sampler2D uTex1;    // the composed smooth part
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex1, vUv);
#ifdef NO_FOCAL
  fragColor = vec4(clamp(c.rgb, 0.0, 1.0), 1.0);
#elif defined(COPY)
  // The four pixels around this one's centre, each finished as the screen's own, weighed as a bilinear
  // copy of the finished picture weighs them (equally at a whole fraction of the size, where the centre
  // is the corner between them: half a pixel back finds its lower left pixel whatever the rounding).
  // They are kept to the centre's own tile (FOCAL_TILE pixels), the one this pixel was chosen by: a tile
  // beside it may hold an earlier frame's light (at sizes that are no whole multiple of this one's).
  // Tiles are counted from the top left, so here, with rows from the bottom, a tile's rows end at the
  // image's top less whole tiles, and the bottom row of tiles is the partial one.
  ivec2 size = textureSize(uTex0);
  vec2 centre = vUv * vec2(size);
  ivec2 q = ivec2(floor(centre - 0.5));
  ivec2 tile = ivec2(floor(vec2(centre.x, float(size.y) - centre.y) / float(FOCAL_TILE)));
  ivec2 lo = ivec2(tile.x * FOCAL_TILE, max(size.y - (tile.y + 1) * FOCAL_TILE, 0));
  ivec2 hi = ivec2(min((tile.x + 1) * FOCAL_TILE, size.x) - 1, size.y - 1 - tile.y * FOCAL_TILE);
  vec2 f = centre - 0.5 - vec2(q);
  vec3 px[4];
  for (int k = 0; k < 4; ++k) {
    ivec2 p = clamp(q + ivec2(k & 1, k >> 1), lo, hi);
    vec3 focal = (texelFetch(uTex0, p, 0) + texelFetch(uTex0, p, 1) + texelFetch(uTex0, p, 2) + texelFetch(uTex0, p, 3)).rgb;
    px[k] = clamp(focal * (FOCAL_SCALE * c.a) + c.rgb, 0.0, 1.0);
  }
  fragColor = vec4(mix(mix(px[0], px[1], f.x), mix(px[2], px[3], f.x), f.y), 1.0);
#else
  ivec2 p = clamp(ivec2(vUv * vec2(textureSize(uTex0))), ivec2(0), textureSize(uTex0) - ivec2(1));
  vec3 focal = (texelFetch(uTex0, p, 0) + texelFetch(uTex0, p, 1) + texelFetch(uTex0, p, 2) + texelFetch(uTex0, p, 3)).rgb;
  fragColor = vec4(clamp(focal * (FOCAL_SCALE * c.a) + c.rgb, 0.0, 1.0), 1.0);
#endif
}
#else
uniform sampler2D uTex0;  // composed frame; with COMPOSE the visitors' blurred image (when FINAL_BASE.w is 1)
uniform sampler2D uTex1;  // fog state (R density, G tint), or the frame itself without murk
uniform sampler2D uTex2;  // blurred layer images, added with the gains of FINAL_LAYER_GAIN
uniform sampler2D uTex3;
uniform sampler2D uTex4;
uniform vec4 uView;
uniform vec4 uMisc;
uniform vec4 uExtra[FINAL_VECTORS];  // murk; shadow pose and size; base colour; layer gains
out vec4 fragColor;

void main() {
#ifdef COMPOSE
  vec3 col = uExtra[FINAL_BASE].rgb;
#if WITH_VISITORS
  if (uExtra[FINAL_BASE].w > 0.5) {
    // The sunfish and tadpoles, premultiplied, over the background.
    vec4 v = texture(uTex0, vUv);
    col = col * (1.0 - v.a) + v.rgb;
  }
#endif
#else
  vec3 col = texture(uTex0, vUv).rgb + uExtra[FINAL_BASE].rgb;
#endif
  vec4 gain = uExtra[FINAL_LAYER_GAIN];
#if LAYERS > 0
#ifdef DOWN_TAPS
  // The first blurred image is blurred across only: its second direction, down, is taken here, with the
  // blur's own paired taps built in (this image is the size of that one).
  const float kDownW[DOWN_TAPS + 1] = float[](DOWN_TAP_WEIGHTS);
  const float kDownO[DOWN_TAPS + 1] = float[](DOWN_TAP_OFFSETS);
  vec2 down = vec2(0.0, 1.0 / float(textureSize(uTex2, 0).y));
  vec3 first = texture(uTex2, vUv).rgb * kDownW[0];
  for (int i = 1; i <= DOWN_TAPS; ++i)
    first += (texture(uTex2, vUv + down * kDownO[i]).rgb + texture(uTex2, vUv - down * kDownO[i]).rgb) * kDownW[i];
#else
  vec3 first = texture(uTex2, vUv).rgb;
#endif
  if (gain.x != 0.0) col += gain.x * first;
#endif
#if LAYERS > 1
  if (gain.y != 0.0) col += gain.y * texture(uTex3, vUv).rgb;
#endif
#if LAYERS > 2
  if (gain.z != 0.0) col += gain.z * texture(uTex4, vUv).rgb;
#endif
  // World position of this pixel (y down).
  vec2 px = vec2(vUv.x, 1.0 - vUv.y) * uMisc.xy;
  vec2 world = px * uMisc.z;
  // Light: a broad, faint brightening around the light point, darker towards the corners.
  vec2 lp = uView.zw;
  vec2 q = vec2(vUv.x, 1.0 - vUv.y) - lp;
  q.x *= uMisc.x / max(uMisc.y, 1.0);
  float m = 1.0 + 0.10 * exp(-dot(q, q) * 3.0) - 0.12 * smoothstep(0.4, 1.3, length(q));
  // The shadow of the passing giant: a soft elongated body along its heading.
#if WITH_SHADOW
  float fade = uExtra[FINAL_SHADOW_POSE].w;
  if (fade > 0.0) {
    vec2 d = world - uExtra[FINAL_SHADOW_POSE].xy;
    float ca = cos(uExtra[FINAL_SHADOW_POSE].z), sa = sin(uExtra[FINAL_SHADOW_POSE].z);
    vec2 l = vec2(ca * d.x + sa * d.y, -sa * d.x + ca * d.y);
    float hl = max(uExtra[FINAL_SHADOW_SIZE].x, 1e-3);
    float t = clamp(l.x / hl, -1.0, 1.0);
    float wdt = mix(uExtra[FINAL_SHADOW_SIZE].y, uExtra[FINAL_SHADOW_SIZE].z, 0.5 + 0.5 * t) * sqrt(max(1.0 - t * t, 0.0));
    float e = length(vec2(l.x / hl, l.y / max(wdt + 1e-3, 1e-3)));
    float body = 1.0 - smoothstep(0.55, 1.25, e);
    m *= 1.0 - fade * body;
  }
#endif
  // Murk: a drifting brown-green fog whose density comes from the fog state.
  vec3 a = vec3(0.0);
#if WITH_MURK
  float murk = uExtra[FINAL_MURK].x;
  if (murk > 0.0) {
    vec2 f = texture(uTex1, vUv).rg;
    float dens = clamp(clamp(f.r, 0.0, 1.0) * clamp(murk, 0.0, 1.5) * 0.42, 0.0, 0.8);
    vec3 fogCol = mix(vec3(0.075, 0.082, 0.055), vec3(0.11, 0.10, 0.06), clamp(f.g, 0.0, 1.0));
    m *= 1.0 - dens;
    a = fogCol * dens;
  }
#endif
#ifdef COMPOSE
  fragColor = vec4(col * m + a, m);
#else
  fragColor = vec4(clamp(col * m + a, 0.0, 1.0), 1.0);
#endif
}
#endif
