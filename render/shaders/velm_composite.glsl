#version 330 core
// The source's premultiplied colour at this pixel, scaled to the target; the pipeline blends it.
in vec2 vUv;
uniform sampler2D uTex0;
out vec4 fragColor;
void main() { fragColor = texture(uTex0, vUv); }
