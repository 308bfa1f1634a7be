#pragma once
// Draws the UI over the 3D frame: one draw call per batch of UiGeometry; sprites come
// from the texture cache by name.
#include <memory>
#include <string>

namespace sl {

class Engine;
class FontAtlas;
class ProgramBinaryCache;
class ShaderProgram;
class TextureCache;

class UiRenderer {
public:
    static constexpr const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null, with the reason in error, when the UI shader does not build. A missing
    // font is logged and texts are left out. The shader comes from the cache when it can.
    static std::unique_ptr<UiRenderer> create(std::string& error, ProgramBinaryCache* programs = nullptr);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Returns the draw calls made.
    size_t draw(const Engine& engine, float width, float height, TextureCache& sprites);

private:
    UiRenderer() = default;
    void releaseFontFileWhenIdle();

    std::unique_ptr<ShaderProgram> shader_;
    std::unique_ptr<FontAtlas> font_;
    // The font file goes once a second of frames has baked no new face.
    static constexpr int framesToKeepFontFile = 60;
    size_t facesBaked_ = 0;
    int framesWithoutNewFace_ = 0;
    unsigned vertexArray_ = 0, vertexBuffer_ = 0;
};

}  // namespace sl
