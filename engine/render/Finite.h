#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// Matrices from game code are checked before they reach the GPU.
inline bool isFiniteMatrix(const Mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

}  // namespace engine
