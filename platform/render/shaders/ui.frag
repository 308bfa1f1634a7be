// Colour times texture. Sprites and the white texel are read as they are; a glyph
// atlas holds only coverage, in red, and reads as white with it for alpha.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vColor * (uCoverage ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
