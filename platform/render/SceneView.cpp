#include "render/SceneView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/Engine.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ShadowPlacer.h"

namespace sl {

namespace {

bool drawn(const Component* c) {
    return c->enabled() && c->isLive() && !c->gameObject()->isPendingDestroy();
}

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The six planes of a view-projection matrix, pointing inwards (Gribb and Hartmann).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = t[3] + t[i];
            planes[2 * i + 1] = t[3] - t[i];
        }
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    bool seesSphere(const Vec3& centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

void addLight(SceneView& v, const Engine& engine) {
    for (Component* c : engine.findLive(Light::staticClass())) {
        if (!drawn(c)) continue;
        const auto* light = static_cast<const Light*>(c);
        v.toLight = -glm::normalize(light->gameObject()->forward());
        v.lightColor = rgb(light->color()) * light->intensity();
        v.ambient = rgb(light->ambient());
        return;
    }
}

void addCamera(SceneView& v, const Camera& camera, float aspect) {
    v.hasCamera = true;
    v.viewProjection = camera.projection(aspect) * camera.view();
    v.cameraPosition = camera.gameObject()->position();
    v.skyTop = rgb(camera.skyTop());
    v.skyBottom = rgb(camera.skyBottom());
    if (camera.fogEnd() > camera.fogStart()) v.fogRange = {camera.fogStart(), camera.fogEnd()};
}

}  // namespace

const Camera* SceneView::drawingCamera(const Engine& engine) {
    const Camera* best = nullptr;
    for (Component* c : engine.findLive(Camera::staticClass())) {
        if (!drawn(c)) continue;
        const auto* camera = static_cast<const Camera*>(c);
        if (!best || camera->depth() >= best->depth()) best = camera;
    }
    return best;
}

SceneView SceneView::build(const Engine& engine, float aspect) {
    SceneView v;
    addLight(v, engine);
    const Camera* camera = drawingCamera(engine);
    if (!camera) return v;
    addCamera(v, *camera, aspect);

    const Frustum frustum(v.viewProjection);
    std::vector<ShadowBox> boxes;
    for (Component* c : engine.findLive(MeshRenderer::staticClass())) {
        if (!drawn(c)) continue;
        const auto* r = static_cast<const MeshRenderer*>(c);
        ShadowBox box;
        r->worldBounds(box.min, box.max);
        box.caster = r->castShadow();
        boxes.push_back(box);
        if (!frustum.seesSphere((box.min + box.max) * 0.5f, glm::length(box.max - box.min) * 0.5f)) {
            ++v.culled;
            continue;
        }
        const glm::mat4 model = r->gameObject()->worldMatrix();
        const Color& col = r->color();
        v.batches[{r->shape(), r->size(), r->texture(), r->tiling()}].push_back(
            {model, {col.r, col.g, col.b, col.a}, glm::transpose(glm::inverse(glm::mat3(model)))});
    }
    for (const ShadowDisc& d : ShadowPlacer::place(boxes)) {
        if (!frustum.seesSphere(d.centre, std::max(d.radii.x, d.radii.y))) continue;
        // Lifted a hair above the surface; the shader's polygon offset does the rest.
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), d.centre + Vec3(0, 0.01f, 0)),
                                           Vec3(d.radii.x, 1, d.radii.y));
        v.shadows.push_back({model, {0, 0, 0, d.darkness}, glm::mat3(1)});
    }
    return v;
}

}  // namespace sl
