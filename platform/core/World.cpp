/*
 * Forwards each call to the engine from Engine::get(), keeping no state here.
 */
#include "World.h"

namespace sl {

void World::destroy(GameObject& object) { Engine::get().destroy(object); }
void World::makePersistent(GameObject& object) { Engine::get().makePersistent(object); }
GameObject* World::find(std::string_view path) { return Engine::get().findObject(path); }

}  // namespace sl
