/*
 * Fingers on the screen become two axis values each frame: read finds what is held, onFrame
 * reduces that to a pedal and a steer value from -1 to 1, show fades the controls, and feed moves
 * the knob and writes the axes. The wheel's hold has a memory: wheelFinger_ and wheelStartAngle_
 * last from the press until that finger lifts. Disabling feeds zeros, so a control held at that
 * moment does not leave its axis pressed.
 */
#include "race/DrivingControls.h"

#include <algorithm>
#include <cmath>

#include "common/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {
// Whether the topmost widget under a finger is the control or lies inside it: a panel laid over the
// controls (the pause panel, the ramp jump's blocker) takes the finger instead.
bool under(const Ref<UIRect>& control, const Graphic* top) {
  if (!control || !top) return false;
  const GameObject& c = control->gameObject();
  return &top->gameObject() == &c || top->transform().isChildOf(c.transform());
}

// A finger 50 to the right of the centre gives d = (50, 0) and so 90 degrees.
float angleAt(const Rect& r, Vec2 p) {
  const Vec2 d = p - r.center();
  return glm::degrees(std::atan2(d.x, -d.y));  // 0 straight up, clockwise positive (screen y is down)
}

void setAlpha(const Ref<UIRect>& control, float alpha) {
  if (!control) return;
  if (auto* g = control->gameObject().getComponent<Graphic>()) g->color.a = alpha;
}
}  // namespace

void DrivingControls::onEnable() {
  const int type = Settings::getInt(keys::ControlType, 0);
  steering_ = type == 1 ? Steering::Wheel : Steering::Buttons;
  if (type != 0 && type != 1)
    Log::warning("DrivingControls: control type " + std::to_string(type) + " is not known; steering by buttons");
  if (steeringButtons) steeringButtons->setActive(steering_ == Steering::Buttons);
  if (wheel) wheel->gameObject().setActive(steering_ == Steering::Wheel);
  wheelFinger_ = -1;
}

void DrivingControls::onDisable() {
  wheelFinger_ = -1;
  feed(0.0f, 0.0f);
}

DrivingControls::Held DrivingControls::read() {
  Held held;
  UISystem* ui = UISystem::current();
  bool wheelFingerDown = false;
  for (int i = 0; ui && i < Input::touchCount(); ++i) {
    const Touch t = Input::getTouch(i);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    if (t.fingerId == wheelFinger_) {
      wheelFingerDown = true;
      continue;  // a finger turning the wheel steers it wherever it goes
    }
    // Pedals and buttons are tested afresh each frame, so a finger that slides off one lets it go
    // and a finger that slides onto one presses it.
    const Graphic* top = ui->raycast(t.position);
    held.gas = held.gas || under(gasPedal, top);
    held.brake = held.brake || under(brakePedal, top);
    if (steering_ == Steering::Buttons) {
      held.left = held.left || under(steerLeft, top);
      held.right = held.right || under(steerRight, top);
    } else if (wheelFinger_ < 0 && t.phase == TouchPhase::Began && under(wheel, top)) {
      wheelFinger_ = t.fingerId;
      // The angle at the press is the zero point, so the wheel does not jump when it is gripped
      // away from the top.
      wheelStartAngle_ = angleAt(wheel->screenRect(), t.position);
      wheelFingerDown = true;
    }
  }
  // The steering finger is not among this frame's live touches, so the wheel is free for a new
  // press.
  if (!wheelFingerDown) wheelFinger_ = -1;
  held.wheel = wheelFinger_ >= 0;
  return held;
}

// A finger that pressed at 170 degrees and is now at -170 differs by -340, which the remainder
// turns into 20; with a full lock of 90 that steers 0.22. With a dead zone of 0.08, turns under
// 7.2 degrees give 0. A wheelMaxAngle of 1 or less counts as 90, which also keeps the division
// from zero.
float DrivingControls::wheelTurn(const Vec2& finger) const {
  float turn = angleAt(wheel->screenRect(), finger) - wheelStartAngle_;
  turn = std::remainder(turn, 360.0f);  // the shorter way round, across the bottom of the wheel too
  const float maxAngle = wheelMaxAngle > 1.0f ? wheelMaxAngle : 90.0f;
  const float s = std::clamp(turn / maxAngle, -1.0f, 1.0f);
  return std::abs(s) < wheelDeadZone ? 0.0f : s;
}

void DrivingControls::onFrame() {
  const Held held = read();
  // Gas and brake held together cancel to 0, as left and right do below.
  const float pedal = (held.gas ? 1.0f : 0.0f) - (held.brake ? 1.0f : 0.0f);
  float steer = (held.right ? 1.0f : 0.0f) - (held.left ? 1.0f : 0.0f);
  if (held.wheel) {
    for (int i = 0; i < Input::touchCount(); ++i)
      if (const Touch t = Input::getTouch(i); t.fingerId == wheelFinger_) steer = wheelTurn(t.position);
  }
  show(held);
  feed(pedal, steer);
}

void DrivingControls::show(const Held& held) {
  const float on = 1.0f, off = releasedAlpha;
  setAlpha(gasPedal, held.gas ? on : off);
  setAlpha(brakePedal, held.brake ? on : off);
  setAlpha(steerLeft, held.left ? on : off);
  setAlpha(steerRight, held.right ? on : off);
  setAlpha(wheel, held.wheel ? on : off);
}

void DrivingControls::feed(float pedal, float steer) {
  if (wheelKnob && wheel) {
    // The knob's centre runs half its own width inside the rim: a wheel 200 wide with a knob of 40
    // gives a radius of 80, so the knob is at (0, 80) when straight and at (80, 0) at full right
    // lock of 90 degrees.
    const float radius = wheel->sizeDelta.x * 0.5f - wheelKnob->sizeDelta.x * 0.5f;
    const float a = glm::radians(steer * (wheelMaxAngle > 1.0f ? wheelMaxAngle : 90.0f));
    wheelKnob->anchoredPosition = {radius * std::sin(a), radius * std::cos(a)};
  }
  // Only a change is written, so a let-go control leaves the axis to the keys and the autopilot.
  if (pedal != pedal_) Input::setScreenAxis("Vertical", pedal);
  if (steer != steer_) Input::setScreenAxis("Horizontal", steer);
  pedal_ = pedal;
  steer_ = steer;
}
