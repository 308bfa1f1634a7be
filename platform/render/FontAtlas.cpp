/*
 * Bakes the glyphs of a TrueType font into one bitmap per pixel size and hands out textured quads
 * and advances for laying out text. face() bakes a size when it is first asked for and keeps the
 * result. The font's bytes may be released in between; face() reads the file again when a new size
 * needs them.
 */
#include "render/FontAtlas.h"

#include <algorithm>

#include "core/DataFile.h"
#include "core/DebugLog.h"

namespace sl {

namespace {

struct Range {
    char32_t first;
    int count;
};
constexpr Range bakedRanges[] = {{0x20, 95}, {0xA0, 96}, {0x400, 96}, {0x2010, 24}, {0x20AC, 1}, {0x2212, 1}};  // + dashes, quotes, euro, minus

}  // namespace

// Decodes one UTF-8 character and moves i past it; i must be inside the text. The lead byte tells
// how many bytes follow: E2 82 AC has two, giving 2, then 130, then 0x20AC. A stray or cut-off
// sequence yields '?', and the byte that broke it is left for the next call.
char32_t nextCodepoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) return U'?';
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return U'?';
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

// Cuts off the empty rows below the lowest glyph. Rows are stored top to bottom, so shortening the
// buffer leaves the glyphs in place, and glyph() divides by the new height_ for its texture
// coordinates.
void FontFace::cropToGlyphs() {
    int used = 1;
    for (const auto& [first, glyphs] : ranges_)
        for (const stbtt_packedchar& g : glyphs) used = std::max(used, int(g.y1) + 1);  // one row of padding below
    if (used >= height_) return;
    height_ = used;
    bitmap_.resize(size_t(width_) * size_t(height_));
    bitmap_.shrink_to_fit();
}

const stbtt_packedchar* FontFace::find(char32_t c) const {
    for (const auto& [first, glyphs] : ranges_)
        if (c >= first && c < first + glyphs.size()) return &glyphs[c - first];
    return nullptr;
}

bool FontFace::glyph(char32_t c, float& x, float y, GlyphQuad& out) const {
    const stbtt_packedchar* g = find(c);
    if (!g) return false;
    stbtt_aligned_quad q;
    float px = x, py = y;
    // Moves px on by the glyph's advance and, with the last argument 1, snaps the quad to whole
    // pixels. Copies are passed so that the caller's y stays put.
    stbtt_GetPackedQuad(g, width_, height_, 0, &px, &py, &q, 1);
    x = px;
    out = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1};
    return true;
}

float FontFace::advance(char32_t c) const {
    const stbtt_packedchar* g = find(c);
    // A character that was not baked is measured as '?', or as 0 in a face without glyphs.
    if (!g) g = find(U'?');
    return g ? g->xadvance : 0;
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& fontFile, std::string& error) {
    std::unique_ptr<FontAtlas> atlas(new FontAtlas(fontFile, {}));
    if (!atlas->readFontFile(error)) return nullptr;
    return atlas;
}

bool FontAtlas::readFontFile(std::string& error) {
    std::string bytes;
    std::string reason;
    if (!DataFile::read(file_, bytes, reason)) {
        error = "cannot read the UI font " + file_ + (reason == "no such file" ? "" : ": " + reason);
        return false;
    }
    data_.assign(bytes.begin(), bytes.end());
    if (data_.empty() || !stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        error = file_ + " is not a TrueType font";
        releaseFontFile();
        return false;
    }
    return true;
}

void FontAtlas::releaseFontFile() {
    // The swap frees the memory, which clear() would not have to do.
    std::vector<unsigned char>().swap(data_);
    info_ = stbtt_fontinfo{};  // it points into the bytes
}

FontFace& FontAtlas::face(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, maxPixelSize);
    auto& slot = faces_[pixelSize];
    if (slot) return *slot;
    std::string error;
    if (!holdsFontFile() && !readFontFile(error)) {
        if (!rereadFailed_) DebugLog::warning(error + "; texts at new sizes are not drawn");
        rereadFailed_ = true;
        // The empty face is kept for this size, so the file is not tried again for it. Another new
        // size does try again, but the warning is given only once.
        slot = std::make_unique<FontFace>();  // no glyphs: draws nothing
        slot->pixelSize_ = pixelSize;
        return *slot;
    }
    slot = bake(pixelSize);
    return *slot;
}

std::unique_ptr<FontFace> FontAtlas::bake(int pixelSize) const {
    auto face = std::make_unique<FontFace>();
    face->pixelSize_ = pixelSize;
    const float scale = stbtt_ScaleForPixelHeight(&info_, float(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    face->ascent_ = float(ascent) * scale;
    // The font's descent is negative below the baseline, so subtracting it adds to the height:
    // 1500, -500 and gap 0 at scale 0.01 make 20 pixels.
    face->lineHeight_ = float(ascent - descent + gap) * scale;

    // The smallest atlas (width doubling up to height) that takes every glyph.
    face->width_ = pixelSize > 48 ? 2048 : 512;
    // The width stays fixed while the height doubles from 128 to 4096. Each try starts with a
    // cleared bitmap and fresh ranges, because a failed packing may have filled part of them.
    for (int height = 128; height <= 4096; height *= 2) {
        face->height_ = height;
        face->bitmap_.assign(size_t(face->width_) * size_t(height), 0);
        face->ranges_.clear();
        std::vector<stbtt_pack_range> ranges;
        for (const Range& r : bakedRanges) face->ranges_.push_back({r.first, std::vector<stbtt_packedchar>(size_t(r.count))});
        for (size_t i = 0; i < std::size(bakedRanges); ++i) {
            stbtt_pack_range pr{};
            pr.font_size = float(pixelSize);
            pr.first_unicode_codepoint_in_range = int(bakedRanges[i].first);
            pr.num_chars = bakedRanges[i].count;
            // The packer writes glyph positions straight into the face's own table, which has one
            // entry per baked range in the same order.
            pr.chardata_for_range = face->ranges_[i].second.data();
            ranges.push_back(pr);
        }
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, face->bitmap_.data(), face->width_, height, 0, 1, nullptr)) break;
        const bool fits = stbtt_PackFontRanges(&pack, data_.data(), 0, ranges.data(), int(ranges.size())) != 0;
        stbtt_PackEnd(&pack);
        if (fits) {
            face->cropToGlyphs();
            return face;
        }
    }
    face->ranges_.clear();  // a face with no glyphs draws nothing rather than garbage
    return face;
}

}  // namespace sl
