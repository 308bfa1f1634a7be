#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>
#include <filesystem>

#include "core/DebugLog.h"
#include "../device/LogCapture.h"
#include "core/Engine.h"
#include "core/SceneSwitcher.h"
#include "render/FontAtlas.h"
#include "render/UiGeometry.h"
#include "render/UiRenderer.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace sl {
namespace {

// Adds up the triangles' areas, three vertices at a time. The absolute value makes the winding
// irrelevant, and overlapping triangles would count twice. An empty geometry gives 0: writing i +
// 2 < size avoids the unsigned wrap that size - 2 would have.
float area(const UiGeometry& g) {
    float sum = 0;
    const auto& v = g.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        sum += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return sum;
}

// A method and amount with the share of the rectangle they should cover. Without a fill method the
// amount is ignored, so 0.3 still covers all of it.
struct FillCase {
    FillMethod method;
    float amount;
    float covered;  // of the rectangle
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << enumName(c.method) << " " << c.amount; }

class ImageFill : public ::testing::TestWithParam<FillCase> {};

// The amount is turned into a rounded percentage because test names may not contain a decimal
// point. Two cases with the same method and the same percentage would clash.
INSTANTIATE_TEST_SUITE_P(All, ImageFill,
                         ::testing::Values(FillCase{FillMethod::None, 0.3f, 1}, FillCase{FillMethod::Horizontal, 0.5f, 0.5f},
                                           FillCase{FillMethod::Horizontal, 0, 0}, FillCase{FillMethod::Radial, 0.25f, 0.25f},
                                           FillCase{FillMethod::Radial, 0.5f, 0.5f}, FillCase{FillMethod::Radial, 0.75f, 0.75f}, FillCase{FillMethod::Radial, 1, 1}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             // radial50: a radial fill of half the image.
                             return enumName(info.param.method) + std::to_string(std::lround(info.param.amount * 100));
                         });

TEST_P(ImageFill, CoversItsShareOfTheRectangle) {
    Image image;
    image.setFillMethod(GetParam().method);
    image.setFillAmount(GetParam().amount);
    UiGeometry g;
    g.addImage(image, {100, 50, 200, 100});
    // A radial quarter of the 200 by 100 rectangle should give 5000. The tolerance is one square
    // pixel.
    EXPECT_NEAR(area(g), 200 * 100 * GetParam().covered, 1.0f);
    // The area alone would not notice a shape of the right size in the wrong place, so x must also
    // stay between 100 and 300. An empty fill has no vertices to check.
    for (const UiVertex& v : g.vertices()) {
        EXPECT_GE(v.position.x, 100 - 1e-3f);
        EXPECT_LE(v.position.x, 300 + 1e-3f);
    }
}

TEST(ImageFill, RadialSweepsClockwiseFromTheTop) {
    Image image;
    image.setFillMethod(FillMethod::Radial);
    // A quarter is enough to tell the start and the direction: a counterclockwise sweep would land
    // left of x 50, and one starting at the right would go below y 50.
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
        // Skipping in SetUp also keeps the test body from running, so the tests can use *font
        // without checking it.
        if (!font) GTEST_SKIP() << error;
    }
    glm::vec4 bounds(const UiGeometry& g) {
        // Holds the least x and y, then the greatest x and y. It starts inside out, so the first
        // vertex sets all four, and a geometry without vertices keeps values that fail the
        // position checks.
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
    // The scale of 2 enlarges the font but not the rectangle, which is already in drawn pixels:
    // the centre is expected at (200, 50).
    g.addText(text, {0, 0, 400, 100}, 2, *font);
    ASSERT_EQ(g.batches().size(), 1u);
    EXPECT_EQ(g.batches()[0].face->pixelSize(), 40);  // crisp: baked at 20 × 2, not stretched
    EXPECT_EQ(g.vertices().size(), 6u * 10);          // ten visible characters, the space has no quad
    const glm::vec4 b = bounds(g);
    EXPECT_NEAR((b.x + b.z) / 2, 200, 3);
    // The bounds enclose the glyph quads, not the line's full height, so the vertical centre gets
    // more room than the horizontal one.
    EXPECT_NEAR((b.y + b.w) / 2, 50, 8);
    for (const UiVertex& v : g.vertices()) {  // glyph quads sit on whole pixels
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
    }
}

// The atlas ends below its last glyph row, and every glyph still maps to whole texels
// inside it, so the cropped face draws the same pixels.
TEST_F(TextGeometry, AFaceAtlasEndsAtItsLastGlyph) {
    const std::pair<char32_t, char32_t> baked[] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x400, 0x45F}, {0x2010, 0x2027}, {0x20AC, 0x20AC}, {0x2212, 0x2212}};
    for (const int size : {24, 60, 96, 160}) {
        const FontFace& face = font->face(size);
        const float height = float(face.height());
        float lowest = 0;
        for (const auto& [first, last] : baked)
            for (char32_t c = first; c <= last; ++c) {
                float x = 0;
                GlyphQuad q{};
                ASSERT_TRUE(face.glyph(c, x, 0, q)) << size << " " << unsigned(c);
                EXPECT_LE(q.t1, 1.0f) << size << " " << unsigned(c);
                EXPECT_NEAR(q.t0 * height, std::round(q.t0 * height), 1e-3) << size << " " << unsigned(c);
                lowest = std::max(lowest, q.t1 * height);
            }
        EXPECT_EQ(face.bitmap().size(), size_t(face.width()) * size_t(face.height())) << size;
        EXPECT_LE(height - lowest, 1.5f) << size << ": rows below the last glyph";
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
    // The rectangle ends at x 310 and y 210. The longer line sets the right bound, and the last
    // line must end less than 15 pixels above the bottom.
    EXPECT_NEAR(b.z, 310, 3);
    EXPECT_LE(b.w, 210);
    EXPECT_GT(b.w, 195);
}

// A wrapping text breaks at spaces to stay inside its rectangle, line under line; a
// word wider than the rectangle keeps a line of its own. Without wrap it stays one line.
TEST_F(TextGeometry, AWrappingTextBreaksAtSpacesInsideItsWidth) {
    Text text;
    text.setText("Your progress cannot be saved right now: the disk is full");
    text.setFontSize(20);
    text.setAlignment(TextAlignment::MiddleCenter);
    const ScreenRect narrow{0, 0, 200, 300};
    UiGeometry one;
    one.addText(text, narrow, 1, *font);
    EXPECT_GT(bounds(one).z - bounds(one).x, 200) << "unwrapped, the line runs out of its rectangle";
    text.setWrap(true);
    UiGeometry g;
    g.addText(text, narrow, 1, *font);
    const glm::vec4 b = bounds(g);
    EXPECT_GE(b.x, -1);
    EXPECT_LE(b.z, 201);
    EXPECT_GT(b.w - b.y, 2 * 20) << "several lines";
    text.setText("Unbreakablewordwiderthanitsrectangle fits");
    UiGeometry word;
    word.addText(text, {0, 0, 100, 300}, 1, *font);
    EXPECT_GT(bounds(word).w - bounds(word).y, 20) << "the long word, then the rest under it";
}

// The outline is the glyphs again round their place, under the text and fading with
// it; its width scales with the canvas like the text does.
TEST_F(TextGeometry, AnOutlineLiesRoundAndUnderTheGlyphsAndFadesWithTheText) {
    Text text;
    text.setText("0:14.49");
    text.setFontSize(20);
    text.setColor({1, 1, 1, 0.5f});
    UiGeometry plain;
    plain.addText(text, {0, 0, 400, 100}, 2, *font);
    text.setOutlineColor({0, 0, 0, 0.8f});
    text.setOutlineWidth(3);
    UiGeometry outlined;
    outlined.addText(text, {0, 0, 400, 100}, 2, *font);

    const size_t glyphs = plain.vertices().size();
    ASSERT_GT(glyphs, 0u);
    ASSERT_GT(outlined.vertices().size(), glyphs);
    ASSERT_EQ(outlined.batches().size(), 1u) << "one draw call still";
    // The text's own glyphs come last, so they are drawn on top, unchanged.
    const size_t under = outlined.vertices().size() - glyphs;
    for (size_t i = 0; i < glyphs; ++i) {
        EXPECT_EQ(outlined.vertices()[under + i].position, plain.vertices()[i].position);
        EXPECT_EQ(outlined.vertices()[under + i].color, glm::vec4(1, 1, 1, 0.5f));
    }
    for (size_t i = 0; i < under; ++i) EXPECT_EQ(outlined.vertices()[i].color, glm::vec4(0, 0, 0, 0.4f));
    const glm::vec4 p = bounds(plain), o = bounds(outlined);
    EXPECT_EQ(p.x - o.x, 6) << "3 canvas units at a scale of 2";
    EXPECT_EQ(o.z - p.z, 6);
    EXPECT_EQ(p.y - o.y, 6);
    EXPECT_EQ(o.w - p.w, 6);
}

TEST(FontAtlas, DecodesUtf8AndReportsAMissingFont) {
    const std::string text = "aЖ€\xff";
    size_t i = 0;
    EXPECT_EQ(nextCodepoint(text, i), U'a');
    EXPECT_EQ(nextCodepoint(text, i), U'Ж');
    EXPECT_EQ(nextCodepoint(text, i), U'€');
    // A byte that cannot start a character yields a question mark and moves on by one, so decoding
    // cannot get stuck. The four steps take 1, 2, 3 and 1 bytes, which is the whole text.
    EXPECT_EQ(nextCodepoint(text, i), U'?');
    EXPECT_EQ(i, text.size());
    std::string error;
    // A failed load returns null and names the path in the error, the text that the fixture above
    // shows when it skips.
    EXPECT_EQ(FontAtlas::load("/no/such/font.ttf", error), nullptr);
    EXPECT_EQ(error, "cannot read the UI font /no/such/font.ttf");
}

// The font file is let go once the sizes in use are baked; a new size reads it again
// and bakes what a font that was never let go bakes.
TEST(FontAtlas, ALetGoFontFileIsReadAgainForANewSizeAndItsLossOnlyBlanksNewSizes) {
    const std::string copy = (std::filesystem::temp_directory_path() / ("sl-font-" + std::to_string(::getpid()) + ".ttf")).string();
    std::filesystem::copy_file(UiRenderer::fontFile, copy, std::filesystem::copy_options::overwrite_existing);
    std::string error;
    auto atlas = FontAtlas::load(copy, error), fresh = FontAtlas::load(copy, error);
    ASSERT_TRUE(atlas && fresh) << error;
    FontFace& first = atlas->face(20);
    atlas->releaseFontFile();
    EXPECT_FALSE(atlas->holdsFontFile());
    EXPECT_EQ(&atlas->face(20), &first) << "a baked face stays";
    EXPECT_FALSE(atlas->holdsFontFile()) << "and needs no file";

    const FontFace& again = atlas->face(30);
    EXPECT_TRUE(atlas->holdsFontFile());
    const FontFace& never = fresh->face(30);
    EXPECT_EQ(again.bitmap(), never.bitmap());
    EXPECT_EQ(again.advance(U'W'), never.advance(U'W'));

    test::LogCapture log;
    atlas->releaseFontFile();
    std::filesystem::remove(copy);
    EXPECT_EQ(atlas->face(40).advance(U'W'), 0.0f) << "no glyphs, no crash";
    EXPECT_EQ(atlas->face(41).advance(U'W'), 0.0f);
    EXPECT_EQ(atlas->face(30).advance(U'W'), never.advance(U'W')) << "sizes baked before still draw";
    const std::vector<std::string> warnings = log.at(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "reported once: " << log.all();
    EXPECT_NE(warnings[0].find(copy), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

struct Bounds {
    glm::vec2 min{1e9f}, max{-1e9f};
};

// Measures only count vertices from first on, so one element can be checked apart from the others.
// The range must lie within the list, which the caller makes sure of by checking its size first.
Bounds bounds(const std::vector<UiVertex>& v, size_t first, size_t count) {
    Bounds b;
    for (size_t i = first; i < first + count; ++i) {
        b.min = glm::min(b.min, v[i].position);
        b.max = glm::max(b.max, v[i].position);
    }
    return b;
}

// Bar: 200x100 at the centre of 1280x720, scaled 0.5 in its own y, then turned 90
// degrees counterclockwise: it shows 50 wide and 200 high about (640, 360). Half
// fills the left half of it, half filled: 50 of its 200 units, turned to the bottom.
TEST(UiGeometryTransform, TurnsAndScalesEachElementAndItsChildren) {
    Engine engine(Engine::Options{SL_RENDER_SCENES, true});
    std::string error;
    ASSERT_TRUE(engine.scenes().setBuildList(SL_RENDER_SCENES, error)) << error;
    engine.scenes().load("TurnedUi", true);
    engine.runFrame(engine.frameSeconds());

    const UiGeometry g = UiGeometry::build(engine, 1280, 720, nullptr);
    ASSERT_EQ(g.vertices().size(), 12u);  // two quads
    // The first quad is the bar: 640 ± 25 by 360 ± 100. The second is its child, from vertex 6 on:
    // its 50 filled units reach up from the bottom edge, from y 460 to 410.
    const struct {
        size_t first;
        glm::vec2 min, max;
    } cases[] = {{0, {615, 260}, {665, 460}}, {6, {615, 410}, {665, 460}}};
    for (const auto& c : cases) {
        const Bounds b = bounds(g.vertices(), c.first, 6);
        EXPECT_NEAR(b.min.x, c.min.x, 1e-3) << c.first;
        EXPECT_NEAR(b.min.y, c.min.y, 1e-3) << c.first;
        EXPECT_NEAR(b.max.x, c.max.x, 1e-3) << c.first;
        EXPECT_NEAR(b.max.y, c.max.y, 1e-3) << c.first;
    }
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

TEST(UiGeometrySprites, SpritesSpanTheirRectangleUprightAndBatchApartFromPlainImages) {
    Image plain, button, half;
    button.setSprite("ui/button");
    half.setSprite("ui/button");
    half.setFillMethod(FillMethod::Horizontal);
    half.setFillAmount(0.5f);
    UiGeometry g;
    const ScreenRect r{100, 50, 200, 80};
    g.addImage(button, r);
    g.addImage(half, r);  // same sprite: the same batch
    g.addImage(plain, r);
    // Neighbours with the same sprite share a batch, here two quads or 12 vertices, and the plain
    // image starts a new one.
    ASSERT_EQ(g.batches().size(), 2u);
    EXPECT_EQ(g.batches()[0].sprite, "ui/button");
    EXPECT_EQ(g.batches()[0].count, 12u);
    EXPECT_EQ(g.batches()[1].sprite, "");
    const struct {
        size_t vertex;
        glm::vec2 uv;
    } corners[] = {
        {0, {0, 1}},     // top left of the window is the image's top row
        {2, {1, 0}},     // bottom right
        {6 + 1, {0.5f, 1}},  // the half fill ends mid-image, not squeezed
    };
    // A quad starts top left, top right, bottom right. Vertex 6 + 1 is thus the top right corner
    // of the half-filled button, where u stops at 0.5 just as the shape stops halfway across.
    for (const auto& c : corners) {
        EXPECT_FLOAT_EQ(g.vertices()[c.vertex].uv.x, c.uv.x) << c.vertex;
        EXPECT_FLOAT_EQ(g.vertices()[c.vertex].uv.y, c.uv.y) << c.vertex;
    }
}

}  // namespace
}  // namespace sl
