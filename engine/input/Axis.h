#pragma once
// A named input axis driven by keys: its raw value is -1, 0 or 1 from what is held; its smoothed
// value moves towards that at `sensitivity` a second, falls back to 0 at `gravity` a second and, with
// `snap`, jumps to 0 first when the keys reverse.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct Axis {
  std::string name;
  std::vector<Key> positive;
  std::vector<Key> negative;
  float gravity = 3.0f;
  float sensitivity = 3.0f;
  bool snap = true;

  float raw = 0.0f;
  float value = 0.0f;
  std::optional<float> override;
  // What on-screen controls press (-1..1): taken with the keys, as if they were held.
  float screen = 0.0f;

  // raw: the key state this frame (+1 / -1 / 0); dt: seconds since the last frame.
  void update(float rawInput, float dt);
  float smoothed() const { return override ? *override : value; }
  float rawValue() const { return override ? *override : raw; }

  // Horizontal, Vertical and Jump with their keyboard mappings.
  static std::vector<Axis> defaults();
};

}  // namespace engine
