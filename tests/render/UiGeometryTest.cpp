#include <gtest/gtest.h>

#include <cmath>

#include "render/FontAtlas.h"
#include "render/UiGeometry.h"
#include "render/UiRenderer.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace sl {
namespace {

float area(const UiGeometry& g) {
    float sum = 0;
    const auto& v = g.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        sum += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return sum;
}

struct FillCase {
    FillMethod method;
    float amount;
    float covered;  // of the rectangle
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

INSTANTIATE_TEST_SUITE_P(All, ImageFill,
                         ::testing::Values(FillCase{FillMethod::None, 0.3f, 1}, FillCase{FillMethod::Horizontal, 0.5f, 0.5f},
                                           FillCase{FillMethod::Horizontal, 0, 0}, FillCase{FillMethod::Radial, 0.25f, 0.25f},
                                           FillCase{FillMethod::Radial, 0.5f, 0.5f}, FillCase{FillMethod::Radial, 0.75f, 0.75f}, FillCase{FillMethod::Radial, 1, 1}));

TEST_P(ImageFill, CoversItsShareOfTheRectangle) {
    Image image;
    image.setFillMethod(GetParam().method);
    image.setFillAmount(GetParam().amount);
    UiGeometry g;
    g.addImage(image, {100, 50, 200, 100});
    EXPECT_NEAR(area(g), 200 * 100 * GetParam().covered, 1.0f);
    for (const UiVertex& v : g.vertices()) {
        EXPECT_GE(v.position.x, 100 - 1e-3f);
        EXPECT_LE(v.position.x, 300 + 1e-3f);
    }
}

TEST(ImageFill, RadialSweepsClockwiseFromTheTop) {
    Image image;
    image.setFillMethod(FillMethod::Radial);
    image.setFillAmount(0.25f);
    UiGeometry g;
    g.addImage(image, {0, 0, 100, 100});
    for (const UiVertex& v : g.vertices()) {  // the top right quarter (y runs down)
        EXPECT_GE(v.position.x, 50 - 1e-3f);
        EXPECT_LE(v.position.y, 50 + 1e-3f);
    }
}

class TextGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = FontAtlas::load(UiRenderer::fontFile, error);
        if (!font) GTEST_SKIP() << error;
    }
    glm::vec4 bounds(const UiGeometry& g) {
        glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (const UiVertex& v : g.vertices())
            b = {std::min(b.x, v.position.x), std::min(b.y, v.position.y), std::max(b.z, v.position.x), std::max(b.w, v.position.y)};
        return b;
    }
    std::unique_ptr<FontAtlas> font;
};

TEST_F(TextGeometry, BakesAtTheDrawnPixelSizeAndCentresTheLine) {
    Text text;
    text.setText("Привет, 42!");
    text.setFontSize(20);
    text.setAlignment(TextAlignment::MiddleCenter);
    UiGeometry g;
    g.addText(text, {0, 0, 400, 100}, 2, *font);
    ASSERT_EQ(g.batches().size(), 1u);
    EXPECT_EQ(g.batches()[0].face->pixelSize(), 40);  // crisp: baked at 20 × 2, not stretched
    EXPECT_EQ(g.vertices().size(), 6u * 10);          // ten visible characters, the space has no quad
    const glm::vec4 b = bounds(g);
    EXPECT_NEAR((b.x + b.z) / 2, 200, 3);
    EXPECT_NEAR((b.y + b.w) / 2, 50, 8);
    for (const UiVertex& v : g.vertices()) {  // glyph quads sit on whole pixels
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
    }
}

TEST_F(TextGeometry, AlignsLinesToTheirCorner) {
    Text text;
    text.setText("a\nbb");
    text.setFontSize(16);
    text.setAlignment(TextAlignment::LowerRight);
    UiGeometry g;
    g.addText(text, {10, 10, 300, 200}, 1, *font);
    const glm::vec4 b = bounds(g);
    EXPECT_NEAR(b.z, 310, 3);
    EXPECT_LE(b.w, 210);
    EXPECT_GT(b.w, 195);
}

TEST(FontAtlas, DecodesUtf8AndReportsAMissingFont) {
    const std::string text = "aЖ€\xff";
    size_t i = 0;
    EXPECT_EQ(nextCodepoint(text, i), U'a');
    EXPECT_EQ(nextCodepoint(text, i), U'Ж');
    EXPECT_EQ(nextCodepoint(text, i), U'€');
    EXPECT_EQ(nextCodepoint(text, i), U'?');
    EXPECT_EQ(i, text.size());
    std::string error;
    EXPECT_EQ(FontAtlas::load("/no/such/font.ttf", error), nullptr);
    EXPECT_EQ(error, "cannot read the UI font /no/such/font.ttf");
}

}  // namespace
}  // namespace sl
