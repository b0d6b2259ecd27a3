#pragma once

namespace engine {

// A subsystem that hooks into the frame (physics world, renderer, audio, input, navigation).
class Module {
 public:
  virtual ~Module() = default;
  virtual void beginFrame() {}                 // before pending starts (input polling)
  virtual void physicsStep(float /*dt*/) {}    // after every onPhysicsStep: step the world, send contacts
  virtual void render() {}                     // after onAfterFrame
  virtual void endFrame() {}                   // after pending destroys and scene loads
  virtual void sceneLoaded() {}                // after a new scene is built and woken
  virtual void applicationPause(bool /*paused*/) {}
};

}  // namespace engine
