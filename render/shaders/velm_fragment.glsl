#version 330 core
// The interpolated premultiplied colour; the pipeline's blending adds it or erases with its alpha.
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
