precision mediump float;
in float vHeight;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uSkyBottom, uSkyTop, clamp(vHeight, 0.0, 1.0)), 1.0);
}
