#pragma once
// Hands the heap's free pages back to the system. A scene load frees its parsed text
// and the scene before it in many small pieces between objects that stay; without
// this the allocator keeps those pages resident for the whole level.
namespace sl {

class FreedMemory {
public:
    // Cheap enough to run once a scene is in; a no-op where the C library cannot.
    static void giveBack();
};

}  // namespace sl
