// Dark in the middle, fading to nothing at the rim, and gone in the fog.
precision highp float;
in vec2 vLocal;
in vec3 vWorld;
in float vStrength;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    float rim = 1.0 - smoothstep(0.3, 1.0, length(vLocal));
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, vStrength * rim * (1.0 - fog));
}
