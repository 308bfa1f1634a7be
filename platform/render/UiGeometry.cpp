/*
 * Turns the laid-out UI elements into one vertex list and the batches that draw it. Each element's
 * image is added first and its text over it, both in the untransformed rectangle, and then just
 * the vertices it added are moved to the screen. Every shape ends in triangle(), which extends the
 * last batch or opens a new one, so draw order is kept and only neighbours merge. A triangle's
 * texture comes from its font face or, without one, from sprite_, which is set only while an image
 * is being filled.
 */
#include "render/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/FontAtlas.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"

namespace sl {

namespace {

glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Takes null as well, so the result of a component lookup can be passed straight in.
bool shown(const Component* c) { return c && c->enabled() && c->isLive(); }

// Where a ray from the rectangle's centre at a clockwise angle from straight up
// leaves the rectangle.
glm::vec2 edgePoint(const ScreenRect& r, float angle) {
    // With y running down, angle 0 gives (0, -1), straight up, and a quarter turn gives (1, 0), to
    // the right.
    const glm::vec2 dir(std::sin(angle), -std::cos(angle));
    const float hw = r.width / 2, hh = r.height / 2;
    // The distance along the ray to the left or right edge; a ray almost parallel to those edges
    // never meets them, and infinity leaves the choice to the other pair. In a 200 by 100
    // rectangle a quarter turn gives tx = 100 and an infinite ty, so the point lies on the right
    // edge.
    const float tx = std::abs(dir.x) > 1e-6f ? hw / std::abs(dir.x) : INFINITY;
    const float ty = std::abs(dir.y) > 1e-6f ? hh / std::abs(dir.y) : INFINITY;
    return glm::vec2(r.centerX(), r.centerY()) + dir * std::min(tx, ty);
}

}  // namespace

UiGeometry UiGeometry::build(const Engine& engine, float windowWidth, float windowHeight, FontAtlas* font) {
    UiGeometry g;
    const UiLayout layout = UiLayout::compute(engine, windowWidth, windowHeight);
    for (const UiElement& e : layout.elements()) {
        // Marks where this element's vertices begin, so that place() leaves those of earlier
        // elements alone.
        const size_t first = g.vertices_.size();
        if (const auto* image = e.object->getComponent<Image>(); shown(image)) g.addImage(*image, e.rect);
        // Without a font, texts are left out and images are still built.
        if (const auto* text = e.object->getComponent<Text>(); shown(text) && font) g.addText(*text, e.rect, e.scale, *font);
        g.place(first, e.toScreen);
    }
    return g;
}

void UiGeometry::place(size_t first, const UiTransform& toScreen) {
    if (toScreen.isIdentity()) return;
    for (size_t i = first; i < vertices_.size(); ++i) vertices_[i].position = toScreen.apply(vertices_[i].position);
}

void UiGeometry::triangle(const FontFace* face, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    // Glyph batches carry an empty sprite. The string is static so that the reference below stays
    // valid.
    static const std::string none;
    const std::string& sprite = face ? none : sprite_;
    // Only the last batch is compared: triangles with textures A, B, A make three batches, since
    // joining the two A's would change what covers what. This must come before the insert, because
    // a new batch starts at the current vertex count.
    if (batches_.empty() || batches_.back().face != face || batches_.back().sprite != sprite)
        batches_.push_back({face, sprite, vertices_.size(), 0});
    vertices_.insert(vertices_.end(), {a, b, c});
    batches_.back().count += 3;
}

void UiGeometry::quad(const FontFace* face, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
                      const glm::vec4& color) {
    // The corners run clockwise on the screen from the top left; the two triangles share the
    // diagonal from a to c.
    const UiVertex a{{x0, y0}, {s0, t0}, color}, b{{x1, y0}, {s1, t0}, color};
    const UiVertex c{{x1, y1}, {s1, t1}, color}, d{{x0, y1}, {s0, t1}, color};
    triangle(face, a, b, c);
    triangle(face, a, c, d);
}

void UiGeometry::addImage(const Image& image, const ScreenRect& r) {
    const glm::vec4 color = rgba(image.drawColor());
    // Besides skipping what cannot be seen, this keeps the divisions by width and height below
    // from meeting zero.
    if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
    const size_t first = vertices_.size();
    // triangle() reads this to pick the batch, so it has to be set before the fill is built.
    sprite_ = image.sprite();
    addFill(image, r, color);
    sprite_.clear();
    // Textures read bottom up (v = 0 is the image's last row); the window runs y down.
    if (!image.sprite().empty())
        for (size_t i = first; i < vertices_.size(); ++i) {
            // The coordinates come from the place in the whole rectangle, not in the filled part:
            // a horizontal fill of 0.5 ends at u = 0.5 and shows the left half of the sprite
            // unsquashed. This relies on positions that place() has not yet moved.
            const glm::vec2 p = vertices_[i].position;
            vertices_[i].uv = {(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height};
        }
}

void UiGeometry::addFill(const Image& image, const ScreenRect& r, const glm::vec4& color) {
    const float fill = image.fillAmount();
    switch (image.fillMethod()) {
    case FillMethod::None:
        quad(nullptr, r.x, r.y, r.right(), r.bottom(), 0, 0, 0, 0, color);
        return;
    case FillMethod::Horizontal:
        if (fill > 0) quad(nullptr, r.x, r.y, r.x + r.width * fill, r.bottom(), 0, 0, 0, 0, color);
        return;
    case FillMethod::Radial: {
        if (fill <= 0) return;
        // The sweep runs clockwise from straight up: a fill of 0.25 ends pointing right.
        const float end = fill * glm::two_pi<float>();
        // Even steps, plus the corners so the sweep hugs the rectangle exactly.
        std::vector<float> angles;
        constexpr int steps = 48;
        for (int i = 0; i <= steps; ++i) angles.push_back(end * float(i) / steps);
        // The angle from straight up to the top right corner, 45 degrees in a square; the other
        // three corners follow by symmetry. Only those inside the sweep are added.
        const float corner = std::atan2(r.width, r.height);
        for (float a : {corner, glm::pi<float>() - corner, glm::pi<float>() + corner, glm::two_pi<float>() - corner})
            if (a < end) angles.push_back(a);
        // The corners were appended after the steps, and the fan below needs its angles in order.
        std::sort(angles.begin(), angles.end());
        const UiVertex centre{{r.centerX(), r.centerY()}, {0, 0}, color};
        // Each neighbouring pair of angles makes one triangle with the centre. A corner that falls
        // on a step only adds a triangle of practically no area.
        for (size_t i = 0; i + 1 < angles.size(); ++i)
            triangle(nullptr, centre, {edgePoint(r, angles[i]), {0, 0}, color}, {edgePoint(r, angles[i + 1]), {0, 0}, color});
        return;
    }
    }
}

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

float widestDigit(const FontFace& face) {
    float widest = 0;
    for (char32_t c = U'0'; c <= U'9'; ++c) widest = std::max(widest, face.advance(c));
    return widest;
}

// The outline is the glyphs drawn again round their place: eight directions at the
// outline's width, and half way out as well once it is wide enough to leave gaps.
std::vector<glm::vec2> outlineOffsets(float width) {
    std::vector<glm::vec2> offsets;
    const int rings = width >= 3 ? 2 : 1;
    for (int ring = 1; ring <= rings; ++ring) {
        const float r = width * float(ring) / float(rings);
        for (int i = 0; i < 8; ++i) {
            const float a = glm::two_pi<float>() * float(i) / 8;
            // Whole-pixel offsets keep the copies on the same pixel grid as the text. At width 1
            // the diagonals, 0.71 each way, round to 1, so the copies cover all eight neighbouring
            // pixels.
            offsets.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
        }
    }
    return offsets;
}

// Each line broken at its spaces so that it fits the width; a word wider than the
// width keeps a line of its own.
template <class Advance>
std::vector<std::string_view> wrapped(const std::vector<std::string_view>& lines, float width, const Advance& advance) {
    // The pieces are views into the text passed in, which must outlive them.
    std::vector<std::string_view> out;
    const auto measure = [&](std::string_view s) {
        float w = 0;
        // The loop has no step of its own: nextCodepoint moves i past the character it reads.
        for (size_t i = 0; i < s.size();) w += advance(nextCodepoint(s, i));
        return w;
    };
    for (std::string_view line : lines) {
        while (measure(line) > width) {
            size_t cut = std::string_view::npos;
            // Finds the last space whose preceding text still fits. With five equal characters to
            // a line, "aa bb cc" is cut after "aa bb", leaving "cc".
            for (size_t space = line.find(' '); space != std::string_view::npos; space = line.find(' ', space + 1)) {
                if (measure(line.substr(0, space)) > width) break;
                cut = space;
            }
            if (cut == std::string_view::npos) cut = line.find(' ');  // one long word: it goes alone
            if (cut == std::string_view::npos) break;
            out.push_back(line.substr(0, cut));
            // The space at the cut is dropped. The line gets shorter each time round, so the loop
            // ends.
            line = line.substr(cut + 1);
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace

std::vector<GlyphQuad> UiGeometry::layOut(const Text& text, const ScreenRect& r, const FontFace& face) const {
    std::vector<std::string_view> lines;
    const std::string_view all = text.text();
    for (size_t from = 0;;) {
        const size_t nl = all.find('\n', from);
        // An empty line is kept and takes its height: "a\n" gives two lines, the second empty.
        lines.push_back(all.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    const float digitCell = text.fixedDigits() ? widestDigit(face) : 0;
    // Wrapping and line widths both measure with this, so they agree with the digit cells used
    // when placing glyphs.
    const auto advance = [&](char32_t c) { return digitCell > 0 && isDigit(c) ? digitCell : face.advance(c); };
    if (text.wrap()) lines = wrapped(lines, r.width, advance);
    const int a = int(text.alignment());
    // The alignment counts along the rows, three to each: 5 gives column 2 and row 1, right and
    // middle.
    const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    const float blockHeight = face.lineHeight() * float(lines.size());
    float top = row == 0 ? r.y : row == 1 ? r.centerY() - blockHeight / 2 : r.bottom() - blockHeight;
    std::vector<GlyphQuad> glyphs;
    for (std::string_view line : lines) {
        float width = 0;
        for (size_t i = 0; i < line.size();) width += advance(nextCodepoint(line, i));
        float x = std::round(column == 0 ? r.x : column == 1 ? r.centerX() - width / 2 : r.right() - width);
        const float baseline = std::round(top + face.ascent());
        for (size_t i = 0; i < line.size();) {
            const char32_t c = nextCodepoint(line, i);
            GlyphQuad q;
            if (digitCell > 0 && isDigit(c)) {
                // Centred in its cell: the pen moves by the cell whatever the digit.
                float pen = std::round(x + (digitCell - face.advance(c)) / 2);
                if (face.glyph(c, pen, baseline, q) && q.x1 > q.x0) glyphs.push_back(q);
                // With a cell of 12 and a digit 6 wide, the digit starts 3 pixels in and the next
                // character 12 pixels on, so a changing number does not shift what follows it.
                x += digitCell;
                continue;
            }
            // If the face gives no glyph, a question mark stands in, and if that fails too the
            // character is skipped. Nothing else here moves x; the step comes from glyph().
            if (!face.glyph(c, x, baseline, q) && !face.glyph(U'?', x, baseline, q)) continue;
            // Glyphs without width add no quad, though they have had their step.
            if (q.x1 > q.x0) glyphs.push_back(q);
        }
        top += face.lineHeight();
    }
    return glyphs;
}

void UiGeometry::addText(const Text& text, const ScreenRect& r, float scale, FontAtlas& font) {
    const glm::vec4 color = rgba(text.drawColor());
    if (text.text().empty() || color.a <= 0) return;
    // The face is chosen in window pixels: size 18 at scale 1.5 asks for 27.
    FontFace& face = font.face(int(std::lround(float(text.fontSize()) * scale)));
    const std::vector<GlyphQuad> glyphs = layOut(text, r, face);
    // The outline fades with the text (a dimmed or fading label keeps its proportions).
    glm::vec4 outline = rgba(text.outlineColor());
    outline.a *= color.a;
    // At least one pixel, so an outline does not vanish in a small window: width 2 at scale 0.25
    // would be 0.5 and becomes 1.
    const float outlineWidth = std::max(text.outlineWidth() * scale, 1.0f);
    // The outlines of all glyphs go in before any glyph itself; done letter by letter, one
    // letter's outline would cover the edge of the letter before.
    if (outline.a > 0)
        for (const glm::vec2 d : outlineOffsets(outlineWidth))
            for (const GlyphQuad& q : glyphs)
                quad(&face, q.x0 + d.x, q.y0 + d.y, q.x1 + d.x, q.y1 + d.y, q.s0, q.t0, q.s1, q.t1, outline);
    for (const GlyphQuad& q : glyphs) quad(&face, q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, color);
}

}  // namespace sl
