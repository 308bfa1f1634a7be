// One directional light plus ambient (lit per vertex), tinted towards the horizon
// colour with distance. PLAIN leaves the texture out for meshes that have none;
// SHADOW_MAP darkens the sun's share where the map says a caster is in the way.
precision highp float;
in vec2 vUv;
in vec4 vShade;
in float vFog;
#ifndef PLAIN
uniform sampler2D uTexture;
#endif
uniform vec3 uFogColor;
out vec4 fragColor;
#ifdef SHADOW_MAP
in vec3 vSun;
in float vFacing;
in vec4 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
// How much sunlight reaches the fragment: 1 outside the map's square, otherwise one
// filtered comparison (2x2 texels) against the casters' depth.
float sunlight() {
    if (vFacing <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces turned away from the sun need more slack against their own depth.
    float bias = 0.0005 + 0.002 * (1.0 - vFacing);
    return mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - bias)), uShadowStrength);
}
#endif
void main() {
    vec4 shade = vShade;
#ifdef SHADOW_MAP
    shade.rgb += vSun * sunlight();
#endif
#ifndef PLAIN
    shade *= texture(uTexture, vUv);
#endif
    fragColor = vec4(mix(shade.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), shade.a);
}
