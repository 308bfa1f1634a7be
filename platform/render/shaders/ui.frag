// Colour times texture: sprites as they are; glyph atlases and the white texel for
// plain quads read as white with their coverage in alpha.
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
