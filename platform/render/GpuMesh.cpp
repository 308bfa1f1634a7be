/*
 * Uploads a mesh once and records in a vertex array how the shader reads it, so a draw needs
 * little more than a bind and one call. Vertex data sits in buffers the mesh owns; instance data
 * comes from a buffer it is handed and does not delete. The GL context must be current for
 * construction, drawing and destruction.
 */
#include "render/GpuMesh.h"

#include <epoxy/gl.h>

namespace sl {

namespace {

constexpr GLuint kColorAttribute = 11;  // lit.vert's aTint

// Ties the attribute to whichever buffer is bound to GL_ARRAY_BUFFER at this moment, so bind the
// right one first. Divisor 0 steps per vertex, 1 per instance.
void attribute(GLuint index, GLint components, size_t stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data, unsigned instanceBuffer) : indexCount_(data.indices.size()) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
    attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position), 0);
    attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal), 0);
    attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv), 0);
    // Without colours the attribute's array stays disabled, which is what lets draw supply a
    // constant.
    if (!data.colors.empty()) {
        glGenBuffers(1, &colorBuffer_);
        glBindBuffer(GL_ARRAY_BUFFER, colorBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.colors.size() * sizeof(glm::vec4)), data.colors.data(), GL_STATIC_DRAW);
        attribute(kColorAttribute, 4, sizeof(glm::vec4), 0, 0);
    }
    glGenBuffers(1, &indexBuffer_);
    // This binding is stored in the vertex array, so it must be made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A matrix attribute takes one location per column: the model matrix fills 3 to 6 and the
    // normal matrix 8 to 10.
    for (GLuint column = 0; column < 4; ++column)
        attribute(3 + column, 4, sizeof(MeshInstance), offsetof(MeshInstance, model) + column * sizeof(glm::vec4), 1);
    attribute(7, 4, sizeof(MeshInstance), offsetof(MeshInstance, color), 1);
    for (GLuint column = 0; column < 3; ++column)
        attribute(8 + column, 3, sizeof(MeshInstance), offsetof(MeshInstance, normalMatrix) + column * sizeof(glm::vec3), 1);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    if (colorBuffer_) glDeleteBuffers(1, &colorBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GpuMesh::draw(size_t instanceCount) const {
    glBindVertexArray(vertexArray_);
    // Without colours of its own the attribute reads the context's constant: white.
    if (!colorBuffer_) glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);
    // The null pointer means offset 0 in the index buffer that the vertex array remembers.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indexCount_), GL_UNSIGNED_INT, nullptr, GLsizei(instanceCount));
}

}  // namespace sl
