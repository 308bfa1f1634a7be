#pragma once
// The GL renderer of a windowed run. Each frame, in the engine's Render phase, it
// clears to the drawing camera's sky, draws every live, enabled MeshRenderer lit by
// the scene's light and tinted by fog (one instanced draw call per shape, size,
// texture and tiling), lays contact shadows under the casters, draws the UI on top and
// presents. Window events are pumped in the Input phase.
//
// Headless runs create none of this: no SDL video, no GL.
//
//   auto renderer = sl::Renderer::create(engine, error);  // after the engine exists
//   if (!renderer && !engine.options().headless) report(error);
//
// The renderer must go before the engine does.
#include <map>
#include <memory>
#include <string>

#include "render/SceneView.h"

namespace sl {

class Engine;
class GpuMesh;
class ShaderProgram;
class TextureCache;
class UiRenderer;
class Window;

class Renderer {
public:
    struct FrameStats {
        size_t drawCalls = 0;
        size_t triangles = 0;
        size_t culled = 0;  // renderers outside the view
    };

    // Null when headless (error stays empty) or when no window or GL could be had
    // (error says why).
    static std::unique_ptr<Renderer> create(Engine& engine, std::string& error, int width = 1280, int height = 720);
    // The renderer of this process; null when headless.
    static Renderer* current();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The scene as it is now, into the back buffer (no present).
    void draw();
    // Draws the scene as it is now and writes it as a PNG, before any swap.
    bool screenshot(const std::string& path, std::string& error);

    Window& window() { return *window_; }
    const std::string& glRendererName() const { return glRendererName_; }
    const FrameStats& lastFrame() const { return stats_; }

private:
    Renderer(Engine& engine, std::unique_ptr<Window> window);
    bool init(std::string& error);
    void drawSky(const SceneView& view);
    void drawMeshes(const SceneView& view);
    void drawShadows(const SceneView& view);
    void uploadInstances(const std::vector<MeshInstance>& instances);
    GpuMesh& mesh(MeshShape shape, const Vec3& size);

    Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<ShaderProgram> sky_, lit_, shadow_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<UiRenderer> ui_;
    std::map<MeshKey, std::unique_ptr<GpuMesh>> meshes_;
    std::unique_ptr<GpuMesh> shadowDisc_;
    unsigned emptyVertexArray_ = 0;
    unsigned instanceBuffer_ = 0;
    int inputHook_ = 0, renderHook_ = 0;
    std::string glRendererName_;
    FrameStats stats_;
};

}  // namespace sl
