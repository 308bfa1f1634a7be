// Colour times texture. Sprites and the white texel are read as they are; a glyph
// atlas holds only coverage, in red, and reads as white with it for alpha.
// Texture coordinates are highp: a phone's mediump (16-bit) steps by a whole texel
// across the right half of a 2048-wide glyph atlas, and glyphs are sampled one to one.
precision mediump float;
in highp vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vColor * (uCoverage ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
