#pragma once
// A 2D affine map between window pixels (y down). Each UI element's rectangle is laid
// out unturned and unscaled, as its anchors say; its object's z rotation and x/y scale
// then turn and scale it about its pivot, and the element's children with it. The
// map of an element takes its laid-out rectangle to where it shows on screen.
//
// Rotation follows the scene's convention: positive z turns counterclockwise on screen.
#include <cmath>
#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sl {

struct UiTransform {
    glm::mat3 matrix{1};  // column vectors: screen = matrix * (layout, 1)

    // Scale, then turn by `degrees`, both about `pivot`.
    static UiTransform about(glm::vec2 pivot, float degrees, glm::vec2 scale) {
        const float a = degrees * 0.017453292519943295f;
        const float c = std::cos(a), s = std::sin(a);
        // Counterclockwise on a y-down screen: x' = x cos + y sin, y' = -x sin + y cos.
        glm::mat3 m(1);
        m[0] = {c * scale.x, -s * scale.x, 0};
        m[1] = {s * scale.y, c * scale.y, 0};
        m[2] = {pivot.x - (m[0].x * pivot.x + m[1].x * pivot.y), pivot.y - (m[0].y * pivot.x + m[1].y * pivot.y), 1};
        return {m};
    }

    // This map after `inner`: inner applies first.
    UiTransform after(const UiTransform& inner) const { return {matrix * inner.matrix}; }

    glm::vec2 apply(glm::vec2 p) const {
        const glm::vec3 q = matrix * glm::vec3(p, 1);
        return {q.x, q.y};
    }

    // Where a screen point lies in layout terms; nothing when the map squashes the
    // plane flat (a zero scale), since then no point lies on the element.
    std::optional<glm::vec2> unapply(glm::vec2 p) const {
        const float det = matrix[0].x * matrix[1].y - matrix[1].x * matrix[0].y;
        if (!(std::abs(det) > 1e-12f)) return std::nullopt;
        const float dx = p.x - matrix[2].x, dy = p.y - matrix[2].y;
        return glm::vec2((dx * matrix[1].y - dy * matrix[1].x) / det, (dy * matrix[0].x - dx * matrix[0].y) / det);
    }

    bool isIdentity() const { return matrix == glm::mat3(1); }
};

}  // namespace sl
