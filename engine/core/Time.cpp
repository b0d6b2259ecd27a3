/*
 * Forwards each time query, and the setting of the time scale, to the current engine. No state is
 * kept here, so the values switch with whichever engine is current at the moment of the call.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return Engine::current().fixedDeltaTime(); }
float Time::time() { return Engine::current().time(); }
float Time::unscaledTime() { return Engine::current().unscaledTime(); }
double Time::realtimeSinceStartup() { return Engine::current().realtime(); }
unsigned long Time::frameCount() { return Engine::current().frameCount(); }
float Time::timeScale() { return Engine::current().timeScale(); }
void Time::setTimeScale(float scale) { Engine::current().setTimeScale(scale); }
bool Time::inPhysicsStep() { return Engine::current().inPhysicsStep(); }

}  // namespace engine
