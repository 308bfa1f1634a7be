/*
 * Turns a path of points into the triangles of a banked slab. problem() turns down input that
 * gives no strip, and build() asks it first, as the helpers do not check what they get. build()
 * then works out a frame at each point, places a ring of eight vertices from it, joins
 * neighbouring rings face by face and closes both ends. The order of vertices in a ring and the
 * index arithmetic depend on each other and must change together.
 */
#include "core/StripGeometry.h"

#include <cmath>

namespace sl {

namespace {

// Steeper than this a path has no clear sideways direction to lay the road across.
constexpr float maxSlopeSine = 0.985f;

// The cross-section frame at one path point.
struct Frame {
    Vec3 right;  // across the road, left to right
    Vec3 up;     // the top surface's normal
};

// Points from the neighbour before to the neighbour after, so a bend is shared between its two
// segments; the first and last points use their one segment. Needs at least two points.
Vec3 tangentAt(const std::vector<Vec3>& p, size_t i) {
    const size_t before = i == 0 ? 0 : i - 1, after = i + 1 == p.size() ? i : i + 1;
    return glm::normalize(p[after] - p[before]);
}

bool hasAcross(const StripInput& in) { return glm::length(in.across) > 1e-6f; }

Frame frameAt(const StripInput& in, size_t i) {
    const Vec3 t = tangentAt(in.path, i);
    // A given across loses its part along t, which leaves it square to the path. Otherwise world
    // up crossed with t gives the right: travel along +z yields right (1, 0, 0) and up (0, 1, 0),
    // and a bank of 30 degrees turns these into about (0.87, -0.5, 0) and (0.5, 0.87, 0).
    const Vec3 flatRight = hasAcross(in) ? glm::normalize(in.across - t * glm::dot(t, in.across))
                                         : glm::normalize(glm::cross(Vec3(0, 1, 0), t));
    const Vec3 flatUp = glm::cross(t, flatRight);
    const float bank = in.bank.empty() ? 0.0f : glm::radians(in.bank[i]);
    const float c = std::cos(bank), s = std::sin(bank);
    // Rolling about t: a positive bank lowers the right edge and tips the normal right.
    return {flatRight * c - flatUp * s, flatUp * c + flatRight * s};
}

void addQuad(StripMesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

std::string StripGeometry::problem(const StripInput& in) {
    if (in.path.size() < 2)
        return "a strip needs at least two path points, it has " + std::to_string(in.path.size());
    // Written as a negated test so that NaN, which fails the comparison, is refused as well.
    if (!(in.width > 0) || !std::isfinite(in.width)) return "a strip's width must be above 0, it is " + std::to_string(in.width);
    if (!(in.thickness >= 0) || !std::isfinite(in.thickness))
        return "a strip's thickness must not be negative, it is " + std::to_string(in.thickness);
    if (!in.bank.empty() && in.bank.size() != in.path.size())
        return "bank holds " + std::to_string(in.bank.size()) + " angles for " + std::to_string(in.path.size()) +
               " path points";
    if (!std::isfinite(glm::length(in.across))) return "a strip's across direction must be finite";
    const bool across = hasAcross(in);
    for (size_t i = 0; i + 1 < in.path.size(); ++i) {
        const Vec3 step = in.path[i + 1] - in.path[i];
        const float length = glm::length(step);
        if (!(length > 1e-4f) || !std::isfinite(length))
            return "path points " + std::to_string(i) + " and " + std::to_string(i + 1) + " coincide";
        if (across) {
            if (std::fabs(glm::dot(step / length, glm::normalize(in.across))) > maxSlopeSine)
                return "the path between points " + std::to_string(i) + " and " + std::to_string(i + 1) +
                       " runs (almost) along its across direction";
            continue;
        }
        // A step of (0, 10, 1) has a sine of about 0.995 and is refused; (0, 5, 1) has about 0.981
        // and passes.
        if (std::fabs(step.y) / length > maxSlopeSine)
            return "the path between points " + std::to_string(i) + " and " + std::to_string(i + 1) +
                   " runs (almost) straight up or down";
    }
    // Good segments can still add up to a bad tangent: 5 out and 5 back puts both neighbours of
    // the middle point in one place, and tangentAt() would normalise a zero vector.
    for (size_t i = 1; !across && i + 1 < in.path.size(); ++i) {
        const Vec3 across = in.path[i + 1] - in.path[i - 1];
        if (glm::length(across) < 1e-4f || std::fabs(glm::normalize(across).y) > maxSlopeSine)
            return "the path turns back on itself at point " + std::to_string(i);
    }
    return "";
}

StripMesh StripGeometry::build(const StripInput& in) {
    StripMesh m;
    if (!problem(in).empty()) return m;
    const size_t n = in.path.size();
    const float half = in.width / 2, depth = in.thickness;
    m.vertices.reserve(n * ringSize + 8);
    float v = 0;
    std::vector<Vec3> corners;  // per point: top left, top right, bottom right, bottom left
    corners.reserve(n * 4);
    for (size_t i = 0; i < n; ++i) {
        // Length is counted in road widths: with width 4 and points 10 apart, v runs 0, 2.5, 5.
        if (i > 0) v += glm::distance(in.path[i], in.path[i - 1]) / in.width;
        const Frame f = frameAt(in, i);
        const Vec3 p = in.path[i];
        const Vec3 tl = p - f.right * half, tr = p + f.right * half;
        const Vec3 br = tr - f.up * depth, bl = tl - f.up * depth;
        // Each corner is stored twice, once per face it touches, so that the faces keep separate
        // normals and the edges stay sharp.
        const float side = depth / in.width;
        // Walking round the section in one direction keeps every face's winding outward.
        m.vertices.push_back({tl, f.up, {0, v}});
        m.vertices.push_back({tr, f.up, {1, v}});
        m.vertices.push_back({tr, f.right, {0, v}});
        m.vertices.push_back({br, f.right, {side, v}});
        m.vertices.push_back({br, -f.up, {1, v}});
        m.vertices.push_back({bl, -f.up, {0, v}});
        m.vertices.push_back({bl, -f.right, {side, v}});
        m.vertices.push_back({tl, -f.right, {0, v}});
        corners.insert(corners.end(), {tl, tr, br, bl});
    }
    for (std::uint32_t i = 0; i + 1 < std::uint32_t(n); ++i)
        for (std::uint32_t face = 0; face < (depth > 0 ? 4u : 1u); ++face) {
            // A face owns vertices 2 * face and 2 * face + 1 of its ring. For i = 1 and face = 2,
            // the bottom, a is 12 and b is 13, joined to 20 and 21 in the next ring.
            const std::uint32_t a = i * ringSize + 2 * face, b = a + 1;
            addQuad(m, a, a + ringSize, b + ringSize, b);
        }
    // The two ends of the slab.
    const auto cap = [&](size_t point, const Vec3& normal, bool reversed) {
        const auto base = std::uint32_t(m.vertices.size());
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) m.vertices.push_back({corners[point * 4 + size_t(k)], normal, uv[k]});
        // The corner order winds to face back along the path, which suits the start; the far end
        // faces forward and needs the reverse.
        if (reversed)
            addQuad(m, base, base + 3, base + 2, base + 1);
        else
            addQuad(m, base, base + 1, base + 2, base + 3);
    };
    if (depth > 0) {
        cap(0, -tangentAt(in.path, 0), false);
        cap(n - 1, tangentAt(in.path, n - 1), true);
    }
    return m;
}

}  // namespace sl
