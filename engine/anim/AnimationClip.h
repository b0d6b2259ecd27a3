#pragma once
// A named state's clip: tracks over time on the animator's object or its descendants, addressed by a
// child path ("" is the animator's own object, "Panel/Title" walks down by names).
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {


enum class VectorProperty { LocalPosition, LocalScale, LocalEulerAngles };

// A Vec3 over time, written to the target's transform, or through `setter` when one is given (a UI
// rect's anchored position, say, so this library needs no UI types).
struct VectorTrack {
  std::string path;
  VectorProperty property = VectorProperty::LocalPosition;
  Curve<Vec3> curve;
  std::function<void(GameObject&, Vec3)> setter;
};

// A setter for a UI rect's anchored position (x, y), for any rect type with `anchoredPosition`:
// `track.setter = anchoredPositionOf<UIRect>();` keeps this library free of UI types.
template <class Rect>
std::function<void(GameObject&, Vec3)> anchoredPositionOf() {
  return [](GameObject& o, Vec3 p) {
    if (auto* r = o.getComponent<Rect>()) r->anchoredPosition = Vec2(p.x, p.y);
  };
}

struct FloatTrack {
  std::string path;
  Curve<float> curve;
  std::function<void(GameObject&, float)> setter;
};

// Colour or alpha of every tintable on the target (and its descendants unless told otherwise). A panel
// faded through a canvas group on its root wants includeChildren off, or its widgets fade twice.
struct ColorTrack {
  std::string path;
  Curve<Vec4> curve;
  bool includeChildren = true;
};
struct AlphaTrack {
  std::string path;
  Curve<float> curve;
  bool includeChildren = true;
};

struct ActivationTrack {
  std::string path;
  StepCurve active;
};

// Fires the animator's event of that name, or else a call registered under that name by a behaviour on
// the animator's object.
struct AnimationEvent {
  float time = 0.0f;
  std::string name;
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  float length = -1.0f;  // below 0: the last key or event
  std::vector<VectorTrack> vectors;
  std::vector<FloatTrack> floats;
  std::vector<ColorTrack> colors;
  std::vector<AlphaTrack> alphas;
  std::vector<ActivationTrack> activations;
  std::vector<AnimationEvent> events;

  float duration() const;
};

}  // namespace engine
