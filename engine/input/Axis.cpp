/*
 * Moves an axis's smoothed value towards its raw key value by a limited amount per update, and
 * supplies the default axes.
 */
#include "engine/input/Axis.h"

#include "engine/core/Math.h"

namespace engine {

void Axis::update(float rawInput, float dt) {
  raw = rawInput;
  if (raw != 0.0f) {
    // At value 0.8, raw -1, sensitivity 3 and dt 0.1, snapping gives -0.3 after this update;
    // without it the value would still be 0.5.
    if (snap && value != 0.0f && (value > 0) != (raw > 0)) value = 0.0f;
    value = moveTowards(value, raw, sensitivity * dt);
  } else {
    value = moveTowards(value, 0.0f, gravity * dt);
  }
}

std::vector<Axis> Axis::defaults() {
  auto make = [](std::string name, std::vector<Key> pos, std::vector<Key> neg, float rate, bool snap) {
    Axis a;
    a.name = std::move(name);
    a.positive = std::move(pos);
    a.negative = std::move(neg);
    a.gravity = a.sensitivity = rate;
    a.snap = snap;
    return a;
  };
  return {make("Horizontal", {Key::RightArrow, Key::D}, {Key::LeftArrow, Key::A}, 3.0f, true),
          make("Vertical", {Key::UpArrow, Key::W}, {Key::DownArrow, Key::S}, 3.0f, true),
          // A button more than an axis: it answers at once.
          make("Jump", {Key::Space}, {}, 1000.0f, false)};
}

}  // namespace engine
