#pragma once
// The GL renderer of a windowed run. Each frame, in the engine's Render phase, it
// draws every live, enabled MeshRenderer of the drawing camera's view lit by
// the scene's light and tinted by fog (one instanced draw call per shape, size,
// texture and tiling), shades them with the light's shadows (contact discs under the
// casters, or a shadow map rendered from the light first), fills what is left with
// the camera's sky, draws the UI on top and presents, timing each frame (frameTimes()).
// All of it goes into the window's game area (GameArea): an upright window shows the
// landscape picture in a band between black bars. The 3D view goes through an
// offscreen SceneTarget when it is multisampled or drawn at a render scale below 1
// (renderScale()); the UI is always drawn at the window's full size.
// Window events are pumped in the Input phase.
//
// Headless runs create none of this: no SDL video, no GL.
//
//   auto renderer = sl::Renderer::create(engine, error);  // after the engine exists
//   if (!renderer && !engine.options().headless) report(error);
//
// The renderer must go before the engine does.
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/Connection.h"
#include "render/FrameTimes.h"
#include "render/PresentLead.h"
#include "render/RenderScaleController.h"
#include "render/SceneView.h"
#include "render/Window.h"

namespace sl {

class Engine;
class GpuMesh;
class ProgramBinaryCache;
class ShaderProgram;
class SceneTarget;
class ShadowMap;
class TextureCache;
class UiRenderer;

class Renderer {
public:
    struct FrameStats {
        size_t drawCalls = 0;
        size_t triangles = 0;
        size_t culled = 0;  // renderers outside the view
    };

    // Null when headless (error stays empty) or when no window or GL could be had
    // (error says why). GL errors left by the set-up are logged.
    static std::unique_ptr<Renderer> create(Engine& engine, std::string& error, int width = 1280, int height = 720,
                                            GlApi api = GlApi::Desktop, const std::string& title = {});
    // The renderer of this process; null when headless.
    static Renderer* current();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The scene as it is now, into the back buffer (no present), its 3D view at
    // `scale` of the game area's size and the UI at full size.
    void draw(double scale = 1);
    // Draws and presents the scene as it is, before the first frame has run, so the
    // window shows the boot picture while that frame does its work. It is the first
    // present, but not a timed frame. Does nothing once a frame has been presented.
    void showFirstPicture();
    // Draws the scene as it is now and writes it as a PNG, before any swap.
    bool screenshot(const std::string& path, std::string& error);

    // Multisampling of the 3D pass: the samples per pixel (0 or 1: none), as many as the
    // driver allows. It starts at defaultSamples on a GPU and off on a software rasteriser.
    static constexpr int defaultSamples = 4;
    void setAntiAliasing(int samples);
    int antiAliasing() const { return antiAliasSamples_; }
    // The scale of the 3D view: automatic from the presented frames' work, or fixed.
    // A screenshot is drawn at full size unless it is fixed.
    RenderScaleController& renderScale() { return renderScale_; }
    // Where presenting waits for no GPU (a page), the caller measures each frame's work
    // (addFrameWork) and the presents' own timing no longer feeds the scale.
    void measureWorkElsewhere() { workElsewhere_ = true; }
    void addFrameWork(double seconds);

    // While presents are held, each frame's picture is finished (glFinish) but not
    // swapped; presentHeld() swaps it, so that a paced loop can put the picture up on
    // its frame's due time however long the frame's work took. A held frame's work is
    // its own time without the wait before its swap. Turning holding off presents
    // what is held.
    void holdPresents(bool on);
    // `holdUntilDue`, when given, runs once the copy is done and before the present
    // counts as done: the wait for the due time that a display's refresh would make.
    // It is not part of the frame's work.
    void presentHeld(const std::function<void()>& holdUntilDue = {});
    // How long before its due time a held picture's swap should start (PresentLead).
    PresentLead::Duration presentLead() const { return presentLead_.lead(); }
    // Holding stops, but what is held waits for presentHeld() on its due time (a paced
    // schedule that carries on across console commands); a frame drawn meanwhile
    // without holding replaces it.
    void stopHoldingKeepHeld() { holdPresents_ = false; }

    Window& window() { return *window_; }
    const std::string& glRendererName() const { return glRendererName_; }
    const std::string& glVersion() const { return glVersion_; }
    const FrameStats& lastFrame() const { return stats_; }
    // The size the offscreen 3D target holds buffers for; 0x0 while the view is drawn
    // straight into the window.
    glm::ivec2 offscreenSize() const;
    // Off by default: asking GL for errors can stall a phone's driver. On, every drawn
    // frame is followed by the ask, and each error is logged.
    void checkGlErrorsEveryFrame(bool on) { checkEveryFrame_ = on; }
    // GL errors seen by the checks so far.
    size_t glErrors() const { return glErrors_; }
    // Every presented frame's timing since the last take.
    FrameTimes& frameTimes() { return frameTimes_; }
    // When the first frame's swap returned (steady clock, which is the system's
    // monotonic clock, so another process can compare it with its own); none before.
    std::optional<std::chrono::steady_clock::time_point> firstPresent() const { return firstPresent_; }

private:
    // The GL programs, each built the first time a frame needs it, so that the first
    // picture waits only for the ones it draws with.
    enum class Program { Sky, Lit, LitPlain, LitMapped, LitMappedPlain, Shadow, Depth, Count };
    static Program litProgram(bool mapped, bool textured);

    Renderer(Engine& engine, std::unique_ptr<Window> window);
    // Null (and said once in the log) when it does not build.
    const ShaderProgram* program(Program which);
    void setLitUniforms(const ShaderProgram& lit, const SceneView& view, bool mapped) const;
    bool init(std::string& error);
    // The sky from height `from` up (as SceneView::horizonLow) in the viewport it is drawn in.
    void drawSky(const SceneView& view, float from, const glm::ivec4& viewport);
    static glm::vec3 skyColourAt(const SceneView& view, float height);
    void drawShadowMap(const SceneView& view, const glm::ivec4& viewport);  // restores the viewport
    ShadowMap* shadowMap();  // made on first use
    void drawMeshes(const SceneView& view, const std::map<MeshKey, std::vector<MeshInstance>>& batches);
    void drawTranslucent(const SceneView& view);
    void drawShadows(const SceneView& view);
    void present();
    void finishHeld();
    void record(std::chrono::steady_clock::duration work);
    void takeGlErrors(const char* when);
    void logFrameTimes();
    void uploadInstances(const std::vector<MeshInstance>& instances);
    GpuMesh& mesh(const MeshKey& key);

    Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<ProgramBinaryCache> programCache_;  // programs linked in earlier runs
    std::array<std::unique_ptr<ShaderProgram>, size_t(Program::Count)> programs_;
    std::array<bool, size_t(Program::Count)> programFailed_{};
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<SceneTarget> sceneTarget_;
    int antiAliasSamples_ = 0;
    RenderScaleController renderScale_;
    PresentLead presentLead_;
    bool holdPresents_ = false, held_ = false;
    bool workElsewhere_ = false;
    std::chrono::steady_clock::duration heldWork_{};
    bool shadowMapFailed_ = false;
    // How much of the sunlight a mapped shadow takes away.
    static constexpr float shadowStrength = 0.75f;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<UiRenderer> ui_;
    std::map<MeshKey, std::unique_ptr<GpuMesh>> meshes_;
    // Renderers' own meshes (strips), uploaded once each; dropped when their renderer lets go.
    struct OwnGpuMesh {
        std::weak_ptr<const MeshData> source;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::map<const MeshData*, OwnGpuMesh> ownMeshes_;
    std::unique_ptr<GpuMesh> shadowDisc_;
    unsigned emptyVertexArray_ = 0;
    unsigned instanceBuffer_ = 0;
    Connection inputHook_, renderHook_;
    std::string glRendererName_, glVersion_;
    FrameStats stats_;
    bool checkEveryFrame_ = false;
    size_t glErrors_ = 0;
    FrameTimes frameTimes_;
    std::chrono::steady_clock::time_point frameStart_{}, lastPresent_{};
    std::optional<std::chrono::steady_clock::time_point> firstPresent_;
    bool framePresented_ = false;  // by a frame, not by showFirstPicture()
};

}  // namespace sl
