/*
 * Passes scene changes to the engine's SceneSwitcher; either load call returns while the old scene
 * is still the active one.
 */
#include "SceneManager.h"

#include "Engine.h"
#include "Scene.h"
#include "SceneSwitcher.h"

namespace sl {

void SceneManager::loadScene(const std::string& name) { Engine::get().scenes().load(name, true); }
AsyncOperation SceneManager::loadSceneAsync(const std::string& name) { return Engine::get().scenes().load(name, false); }
std::string SceneManager::activeSceneName() { return Engine::get().activeScene().name(); }

}  // namespace sl
