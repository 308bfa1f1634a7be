#include "render/UiRenderer.h"

#include <epoxy/gl.h>

#include "core/DebugLog.h"
#include "render/FontAtlas.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"
#include "render/UiGeometry.h"

namespace sl {

namespace {

GLuint coverageTexture(int width, int height, const unsigned char* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Glyphs are baked at the size they are drawn: sample them one to one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Read as white with the coverage for alpha, so that glyphs, plain quads and
    // sprites all take the one shader: colour × texture.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return texture;
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(std::string& error) {
    std::unique_ptr<UiRenderer> ui(new UiRenderer());
    ui->shader_ = ShaderProgram::build("ui", error);
    if (!ui->shader_) return nullptr;
    std::string fontError;
    ui->font_ = FontAtlas::load(fontFile, fontError);
    if (!ui->font_) DebugLog::warning(fontError + "; texts are not drawn");
    const unsigned char white = 255;
    ui->white_ = coverageTexture(1, 1, &white);
    glGenVertexArrays(1, &ui->vertexArray_);
    glBindVertexArray(ui->vertexArray_);
    glGenBuffers(1, &ui->vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, ui->vertexBuffer_);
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
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

size_t UiRenderer::draw(const Engine& engine, float width, float height, TextureCache& sprites) {
    const UiGeometry g = UiGeometry::build(engine, width, height, font_.get());
    if (g.vertices().empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shader_->use();
    shader_->set("uScreenSize", glm::vec2(width, height));
    shader_->set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices().size() * sizeof(UiVertex)), g.vertices().data(), GL_STREAM_DRAW);
    for (const UiBatch& b : g.batches()) {
        GLuint texture = white_;
        if (!b.sprite.empty()) {
            texture = sprites.get(b.sprite);
            // Stretched to the edge, not wrapped round: no seam from the opposite side.
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        if (b.face) {
            auto* face = const_cast<FontFace*>(b.face);  // the atlas owns it; we only attach its texture
            if (!face->texture) face->texture = coverageTexture(face->width(), face->height(), face->bitmap().data());
            texture = face->texture;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    }
    glDisable(GL_BLEND);
    return g.batches().size();
}

}  // namespace sl
