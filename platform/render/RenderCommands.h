#pragma once
// The render layer's console commands:
//   screenshot FILE   the current frame as PNG
//   get camera OBJ    whether the Camera on OBJ is switched on
//   get renderer OBJ  whether the MeshRenderer on OBJ is switched on
//   get texture REF.field  the main texture of the material that field holds
//   get frame-times   timing of the frames presented since the last ask (JSON)
//   get renderer-info the GL renderer and version, and when the first frame was shown
//   play S            S seconds of frames in real time, paced as the windowed game
// screenshot, get frame-times, get renderer-info and play answer err when headless.
namespace sl {

struct CommandLayer;
class Renderer;

class RenderCommands {
public:
    static CommandLayer layer();
    // The window's renderer, for commands of a window only; CommandError when headless.
    static Renderer& windowRenderer();
};

}  // namespace sl
