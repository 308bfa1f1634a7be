#pragma once
// The UI font, baked with stb_truetype at each pixel size a text is drawn at, so
// glyphs are crisp at every canvas scale. Covers ASCII, Latin-1, Cyrillic, dashes, quotes, the euro and the minus sign; other
// characters draw as '?'. CPU only: the renderer uploads each face's bitmap.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <stb_truetype.h>

namespace sl {

struct GlyphQuad {
    float x0, y0, x1, y1;  // window pixels, y down
    float s0, t0, s1, t1;  // atlas coordinates
};

class FontFace {
public:
    int pixelSize() const { return pixelSize_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<unsigned char>& bitmap() const { return bitmap_; }  // one byte of coverage per pixel, top row first
    // Once the bitmap is in a texture the CPU copy is dead weight (about 2 MB in a level).
    void releaseBitmap() { std::vector<unsigned char>().swap(bitmap_); }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    // Advances the pen at x (baseline y) over one character; false for a character it lacks.
    bool glyph(char32_t c, float& x, float y, GlyphQuad& out) const;
    float advance(char32_t c) const;

    unsigned texture = 0;  // the GL texture, set by the renderer on first use

private:
    friend class FontAtlas;
    const stbtt_packedchar* find(char32_t c) const;
    // Drops the rows below the last glyph: the atlas height doubles until every glyph
    // fits, which leaves up to half of it empty. Glyphs keep their texels; their
    // coordinates follow the new height.
    void cropToGlyphs();

    int pixelSize_ = 0, width_ = 0, height_ = 0;
    std::vector<unsigned char> bitmap_;
    std::vector<std::pair<char32_t, std::vector<stbtt_packedchar>>> ranges_;  // first character, glyphs
    float ascent_ = 0, lineHeight_ = 0;
};

class FontAtlas {
public:
    static constexpr int maxPixelSize = 160;
    // Null, with the reason in error, when the file is missing or not a font.
    static std::unique_ptr<FontAtlas> load(const std::string& fontFile, std::string& error);

    // The face baked at that size (clamped to 1..maxPixelSize), made on first use.
    FontFace& face(int pixelSize);
    const std::map<int, std::unique_ptr<FontFace>>& faces() const { return faces_; }

    // The font file is only read to bake a face (0.76 MB for the UI font): once the
    // sizes in use are baked it can go, and a later new size reads it again. A file
    // gone or changed by then gives a face without glyphs, reported once.
    void releaseFontFile();
    bool holdsFontFile() const { return !data_.empty(); }

private:
    FontAtlas(std::string file, std::vector<unsigned char> data) : file_(std::move(file)), data_(std::move(data)) {}
    bool readFontFile(std::string& error);
    std::unique_ptr<FontFace> bake(int pixelSize) const;

    std::string file_;
    bool rereadFailed_ = false;
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    std::map<int, std::unique_ptr<FontFace>> faces_;
};

// The next character of UTF-8 text at i (advancing i); malformed bytes read as '?'.
char32_t nextCodepoint(std::string_view text, size_t& i);

}  // namespace sl
