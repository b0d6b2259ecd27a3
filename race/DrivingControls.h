#pragma once
// The race screen's on-screen driving controls: gas and brake pedals, and steering by two buttons or
// a wheel as the settings' control type says. Each finger on a control holds it, so pedals and
// steering work together on a touch screen; the mouse stands in for one finger. They press the same
// input axes as the keys, so the truck's input handler, the camera's lean into turns and the keys all
// see one input.
#include "engine/core/Engine.h"

namespace engine {
class UIRect;
}

class DrivingControls : public engine::Behaviour {
 public:
  enum class Steering { Buttons = 0, Wheel = 1 };

  engine::Ref<engine::UIRect> gasPedal, brakePedal;
  engine::Ref<engine::UIRect> steerLeft, steerRight;
  engine::Ref<engine::GameObject> steeringButtons;  // holds the two steering buttons
  engine::Ref<engine::UIRect> wheel;                // turned by a finger that presses it
  engine::Ref<engine::UIRect> wheelKnob;            // shows the wheel's turn on its rim
  float wheelMaxAngle = 90.0f;                      // degrees of turn for full lock
  float wheelDeadZone = 0.08f;
  float releasedAlpha = 0.55f;                      // controls not held show see-through

  Steering steering() const { return steering_; }
  float steerValue() const { return steer_; }
  float pedalValue() const { return pedal_; }

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;

 private:
  struct Held {
    bool gas = false, brake = false, left = false, right = false, wheel = false;
  };
  Held read();
  float wheelTurn(const engine::Vec2& finger) const;
  void show(const Held& held);
  void feed(float pedal, float steer);

  Steering steering_ = Steering::Buttons;
  int wheelFinger_ = -1;
  float wheelStartAngle_ = 0.0f;
  float steer_ = 0.0f;
  float pedal_ = 0.0f;
};
