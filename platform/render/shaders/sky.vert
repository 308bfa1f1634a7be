// A triangle that covers the screen at the far plane (depth 1, behind everything
// drawn); vHeight runs 0 at the bottom edge to 1 at the top.
precision highp float;
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
