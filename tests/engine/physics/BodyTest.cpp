#include "PhysicsFixture.h"

namespace physics_test {

TEST_F(PhysicsTest, BodyFallsAndRestsOnStaticGround) {
  ground();
  GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  Rigidbody& rb = body(crate, 10.0f);
  steps(10);
  EXPECT_LT(crate.transform().position().y, 3.0f);
  EXPECT_LT(rb.velocity().y, -1.0f);
  steps(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
}

}  // namespace physics_test
