#include "render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

// A quad a, b, c, d in counter-clockwise order seen from its front.
void addQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({a, normal, {0, 0}});
    m.vertices.push_back({b, normal, {1, 0}});
    m.vertices.push_back({c, normal, {1, 1}});
    m.vertices.push_back({d, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The direction of v, or `otherwise` where v has none. Scaled to its largest component
// first, so that a part of a tiny size cannot underflow to a zero length.
Vec3 directionOr(const Vec3& v, const Vec3& otherwise) {
    const float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!(largest > 0) || !std::isfinite(largest)) return otherwise;
    return glm::normalize(v / largest);
}

}  // namespace

MeshData MeshBuilder::build(MeshShape shape, const Vec3& size) {
    switch (shape) {
    case MeshShape::Box: return box(size);
    case MeshShape::Cylinder: return cylinder(size);
    case MeshShape::Sphere: return sphere(size);
    case MeshShape::Plane: return plane(size);
    case MeshShape::Strip: return {};
    }
    return {};
}

MeshData MeshBuilder::box(const Vec3& size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // Each face: its normal, and two edge directions u, v with u × v = normal.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0] * h, u = f[1] * h, v = f[2] * h;
        addQuad(m, n - u - v, n + u - v, n + u + v, n - u + v, f[0]);
    }
    return m;
}

MeshData MeshBuilder::plane(const Vec3& size) {
    MeshData m;
    const float x = size.x * 0.5f, z = size.z * 0.5f;
    addQuad(m, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, 1, 0});
    return m;
}

MeshData MeshBuilder::strip(const StripInput& in) {
    StripMesh s = StripGeometry::build(in);
    MeshData m;
    m.vertices.reserve(s.vertices.size());
    for (const StripVertex& v : s.vertices) m.vertices.push_back({v.position, v.normal, v.uv});
    m.indices = std::move(s.indices);
    return m;
}

MeshData MeshBuilder::cylinder(const Vec3& size, int segments) {
    MeshData m;
    const Vec3 r = size * 0.5f;
    const int n = std::max(segments, 3);
    // The side: a ring of vertex pairs, the seam doubled so the texture wraps once.
    for (int i = 0; i <= n; ++i) {
        const float a = glm::two_pi<float>() * float(i) / float(n);
        const Vec3 dir(std::sin(a), 0, std::cos(a));
        // The ellipse's normal (dir.x / r.x, 0, dir.z / r.z), times r.x r.z: no division,
        // so a side of no width still gets one.
        const Vec3 normal = directionOr(Vec3(dir.x * r.z, 0, dir.z * r.x), dir);
        const float u = float(i) / float(n);
        m.vertices.push_back({{dir.x * r.x, -r.y, dir.z * r.z}, normal, {u, 0}});
        m.vertices.push_back({{dir.x * r.x, r.y, dir.z * r.z}, normal, {u, 1}});
    }
    for (std::uint32_t i = 0; i < std::uint32_t(n); ++i) {
        const std::uint32_t b = 2 * i;  // bottom, top, next bottom, next top
        m.indices.insert(m.indices.end(), {b, b + 2, b + 3, b, b + 3, b + 1});
    }
    // The caps: a fan around a centre vertex each.
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 normal(0, side, 0);
        const auto centre = std::uint32_t(m.vertices.size());
        m.vertices.push_back({{0, side * r.y, 0}, normal, {0.5f, 0.5f}});
        for (int i = 0; i < n; ++i) {
            const float a = glm::two_pi<float>() * float(i) / float(n);
            m.vertices.push_back({{std::sin(a) * r.x, side * r.y, std::cos(a) * r.z},
                                  normal, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
        }
        for (std::uint32_t i = 0; i < std::uint32_t(n); ++i) {
            const std::uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % std::uint32_t(n);
            if (side > 0)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
    return m;
}

MeshData MeshBuilder::sphere(const Vec3& size) {
    MeshData m;
    const Vec3 r = size * 0.5f;
    const int n = roundSegments, rings = sphereRings;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = glm::pi<float>() * float(ring) / float(rings);  // 0 at the top
        for (int i = 0; i <= n; ++i) {
            const float a = glm::two_pi<float>() * float(i) / float(n);
            const Vec3 unit(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
            // The normal of an ellipsoid at unit * r is unit / r, normalised; times
            // r.x r.y r.z here, so that a flat one has a normal too.
            const Vec3 normal = directionOr(unit * Vec3(r.y * r.z, r.x * r.z, r.x * r.y), unit);
            m.vertices.push_back({unit * r, normal, {float(i) / float(n), 1 - float(ring) / float(rings)}});
        }
    }
    const auto row = std::uint32_t(n + 1);
    for (std::uint32_t ring = 0; ring < std::uint32_t(rings); ++ring)
        for (std::uint32_t i = 0; i < std::uint32_t(n); ++i) {
            const std::uint32_t a = ring * row + i, b = a + row;  // a above b
            if (ring != 0) m.indices.insert(m.indices.end(), {a, b, a + 1});
            if (ring + 1 != std::uint32_t(rings)) m.indices.insert(m.indices.end(), {a + 1, b, b + 1});
        }
    return m;
}

}  // namespace sl
