#include <gtest/gtest.h>

#include "RenderScene.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/SceneView.h"
#include "render/ShadowPlacer.h"

namespace sl::test {
namespace {

class SceneViewTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = openRedBox(true);
    size_t instances(const SceneView& v) const {
        size_t n = 0;
        for (auto& [key, list] : v.batches) n += list.size();
        return n;
    }
};

TEST_F(SceneViewTest, HighestDepthDrawsAndSwitchingItOffHandsOver) {
    auto& main = componentOn<Camera>("/Main");
    auto& backup = componentOn<Camera>("/Backup");
    EXPECT_EQ(SceneView::drawingCamera(*engine), &main);
    main.setEnabled(false);
    EXPECT_EQ(SceneView::drawingCamera(*engine), &backup);
    backup.setEnabled(false);
    EXPECT_EQ(SceneView::drawingCamera(*engine), nullptr);
    EXPECT_FALSE(SceneView::build(*engine, 1.5f).hasCamera);
    main.setEnabled(true);
    World::find("/Main")->setActive(false);  // an inactive object's camera does not draw either
    EXPECT_EQ(SceneView::drawingCamera(*engine), nullptr);
}

TEST_F(SceneViewTest, EqualDepthsGoToTheLastInSceneOrder) {
    componentOn<Camera>("/Main").setDepth(0);
    EXPECT_EQ(SceneView::drawingCamera(*engine), &componentOn<Camera>("/Main"));
    componentOn<Camera>("/Backup").setDepth(5);
    EXPECT_EQ(SceneView::drawingCamera(*engine), &componentOn<Camera>("/Backup"));
}

TEST_F(SceneViewTest, BatchesRenderersAndLeavesOutWhatIsOffOrBehind) {
    SceneView v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(instances(v), 2u);
    EXPECT_EQ(v.batches.size(), 2u);  // a box and a plane
    ASSERT_EQ(v.shadows.size(), 1u);  // the box over the ground

    auto& box = componentOn<MeshRenderer>("/Box");
    box.setEnabled(false);
    v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(instances(v), 1u);
    EXPECT_TRUE(v.shadows.empty());

    box.setEnabled(true);
    World::find("/Box")->setPosition({0, 1, -20});  // behind the camera
    v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(instances(v), 1u);
    EXPECT_EQ(v.culled, 1u);
}

TEST_F(SceneViewTest, SameShapeAndSizeShareOneBatch) {
    for (int i = 0; i < 3; ++i) {
        auto copy = std::make_unique<GameObject>("Copy");
        copy->setLocalPosition({float(i) - 1, 3, 0});
        copy->addComponent<MeshRenderer>()->setShape(MeshShape::Box, {1.5f, 1.5f, 1.5f});
        engine->activeScene().addRoot(std::move(copy));
    }
    engine->runFrame(engine->frameSeconds());
    const SceneView v = SceneView::build(*engine, 16.0f / 9);
    EXPECT_EQ(v.batches.size(), 2u);
    EXPECT_EQ((v.batches.at({MeshShape::Box, {1.5f, 1.5f, 1.5f}, ""}).size()), 4u);
}

TEST(ShadowPlacer, FallsOnTheHighestSurfaceBelowAndFadesWithHeight) {
    const ShadowBox ground{{-10, -1, -10}, {10, 0, 10}, false};
    const ShadowBox step{{-1, 0, -1}, {1, 0.5f, 1}, false};
    const ShadowBox low{{-0.5f, 0.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, true};
    const ShadowBox high{{0.5f, 1.5f, -0.5f}, {1, 2.5f, 0.5f}, true};  // over the step, beside low
    const ShadowBox offEdge{{50, 1, 50}, {51, 2, 51}, true};

    const auto discs = ShadowPlacer::place({ground, step, low, high, offEdge});
    ASSERT_EQ(discs.size(), 2u);  // nothing under the third
    EXPECT_FLOAT_EQ(discs[0].centre.y, 0.5f);
    EXPECT_FLOAT_EQ(discs[1].centre.y, 0.5f);
    EXPECT_FLOAT_EQ(discs[0].darkness, ShadowPlacer::maxDarkness);
    EXPECT_LT(discs[1].darkness, discs[0].darkness);
    EXPECT_GT(discs[1].radii.y, discs[0].radii.y);  // equal depths: the higher one spreads
}

}  // namespace
}  // namespace sl::test
