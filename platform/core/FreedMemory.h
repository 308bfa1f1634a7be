#pragma once
// Hands the heap's free pages back to the system. A scene load frees its parsed text
// and the scene before it in many small pieces between objects that stay; without
// this the allocator keeps those pages resident for the whole level.
// Large blocks (1 MB and up: a scene file's text, the picture buffers) get pages of
// their own, returned the moment they are freed; left to itself, glibc raises that
// bound after the first such block is freed and puts the next ones in the heap, where
// the holes they leave stay resident (about 1 MB in a level).
namespace sl {

class FreedMemory {
public:
    // Cheap enough to run once a scene is in; a no-op where the C library cannot.
    static void giveBack();
    // Once, before the first allocation that matters.
    static void keepLargeBlocksApart();
};

}  // namespace sl
