#pragma once
// The lip of a ramp: the player's jump blocks the driving controls, cuts to the jump camera, runs in
// deep slow motion for a moment and eases back to normal speed.
#include "engine/core/Engine.h"

class RampJump : public engine::Behaviour {
 public:
  // Set when the player takes a ramp; cleared by a heavy landing on sand. Kept across scenes.
  static bool isAirborne;
  // Raised at the end of the slow motion; while set, the ramps ease the time scale back to 1.
  static bool changeToMainCamNow;

  float slowMoTime = 1.0f;  // real seconds of deep slow motion
  float duration = 3.0f;    // real seconds of easing back

  RampJump();
  void onFrame() override;
  void onTriggerEnter(engine::Collider& other) override;
  engine::Routine BackToNormalCam(float slowMoSeconds);
  void EnableControls();

  float easing() const { return elapsedTime; }

 private:
  void endJump();

  float elapsedTime = 0.0f;
};
