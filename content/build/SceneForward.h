#pragma once
// Stands in for a scene whose screens are not built yet: moves on to another scene after a pause.
#include <string>

#include "engine/core/Engine.h"

namespace content {

class SceneForward : public engine::Behaviour {
 public:
  std::string next;
  float afterSeconds = 3.0f;
  void onStart() override;

 private:
  engine::Routine forward();
};

}  // namespace content
