#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::current() {
  // One look for the one scene on show.
  static RenderSettings settings;
  return settings;
}

void RenderSettings::reset() { current() = RenderSettings{}; }

}  // namespace engine
