#include "render/Renderer.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <vector>

#include "core/Engine.h"
#include "render/GpuMesh.h"
#include "render/PixelRows.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"
#include "render/UiRenderer.h"
#include "render/Window.h"

namespace sl {

namespace {
Renderer* currentRenderer = nullptr;
}

std::unique_ptr<Renderer> Renderer::create(Engine& engine, std::string& error, int width, int height) {
    error.clear();
    if (engine.options().headless) return nullptr;
    if (currentRenderer) {
        error = "a renderer exists already";
        return nullptr;
    }
    auto window = Window::open(width, height, error);
    if (!window) return nullptr;
    std::unique_ptr<Renderer> renderer(new Renderer(engine, std::move(window)));
    if (!renderer->init(error)) return nullptr;
    return renderer;
}

Renderer* Renderer::current() { return currentRenderer; }

Renderer::Renderer(Engine& engine, std::unique_ptr<Window> window) : engine_(engine), window_(std::move(window)) {
    currentRenderer = this;
}

Renderer::~Renderer() {
    if (inputHook_) engine_.phase(FramePhase::Input).disconnect(inputHook_);
    if (renderHook_) engine_.phase(FramePhase::Render).disconnect(renderHook_);
    // GL objects go while the context still exists.
    ui_.reset();
    meshes_.clear();
    shadowDisc_.reset();
    textures_.reset();
    sky_.reset(), lit_.reset(), shadow_.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
    window_.reset();
    currentRenderer = nullptr;
}

bool Renderer::init(std::string& error) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glRendererName_ = name ? name : "unknown";
    if (!(sky_ = ShaderProgram::build("sky", error)) || !(lit_ = ShaderProgram::build("lit", error)) ||
        !(shadow_ = ShaderProgram::build("shadow", error)))
        return false;
    ui_ = UiRenderer::create(error);
    if (!ui_) return false;
    textures_ = std::make_unique<TextureCache>(engine_.options().assetRoot);
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    shadowDisc_ = std::make_unique<GpuMesh>(MeshBuilder::plane({2, 0, 2}), instanceBuffer_);
    inputHook_ = engine_.phase(FramePhase::Input).connect([this](double) { window_->pumpEvents(); });
    renderHook_ = engine_.phase(FramePhase::Render).connect([this](double) {
        draw();
        window_->present();
    });
    return true;
}

void Renderer::draw() {
    const glm::ivec2 size = window_->pixelSize();
    glViewport(0, 0, size.x, size.y);
    stats_ = {};
    const SceneView view = SceneView::build(engine_, size.y > 0 ? float(size.x) / float(size.y) : 1.0f);
    stats_.culled = view.culled;
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.hasCamera) {
        drawSky(view);
        drawMeshes(view);
        drawShadows(view);
    }
    stats_.drawCalls += ui_->draw(engine_, float(size.x), float(size.y));
}

void Renderer::drawSky(const SceneView& view) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    sky_->use();
    sky_->set("uSkyTop", view.skyTop);
    sky_->set("uSkyBottom", view.skyBottom);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void Renderer::uploadInstances(const std::vector<MeshInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(), GL_STREAM_DRAW);
}

GpuMesh& Renderer::mesh(MeshShape shape, const Vec3& size) {
    auto& slot = meshes_[MeshKey{shape, size, {}}];
    if (!slot) slot = std::make_unique<GpuMesh>(MeshBuilder::build(shape, size), instanceBuffer_);
    return *slot;
}

void Renderer::drawMeshes(const SceneView& view) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The view mirrors z (the scene is left-handed, GL right-handed), so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    lit_->use();
    lit_->set("uViewProjection", view.viewProjection);
    lit_->set("uCameraPosition", view.cameraPosition);
    lit_->set("uToLight", view.toLight);
    lit_->set("uLightColor", view.lightColor);
    lit_->set("uAmbient", view.ambient);
    lit_->set("uFogColor", view.skyBottom);
    lit_->set("uFogRange", view.fogRange);
    lit_->set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [key, instances] : view.batches) {
        GpuMesh& m = mesh(key.shape, key.size);
        glBindTexture(GL_TEXTURE_2D, textures_->get(key.texture));
        lit_->set("uTiling", key.tiling);
        uploadInstances(instances);
        m.draw(instances.size());
        ++stats_.drawCalls;
        stats_.triangles += m.triangleCount() * instances.size();
    }
    glDisable(GL_CULL_FACE);
}

void Renderer::drawShadows(const SceneView& view) {
    if (view.shadows.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    shadow_->use();
    shadow_->set("uViewProjection", view.viewProjection);
    shadow_->set("uCameraPosition", view.cameraPosition);
    shadow_->set("uFogRange", view.fogRange);
    uploadInstances(view.shadows);
    shadowDisc_->draw(view.shadows.size());
    ++stats_.drawCalls;
    stats_.triangles += shadowDisc_->triangleCount() * view.shadows.size();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool Renderer::screenshot(const std::string& path, std::string& error) {
    draw();
    const glm::ivec2 size = window_->pixelSize();
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no pixels";
        return false;
    }
    std::vector<unsigned char> pixels(size_t(size.x) * size_t(size.y) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    flipRows(pixels.data(), size.x, size.y, 4);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sl
