/*
 * Forwards to the running engine, apart from version(), which comes from a macro;
 * Engine::current() aborts when there is none, so the other calls need a live Engine.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::string Application::version() { return OFFROAD_VERSION; }
void Application::quit() {
  Log::info("Application quit requested");
  Engine::current().requestQuit();
}
bool Application::isQuitting() { return Engine::current().quitRequested(); }
int Application::targetFrameRate() { return Engine::current().targetFrameRate(); }
void Application::setTargetFrameRate(int fps) { Engine::current().setTargetFrameRate(fps); }

}  // namespace engine
