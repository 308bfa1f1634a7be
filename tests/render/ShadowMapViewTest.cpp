// The shadow map's side of the scene view: which renderers go into the map and how
// the light's box sits over the area the camera sees.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderScene.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/SceneView.h"

namespace sl::test {
namespace {

glm::vec3 clipOf(const glm::mat4& m, const Vec3& p) {
    const glm::vec4 c = m * glm::vec4(p, 1);
    return Vec3(c) / c.w;
}

size_t count(const std::map<MeshKey, std::vector<MeshInstance>>& batches) {
    size_t n = 0;
    for (auto& [key, list] : batches) n += list.size();
    return n;
}

TEST(ShadowLightBox, CentresOnTheFocusAndMovesOnlyInWholeTexels) {
    const struct {
        Vec3 toLight;
    } lights[] = {{{0.3f, 1, -0.4f}}, {{0, 1, 0}}, {{-0.8f, 0.2f, 0.5f}}};
    const Vec3 focus(12.3f, 0.5f, 40.7f);
    const float texel = 2 * SceneView::shadowReach / float(SceneView::shadowMapSize);
    for (const auto& l : lights) {
        const glm::mat4 box = SceneView::lightBox(focus, l.toLight);
        const Vec3 centre = clipOf(box, focus);
        // Snapping moves the centre by at most half a texel (a texel is 2/size in clip units).
        EXPECT_LE(std::abs(centre.x), 1.0f / SceneView::shadowMapSize + 1e-4f);
        EXPECT_LE(std::abs(centre.y), 1.0f / SceneView::shadowMapSize + 1e-4f);
        EXPECT_NEAR(centre.z, 0, 1e-3) << "the focus sits mid-depth";
        // Along the light a point keeps its place in the map; only its depth changes.
        const Vec3 up = clipOf(box, focus + glm::normalize(l.toLight) * 10.0f);
        EXPECT_NEAR(up.x, centre.x, 1e-4);
        EXPECT_NEAR(up.y, centre.y, 1e-4);
        EXPECT_LT(up.z, centre.z) << "nearer the light is less deep";
        // Wherever the focus goes, a fixed point moves across the map by whole texels only.
        const Vec3 fixed(3, 0, 7);
        for (const Vec3& move : {Vec3(texel * 0.3f, 0, 0), Vec3(1.37f, 0.2f, -2.9f), Vec3(0, 0, 25.05f)}) {
            const glm::mat4 moved = SceneView::lightBox(focus + move, l.toLight);
            const glm::vec2 shift = (glm::vec2(clipOf(moved, fixed)) - glm::vec2(clipOf(box, fixed))) *
                                    (SceneView::shadowMapSize / 2.0f);
            EXPECT_NEAR(shift.x, std::round(shift.x), 0.02) << move.x << " " << move.z;
            EXPECT_NEAR(shift.y, std::round(shift.y), 0.02) << move.x << " " << move.z;
        }
    }
}

class ShadowMapViewTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = openRedBox(true);
};

TEST_F(ShadowMapViewTest, MappedShadowsTakeTheCastersNearTheCameraAndNoDiscs) {
    SceneView v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(v.shadowKind, ShadowKind::Contact);
    EXPECT_TRUE(v.casters.empty());
    EXPECT_EQ(v.shadows.size(), 1u);

    componentOn<Light>("/Sun").setShadows(ShadowKind::Map);
    v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(v.shadowKind, ShadowKind::Map);
    EXPECT_TRUE(v.shadows.empty()) << "no contact discs under a shadow map";
    EXPECT_EQ(count(v.casters), 1u) << "the box casts, the ground does not";
    const Vec3 box = clipOf(v.lightViewProjection, {0, 1, 0});
    EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(box), Vec3(1)))) << "the box lies inside the map";

    // Behind the camera but near it, it still shades what the camera sees; far off, not.
    World::find("/Box")->setPosition({0, 1, -10});
    EXPECT_EQ(count(SceneView::build(*engine, 16.0f / 9).casters), 1u);
    World::find("/Box")->setPosition({0, 1, 400});
    EXPECT_EQ(count(SceneView::build(*engine, 16.0f / 9).casters), 0u);
}

}  // namespace
}  // namespace sl::test
