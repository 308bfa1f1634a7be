#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "GlCallCounts.h"

#include <cstdio>
#include <vector>

#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/Paths.h"
#include "render/GpuMesh.h"
#include "render/PixelRows.h"
#include "render/PngFile.h"
#include "render/ProgramBinaryCache.h"
#include "render/ShaderProgram.h"
#include "render/RasterThreadPlacement.h"
#include "render/SceneTarget.h"
#include "render/ShadowMap.h"
#include "render/TextureCache.h"
#include "render/UiRenderer.h"
#include "render/Window.h"
#include "ui/GameArea.h"

namespace sl {

namespace {

Renderer* currentRenderer = nullptr;

const char* glErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "(unknown)";
    }
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(Engine& engine, std::string& error, int width, int height, GlApi api,
                                           const std::string& title) {
    error.clear();
    if (engine.options().headless) return nullptr;
    if (currentRenderer) {
        error = "a renderer exists already";
        return nullptr;
    }
    auto window = Window::open(title, width, height, api, error);
    if (!window) return nullptr;
    std::unique_ptr<Renderer> renderer(new Renderer(engine, std::move(window)));
    if (!renderer->init(error)) return nullptr;
    return renderer;
}

Renderer* Renderer::current() { return currentRenderer; }

Renderer::Renderer(Engine& engine, std::unique_ptr<Window> window) : engine_(engine), window_(std::move(window)) {
    currentRenderer = this;
    GlCallCounts::install();  // the window's context is current
}

Renderer::~Renderer() {
    logFrameTimes();
    inputHook_.disconnect();
    renderHook_.disconnect();
    // GL objects go while the context still exists.
    ui_.reset();
    meshes_.clear();
    ownMeshes_.clear();
    shadowDisc_.reset();
    textures_.reset();
    shadowMap_.reset();
    sceneTarget_.reset();
    for (auto& p : programs_) p.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVertexArray_) glDeleteVertexArrays(1, &emptyVertexArray_);
    window_.reset();
    currentRenderer = nullptr;
}

// Rasterisers on the CPU, where every sample is paid for in full: llvmpipe's 3D frame
// costs about 2.5 times as much with 4 samples (docs/performance.md).
static bool softwareRasteriser(const std::string& name) {
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

void Renderer::setAntiAliasing(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    antiAliasSamples_ = samples > 1 ? std::min(samples, int(most)) : 0;
}

bool Renderer::init(std::string& error) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glRendererName_ = name ? name : "unknown";
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion_ = version ? version : "unknown";
    sceneTarget_ = std::make_unique<SceneTarget>();
    const bool software = softwareRasteriser(glRendererName_);
    setAntiAliasing(software ? 0 : defaultSamples);
    // Measured at 1920x1080 on two cores of llvmpipe: every scale below 1 made the frame
    // dearer (its upscale is a full-screen pass of its own).
    renderScale_.setDropsCanPay(!software);
    if (software) {
        if (const size_t placed = RasterThreadPlacement::spread())
            DebugLog::log("software rasteriser on few cores: " + std::to_string(placed) + " worker threads given a core each");
    }
    const std::string cacheFolder = Paths::cacheFolder("shaders");
    programCache_ = std::make_unique<ProgramBinaryCache>(cacheFolder);
    ui_ = UiRenderer::create(error, programCache_.get());
    if (!ui_) return false;
    // Blending two mip levels costs a software rasteriser a good share of a frame's
    // work; a GPU's texture units do it for nothing.
    textures_ = std::make_unique<TextureCache>(engine_.options().assetRoot, !software);
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    shadowDisc_ = std::make_unique<GpuMesh>(MeshBuilder::plane({2, 0, 2}), instanceBuffer_);
    inputHook_ = engine_.phase(FramePhase::Input).connect([this](double) {
        frameStart_ = std::chrono::steady_clock::now();
        window_->pumpEvents();
    });
    renderHook_ = engine_.phase(FramePhase::Render).connect([this](double) {
        draw(renderScale_.scale());
        if (holdPresents_) finishHeld();
        else present();
        if (checkEveryFrame_) takeGlErrors("in a frame");
    });
    takeGlErrors("after set-up");
    return true;
}

// GL keeps one flag per kind of error until asked, so a few asks take them all.
void Renderer::takeGlErrors(const char* when) {
    for (int i = 0; i < 8; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        ++glErrors_;
        char line[96];
        std::snprintf(line, sizeof line, "GL error %s (0x%04x) %s", glErrorName(e), e, when);
        DebugLog::error(line);
    }
}

Renderer::Program Renderer::litProgram(bool mapped, bool textured) {
    if (mapped) return textured ? Program::LitMapped : Program::LitMappedPlain;
    return textured ? Program::Lit : Program::LitPlain;
}

const ShaderProgram* Renderer::program(Program which) {
    struct Source {
        const char* name;
        std::vector<std::string> defines;
    };
    static const Source sources[] = {{"sky", {}},
                                     {"lit", {}},
                                     {"lit", {"PLAIN"}},
                                     {"lit", {"SHADOW_MAP"}},
                                     {"lit", {"SHADOW_MAP", "PLAIN"}},
                                     {"shadow", {}},
                                     {"depth", {}}};
    const size_t i = size_t(which);
    if (!programs_[i] && !programFailed_[i]) {
        std::string error;
        programs_[i] = ShaderProgram::build(sources[i].name, error, sources[i].defines, programCache_.get());
        if (!programs_[i]) DebugLog::error("shader: " + error + "; what it draws is left out");
        programFailed_[i] = !programs_[i];
    }
    return programs_[i].get();
}

// One line at the end of a windowed session, so that the pacing of a normal run can
// be read without any flag.
void Renderer::logFrameTimes() {
    const FrameTimes::Summary s = frameTimes_.take();
    if (s.frames < 2) return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames: %zu presented; work median %.2f ms, p99 %.2f ms; interval median %.2f ms, p99 %.2f ms",
                  s.frames, s.workMedian, s.workP99, s.intervalMedian, s.intervalP99);
    DebugLog::log(line);
}

void Renderer::present() {
    held_ = false;
    window_->present();
    record(std::chrono::steady_clock::now() - frameStart_);
}

// The picture is finished now, so that what the frame cost is known and the swap on
// its due time only has to copy it out.
void Renderer::finishHeld() {
    glFinish();
    heldWork_ = std::chrono::steady_clock::now() - frameStart_;
    held_ = true;
}

void Renderer::holdPresents(bool on) {
    if (!on) presentHeld();
    holdPresents_ = on;
}

void Renderer::presentHeld(const std::function<void()>& holdUntilDue) {
    if (!held_) return;
    held_ = false;
    const auto swapStart = std::chrono::steady_clock::now();
    window_->present();
    const auto swapTook = std::chrono::steady_clock::now() - swapStart;
    presentLead_.add(swapTook);
    if (holdUntilDue) holdUntilDue();
    record(heldWork_ + swapTook);
}

void Renderer::record(std::chrono::steady_clock::duration workTime) {
    const auto now = std::chrono::steady_clock::now();
    const double work = std::chrono::duration<double>(workTime).count();
    frameTimes_.add(work, framePresented_ ? std::chrono::duration<double>(now - lastPresent_).count() : -1);
    if (!workElsewhere_) renderScale_.add(work, engine_.frameSeconds());
    if (!firstPresent_) firstPresent_ = now;
    GlCallCounts::frameEnded();
    framePresented_ = true;
    lastPresent_ = now;
}

void Renderer::addFrameWork(double seconds) { renderScale_.add(seconds, engine_.frameSeconds()); }

void Renderer::showFirstPicture() {
    if (firstPresent_) return;
    draw(renderScale_.scale());
    window_->present();
    firstPresent_ = std::chrono::steady_clock::now();
    if (checkEveryFrame_) takeGlErrors("in the first picture");
}

// The 3D view's size in pixels at `scale` of the game area, never less than one.
static glm::ivec2 scaledSize(const ScreenRect& area, double scale) {
    return {std::max(1, int(std::lround(area.width * scale))), std::max(1, int(std::lround(area.height * scale)))};
}

void Renderer::draw(double scale) {
    const glm::ivec2 size = window_->pixelSize();
    const ScreenRect area = GameArea::of(float(size.x), float(size.y));
    // GL counts viewport rows from the bottom; the area is whole pixels.
    const glm::ivec4 viewport(int(area.x), size.y - int(area.bottom()), int(area.width), int(area.height));
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    stats_ = {};
    const SceneView view = SceneView::build(engine_, area.height > 0 ? area.width / area.height : 1.0f);
    stats_.culled = view.culled;
    glDepthMask(GL_TRUE);
    // Bars around a letterboxed area are cleared black, and the sky then covers the whole
    // area. Filling the window, the sky is drawn only above the horizon (a depth test for
    // every pixel below it, which the road and the ground cover, is much of what the sky
    // costs a software renderer) and what the meshes leave below it is cleared to the
    // sky's colour along that line: a whole-target clear costs next to nothing.
    const bool fillsWindow = area.width == float(size.x) && area.height == float(size.y);
    const float skyFrom = view.hasCamera && fillsWindow ? SceneView::horizonLow(view.viewProjection, view.cameraPosition) : -1;
    const glm::vec3 below = fillsWindow ? skyColourAt(view, skyFrom) : glm::vec3(0);
    glClearColor(below.r, below.g, below.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.hasCamera) {
        if (view.shadowKind == ShadowKind::Map) drawShadowMap(view, viewport);
        const glm::ivec2 scene = scaledSize(area, scale);
        const bool wantsTarget = antiAliasSamples_ > 1 || scene != glm::ivec2(viewport.z, viewport.w);
        const bool offscreen = wantsTarget && sceneTarget_->prepare(scene.x, scene.y, antiAliasSamples_);
        // Back at full size, the target's buffers would only sit in memory.
        if (!wantsTarget) sceneTarget_->release();
        if (offscreen) {
            sceneTarget_->bind();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // The sky goes after the meshes, at the far plane, so it only shades what they leave uncovered.
        drawMeshes(view, view.batches);
        drawSky(view, skyFrom, offscreen ? glm::ivec4(0, 0, scene.x, scene.y) : viewport);
        drawShadows(view);
        drawTranslucent(view);
        if (offscreen) sceneTarget_->present(viewport.x, viewport.y, viewport.z, viewport.w);
    }
    // The UI is laid out in window pixels (its canvases fill the area themselves).
    glViewport(0, 0, size.x, size.y);
    stats_.drawCalls += ui_->draw(engine_, float(size.x), float(size.y), *textures_);
}

// The sky's gradient runs from skyBottom at the bottom of the view to skyTop at its top.
glm::vec3 Renderer::skyColourAt(const SceneView& view, float height) {
    return glm::mix(view.skyBottom, view.skyTop, std::clamp((height + 1) / 2, 0.0f, 1.0f));
}

void Renderer::drawSky(const SceneView& view, float from, const glm::ivec4& viewport) {
    const ShaderProgram* sky = program(Program::Sky);
    if (!sky || from >= 1) return;
    // Whole rows from the one the horizon's lowest point falls in.
    const int bottom = std::clamp(int(std::floor((from + 1) / 2 * float(viewport.w))), 0, viewport.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y + bottom, viewport.z, viewport.w - bottom);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky->use();
    sky->set("uSkyTop", view.skyTop);
    sky->set("uSkyBottom", view.skyBottom);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats_.drawCalls;
}

void Renderer::uploadInstances(const std::vector<MeshInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(), GL_STREAM_DRAW);
}

GpuMesh& Renderer::mesh(const MeshKey& key) {
    if (key.ownMesh) {
        OwnGpuMesh& own = ownMeshes_[key.ownMesh.get()];
        // The same address may hold a newer mesh once an older one was freed.
        if (!own.gpu || own.source.lock() != key.ownMesh) {
            own.source = key.ownMesh;
            own.gpu = std::make_unique<GpuMesh>(*key.ownMesh, instanceBuffer_);
        }
        return *own.gpu;
    }
    MeshKey shapeOnly;  // one mesh per shape and size, whatever its texture
    shapeOnly.shape = key.shape;
    shapeOnly.size = key.size;
    auto& slot = meshes_[shapeOnly];
    if (!slot) slot = std::make_unique<GpuMesh>(MeshBuilder::build(key.shape, key.size), instanceBuffer_);
    return *slot;
}

glm::ivec2 Renderer::offscreenSize() const { return sceneTarget_ ? sceneTarget_->size() : glm::ivec2(0); }

ShadowMap* Renderer::shadowMap() {
    if (!shadowMap_ && !shadowMapFailed_) {
        std::string error;
        shadowMap_ = ShadowMap::create(SceneView::shadowMapSize, error);
        if (!shadowMap_) DebugLog::warning(error + "; shadows are left out");
        shadowMapFailed_ = !shadowMap_;
    }
    return shadowMap_.get();
}

void Renderer::drawShadowMap(const SceneView& view, const glm::ivec4& viewport) {
    ShadowMap* map = shadowMap();
    const ShaderProgram* depth = program(Program::Depth);
    if (!map || !depth) return;
    map->beginWriting();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    // Pushed back a little, so that lit surfaces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2);
    depth->use();
    depth->set("uViewProjection", view.lightViewProjection);
    for (const auto& [key, instances] : view.casters) {
        GpuMesh& m = mesh(key);
        uploadInstances(instances);
        m.draw(instances.size());
        ++stats_.drawCalls;
        stats_.triangles += m.triangleCount() * instances.size();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
}

void Renderer::setLitUniforms(const ShaderProgram& lit, const SceneView& view, bool mapped) const {
    lit.use();
    lit.set("uViewProjection", view.viewProjection);
    lit.set("uCameraPosition", view.cameraPosition);
    lit.set("uToLight", view.toLight);
    lit.set("uLightColor", view.lightColor);
    lit.set("uAmbient", view.ambient);
    lit.set("uFogColor", view.skyBottom);
    lit.set("uFogRange", view.fogRange);
    lit.set("uTexture", 0);
    if (!mapped) return;
    lit.set("uShadowMap", 1);
    lit.set("uShadowStrength", shadowStrength);
    lit.set("uLightViewProjection", view.lightViewProjection);
}

// Over everything opaque, blended, without writing depth: what lies behind shows through.
void Renderer::drawTranslucent(const SceneView& view) {
    if (view.translucent.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawMeshes(view, view.translucent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::drawMeshes(const SceneView& view, const std::map<MeshKey, std::vector<MeshInstance>>& batches) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The view mirrors z (the scene is left-handed, GL right-handed), so outward faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const bool mapped = view.shadowKind == ShadowKind::Map && shadowMap_;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mapped ? shadowMap_->texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    std::erase_if(ownMeshes_, [](const auto& entry) { return entry.second.source.expired(); });
    const ShaderProgram* current = nullptr;
    for (const auto& [key, instances] : batches) {
        // Untextured meshes take a variant without the texture lookup, one less per fragment.
        const ShaderProgram* lit = program(litProgram(mapped, !key.texture.empty()));
        if (!lit) continue;
        if (lit != current) setLitUniforms(*lit, view, mapped);
        current = lit;
        GpuMesh& m = mesh(key);
        if (!key.texture.empty()) glBindTexture(GL_TEXTURE_2D, textures_->get(key.texture));
        lit->set("uTiling", key.tiling);
        uploadInstances(instances);
        m.draw(instances.size());
        ++stats_.drawCalls;
        stats_.triangles += m.triangleCount() * instances.size();
    }
    glDisable(GL_CULL_FACE);
}

void Renderer::drawShadows(const SceneView& view) {
    const ShaderProgram* shadow = view.shadows.empty() ? nullptr : program(Program::Shadow);
    if (!shadow) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    shadow->use();
    shadow->set("uViewProjection", view.viewProjection);
    shadow->set("uCameraPosition", view.cameraPosition);
    shadow->set("uFogRange", view.fogRange);
    uploadInstances(view.shadows);
    shadowDisc_->draw(view.shadows.size());
    ++stats_.drawCalls;
    stats_.triangles += shadowDisc_->triangleCount() * view.shadows.size();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool Renderer::screenshot(const std::string& path, std::string& error) {
    // A still is drawn at full size unless a scale was fixed: what the frame rate
    // asks of the moving picture does not apply to it.
    draw(renderScale_.automatic() ? 1.0 : renderScale_.scale());
    const glm::ivec2 size = window_->pixelSize();
    if (size.x <= 0 || size.y <= 0) {
        error = "the window has no pixels";
        return false;
    }
    std::vector<unsigned char> pixels(size_t(size.x) * size_t(size.y) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (checkEveryFrame_) takeGlErrors("in a screenshot");
    flipRows(pixels.data(), size.x, size.y, 4);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
    return PngFile::write(path, size.x, size.y, pixels.data(), error);
}

}  // namespace sl
