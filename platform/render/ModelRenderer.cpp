/*
 * Loads a model's parts on waking and merges them into one mesh per region and transparency. awake
 * fills groups_; the first pieces() call checks the vertex count, appends each part to the mesh
 * its key selects, boxes each mesh and then drops the parts. Later calls return the same list. A
 * failed load leaves no groups, so pieces() comes out empty by the ordinary path.
 */
#include "render/ModelRenderer.h"

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace sl {

SL_REGISTER_COMPONENT(ModelRenderer)

void ModelRenderer::reflect(ClassBuilder<ModelRenderer>& c) {
    c.field("model", &ModelRenderer::model_).field("layer", &ModelRenderer::layer_);
}

namespace {

using RegionKey = std::tuple<bool, int, int>;  // see-through, region

RegionKey regionOf(const Color& c, const Vec3& p) {
    // Floor keeps regions equally wide across zero: x = -10 falls in region -1 and x = 10 in
    // region 0, where a plain cast would put both in 0. The part's position alone decides, so a
    // large part may reach beyond its region.
    return {c.a < 1, int(std::floor(p.x / ModelRenderer::regionSize)), int(std::floor(p.z / ModelRenderer::regionSize))};
}

MeshData partMesh(MeshShape shape, const Vec3& size) {
    return shape == MeshShape::Cylinder ? MeshBuilder::cylinder(size, ModelRenderer::roundSides) : MeshBuilder::build(shape, size);
}

void append(MeshData& into, const MeshData& part, const ModelPart& where, const Color& c) {
    const Quat turn = quatFromEuler(where.euler);
    // A part's indices count from its own first vertex, so they are shifted by what the mesh
    // already holds: index 2 appended after 24 vertices becomes 26. It must be taken before the
    // vertices are added.
    const auto base = std::uint32_t(into.vertices.size());
    for (const MeshVertex& v : part.vertices) into.vertices.push_back({where.position + turn * v.position, turn * v.normal, v.uv});
    // Only the new entries take this colour; those of earlier parts stay as they were.
    into.colors.resize(into.vertices.size(), glm::vec4(c.r, c.g, c.b, c.a));
    for (const std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

// Builds one unit-sized sample per shape and multiplies by the number of parts, so the limit is
// tested before any merging. This relies on a shape's vertex count not depending on its size.
std::size_t vertexCount(const std::vector<ModelGroup>& groups) {
    std::map<MeshShape, std::size_t> perShape;
    std::size_t total = 0;
    for (const ModelGroup& g : groups) {
        auto [it, fresh] = perShape.try_emplace(g.shape, 0);
        if (fresh) it->second = partMesh(g.shape, Vec3(1)).vertices.size();
        total += it->second * g.parts.size();
    }
    return total;
}

}  // namespace

void ModelRenderer::awake() {
    std::string error;
    if (!Engine::exists() || !ModelFile::load(Engine::get().options().assetRoot, model_, groups_, error))
        DebugLog::error("ModelRenderer on " + gameObject()->path() + ": " + (error.empty() ? "no engine" : error));
}

const std::vector<ModelRenderer::Piece>& ModelRenderer::pieces() const {
    if (built_) return pieces_;
    built_ = true;
    if (vertexCount(groups_) > kMaxVertices) {
        DebugLog::error("ModelRenderer on " + gameObject()->path() + ": model \"" + model_ + "\" has more than " +
                        std::to_string(kMaxVertices) + " vertices; it is left out");
        return pieces_;
    }
    std::map<RegionKey, MeshData> merged;
    for (const ModelGroup& g : groups_)
        for (const ModelPart& part : g.parts)
            append(merged[regionOf(g.color, part.position)], partMesh(g.shape, part.size), part, g.color);
    for (auto& [key, mesh] : merged) {
        if (mesh.vertices.empty()) continue;
        // Measured from the vertices, so it also covers parts that reach past the region's edge.
        Piece piece{nullptr, std::get<0>(key), Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
        for (const MeshVertex& v : mesh.vertices) piece.min = glm::min(piece.min, v.position), piece.max = glm::max(piece.max, v.position);
        piece.mesh = std::make_shared<const MeshData>(std::move(mesh));
        pieces_.push_back(std::move(piece));
    }
    groups_.clear();  // built: the parts are in the meshes now
    return pieces_;
}

}  // namespace sl
