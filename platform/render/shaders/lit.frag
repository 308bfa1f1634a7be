// One directional light plus ambient, tinted towards the horizon colour with distance.
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;  // 0: no shadow map
uniform float uTiling;  // world units per repeat; 0: the mesh's UVs
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
// How much sunlight reaches the fragment: 1 outside the map's square, otherwise one
// filtered comparison (2x2 texels) against the casters' depth.
float sunlight(float facing) {
    if (uShadowStrength <= 0.0 || facing <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces turned away from the sun need more slack against their own depth.
    float bias = 0.0005 + 0.002 * (1.0 - facing);
    return mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - bias)), uShadowStrength);
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, uToLight);
    float diffuse = max(facing, 0.0) * sunlight(facing);
    // Tiled in world units along the face's main plane, so neighbouring pieces line up.
    vec2 uv = vUv;
    if (uTiling > 0.0) {
        vec3 a = abs(n);
        uv = (a.y >= a.x && a.y >= a.z ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy)) / uTiling;
    }
    vec4 base = vColor * texture(uTexture, uv);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
