#include <gtest/gtest.h>

#include "engine/render/FramePacing.h"

using namespace engine;

// Frame-rate targets bound a window's frames as on a phone (every n-th refresh); offscreen and
// fixed-clock runs are never held back.
TEST(FramePacing, WindowsSyncToTheScreenAndTheTargetOthersNeverWait) {
  const struct {
    FramePacing pacing;
    int interval;
  } cases[] = {
      {{true, true, -1, 60}, 1},    // no target: every refresh
      {{true, true, 500, 60}, 1},   // a target above the screen's rate: the screen's
      {{true, true, 60, 60}, 1},
      {{true, true, 30, 60}, 2},    // every second refresh
      {{true, true, 45, 60}, 2},    // never above the target
      {{true, true, 30, 144}, 5},
      {{true, true, 30, 0}, 2},     // unknown screen: taken as 60 Hz
      {{true, false, 60, 60}, 0},   // fixed clock
      {{false, true, 60, 60}, 0},   // offscreen
      {{false, false, -1, 0}, 0},
  };
  for (const auto& c : cases) {
    const FramePacing& p = c.pacing;
    SCOPED_TRACE(testing::Message() << "window " << p.window << " real " << p.realClock << " target "
                                    << p.targetFrameRate << " refresh " << p.refreshRate);
    EXPECT_EQ(swapInterval(p), c.interval);
    const double least = minimumFrameSeconds(p);
    if (c.interval == 0) {
      EXPECT_EQ(least, 0.0);
      continue;
    }
    // Short of the synced period, so a synced swap is never missed, but not by more than the slack.
    const double period = static_cast<double>(c.interval) / (p.refreshRate > 0 ? p.refreshRate : 60);
    EXPECT_LT(least, period);
    EXPECT_GT(least, 0.8 * period);
    if (p.targetFrameRate > 0) {
      EXPECT_GE(period, 1.0 / p.targetFrameRate - 1e-9);
    }
  }
}
