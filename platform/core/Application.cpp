/*
 * Forwards each call to the engine that Engine::get() returns and keeps no state of its own, so
 * game code needs no engine reference to use it.
 */
#include "Application.h"

#include "Engine.h"

namespace sl {

int Application::targetFrameRate() { return Engine::get().targetFrameRate(); }
void Application::setTargetFrameRate(int fps) { Engine::get().setTargetFrameRate(fps); }
void Application::quit() { Engine::get().requestQuit(); }
bool Application::isHeadless() { return Engine::get().options().headless; }
bool Application::isInterrupted() { return Engine::get().interrupted(); }
Signal<bool>& Application::interruptions() { return Engine::get().interruptions(); }

}  // namespace sl
