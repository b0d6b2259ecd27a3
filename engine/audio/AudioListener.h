#pragma once
// The ear of the scene (on the rendering camera) and the master volume of everything heard.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // 0..1; out-of-range values are clamped, non-finite ones logged and ignored.
  static void setVolume(float volume);
  static float volume();
};

}  // namespace engine
