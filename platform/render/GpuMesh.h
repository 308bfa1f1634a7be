#pragma once
// A mesh on the GPU, drawn instanced: its vertex array reads the vertices from its
// own buffer and the per-instance data (MeshInstance) from a buffer shared by every
// mesh, refilled before each draw.
#include <cstddef>

#include "render/MeshBuilder.h"
#include "render/SceneView.h"

namespace sl {

class GpuMesh {
public:
    GpuMesh(const MeshData& data, unsigned instanceBuffer);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws count instances already in the instance buffer.
    void draw(size_t instanceCount) const;
    size_t triangleCount() const { return indexCount_ / 3; }

private:
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned colorBuffer_ = 0;
    size_t indexCount_ = 0;
};

}  // namespace sl
