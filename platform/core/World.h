#pragma once
// The loaded objects as game code reaches them.
#include <string_view>

#include "Engine.h"

namespace sl {

class GameObject;

class World {
public:
    // At the end of the frame; its components get no further calls from now on.
    static void destroy(GameObject& object);
    // Survives scene loads (the whole tree of its root).
    static void makePersistent(GameObject& object);
    static GameObject* find(std::string_view path);
    // The first live component of a class: its object is active in the hierarchy.
    template <class T>
    static T* findFirst() {
        return Engine::get().findFirst<T>();
    }
};

}  // namespace sl
