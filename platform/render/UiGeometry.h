#pragma once
// The triangles of the UI for one window, in draw order, in window pixels (y down):
// Images as coloured rectangles cut to their fill, Texts as glyph quads from the
// font face baked at the text's size in pixels. Consecutive triangles that use the
// same texture form one batch, so a screen of panels and labels takes few draw calls.
#include <vector>

#include "core/Math.h"
#include "ui/ScreenRect.h"

namespace sl {

class Engine;
class FontAtlas;
class FontFace;
class Image;
class Text;

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiBatch {
    const FontFace* face = nullptr;  // null: plain colour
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
    void triangle(const FontFace* face, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    void quad(const FontFace* face, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
              const glm::vec4& color);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
};

}  // namespace sl
