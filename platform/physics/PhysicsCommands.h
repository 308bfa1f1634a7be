#pragma once
// The physics layer's console commands:
//   enter OBJ / exit OBJ   the first live collision shape on a live object tagged
//                          "Player" enters / leaves OBJ's trigger volume, told to both
//                          sides exactly as the physics world tells them
//   get kinematic OBJ      true / false
//   get drag OBJ           the linear drag
//   get locks OBJ          six 0/1 flags: position x y z, rotation x y z
//   get velocity OBJ       three floats
//   get triggers           the objects with a live trigger volume, which enter and
//                          exit accept, in scene order (the active scene's first)
// The other `get` commands read the Rigidbody on OBJ.
namespace sl {

struct CommandLayer;

class PhysicsCommands {
public:
    static CommandLayer layer();
};

}  // namespace sl
