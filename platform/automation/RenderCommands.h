#pragma once
// The render layer's console commands:
//   screenshot FILE   the current frame as PNG (err when headless)
//   get camera OBJ    whether the Camera on OBJ is switched on
//   get renderer OBJ  whether the MeshRenderer on OBJ is switched on
//   get texture REF.field  the main texture of the material that field holds
namespace sl {

class CommandRegistry;

class RenderCommands {
public:
    static void install(CommandRegistry& registry);
};

}  // namespace sl
