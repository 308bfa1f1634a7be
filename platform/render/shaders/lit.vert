// Instanced: each instance brings its model matrix, normal matrix and colour.
// The sun, the ambient light, the fog and the tiled texture coordinates are worked
// out here, per vertex: fragments are what a frame pays for, and across flat faces
// and long road pieces the result looks the same. Compiled with SHADOW_MAP, the sun's
// share is handed on separately, so that the fragments can take the map's shadow off it.
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aTint;  // the vertex's own colour (white unless the mesh has colours)
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
uniform float uTiling;  // world units per repeat; 0: the mesh's UVs
out vec2 vUv;
// The instance's colour (times the vertex's) times what lights it (without the sun when
// the map shadows it).
out vec4 vShade;
out float vFog;  // 0 before the fog starts, 1 where it is thick; not yet clamped
#ifdef SHADOW_MAP
uniform mat4 uLightViewProjection;  // the shadow map's
out vec3 vSun;  // the sun's share, times the colour
out float vFacing;
out vec4 vShadow;
#endif
void main() {
    vec4 color = aColor * aTint;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    float facing = dot(n, uToLight);
    vec3 sun = uLightColor * max(facing, 0.0);
#ifdef SHADOW_MAP
    vShade = vec4(color.rgb * uAmbient, color.a);
    vSun = color.rgb * sun;
    vFacing = facing;
    vShadow = uLightViewProjection * world;
#else
    vShade = vec4(color.rgb * (uAmbient + sun), color.a);
#endif
    // Tiled in world units along the face's main plane, so neighbouring pieces line up.
    vUv = aUv;
    if (uTiling > 0.0) {
        vec3 a = abs(n);
        vUv = (a.y >= a.x && a.y >= a.z ? world.xz : (a.x >= a.z ? world.zy : world.xy)) / uTiling;
    }
    vFog = (distance(world.xyz, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001);
    gl_Position = uViewProjection * world;
}
