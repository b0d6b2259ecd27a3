#pragma once
namespace engine::Time {

// Game seconds of the current frame (the step length inside a physics step).
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
// The game clock (the physics clock inside a physics step).
float time();
float unscaledTime();
double realtimeSinceStartup();
unsigned long frameCount();
float timeScale();
void setTimeScale(float scale);
bool inPhysicsStep();

}  // namespace engine::Time
