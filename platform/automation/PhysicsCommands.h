#pragma once
// The physics layer's console commands:
//   enter OBJ / exit OBJ   the first live collision shape on a live object tagged
//                          "Player" enters / leaves OBJ's trigger volume, told to both
//                          sides exactly as the physics world tells them
//   get kinematic OBJ      true / false
//   get drag OBJ           the linear drag
//   get locks OBJ          six 0/1 flags: position x y z, rotation x y z
//   get velocity OBJ       three floats
// The `get` commands read the Rigidbody on OBJ.
namespace sl {

class CommandRegistry;

class PhysicsCommands {
public:
    static void install(CommandRegistry& registry);
    // Its command names, for a console without this layer (PendingCommands).
    static void reserve(CommandRegistry& registry);
};

}  // namespace sl
