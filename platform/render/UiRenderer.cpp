/*
 * Paints the engine's UI over whatever the framebuffer already holds. Each frame, draw() has
 * UiGeometry produce one vertex list cut into batches, uploads it once, then draws the batches in
 * order, so later ones blend over earlier ones. Glyph textures are made lazily, when a batch first
 * uses a face, and the destructor deletes them along with the buffers. Creation, drawing and
 * destruction all make GL calls, so they need the same context current.
 */
#include "render/UiRenderer.h"

#include <epoxy/gl.h>

#include "core/DebugLog.h"
#include "render/FontAtlas.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"
#include "render/UiGeometry.h"

namespace sl {

namespace {

// One byte of coverage per texel (GL_R8, in GLES 3.0 and desktop GL alike); the
// shader reads it as white with the coverage for alpha.
GLuint coverageTexture(int width, int height, const unsigned char* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding. At the default alignment of 4, GL would take a 6-texel row
    // to occupy 8 bytes, skewing the glyphs and reading past the end. The default is put back
    // because this state is global to the context.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Glyphs are baked at the size they are drawn: sample them one to one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(std::string& error, ProgramBinaryCache* programs) {
    std::unique_ptr<UiRenderer> ui(new UiRenderer());
    // Built before any GL object is made here. On failure the destructor still runs, and GL
    // ignores deletion of the zero names.
    ui->shader_ = ShaderProgram::build("ui", error, {}, programs);
    if (!ui->shader_) return nullptr;
    std::string fontError;
    ui->font_ = FontAtlas::load(fontFile, fontError);
    if (!ui->font_) DebugLog::warning(fontError + "; texts are not drawn");
    glGenVertexArrays(1, &ui->vertexArray_);
    glBindVertexArray(ui->vertexArray_);
    glGenBuffers(1, &ui->vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, ui->vertexBuffer_);
    // glVertexAttribPointer records the buffer bound at the time, so the vertex buffer must
    // already be bound.
    const auto attribute = [](GLuint index, GLint components, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    glBindVertexArray(0);
    return ui;
}

UiRenderer::~UiRenderer() {
    if (font_)
        for (auto& [size, face] : font_->faces())
            if (face->texture) glDeleteTextures(1, &face->texture);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::releaseFontFileWhenIdle() {
    if (!font_) return;
    // A frame that takes the count from 2 faces to 3 restarts the wait at 0; the 60th following
    // frame with still 3 faces releases the file.
    if (font_->faces().size() != facesBaked_) {
        facesBaked_ = font_->faces().size();
        framesWithoutNewFace_ = 0;
    } else if (font_->holdsFontFile() && ++framesWithoutNewFace_ >= framesToKeepFontFile) {
        font_->releaseFontFile();
    }
}

size_t UiRenderer::draw(const Engine& engine, float width, float height, TextureCache& sprites) {
    const UiGeometry g = UiGeometry::build(engine, width, height, font_.get());
    // Runs after build(), which is handed the font, and before the early return, so frames without
    // UI count as idle too.
    releaseFontFileWhenIdle();
    if (g.vertices().empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shader_->use();
    shader_->set("uScreenSize", glm::vec2(width, height));
    shader_->set("uTexture", 0);
    // Mirrors the uniform, which keeps its value between frames, so both start at zero. Batches
    // sprite, text, text, sprite then set it only twice.
    bool coverage = false;
    shader_->set("uCoverage", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices().size() * sizeof(UiVertex)), g.vertices().data(), GL_STREAM_DRAW);
    for (const UiBatch& b : g.batches()) {
        GLuint texture = sprites.get(b.sprite);  // plain quads: the white texel
        if (!b.sprite.empty()) {
            // Stretched to the edge, not wrapped round: no seam from the opposite side.
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (b.face) {
            auto* face = const_cast<FontFace*>(b.face);  // the atlas owns it; we attach its texture and drop its pixels
            if (!face->texture) {
                // A nonzero texture marks the face as uploaded. glTexImage2D has copied the pixels
                // by the time it returns, so the bitmap can go.
                face->texture = coverageTexture(face->width(), face->height(), face->bitmap().data());
                face->releaseBitmap();
            }
            texture = face->texture;
        }
        if (coverage != bool(b.face)) {
            coverage = b.face;
            shader_->set("uCoverage", int(coverage));
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    }
    glDisable(GL_BLEND);
    return g.batches().size();
}

}  // namespace sl
