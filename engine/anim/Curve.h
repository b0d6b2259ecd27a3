#pragma once
// Keyframed values over time: linear between keys (optionally eased within each span), held flat
// before the first key and after the last.
#include <algorithm>
#include <vector>

#include "engine/anim/Ease.h"

namespace engine {

template <class T>
struct CurveKey {
  float time = 0.0f;
  T value{};
};

template <class T>
class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<CurveKey<T>> keys, Ease ease = Ease::Linear) : ease(ease) {
    for (const auto& k : keys) add(k.time, k.value);
  }

  Ease ease = Ease::Linear;

  // Keys stay sorted by time; a key at an existing time goes after it.
  void add(float time, T value) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey<T>& k) { return t < k.time; });
    keys_.insert(at, CurveKey<T>{time, value});
  }
  bool empty() const { return keys_.empty(); }
  const std::vector<CurveKey<T>>& keys() const { return keys_; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  T sample(float t) const {
    if (keys_.empty()) return T{};
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const CurveKey<T>& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float u = span > 0.0f ? evaluate(ease, (t - lo->time) / span) : 1.0f;
    return lo->value + (hi->value - lo->value) * u;
  }

 private:
  std::vector<CurveKey<T>> keys_;
};

// On/off steps: the value of the last key at or before t (the first key's value before it).
class StepCurve {
 public:
  StepCurve() = default;
  StepCurve(std::initializer_list<CurveKey<bool>> keys) {
    for (const auto& k : keys) add(k.time, k.value);
  }
  void add(float time, bool value) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey<bool>& k) { return t < k.time; });
    keys_.insert(at, CurveKey<bool>{time, value});
  }
  bool empty() const { return keys_.empty(); }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  bool sample(float t) const {
    if (keys_.empty()) return false;
    bool v = keys_.front().value;
    for (const auto& k : keys_) {
      if (k.time > t) break;
      v = k.value;
    }
    return v;
  }

 private:
  std::vector<CurveKey<bool>> keys_;
};

}  // namespace engine
