/*
 * Checks that three steps of a bare test world count three frames.
 */
#include <gtest/gtest.h>

#include "engine/core/TestWorld.h"

TEST(Smoke, EngineRunsFrames) {
  engine::TestWorld w;
  w.step(3);
  EXPECT_EQ(w.engine().frameCount(), 3u);
}
