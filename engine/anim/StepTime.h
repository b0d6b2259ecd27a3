#pragma once
#include "engine/core/Time.h"

namespace engine {

// The frame's step for animations: game time, or real time for menus that run while the game is paused.
inline float animationDelta(bool unscaled) { return unscaled ? Time::unscaledDeltaTime() : Time::deltaTime(); }

}  // namespace engine
