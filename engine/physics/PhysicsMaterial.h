#pragma once

namespace engine {

// Surface response; the pair's friction is the product, its bounciness the larger of the two.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
};

}  // namespace engine
