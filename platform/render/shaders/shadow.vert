// A flat disc under an object: a unit quad in x and z, instanced.
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec3 vWorld;
out float vStrength;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vLocal = aPosition.xz;
    vWorld = world.xyz;
    vStrength = aColor.a;
    gl_Position = uViewProjection * world;
}
