#pragma once
// The triangles of the UI for one window, in draw order, in window pixels (y down):
// Images as coloured rectangles cut to their fill (their sprite stretched over the
// whole rectangle, so a fill uncovers it in place), Texts as glyph quads from the
// font face baked at the text's size in pixels. Consecutive triangles that use the
// same texture form one batch, so a screen of panels and labels takes few draw calls.
// Each element is built in its laid-out rectangle, then turned and scaled onto the
// screen by its transform (glyphs keep the size they were baked at and stretch with it).
#include <string>
#include <vector>

#include "core/Math.h"
#include "ui/ScreenRect.h"
#include "ui/UiTransform.h"

namespace sl {

class Engine;
class FontAtlas;
class FontFace;
struct GlyphQuad;
class Image;
class Text;

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiBatch {
    const FontFace* face = nullptr;  // glyphs of this face; null: an image
    std::string sprite;              // the image's texture name; empty: plain colour
    size_t first = 0, count = 0;     // vertices
};

class UiGeometry {
public:
    static UiGeometry build(const Engine& engine, float windowWidth, float windowHeight, FontAtlas* font);

    void addImage(const Image& image, const ScreenRect& rect);
    void addText(const Text& text, const ScreenRect& rect, float scale, FontAtlas& font);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

private:
    // Moves the vertices from `first` on from the laid-out plane to the screen.
    void place(size_t first, const UiTransform& toScreen);
    void triangle(const FontFace* face, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void addFill(const Image& image, const ScreenRect& rect, const glm::vec4& color);
    // The glyphs of a text laid out in its rectangle, before any colour.
    std::vector<GlyphQuad> layOut(const Text& text, const ScreenRect& rect, const FontFace& face) const;
    void quad(const FontFace* face, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
              const glm::vec4& color);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::string sprite_;  // of the image being built
};

}  // namespace sl
