/*
 * Gathers the scene's live components into the lists of instances the renderer draws. The light is
 * read first, because its shadow kind and direction steer later steps, then the drawing camera,
 * whose view-projection matrix gives the frustum that mesh renderers, particles and model pieces
 * are all culled against. Instances with equal keys land in one batch, with see-through ones kept
 * apart. Contact shadows come last, since placing them needs the boxes of all opaque mesh
 * renderers.
 */
#include "render/SceneView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ModelRenderer.h"
#include "render/ParticleBurst.h"
#include "render/ShadowPlacer.h"

namespace sl {

namespace {

// An object already marked for destruction is left out even while its component still reports
// itself live.
bool drawn(const Component* c) {
    return c->enabled() && c->isLive() && !c->gameObject()->isPendingDestroy();
}

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The six planes of a view-projection matrix, pointing inwards (Gribb and Hartmann).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so after the transpose t[i] is row i. A point is inside when -w <= x
        // <= w (likewise y and z), which gives the planes row 3 plus and minus row i.
        const glm::mat4 t = glm::transpose(m);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = t[3] + t[i];
            planes[2 * i + 1] = t[3] - t[i];
        }
        // With unit normals the plane test yields a distance in world units, which seesSphere()
        // can compare with a radius.
        for (auto& p : planes) p /= glm::length(Vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: at distance -2, radius 3 stays
    // and radius 1.5 goes. One near a corner may pass though it is out of view, which costs a draw
    // but loses nothing visible.
    bool seesSphere(const Vec3& centre, float radius) const {
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The first drawn light found wins; without one the view keeps its default light values.
void addLight(SceneView& v, const Engine& engine) {
    for (Component* c : engine.findLive(Light::staticClass())) {
        if (!drawn(c)) continue;
        const auto* light = static_cast<const Light*>(c);
        v.toLight = -glm::normalize(light->gameObject()->forward());
        v.lightColor = rgb(light->color()) * light->intensity();
        v.ambient = rgb(light->ambient());
        v.shadowKind = light->shadows();
        return;
    }
}

void addCamera(SceneView& v, const Camera& camera, float aspect) {
    v.hasCamera = true;
    v.viewProjection = camera.projection(aspect) * camera.view();
    v.cameraPosition = camera.gameObject()->position();
    v.skyTop = rgb(camera.skyTop());
    v.skyBottom = rgb(camera.skyBottom());
    // An empty or reversed range is not copied, so the view's default fog range stands.
    if (camera.fogEnd() > camera.fogStart()) v.fogRange = {camera.fogStart(), camera.fogEnd()};
}

// Each burst's cubes join the unit boxes' batch, scaled and spun into place.
void addParticles(SceneView& v, const Engine& engine, const Frustum& frustum) {
    for (Component* c : engine.findLive(ParticleBurst::staticClass())) {
        if (!drawn(c)) continue;
        const auto* burst = static_cast<const ParticleBurst*>(c);
        const Color& col = burst->color();
        for (const ParticleBurst::Particle& p : burst->particles()) {
            // A cube of side s reaches 0.87 s from its centre, so a sphere of radius s holds it at
            // any spin.
            if (!frustum.seesSphere(p.position, p.size)) continue;
            const glm::mat4 turn = glm::rotate(glm::translate(glm::mat4(1), p.position), glm::radians(p.spin), Vec3(0, 1, 0));
            const glm::mat4 model = glm::scale(turn, Vec3(p.size));
            v.batches[{MeshShape::Box, Vec3(1), {}, 0, nullptr}].push_back(
                {model, {col.r, col.g, col.b, col.a}, glm::mat3(turn)});
        }
    }
}

// Each merged piece of a model is a batch of its own, culled by its box.
void addModels(SceneView& v, const Engine& engine, const Frustum& frustum) {
    for (Component* c : engine.findLive(ModelRenderer::staticClass())) {
        if (!drawn(c)) continue;
        const auto* r = static_cast<const ModelRenderer*>(c);
        const glm::mat4 model = r->gameObject()->worldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
        for (const ModelRenderer::Piece& piece : r->pieces()) {
            Vec3 min, max;
            transformBox(model, piece.min, piece.max, min, max);
            if (!frustum.seesSphere((min + max) * 0.5f, glm::length(max - min) * 0.5f)) {
                ++v.culled;
                continue;
            }
            // Clamping the camera's position into the box gives the box's nearest point; the
            // distance is 0 with the camera inside.
            const float nearest = glm::distance(glm::clamp(v.cameraPosition, min, max), v.cameraPosition);
            // The layer outweighs the distance, which is capped below one layer's step of 1e6.
            // Layer 2 at distance 30 gives 1 + 2000000 + 30 = 2000031.
            const float order = 1 + float(std::clamp(r->layer(), 0, 1000)) * 1e6f + std::min(nearest, 1e6f - 1);
            (piece.seeThrough ? v.translucent : v.batches)[{MeshShape::Box, Vec3(0), {}, 0, piece.mesh, order}].push_back(
                {model, glm::vec4(1), normals});
        }
    }
}

}  // namespace

glm::mat4 SceneView::lightBox(const Vec3& focus, const Vec3& toLight) {
    const Vec3 dir = glm::normalize(toLight);
    // Any up that is not along the light will do; the box is square.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // A pure rotation about the world's origin, so the texel grid below stays put while the focus
    // moves.
    const glm::mat4 turn = glm::lookAt(Vec3(0), -dir, up);
    // Snapped in the light's own plane: whole texels only.
    const float texel = 2 * shadowReach / float(shadowMapSize);
    // Without the snap, shadow edges would shimmer as the camera moves. With a texel of 0.1, x =
    // 3.27 becomes 3.3. Depth needs no snapping, as it does not change which texel a point falls
    // in.
    Vec3 local = Vec3(turn * glm::vec4(focus, 1));
    local.x = std::round(local.x / texel) * texel;
    local.y = std::round(local.y / texel) * texel;
    const Vec3 centre = Vec3(glm::inverse(turn) * glm::vec4(local, 1));
    // Starting half the depth towards the light puts the focus in the middle of the box's 0 to
    // shadowDepth range.
    const glm::mat4 view = glm::lookAt(centre + dir * (shadowDepth / 2), centre, up);
    return glm::ortho(-shadowReach, shadowReach, -shadowReach, shadowReach, 0.0f, shadowDepth) * view;
}

// Returns the lowest picture height, from -1 (bottom) to 1 (top), at which some point of the far
// plane lies above the eye. With centre -10, alongX 0 and alongY 50 that is 10 / 50 = 0.2; a level
// view gives 0.
float SceneView::horizonLow(const glm::mat4& viewProjection, const Vec3& eye) {
    const glm::mat4 toWorld = glm::inverse(viewProjection);
    // How far above the eye the far plane's point at (x, y) lies: linear in x and y.
    const auto rise = [&](float x, float y) {
        const glm::vec4 p = toWorld * glm::vec4(x, y, 1, 1);
        return p.y / p.w - eye.y;
    };
    const float centre = rise(0, 0), alongX = rise(1, 0) - centre, alongY = rise(0, 1) - centre;
    // Where going up the picture gains no height (looking straight down, rolled on its side or
    // upside down), the division would be meaningless, so the whole height counts. The negated
    // test also catches NaN.
    if (!(alongY > 1e-6f * (std::abs(alongX) + std::abs(centre)))) return -1;
    // Some x in -1..1 sees upward where |alongX| + alongY * y + centre > 0.
    return std::clamp(-(std::abs(alongX) + centre) / alongY, -1.0f, 1.0f);
}

const Camera* SceneView::drawingCamera(const Engine& engine) {
    const Camera* best = nullptr;
    for (Component* c : engine.findLive(Camera::staticClass())) {
        if (!drawn(c)) continue;
        const auto* camera = static_cast<const Camera*>(c);
        // On equal depth the camera found later wins.
        if (!best || camera->depth() >= best->depth()) best = camera;
    }
    return best;
}

SceneView SceneView::build(const Engine& engine, float aspect) {
    SceneView v;
    addLight(v, engine);
    const Camera* camera = drawingCamera(engine);
    // Without a camera the view carries the light alone.
    if (!camera) return v;
    addCamera(v, *camera, aspect);

    const Frustum frustum(v.viewProjection);
    const bool mapped = v.shadowKind == ShadowKind::Map;
    if (mapped) {
        // Centred ahead of the camera, where the picture's shadows are.
        const Vec3 ahead = camera->gameObject()->forward() * (shadowReach * 0.6f);
        v.lightViewProjection = lightBox(v.cameraPosition + ahead, v.toLight);
    }
    const Frustum lightFrustum(v.lightViewProjection);
    std::vector<ShadowBox> boxes;
    for (Component* c : engine.findLive(MeshRenderer::staticClass())) {
        if (!drawn(c)) continue;
        const auto* r = static_cast<const MeshRenderer*>(c);
        if (r->shape() == MeshShape::Strip && !r->ownMesh()) continue;  // faulty data, already logged
        const glm::mat4 model = r->gameObject()->worldMatrix();
        ShadowBox box;
        r->worldBounds(model, box.min, box.max);
        const Color& col = r->color();
        const bool seeThrough = col.a < 1;
        box.caster = r->castShadow() && !seeThrough;
        // Collected before the camera's culling, so a box outside the view can still take part in
        // placing shadows that are inside it.
        if (!mapped && !seeThrough) boxes.push_back(box);  // contact shadows are placed from these
        const Vec3 centre = (box.min + box.max) * 0.5f;
        const float radius = glm::length(box.max - box.min) * 0.5f;
        // Tested against the light's box, not the camera's, because a caster out of view can throw
        // its shadow into it. The key leaves out texture and tiling, so casters differing only in
        // those share a batch.
        if (mapped && box.caster && lightFrustum.seesSphere(centre, radius))
            v.casters[{r->shape(), r->size(), {}, 0, r->ownMesh()}].push_back({model, glm::vec4(1), glm::mat3(1)});
        if (!frustum.seesSphere(centre, radius)) {
            ++v.culled;
            continue;
        }
        (seeThrough ? v.translucent : v.batches)[{r->shape(), r->size(), r->texture(), r->tiling(), r->ownMesh()}].push_back(
            {model, {col.r, col.g, col.b, col.a}, glm::transpose(glm::inverse(glm::mat3(model)))});
    }
    // Particles and model pieces enter neither the casters nor the contact boxes, so they throw no
    // shadow.
    addParticles(v, engine, frustum);
    addModels(v, engine, frustum);
    if (mapped) return v;
    for (const ShadowDisc& d : ShadowPlacer::place(boxes)) {
        // The larger radius makes the sphere enclose the whole ellipse.
        if (!frustum.seesSphere(d.centre, std::max(d.radii.x, d.radii.y))) continue;
        // Lifted a hair above the surface; the shader's polygon offset does the rest.
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), d.centre + Vec3(0, 0.01f, 0)),
                                           Vec3(d.radii.x, 1, d.radii.y));
        v.shadows.push_back({model, {0, 0, 0, d.darkness}, glm::mat3(1)});
    }
    return v;
}

}  // namespace sl
